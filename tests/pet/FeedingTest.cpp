#include "core/ControladorTiendaItems.hpp"

#include <set>

#include "app/Guion.hpp"
#include "core/records/DatosTienda.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Files.hpp"
#include "shop/InfoZibuAlimentos.hpp"
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

// Food 1 (ordinary; 0 is no food) and a medicine of the catalogue; the menu opened on the current food.
class FeedingTest : public test::PetFixture {
  protected:
    ControladorUIAlimentos& menu() { return get<ControladorUIAlimentos>(); }
    ControladorTiendaItems& tienda() { return get<ControladorTiendaItems>(); }
    int medicina() {
        for (auto* a : menu().zibuInfoAlimentos)
            if (a->esMedicina()) return a->numero;
        ADD_FAILURE() << "no medicine in the catalogue";
        return 0;
    }
    void open(int food, int count = 3) {
        rest();
        tienda().cantidadAlimentos.assign(tienda().cantidadAlimentos.size(), 0);
        tienda().cantidadAlimentos[static_cast<std::size_t>(food)] = count;
        menu().NumeroAlimento(food);
        get<ControladorUIMenuPrincipal>().BotonSubMenuAlimentos();
        frames(2);
    }
    // Drags the shown food model onto the pet (or elsewhere) and lets go.
    void feed(bool ontoPet = true) {
        const std::string model = "Alimento_" + std::to_string(menu().NumeroAlimento());
        ASSERT_TRUE(obj(model).activeInHierarchy()) << model;
        const glm::vec2 from = screenOf(model);
        const glm::vec2 to = ontoPet ? screenOf("Zibu") : glm::vec2(150, 600);
        pointerTo(from);
        down();
        frames(1);
        for (int i = 1; i <= 20; ++i) {
            pointerTo(from + (to - from) * (static_cast<float>(i) / 20.0f));
            frames(1);
        }
        log.clear();
        up();
        frames(1);
    }
    bool saved() { return log.contains("Datos guardados Zibu") && log.contains("Datos guardados Items"); }
};

TEST_F(FeedingTest, TheReleaseRulesDecideEatingRefusingOrDropping) {
    struct Case {
        const char* name;
        bool medicine;
        int salud, alimentacion;
        bool dormir, ontoPet;
        const char* outcome;  // "eat", "refuse", "drop"
    } cases[] = {
        {"ordinary at 89/11 is eaten", false, 11, 89, false, true, "eat"},
        {"ordinary at feeding 90 is refused", false, 50, 90, false, true, "refuse"},
        {"ordinary at health 10 drops", false, 10, 50, false, true, "drop"},
        {"ordinary to a sleeping pet drops", false, 80, 40, true, true, "drop"},
        {"ordinary away from the pet drops", false, 80, 40, false, false, "drop"},
        {"medicine at health 10 is eaten", true, 10, 50, false, true, "eat"},
        {"medicine at health 15 is eaten", true, 15, 89, false, true, "eat"},
        {"medicine at health 16 drops", true, 16, 50, false, true, "drop"},
        {"medicine at feeding 90 drops", true, 10, 90, false, true, "drop"},
    };
    for (const auto& c : cases) {
        makeEngine();
        loadHome();
        const int food = c.medicine ? medicina() : 1;
        open(food);
        zibu().zibuSalud = c.salud;
        zibu().zibuAlimentacion = c.alimentacion;
        zibu().dormir = c.dormir;
        zibu().zibuEstamina = c.dormir ? 50 : 80;
        const auto* info = menu().zibuInfoAlimentos[static_cast<std::size_t>(food)];
        feed(c.ontoPet);
        const int left = tienda().cantidadAlimentos[static_cast<std::size_t>(food)];
        const std::string voice = get<ControladorSonidoPrincipal>().audioVoces->lastClip();
        EXPECT_TRUE(saved()) << c.name;  // both files after every release
        if (std::string(c.outcome) == "eat") {
            EXPECT_EQ(left, 2) << c.name;
            EXPECT_EQ(voice.rfind("clipVocesComer", 0), 0u) << c.name;
            const int salud = c.medicine ? info->salud : c.salud + info->salud;
            EXPECT_EQ(zibu().zibuSalud, std::clamp(salud, 0, 100)) << c.name;
            EXPECT_EQ(zibu().zibuAlimentacion, std::min(100, c.alimentacion + info->alimentacion)) << c.name;
        } else {
            EXPECT_EQ(left, 3) << c.name;
            EXPECT_EQ(zibu().zibuSalud, c.salud) << c.name;
            if (std::string(c.outcome) == "refuse") {
                EXPECT_EQ(voice.rfind("clipVocesRechazarComida", 0), 0u) << c.name;
            } else {
                EXPECT_EQ(get<ControladorSonidoPrincipal>().audioInterfaz->lastClip(), "clipUiSoltarComida")
                    << c.name;
            }
        }
        // The model is back at its rest place, its collider on again.
        EXPECT_FALSE(menu().AlimentoSeleccionado()) << c.name;
    }
}

TEST_F(FeedingTest, AMealRestartsTheIdleWaitAndTheLastUnitClosesTheMenu) {
    open(1, 1);
    zibu().zibuAlimentacion = 40;
    const double before = expresiones().GuardarTiempo();
    feed();
    EXPECT_GT(expresiones().GuardarTiempo(), before);
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
    EXPECT_FALSE(shown("interfazSubMenuAlimentos"));
    EXPECT_EQ(get<ControladorSonidoPrincipal>().audioInterfaz->lastClip(), "clipUiCerrar");
}

