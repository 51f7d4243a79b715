/*
 * Runs the pet state, the inventory and the settings reset inside a small scene, and checks what
 * reaches the save files and what comes back from them. A test usually writes player.zibu or
 * tienda.zibu, either through the components or as raw bytes, then calls reload() and looks at the
 * new components and the log. The two files load independently, so one may be missing or
 * unreadable while the other components keep working. Since reload() replaces the engine,
 * components must be fetched again through zibu() and tienda() after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/AdministradorDatosJugador.hpp"
#include "core/AdministradorDatosTienda.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/ControladorResetearAjustes.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/services/Files.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// A scene holding the pet state and the inventory with fixed "scene values", as the home scene does.
class GameStateTest : public test::EngineFixture {
  protected:
    // Registers only the recipe of scene "S"; the objects are created when reload() loads it. The
    // numbers are chosen to be told apart from saved ones: a health of 80 or food of {5, 0, 0, 0}
    // after a load shows that the scene values were kept.
    void SetUp() override {
        engine->registerScene("S", [](rt::Scene& s) {
            auto& z = s.createObject("Zibu").addComponent<ControladorChZibu>();
            z.zibuSalud = 80;
            z.zibuAlimentacion = 70;
            z.zibuEstamina = 60;
            z.zibuDinero = 10;
            auto& t = s.createObject("Tienda").addComponent<ControladorTiendaItems>();
            t.zibuSkins = {false, false, true, false, false, false};
            t.zibuAccesorio1 = t.zibuAccesorio2 = t.zibuAccesorio3 = {false, false, false};
            t.cantidadAlimentos = {5, 0, 0, 0};
            s.createObject("Reset").addComponent<ControladorResetearAjustes>();
        });
    }
    // Loads the scene again on a new engine over the same data folder, runs one frame.
    void reload() {
        // The order matters: SetUp() must register "S" on the engine just made before it can be
        // loaded, and the log is emptied before the load so that later checks see only lines from
        // this start.
        makeEngine();
        SetUp();
        log.clear();
        ASSERT_TRUE(engine->loadInitialScene("S"));
        // Some rules are applied per frame, such as deriving death from health, so a test that
        // looks at the components right after reload() sees them already settled.
        frames(1);
    }
    // Dereferences the search result unchecked, so a scene must be loaded first. The reference
    // belongs to the current scene and must not be used across a reload().
    ControladorChZibu& zibu() { return *engine->activeScene()->findFirst<ControladorChZibu>(); }
    ControladorTiendaItems& tienda() { return *engine->activeScene()->findFirst<ControladorTiendaItems>(); }
    std::filesystem::path file(const char* name) { return dir.path() / name; }
    void writeFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        // The write returns an error value that tests false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(rt::writeFileAtomic(file(name), bytes));
    }
};

TEST_F(GameStateTest, FirstStartRunsOnSceneValuesAndTheFirstSavesCreateTheFiles) {
    reload();
    // Two lines, one for each missing file.
    EXPECT_EQ(log.count("No existen datos guardados :,v"), 2u);
    EXPECT_EQ(zibu().zibuSalud, 80);
    EXPECT_EQ(zibu().zibuLunas.size(), 6u);
    EXPECT_TRUE(zibu().zibuAntenas);
    // The scene gave skins {false, false, true, ...}; entry 0 is true after the start although
    // neither the scene nor a save set it, so the first skin is owned in any case. The first entry
    // of the third accessory array shows the same below.
    EXPECT_EQ(tienda().zibuSkins, (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_TRUE(tienda().zibuAccesorio3[0]);
    // Loading alone must not create a file; only the explicit saves below do.
    EXPECT_FALSE(std::filesystem::exists(file("player.zibu")));

    EXPECT_TRUE(zibu().GuardarDatosZibu());
    EXPECT_TRUE(tienda().GuardarDatosItems());
    EXPECT_TRUE(log.contains("Datos guardados Zibu"));
    EXPECT_TRUE(log.contains("Datos guardados Items"));
    EXPECT_TRUE(std::filesystem::exists(file("player.zibu")));
    EXPECT_TRUE(std::filesystem::exists(file("tienda.zibu")));
}

TEST_F(GameStateTest, BothFilesRoundTripThroughANewScene) {
    reload();
    // This reference is good only until the next reload(); the checks after it go through zibu()
    // again.
    auto& z = zibu();
    z.zibuSalud = 33;
    z.zibuAlimentacion = 0;
    z.zibuEstamina = 7;
    z.zibuDinero = 250;
    // Six different-looking grades with zeros between them would reveal a shifted, shortened or
    // reordered array.
    z.zibuLunas = {4, 3, 0, 1, 0, 9};  // a non-zero grade 0 stays, unseen
    z.seleccionIdioma = 1;
    z.seleccionZibuSkin = 2;
    z.seleccionZibuAccesorio1 = 1;
    z.zibuAntenas = false;
    z.dormir = true;
    z.cinematicaActiva = true;
    tienda().zibuAccesorio2[2] = true;
    tienda().cantidadAlimentos = {0, 2, 0, 7};
    ASSERT_TRUE(z.GuardarDatosZibu());
    ASSERT_TRUE(tienda().GuardarDatosItems());

    reload();
    EXPECT_TRUE(log.contains("Datos Cargados Zibu"));
    EXPECT_TRUE(log.contains("Datos Cargados Items"));
    EXPECT_EQ(zibu().zibuSalud, 33);
    EXPECT_EQ(zibu().zibuEstamina, 7);
    EXPECT_EQ(zibu().zibuDinero, 250);
    EXPECT_EQ(zibu().zibuLunas, (std::vector<std::int32_t>{4, 3, 0, 1, 0, 9}));
    EXPECT_EQ(zibu().seleccionIdioma, 1);
    EXPECT_EQ(zibu().seleccionZibuSkin, 2);
    EXPECT_EQ(zibu().seleccionZibuAccesorio1, 1);
    EXPECT_FALSE(zibu().zibuAntenas);
    EXPECT_TRUE(zibu().dormir);
    EXPECT_FALSE(zibu().cinematicaActiva);  // never saved
    EXPECT_TRUE(tienda().zibuAccesorio2[2]);
    EXPECT_EQ(tienda().cantidadAlimentos, (std::vector<std::int32_t>{0, 2, 0, 7}));
}

TEST_F(GameStateTest, TheFrameRuleClampsTheNeedsAndDerivesDeath) {
    reload();
    auto& z = zibu();
    // One value above the range, one below and one just past the edge: 115 becomes 100, -3 becomes
    // 0 and 101 becomes 100.
    z.zibuAlimentacion = 115;
    z.zibuSalud = -3;
    z.zibuEstamina = 101;
    EXPECT_EQ(z.zibuAlimentacion, 115);  // until the next frame
    frames(1);
    EXPECT_EQ(z.zibuAlimentacion, 100);
    EXPECT_EQ(z.zibuSalud, 0);
    EXPECT_EQ(z.zibuEstamina, 100);
    EXPECT_TRUE(z.zibuMuerte);
    // Death is worked out anew from health in each frame and does not latch, so raising health to
    // 15 brings the pet back one frame later.
    z.zibuSalud = 15;
    frames(1);
    EXPECT_FALSE(z.zibuMuerte);
}

TEST_F(GameStateTest, ASaveWithHealthZeroGivesADeadPetOnTheFirstFrame) {
    DatosJugador d;
    d.zibuSalud = 0;
    // Six zeros are a full set of grades, so this save needs no mending and only the zero health
    // is under test.
    d.zibuLunas = std::vector<std::int32_t>(6, 0);
    writeFile("player.zibu", escribirDatosJugador(d));
    reload();
    EXPECT_TRUE(zibu().zibuMuerte);
}

TEST_F(GameStateTest, OddButReadableSavesAreMendedWithALogLine) {
    // Each case holds what is saved, what must be loaded and the expected log line. An absent
    // array counts as 0 entries and becomes six zeros, two entries are padded to six, and eight
    // are kept whole because six is a minimum, not a limit. Languages 7 and -1 fall on either side
    // of the range and both become 0. A null linea means that no line is looked for.
    struct Case {
        std::optional<std::vector<std::int32_t>> lunas;
        std::int32_t idioma;
        std::vector<std::int32_t> lunasCargadas;
        std::int32_t idiomaCargado;
        const char* linea;
    } cases[] = {
        {std::vector<std::int32_t>{1, 2},
         0,
         {1, 2, 0, 0, 0, 0},
         0,
         "player.zibu: zibuLunas con 2 entradas, se completa con ceros hasta 6"},
        {std::nullopt,
         1,
         {0, 0, 0, 0, 0, 0},
         1,
         "player.zibu: zibuLunas con 0 entradas, se completa con ceros hasta 6"},
        {std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 1, nullptr},
        {std::vector<std::int32_t>(6, 1),
         7,
         {1, 1, 1, 1, 1, 1},
         0,
         "player.zibu: seleccionIdioma 7 fuera de rango, se usa 0 (espanol)"},
        {std::vector<std::int32_t>(6, 1),
         -1,
         {1, 1, 1, 1, 1, 1},
         0,
         "player.zibu: seleccionIdioma -1 fuera de rango, se usa 0 (espanol)"},
    };
    for (const auto& c : cases) {
        DatosJugador d;
        d.zibuSalud = 50;
        d.zibuLunas = c.lunas;
        d.seleccionIdioma = c.idioma;
        writeFile("player.zibu", escribirDatosJugador(d));
        reload();
        EXPECT_EQ(zibu().zibuLunas, c.lunasCargadas);
        EXPECT_EQ(zibu().seleccionIdioma, c.idiomaCargado);
        // The scene has 80, so 50 proves that the rest of the save was still loaded and not thrown
        // away because of the odd field.
        EXPECT_EQ(zibu().zibuSalud, 50);
        if (c.linea) {
            EXPECT_TRUE(log.contains(c.linea)) << c.linea;
        }
    }
}

TEST_F(GameStateTest, InventoryLoadCopiesWhatFitsAndKeepsTheRest) {
    // A save from a smaller catalogue: skins 0..3 saved, 4 and 5 keep the scene values.
    DatosTienda small;
    small.zibuSkins = std::vector<bool>{false, true, false, true};
    small.cantidadAlimentos = std::vector<std::int32_t>{9};
    writeFile("tienda.zibu", escribirDatosTienda(small));
    reload();
    // Entries 0 to 3 come from the save, so entry 2 turns from the scene's true to false. Entry 0
    // was saved as false and still ends up true, because the first skin is granted after the load.
    EXPECT_EQ(tienda().zibuSkins, (std::vector<bool>{true, true, false, true, false, false}));
    EXPECT_EQ(tienda().cantidadAlimentos, (std::vector<std::int32_t>{9, 0, 0, 0}));

    // A save from a larger catalogue: the extra entries are dropped with a line and later arrays still load.
    DatosTienda big;
    big.zibuSkins = std::vector<bool>(9, true);
    big.zibuAccesorio1 = std::vector<bool>{true, true, true, true};
    big.cantidadAlimentos = std::vector<std::int32_t>{1, 2, 3, 4, 5};
    writeFile("tienda.zibu", escribirDatosTienda(big));
    reload();
    // Nine saved skins are cut to the scene's 6, four accessories to 3 and five foods to 4; the
    // scene's sizes decide.
    EXPECT_EQ(tienda().zibuSkins, std::vector<bool>(6, true));
    EXPECT_EQ(tienda().zibuAccesorio1, std::vector<bool>(3, true));
    EXPECT_EQ(tienda().cantidadAlimentos, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(
        log.contains("tienda.zibu: zibuSkins tiene 9 entradas y la escena 6; se ignoran las sobrantes"));
    EXPECT_TRUE(log.contains("Datos Cargados Items"));
}

TEST_F(GameStateTest, AnUnreadableFileKeepsTheSceneValuesAndIsKeptAside) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"player.zibu", {0x00, 0x01, 0x00}},
        {"player.zibu", escribirDatosTienda(DatosTienda{})},  // another class
        {"tienda.zibu", {0xFF, 0xFF}},
        {"tienda.zibu", escribirDatosJugador(DatosJugador{})},
    };
    for (const auto& c : cases) {
        // Both files are removed first, so that each case starts with just the one bad file and
        // the other component takes its first-start path.
        std::filesystem::remove(file("player.zibu"));
        std::filesystem::remove(file("tienda.zibu"));
        writeFile(c.name, c.bytes);
        reload();
        const std::string prefix = std::string("No se pudo leer ") + c.name + ": ";
        bool found = false;
        // rfind with position 0 can match only at the start of the line, which makes this a
        // "starts with" test. The reason after the prefix differs from case to case and is not
        // compared.
        for (const auto& l : log.lines()) found |= l.rfind(prefix, 0) == 0;
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(zibu().zibuSalud, 80);
        EXPECT_EQ(tienda().cantidadAlimentos, (std::vector<std::int32_t>{5, 0, 0, 0}));
        EXPECT_TRUE(std::filesystem::exists(file((std::string(c.name) + ".bad").c_str())));
        EXPECT_FALSE(log.contains("Datos Cargados Zibu"));
    }
}

TEST_F(GameStateTest, AHugeFileIsMovedAsideOnceNotCopiedAtEveryStart) {
    { std::ofstream(file("player.zibu")) << "x"; }
    // 100 MiB is far above the 1048576-byte limit that the log line quotes.
    std::filesystem::resize_file(file("player.zibu"), 100u << 20);  // sparse: cheap to make
    reload();
    EXPECT_TRUE(
        log.contains("No se pudo leer player.zibu: file larger than 1048576 bytes; se conservan los "
                     "valores de la escena (apartado como player.zibu.bad)"));
    EXPECT_FALSE(std::filesystem::exists(file("player.zibu")));
    // The full size at the new name shows that the file was moved whole. With nothing left at the
    // old name, the second start is an ordinary first start.
    EXPECT_EQ(std::filesystem::file_size(file("player.zibu.bad")), 100u << 20);
    reload();
    EXPECT_TRUE(log.contains("No existen datos guardados :,v"));
    EXPECT_EQ(zibu().zibuSalud, 80);
}

TEST_F(GameStateTest, AFailedSaveIsLoggedAndNotReportedAsDone) {
    reload();
    // A directory that is not empty now holds the save's name, so the file cannot be put in place.
    // It is made after reload() so that the load does not meet it.
    std::filesystem::create_directories(file("player.zibu") / "in-the-way");
    EXPECT_FALSE(zibu().GuardarDatosZibu());
    EXPECT_FALSE(log.contains("Datos guardados Zibu"));
    bool found = false;
    for (const auto& l : log.lines()) found |= l.rfind("No se pudo guardar player.zibu: ", 0) == 0;
    EXPECT_TRUE(found);
}

TEST_F(GameStateTest, ResetErasesEveryKeyButNotTheSaves) {
    reload();
    engine->settings().setInt("HighscoreMapa3", 12);
    engine->settings().setFloat("volumenMusica", 0.2f);
    ASSERT_TRUE(zibu().GuardarDatosZibu());
    // Settings and saves are separate stores: the reset empties the first, and the player.zibu
    // written just before must outlive it.
    engine->activeScene()->findFirst<ControladorResetearAjustes>()->resetear();
    EXPECT_TRUE(log.contains("Ajustes borrados"));
    EXPECT_TRUE(engine->settings().values().empty());
    reload();
    // A new engine over the same folder reads 0, so the erased 12 does not return on the next
    // start.
    EXPECT_EQ(engine->settings().getInt("HighscoreMapa3"), 0);
    EXPECT_TRUE(std::filesystem::exists(file("player.zibu")));
}

}  // namespace
