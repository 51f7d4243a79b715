/*
 * Loads the real scene "Juego_4" through the engine and plays it frame by frame, checking the
 * built pieces, the driving, the contacts, the gauge layout, the missiles, broken settings and
 * gravity. Each test calls cargar() before it touches the scene, because the accessors search the
 * active one, and then IniciarJuego() where it needs play. conducir() steps the frames and folds
 * the rover's height and uprightness into alturaMin, alturaMax and erguido, which the test reads
 * afterwards. sostener() and soltar() only queue pointer events, so their effect shows in the
 * frames stepped after them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"
#include "minigames/game4/ControladorGeneradorCombustible.hpp"
#include "minigames/game4/ControladorPlayerJuego4.hpp"
#include "minigames/game4/ControladorRuedas.hpp"
#include "minigames/game4/EscenaJuego4.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// The real scene "Juego_4" from the shipped content, or from a copy with some files replaced.
class EscenaJuego4Test : public test::EngineFixture {
  protected:
    // Each call replaces the engine, so references taken from an earlier scene are dead
    // afterwards; the loops below call it once per case to start afresh. The scenes must be
    // registered before the initial one is loaded by name.
    void cargar(const std::filesystem::path& contenido = ZIBU_CONTENT_DIR) {
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.contentFolder = contenido;
        cfg.seed = 1234;
        engine = std::make_unique<rt::Engine>(cfg, log);
        registrarEscenasInicio(*engine);
        registrarEscenaJuego4(*engine);
        ASSERT_TRUE(engine->loadInitialScene(kEscenaJuego4));
        frames(1);
    }
    rt::Scene& scene() { return *engine->activeScene(); }
    // These accessors dereference the lookup straight away, so they need a loaded scene that holds
    // the component.
    ControladorMenuJuego& menu() { return *scene().findFirst<ControladorMenuJuego>(); }
    ControladorPlayerJuego4& rover() { return *scene().findFirst<ControladorPlayerJuego4>(); }
    rt::SceneObject& obj(const std::string& name) {
        rt::SceneObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    rt::SceneObject& jugador() { return obj("Player"); }
    // Plays for that long, checking every frame that the rover stands on the ground.
    void conducir(double segundos) {
        // One second counts as 60 frames, so conducir(1.5) steps 90.
        for (int i = 0; i < static_cast<int>(segundos * 60.0); ++i) {
            frames(1);
            // The world origin is taken as the planet's centre: the length of the position is the
            // height above it, and p / r is the local "up".
            const glm::vec3 p = jugador().worldPosition();
            const float r = glm::length(p);
            alturaMin = std::min(alturaMin, r);
            alturaMax = std::max(alturaMax, r);
            // The cosine between the rover's own up axis and the local up, kept at its worst: 1 is
            // upright, 0.98 is a lean of about 11 degrees.
            erguido = std::min(erguido, glm::dot(jugador().worldRotation() * glm::vec3(0, 1, 0), p / r));
        }
    }
    // Holds the pointer at that height on the left or the right of the screen.
    void sostener(bool izquierda) {
        auto& in = engine->subsystem<rt::Input>();
        const float w = static_cast<float>(engine->screenWidth());
        // The move goes in before the press, so that the press happens at the new place. At a
        // width of 1280 the two sides are x = 256 and x = 1024, well clear of the middle.
        in.pushPointerMove(izquierda ? w * 0.2f : w * 0.8f, 300.0f);
        in.pushPointerButton(rt::PointerButton::Primary, true);
    }
    void soltar() { engine->subsystem<rt::Input>().pushPointerButton(rt::PointerButton::Primary, false); }
    // Counts objects that carry the component, adding 1 for each lookup that isn't null.
    std::size_t ruedas() {
        std::size_t n = 0;
        scene().forEachObject(
            [&](rt::SceneObject& o) { n += o.getComponent<ControladorRuedas>() != nullptr; });
        return n;
    }
    // The walk starts at the parent, so an object doesn't hang from itself, but any depth below
    // `de` counts.
    static bool cuelga(const rt::SceneObject& o, const rt::SceneObject& de) {
        for (const rt::SceneObject* p = o.parent(); p; p = p->parent())
            if (p == &de) return true;
        return false;
    }
    // Each starts at the far end of its range, so the first frame measured replaces the heights.
    // They gather over all conducir() calls of a test, and cargar() doesn't reset them.
    float alturaMin = 1e9f, alturaMax = 0.0f, erguido = 1.0f;
};

TEST_F(EscenaJuego4Test, TheShippedContentBuildsThePlanetAndItsPiecesWithoutAComplaint) {
    cargar();
    // Any line with one of these words fails the test, whatever its level, so even a harmless
    // notice naming a controller would.
    for (const auto& l : log.lines())
        for (const char* queja :
             {"juego4.json", "sonidos_juegos.json", "textos_juegos.json", "Controlador", "Juego 4"})
            EXPECT_EQ(l.find(queja), std::string::npos) << l;
    struct Pieza {
        const char* nombre;
        const char* etiqueta;
        bool activa;
    };
    // "Bateria" and "Misil" are templates for copies and so must start inactive; the lookup by
    // name has to reach inactive objects too.
    for (const Pieza& p :
         {Pieza{"Player", etiquetas::kPlayer, true}, Pieza{"Planeta", etiquetas::kLimitePlayer, true},
          Pieza{"Obstaculo1", etiquetas::kObstaculoPlayer, true},
          Pieza{"Obstaculo8", etiquetas::kObstaculoPlayer, true},
          Pieza{"PieBase", etiquetas::kObstaculoPlayer, true},
          Pieza{"LimiteFlotante4", etiquetas::kLimitePlayer, true},
          Pieza{"Impulso3", etiquetas::kHabilidadPlayer, true}, Pieza{"Bateria", etiquetas::kPuntaje, false},
          Pieza{"Misil", etiquetas::kObstaculoPlayer, false}}) {
        EXPECT_EQ(obj(p.nombre).tag(), p.etiqueta) << p.nombre;
        EXPECT_EQ(obj(p.nombre).activeSelf(), p.activa) << p.nombre;
        EXPECT_NE(obj(p.nombre).getComponent<rt::Collider>(), nullptr) << p.nombre;
    }
    EXPECT_EQ(obj("Planeta").getComponent<rt::Collider>()->surface().friction, 0.3f);
    EXPECT_FALSE(obj("Misil").getComponent<rt::Collider>()->enabled());
    ASSERT_NE(jugador().getComponent<rt::Rigidbody>(), nullptr);
    EXPECT_EQ(jugador().getComponent<rt::Rigidbody>()->mass(), 1.0f);
    EXPECT_EQ(ruedas(), 4u);
    // Compared by address: the rover must be wired to the very object in the scene, not to one
    // like it.
    EXPECT_EQ(rover().planeta, &obj("Planeta"));
    EXPECT_FALSE(rover().exploradorExplosion->activeSelf());

    const auto& lugares = scene().findFirst<ControladorGeneradorCombustible>()->posicionBaterias;
    const glm::vec3 base = obj("BaseLanzamisiles").worldPosition();
    EXPECT_EQ(lugares.size(), 32u);
    // The places for cells lie on a sphere of radius 10.9 around the origin, and none may be
    // within 3 units of the missile base.
    for (const auto& l : lugares) {
        EXPECT_NEAR(glm::length(l), 10.9f, 1e-3f);
        EXPECT_GT(glm::distance(l, base), 3.0f);
    }
    EXPECT_EQ(base, glm::vec3(0, 10, 0));
    EXPECT_EQ(scene().findFirst<ControladorBaseLanzamisiles>()->canon1, &obj("Canon1"));
    EXPECT_EQ(menu().nivelesPuntaje, (ControladorMenuJuego::Niveles{2, 4, 6, 9, 12, 16}));
    // The chase camera rides on the rover.
    ASSERT_NE(rt::Camera::main(scene()), nullptr);
    EXPECT_EQ(rt::Camera::main(scene()), rover().camara);
    EXPECT_TRUE(cuelga(rover().camara->gameObject(), jugador()));
}

// Driven for twelve seconds, steering one way and then the other, the rover keeps to the ground of
// its planet, upright, and covers a good part of its round (whatever it meets on the way).
TEST_F(EscenaJuego4Test, TheRoverDrivesOnItsPlanetWithoutFallingInOrFlyingOff) {
    cargar();
    menu().IniciarJuego();
    const glm::vec3 desde = jugador().worldPosition();
    // Straight, left, straight, right, straight: 3 + 1.5 + 3 + 1.5 + 3 = 12 seconds, with the
    // pointer released between the turns.
    conducir(3.0);
    sostener(true);
    conducir(1.5);
    soltar();
    conducir(3.0);
    sostener(false);
    conducir(1.5);
    soltar();
    conducir(3.0);
    EXPECT_GT(alturaMin, 10.1f);
    EXPECT_LT(alturaMax, 10.6f);
    EXPECT_GT(erguido, 0.98f);
    // This is the straight line between both points, not the path driven. At a radius of about
    // 10.3, 8 units are some 46 degrees of the round, and a full round would bring the distance
    // back to zero.
    EXPECT_GT(glm::distance(jugador().worldPosition(), desde), 8.0f);
    EXPECT_LT(glm::length(jugador().getComponent<rt::Rigidbody>()->velocity()), 9.0f);
}

// The player sees the rover from behind: holding the left of the screen turns it towards the left of
// the view, and the right towards the right.
TEST_F(EscenaJuego4Test, EachHalfOfTheScreenTurnsTheRoverTowardsThatSideOfTheView) {
    for (const bool izquierda : {true, false}) {
        SCOPED_TRACE(izquierda ? "left" : "right");
        cargar();
        menu().IniciarJuego();
        conducir(1.0);
        // The view's right is taken before the turn, since the camera hangs from the rover and
        // turns with it.
        const glm::vec3 derecha =
            rt::Camera::main(scene())->gameObject().worldRotation() * glm::vec3(1, 0, 0);
        const glm::vec3 rumbo = jugador().worldRotation() * glm::vec3(0, 0, 1);
        sostener(izquierda);
        conducir(0.5);
        // The change of heading measured along the view's right: positive for a right turn,
        // negative for a left one. A turn of 10 degrees gives about 0.17, and the 0.05 asked for
        // is about 3 degrees.
        const float giro = glm::dot(jugador().worldRotation() * glm::vec3(0, 0, 1) - rumbo, derecha);
        EXPECT_GT(izquierda ? -giro : giro, 0.05f);
    }
}

// What the rover's trigger volume meets on the planet: a cell gives one point and four units of
// fuel, a pad starts a boost, a crystal spike or the base's foot ends the game with the explosion.
TEST_F(EscenaJuego4Test, WhatTheRoverDrivesIntoCountsOnce) {
    struct Caso {
        const char* destino;
        int puntos;
        bool impulso, perdido;
    };
    for (const Caso& c : {Caso{"Bateria", 1, false, false}, Caso{"Impulso2", 0, true, false},
                          Caso{"Obstaculo3", 0, false, true}, Caso{"PieBase", 0, false, true}}) {
        SCOPED_TRACE(c.destino);
        cargar();
        menu().IniciarJuego();
        frames(2);
        rt::SceneObject* destino = &obj(c.destino);
        if (!destino->activeSelf()) {
            // The template stays hidden: the first cell that comes up stands in for it.
            frames(90);
            // Copies carry the template's name, so the address and the active state tell a live
            // cell from the template.
            for (auto* o : scene().findWithTag(etiquetas::kPuntaje))
                if (o->activeInHierarchy() && o != destino && o->name() == c.destino) destino = o;
            ASSERT_TRUE(destino->activeInHierarchy());
        }
        // Read after the wait for a cell, so fuel used until then stays out of the sum. With a
        // cell, a reading of 10 must become 14; in the other cases it must not change.
        const int energia = rover().cantidadEnergia;
        const glm::vec3 p = destino->worldPosition();
        // Keeps the target's direction but sets the rover at its own driving height: a cell at
        // radius 10.9 puts it 0.6 below, on the same line from the centre.
        jugador().setWorldPosition(glm::normalize(p) * 10.3f);
        frames(3);
        EXPECT_EQ(menu().PuntajeLocal(), c.puntos);
        EXPECT_EQ(rover().habilidadActiva, c.impulso);
        EXPECT_EQ(menu().Perder(), c.perdido);
        EXPECT_EQ(rover().exploradorExplosion->activeSelf(), c.perdido);
        EXPECT_EQ(obj("BarraEnergia").activeSelf(), !c.perdido);
        EXPECT_EQ(rover().cantidadEnergia, energia + 4 * c.puntos);
    }
}

// The fuel gauge keeps clear of the score in a wide and in a tall window (turned while in play).
TEST_F(EscenaJuego4Test, TheFuelGaugeKeepsClearOfTheScoreInAWideAndATallWindow) {
    cargar();
    menu().IniciarJuego();
    auto& ui = engine->subsystem<rt::UISystem>();
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{720, 1280}}) {
        engine->setScreenSize(w, h);
        // The new size needs frames to reach the layout before the rectangles are read.
        frames(2);
        const rt::UIRect gauge = ui.pixelRect(obj("BarraEnergia"));
        EXPECT_GE(gauge.x, 0.0f) << w << "x" << h;
        EXPECT_LE(gauge.x + gauge.w, static_cast<float>(w)) << w << "x" << h;
        for (const char* score : {"iconoPuntaje", "textoPuntajeGameplay"}) {
            const rt::UIRect s = ui.pixelRect(obj(score));
            // Two rectangles are apart if one ends before the other begins on either axis;
            // touching edges count as apart, such as a gauge ending at x = 100 beside a score
            // starting there.
            const bool apart = gauge.x + gauge.w <= s.x || s.x + s.w <= gauge.x || gauge.y + gauge.h <= s.y ||
                               s.y + s.h <= gauge.y;
            EXPECT_TRUE(apart) << score << " at " << w << "x" << h;
        }
    }
}

// From the score N2 on the base fires; its missiles end on the ground, on a crystal or on the rover.
TEST_F(EscenaJuego4Test, FromN2TheBaseFiresMissilesThatBlowUpOnTheGroundOrTheRover) {
    cargar();
    menu().IniciarJuego();
    // Index 2 is N2, which the shipped content sets to 6.
    menu().PuntajeLocal(menu().nivelesPuntaje[2]);
    auto& base = *scene().findFirst<ControladorBaseLanzamisiles>();
    bool exploto = false;
    // Stops at the first explosion or at a lost game, and after 12 seconds at the latest.
    for (int i = 0; i < 12 * 60 && !exploto && !menu().Perder(); ++i) {
        rover().cantidadEnergia = 15;  // kept driving
        frames(1);
        for (auto* o : scene().findWithTag(etiquetas::kObstaculoPlayer)) {
            // Other obstacles share the tag, so an object without this child is passed over.
            auto* e = o->child("ExplosionMisil");
            exploto = exploto || (e && e->activeSelf());
        }
    }
    EXPECT_TRUE(base.ModoAtaque());
    EXPECT_GE(base.copiasHechas(), 1u);
    EXPECT_TRUE(exploto || menu().Perder());
}

TEST_F(EscenaJuego4Test, BrokenContentIsLoggedPieceByPieceAndTheGameStillPlays) {
    test::TempDir contenido;
    std::filesystem::copy(ZIBU_CONTENT_DIR, contenido.path(), std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied file, and the temporary closes it at the end of the
    // statement, so the whole text is on disk before cargar() reads it.
    std::ofstream(contenido.path() / "juego4.json") << R"({
      "nivelesPuntaje": [1, 2],
      "planeta": {"color": "verde"},
      "obstaculos": {"lugares": "muchos"},
      "limites": {"lugares": 5},
      "rover": {"modelo": [{"shape": "blob"}], "posicion": "arriba", "ruedas": {"lugares": {}}},
      "impulsos": {"longitudes": ["este"]}
    })";
    cargar(contenido.path());
    // The texts are matched as written here, so a reworded message in the loader has to be changed
    // in this list too.
    for (const char* linea : {
             "juego4.json: 'nivelesPuntaje' must be six whole numbers in 0..999; the default is used",
             "juego4.json planeta: 'color' must be a colour #rrggbb; the default is used",
             "juego4.json obstaculos: 'lugares' must be a list; no spikes are placed",
             "juego4.json limites: 'lugares' must be a list; the four over the equator are used",
             "juego4.json rover modelo: unknown shape 'blob'; a plain shape is used",
             "juego4.json rover: 'posicion' must be [x, y, z]; the default is used",
             "juego4.json rover ruedas: 'lugares' must be a list; four wheels at the corners are used",
         })
        EXPECT_TRUE(log.contains(linea)) << linea;
    // The fallbacks differ: a bad list of spikes leaves none, while bad lists of limits and wheels
    // give four each.
    EXPECT_EQ(scene().find("Obstaculo1"), nullptr);
    EXPECT_NE(scene().find("LimiteFlotante4"), nullptr);
    EXPECT_EQ(ruedas(), 4u);
    menu().IniciarJuego();
    conducir(6.0);
    EXPECT_TRUE(menu().GameplayActivo());
    EXPECT_GT(alturaMin, 10.1f);
    EXPECT_LT(alturaMax, 10.6f);
}

TEST_F(EscenaJuego4Test, LeavingForHomeRestoresTheUsualGravity) {
    cargar();
    menu().IniciarJuego();
    frames(30);
    // In play, gravity pulls from the rover towards the planet's centre; 0.99 allows about 8
    // degrees of lag behind the moving rover.
    const glm::vec3 g = engine->subsystem<rt::Physics>().gravity();
    EXPECT_GT(glm::length(g), 10.0f);
    EXPECT_GT(glm::dot(glm::normalize(g), -glm::normalize(jugador().worldPosition())), 0.99f);
    menu().EscenaPrincipal();
    frames(2);
    // The physics subsystem belongs to the engine and outlives the scene, so the planet's pull
    // would carry over to the home scene if nothing reset it.
    EXPECT_EQ(engine->subsystem<rt::Physics>().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
}

}  // namespace