TEST_F(FeedingTest, BrowsingWrapsOverOneToTheLastAndSkipsEmptyFoods) {
    open(2);
    auto& m = menu();
    const int n = static_cast<int>(tienda().cantidadAlimentos.size());
    tienda().cantidadAlimentos.assign(static_cast<std::size_t>(n), 1);
    m.NumeroAlimento(n - 1);
    m.SiguienteAlimento();
    EXPECT_EQ(m.NumeroAlimento(), 1);
    m.AnteriorAlimento();
    EXPECT_EQ(m.NumeroAlimento(), n - 1);

    // Backwards over empty foods, one per frame, to the next one in stock.
    tienda().cantidadAlimentos.assign(static_cast<std::size_t>(n), 0);
    tienda().cantidadAlimentos[1] = 4;
    m.BotonAnterior();
    m.NumeroAlimento(n - 1);
    frames(1);
    EXPECT_EQ(m.NumeroAlimento(), n - 2);
    frames(n);
    EXPECT_EQ(m.NumeroAlimento(), 1);
    frames(1);
    EXPECT_EQ(text("interfazCantidadAlimento"), "x4");
    EXPECT_TRUE(obj("Alimento_1").activeSelf());
    EXPECT_FALSE(obj("Alimento_2").activeSelf());
}

// A scripted drag, by mouse and by finger, at a wide, a square-ish and a tall screen: on every
// frame the food is drawn within a few pixels of the pointer, and the release over the pet feeds it.
TEST_F(FeedingTest, TheDraggedFoodStaysUnderThePointerByMouseAndByFinger) {
    struct Case {
        int w, h;
        bool touch;
    } cases[] = {{1280, 720, false}, {1280, 720, true}, {800, 600, false}, {720, 1280, true}};
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.w) + "x" + std::to_string(c.h) + (c.touch ? " finger" : " mouse");
        makeEngine();
        engine->setScreenSize(c.w, c.h);
        loadHome();
        open(1);
        zibu().zibuAlimentacion = 40;
        auto guion = app::leerGuion(std::string(R"([{"t": 0.1, "drag": {"from": "Alimento_1", "to": "Zibu",
            "seconds": 0.8, "touch": )") +
                                    (c.touch ? "true" : "false") + "}}]");
        ASSERT_TRUE(guion.error.empty()) << guion.error;
        app::Reproductor reproductor(guion.pasos);
        const rt::Camera* camara = rt::Camera::main(*engine->activeScene());
        ASSERT_NE(camara, nullptr);
        const double start = engine->clock().realtime;
        float worst = 0.0f;
        int dragged = 0;
        while (!reproductor.terminado()) {
            reproductor.avanzar(*engine, engine->clock().realtime - start);
            frames(1);
            if (!menu().AlimentoSeleccionado()) continue;
            const glm::vec3 drawn = camara->worldToScreenPoint(obj("Alimento_1").worldPosition());
            const glm::vec2 pointer = c.touch ? input().touch(0).position : input().pointerPosition();
            worst = std::max(worst, glm::distance(glm::vec2(drawn), pointer));
            ++dragged;
        }
        frames(1);
        EXPECT_GT(dragged, 30) << name;
        EXPECT_LT(worst, 3.0f) << name;
        EXPECT_EQ(tienda().cantidadAlimentos[1], 2) << name;  // eaten where it was let go
    }
}

// Every food in stock can be reached by browsing, and using up one food moves on to one still held
// (after the last cookie the apples are shown, not an empty "x0").
TEST_F(FeedingTest, TheFoodMenuReachesEveryFoodInStock) {
    const std::size_t n = tienda().cantidadAlimentos.size();
    tienda().cantidadAlimentos.assign(n, 0);
    for (std::size_t i = 1; i < n; ++i) tienda().cantidadAlimentos[i] = static_cast<std::int32_t>(i);
    get<ControladorUIMenuPrincipal>().BotonSubMenuAlimentos();
    frames(2);
    std::set<std::string> seen;
    for (std::size_t k = 0; k < n; ++k) {
        const int i = menu().NumeroAlimento();
        EXPECT_TRUE(obj("Alimento_" + std::to_string(i)).activeSelf()) << i;
        seen.insert(text("interfazCantidadAlimento"));
        click("SiguienteAlimento");
        frames(1);
    }
    EXPECT_EQ(seen.size(), n - 1);
    EXPECT_FALSE(seen.count("x0"));

    rest();
    tienda().cantidadAlimentos.assign(n, 0);
    tienda().cantidadAlimentos[1] = 3;  // apples
    tienda().cantidadAlimentos[2] = 1;  // the last cookie
    menu().NumeroAlimento(2);
    zibu().zibuAlimentacion = 40;
    frames(1);
    feed();
    frames(n);
    EXPECT_EQ(tienda().cantidadAlimentos[2], 0);
    EXPECT_EQ(menu().NumeroAlimento(), 1);
    EXPECT_EQ(text("interfazCantidadAlimento"), "x3");
    EXPECT_TRUE(shown("Alimento_1"));
}

// A save from before food 0 was set aside holds food i at index i - 1: it loads with every food in
// its place, and saving it again writes today's layout, which loads unchanged.
TEST_F(FeedingTest, AnOldSaveKeepsEveryFoodThePlayerOwns) {
    DatosTienda antes;
    antes.zibuSkins = std::vector<bool>{true};
    antes.cantidadAlimentos = std::vector<std::int32_t>{3, 2, 0, 0, 0, 0, 0, 1};  // apples, cookies, a potion
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "tienda.zibu", escribirDatosTienda(antes)));
    const std::vector<std::int32_t> hoy = {0, 3, 2, 0, 0, 0, 0, 0, 1};
    for (int run = 0; run < 2; ++run) {
        makeEngine();
        loadHome();
        EXPECT_EQ(tienda().cantidadAlimentos, hoy) << "run " << run;
        ASSERT_TRUE(tienda().GuardarDatosItems());
    }
}

}  // namespace
