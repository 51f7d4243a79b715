/*
 * Loads the complete second game scene from its content folder and plays it, where the tests
 * beside it build only the pieces they need. One test reads the log for complaints about the
 * content, two let the rocks and the collectible's carrier move along their arcs, and the last
 * swaps in a faulty content file. Each test calls cargar() first, and jugar() only when the game
 * has to run, since the field can be inspected without it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/EscenaJuego2.hpp"
#include "minigames/game2/GeneradorAsteroides.hpp"
#include "minigames/game2/MovimientoAsteroide.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// The real scene "Juego_2" from the shipped content, or from a copy with some files replaced.
class EscenaJuego2Test : public test::EngineFixture {
  protected:
    // The folder is a parameter so that a test can pass an altered copy; the default is the
    // content of the build.
    void cargar(const std::filesystem::path& contenido = ZIBU_CONTENT_DIR) {
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.contentFolder = contenido;
        // A fixed seed repeats the same random draws on every run, so a failure can be reproduced.
        cfg.seed = 1234;
        engine = std::make_unique<rt::Engine>(cfg, log);
        registrarEscenasInicio(*engine);
        registrarEscenaJuego2(*engine);
        ASSERT_TRUE(engine->loadInitialScene(kEscenaJuego2));
        frames(1);
    }
    rt::Scene& scene() { return *engine->activeScene(); }
    ControladorMenuJuego& menu() { return *scene().findFirst<ControladorMenuJuego>(); }
    rt::SceneObject& obj(const std::string& name) {
        rt::SceneObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Tests the whole chain of parents, so a rock or a set of pieces under a hidden carrier or
    // template is left out.
    std::vector<rt::SceneObject*> activos(const std::string& name) {
        std::vector<rt::SceneObject*> out;
        scene().forEachObject([&](rt::SceneObject& o) {
            if (o.name() == name && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }
    void jugar() {
        menu().IniciarJuego();
        frames(1);
    }
};

TEST_F(EscenaJuego2Test, TheShippedContentBuildsTheWholeFieldWithoutAComplaint) {
    cargar();
    // A content file is named in the log only when something in it is refused, so a mention of it
    // counts as a failure here.
    for (const auto& l : log.lines())
        for (const char* queja : {"juego2.json", "sonidos_juegos.json", "textos_juegos.json", "Animator"})
            EXPECT_EQ(l.find(queja), std::string::npos) << l;
    auto& nave = obj("Player");
    EXPECT_EQ(nave.tag(), etiquetas::kPlayer);
    ASSERT_NE(nave.getComponent<rt::Collider>(), nullptr);
    EXPECT_TRUE(nave.getComponent<rt::Collider>()->isTrigger());
    EXPECT_FALSE(obj("naveMorvikExplosion").activeSelf());
    EXPECT_FALSE(obj("Bala").activeSelf());
    EXPECT_EQ(obj("Bala").tag(), etiquetas::kAtaquePlayer);
    EXPECT_EQ(obj("BalaEnemiga").tag(), etiquetas::kObstaculoPlayer);
    // These wait hidden until the score or a spawner brings them out.
    for (const char* n : {"NaveEnemiga1", "NaveEnemiga2", "SpinAsteroide", "SpinZibucito"})
        EXPECT_FALSE(obj(n).activeSelf()) << n;
    EXPECT_EQ(scene().findWithTag(etiquetas::kLimiteObstaculos).size(), 4u);
    // The third and fourth levels, 30 and 50, are the two offers that the collectible's test goes
    // through.
    EXPECT_EQ(menu().nivelesPuntaje, (ControladorMenuJuego::Niveles{5, 15, 30, 50, 75, 100}));
    ASSERT_NE(rt::Camera::main(scene()), nullptr);
    EXPECT_EQ(rt::Camera::main(scene())->gameObject().name(), "Main Camera");
}

// A lane-0 rock reaches the content's aim point on time, and no rock ever meets another: with no
// shot fired in a quarter of a minute, nothing bursts and nothing scores.
TEST_F(EscenaJuego2Test, RocksSweepTheirArcOnTimeAndNeverBurstEachOther) {
    cargar();
    jugar();
    auto& g = *scene().findFirst<GeneradorAsteroides>();
    while (g.NumAsteroides() == 0) frames(1);
    auto rocas = activos("Asteroide");
    ASSERT_EQ(rocas.size(), 1u);
    rt::SceneObject& roca = *rocas[0];
    // The lane is drawn at random, and only a rock in the middle lane passes through the aim point
    // checked below.
    roca.transform().position.x = 0.0f;  // lane 0
    seconds(9.0);
    EXPECT_LT(glm::distance(roca.worldPosition(), glm::vec3(0, 0, 4)), 0.1f);
    seconds(6.0);
    // With at least eight carriers out, the rocks have had neighbours to run into, so the absence
    // of pieces means something.
    EXPECT_GE(g.NumAsteroides(), 8);
    EXPECT_TRUE(activos("explosionAsteroides").empty());
    EXPECT_EQ(menu().PuntajeLocal(), 0);
    EXPECT_FALSE(menu().Perder());
}

// At each offer the spawner shows the collectible's carrier, which sets off from the start of its
// arc again; once the collectible is gone the carrier hides until the next offer.
TEST_F(EscenaJuego2Test, TheCollectibleRidesItsCarrierFromTheStartOfTheArcAtEachOffer) {
    cargar();
    jugar();
    auto& portador = obj("SpinZibucito");
    auto& zibucito = obj("Zibucito");
    // Taken before the first offer, while the carrier has not yet moved.
    const glm::quat inicio = portador.transform().rotation;
    for (int oferta = 0; oferta < 2; ++oferta) {
        // Each pass uses the next level, 30 and then 50, so the second offer is a new one and
        // shows that the carrier returns to the start after having turned.
        menu().PuntajeLocal(menu().nivelesPuntaje[2 + oferta]);
        frames(1);
        ASSERT_TRUE(portador.activeInHierarchy()) << oferta;
        EXPECT_TRUE(zibucito.activeInHierarchy());
        EXPECT_EQ(zibucito.parent(), &portador);
        EXPECT_NEAR(glm::dot(portador.transform().rotation, inicio), 1.0f, 1e-3f);
        seconds(3.0);
        // Below 0.9999 the carrier has turned by more than about 1.6 degrees.
        EXPECT_LT(glm::dot(portador.transform().rotation, inicio), 0.9999f);  // on its way
        // Lost: the spawner re-arms 2 s later, and the carrier hides itself.
        zibucito.setActive(false);
        scene().findFirst<ControladorGeneradorZiridezod>()->DesactivarGenerador();
        // One point past the level, 31 or 51, so that the spawner does not offer again as soon as
        // it is armed.
        menu().PuntajeLocal(menu().nivelesPuntaje[2 + oferta] + 1);
        seconds(2.1);
        EXPECT_FALSE(portador.activeInHierarchy());
    }
}

TEST_F(EscenaJuego2Test, BrokenContentIsLoggedPieceByPieceAndTheGameStillPlays) {
    test::TempDir contenido;
    // The whole folder is copied and one file then overwritten, so the other content stays good
    // and the faults come from that file alone. The text is valid JSON with wrong types and
    // values, which lets each piece be refused on its own while the rest is still read.
    std::filesystem::copy(ZIBU_CONTENT_DIR, contenido.path(), std::filesystem::copy_options::recursive);
    std::ofstream(contenido.path() / "juego2.json") << R"({
      "nivelesPuntaje": [1, 2],
      "nave": {"modelo": [{"shape": "dodecahedron"}], "animador": {"layers": 3}},
      "cielo": {"arriba": "azul"},
      "estrellas": {"capas": {"cantidad": 3}},
      "planetas": [7],
      "limites": "todos"
    })";
    cargar(contenido.path());
    for (const char* linea : {
             "juego2.json: 'nivelesPuntaje' must be six whole numbers in 0..999; the default is used",
             "juego2.json cielo: 'arriba' must be a colour #rrggbb; the default is used",
             "juego2.json estrellas: 'capas' must be a list of objects; the default is used",
             "juego2.json planetas 0: must be an object; it is skipped",
             "juego2.json: 'limites' must be a list; the field's edges are used",
         })
        EXPECT_TRUE(log.contains(linea)) << linea;
    EXPECT_NE(obj("naveMorvik").findDescendant("Forma"), nullptr);  // a plain shape for the broken model
    // Refused limits fall back to the edges of the field, so there are four as with the real
    // content.
    EXPECT_EQ(scene().findWithTag(etiquetas::kLimiteObstaculos).size(), 4u);
    jugar();
    seconds(5.0);
    EXPECT_TRUE(menu().GameplayActivo());
    // Two rocks in five seconds show that the spawner still works beside the replaced pieces.
    EXPECT_GE(scene().findFirst<GeneradorAsteroides>()->NumAsteroides(), 2);
}

}  // namespace
