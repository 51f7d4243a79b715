#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "minigames/game3/ControladorGeneradorGlobos.hpp"
#include "minigames/game3/EscenaJuego3.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// The real scene "Juego_3" from the shipped content, or from a copy with some files replaced.
class EscenaJuego3Test : public test::EngineFixture {
  protected:
    void cargar(const std::filesystem::path& contenido = ZIBU_CONTENT_DIR, int ancho = 1280, int alto = 720) {
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.contentFolder = contenido;
        cfg.seed = 1234;
        cfg.screenWidth = ancho;
        cfg.screenHeight = alto;
        engine.reset();
        engine = std::make_unique<rt::Engine>(cfg, log);
        registrarEscenasInicio(*engine);
        registrarEscenaJuego3(*engine);
        ASSERT_TRUE(engine->loadInitialScene(kEscenaJuego3));
        frames(1);
    }
    rt::Scene& scene() { return *engine->activeScene(); }
    ControladorMenuJuego& menu() { return *scene().findFirst<ControladorMenuJuego>(); }
    ControladorBall& ball() { return *scene().findFirst<ControladorBall>(); }
    ControladorGeneradorGlobos& globos() { return *scene().findFirst<ControladorGeneradorGlobos>(); }
    rt::SceneObject& obj(const std::string& name) {
        rt::SceneObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void lanzar() {
        menu().IniciarJuego();
        frames(1);
        ball().Lanzamiento();
        frames(1);
    }
    // A perfect player: the float stays under the ball.
    void seguirBola(double segundos, const std::function<void()>& cadaFrame = nullptr) {
        auto& flotador = obj("Flotador");
        for (int i = 0; i < static_cast<int>(segundos * 60.0); ++i) {
            glm::vec3 p = flotador.worldPosition();
            p.x = std::clamp(obj("Bola").worldPosition().x, -12.0f, 12.0f);
            flotador.setWorldPosition(p);
            frames(1);
            dentro = dentro && arena(obj("Bola").worldPosition());
            if (cadaFrame) cadaFrame();
        }
    }
    // A content folder like the shipped one but for its juego3.json.
    std::filesystem::path contenidoCon(const std::string& juego3) {
        std::filesystem::copy(
            ZIBU_CONTENT_DIR, otro.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::ofstream(otro.path() / "juego3.json") << juego3;
        return otro.path();
    }
    test::TempDir otro;
    static bool arena(glm::vec3 p) {
        return p.x > -13.6f && p.x < 13.6f && p.y > -6.6f && p.y < 7.0f && std::abs(p.z) < 1e-3f;
    }
    bool dentro = true;
};

TEST_F(EscenaJuego3Test, TheShippedContentBuildsTheWholeArenaWithoutAComplaint) {
    cargar();
    for (const auto& l : log.lines())
        for (const char* queja : {"juego3.json", "sonidos_juegos.json", "textos_juegos.json", "Controlador"})
            EXPECT_EQ(l.find(queja), std::string::npos) << l;
    auto& bola = obj("Bola");
    EXPECT_EQ(bola.tag(), etiquetas::kPlayer);
    EXPECT_EQ(bola.parent(), &obj("Flotador"));  // resting on the float
    EXPECT_TRUE(obj("Burbuja").activeSelf());
    EXPECT_FALSE(obj("ExplosionBurbuja").activeSelf());
    EXPECT_EQ(obj("Pinchos").tag(), etiquetas::kObstaculoPlayer);
    EXPECT_FALSE(obj("Globo").activeSelf());
    EXPECT_EQ(obj("Globo").tag(), etiquetas::kPuntaje);
    EXPECT_EQ(globos().posicionGlobos.size(), 30u);
    for (const char* pared : {"ParedIzquierda", "ParedDerecha", "Techo"}) {
        auto* col = obj(pared).getComponent<rt::Collider>();
        ASSERT_NE(col, nullptr) << pared;
        EXPECT_EQ(col->surface().bounciness, 1.0f) << pared;
        EXPECT_EQ(col->surface().friction, 0.0f) << pared;
    }
    const auto& n = menu().nivelesPuntaje;
    EXPECT_GT(n[0], 0);
    EXPECT_TRUE(std::is_sorted(n.begin(), n.end(), std::less_equal<>())) << "thresholds must rise";
    ASSERT_NE(rt::Camera::main(scene()), nullptr);
    EXPECT_EQ(rt::Camera::main(scene())->gameObject().name(), "Main Camera");
}

// Kept in play by a float that follows it, the bubble bounces round the arena at its constant
// speed for half a minute, pops balloons and speeds up, and never leaves the play plane.
TEST_F(EscenaJuego3Test, ALaunchedBallKeepsBouncingInsideTheArena) {
    cargar();
    const float inicial = ball().velocidad;
    lanzar();
    EXPECT_EQ(obj("Bola").parent(), nullptr);
    seguirBola(30.0);
    EXPECT_TRUE(dentro);
    EXPECT_FALSE(menu().Perder());
    EXPECT_GT(menu().PuntajeLocal(), 3);
    // A collectible picked up is a point but no balloon.
    const int reventados = menu().PuntajeLocal() - menu().ZibucitoLocal();
    EXPECT_NEAR(ball().velocidad, inicial + ball().aumentarVelocidad * static_cast<float>(reventados), 1e-3f);
    const float rapidez = glm::length(obj("Bola").getComponent<rt::Rigidbody>()->velocity());
    EXPECT_NEAR(rapidez, ball().velocidad, 0.05f);
    EXPECT_GE(globos().NumGlobos(), 1);
}

TEST_F(EscenaJuego3Test, AMissedBubbleBurstsOnTheThorns) {
    cargar();
    lanzar();
    // The float stays where it is, away from where the first fall comes down.
    seconds(4.0);
    EXPECT_TRUE(menu().Perder());
    EXPECT_FALSE(obj("Burbuja").activeInHierarchy());
    EXPECT_TRUE(obj("ExplosionBurbuja").activeInHierarchy());
    EXPECT_EQ(ball().velocidad, 0.0f);
}

// At an offering score the collectible shows at its marker between the float and the balloons,
// sweeping sideways, where the bubble can reach it.
TEST_F(EscenaJuego3Test, TheCollectibleShowsAtItsMarkerWithinReach) {
    cargar();
    menu().IniciarJuego();  // the bubble rests, so it cannot pick the collectible up yet
    menu().PuntajeLocal(menu().nivelesPuntaje[2]);
    frames(1);
    auto& z = obj("Zibucito");
    ASSERT_TRUE(z.activeInHierarchy());
    EXPECT_LT(glm::distance(z.worldPosition(), obj("PuntoZibucito").worldPosition()), 0.1f);
    seconds(1.0);
    EXPECT_TRUE(arena(z.worldPosition()));
    EXPECT_GT(std::abs(z.worldPosition().x - obj("PuntoZibucito").worldPosition().x), 2.0f);
    // The bubble flying through it picks it up.
    ball().Lanzamiento();
    z.setWorldPosition(obj("Bola").worldPosition() + glm::vec3(0.5f, 1.5f, 0.0f));
    seconds(0.5);
    EXPECT_FALSE(z.activeInHierarchy());
    EXPECT_EQ(menu().ZibucitoLocal(), 1);
}

TEST_F(EscenaJuego3Test, BrokenContentIsLoggedPieceByPieceAndTheGameStillPlays) {
    cargar(contenidoCon(R"({
      "nivelesPuntaje": [1, 2],
      "cielo": {"arriba": "azul"},
      "nubes": [7],
      "paredes": "todas",
      "bola": {"velocidadInicial": "arriba"},
      "globos": {"rejilla": {"filas": -3}}
    })"));
    for (const char* linea : {
             "juego3.json: 'nivelesPuntaje' must be six whole numbers in 0..999; the default is used",
             "juego3.json cielo: 'arriba' must be a colour #rrggbb; the default is used",
             "juego3.json nubes 0: must be an object; it is skipped",
             "juego3.json: 'paredes' must be a list; the arena's walls are used",
             "juego3.json bola: 'velocidadInicial' must be [x, y, z]; the default is used",
         })
        EXPECT_TRUE(log.contains(linea)) << linea;
    EXPECT_EQ(globos().posicionGlobos.size(), 30u);  // the default grid
    EXPECT_NE(scene().find("Techo"), nullptr);
    lanzar();
    seguirBola(8.0);
    EXPECT_TRUE(dentro);
    EXPECT_TRUE(menu().GameplayActivo());
    EXPECT_GE(globos().NumGlobos() + menu().PuntajeLocal(), 3);
}

// On a tall screen the arena is the taller one; a portrait part that is not an object leaves it wide.
TEST_F(EscenaJuego3Test, ATallScreenGetsTheTallArenaUnlessItsChangesAreBroken) {
    auto techo = [this](const std::filesystem::path& contenido, int ancho, int alto) {
        cargar(contenido, ancho, alto);
        return obj("Techo").worldPosition().y;
    };
    EXPECT_GT(techo(ZIBU_CONTENT_DIR, 720, 1280), techo(ZIBU_CONTENT_DIR, 1280, 720) + 4.0f);
    const auto roto = contenidoCon(R"({"retrato": {"cambios": [1]}})");
    EXPECT_EQ(techo(roto, 720, 1280), techo(roto, 1280, 720));
    EXPECT_TRUE(log.contains("juego3.json retrato: 'cambios' must be an object; the wide arena is used"));
}

struct Ventana {
    int ancho, alto;
    float cubre;  // the least share of the screen enclosed by the middles of the walls, ceiling and thorns
};

class VentanaJuego3Test : public EscenaJuego3Test, public ::testing::WithParamInterface<Ventana> {
  protected:
    glm::vec3 enPantalla(glm::vec3 p) {
        const rt::Camera* cam = rt::Camera::main(scene());
        EXPECT_NE(cam, nullptr);
        return cam ? cam->worldToScreenPoint(p) : glm::vec3(-1.0f);
    }
    bool visible(glm::vec3 p) {
        const glm::vec3 q = enPantalla(p);
        return q.z > 0.0f && q.x >= 0.0f && q.x <= static_cast<float>(GetParam().ancho) && q.y >= 0.0f &&
               q.y <= static_cast<float>(GetParam().alto);
    }
    // Every corner of an object's box collider is on screen.
    bool cajaVisible(const rt::SceneObject& o) {
        const auto* caja = o.getComponent<rt::BoxCollider>();
        if (!caja) return false;
        const glm::vec3 m = caja->size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 s{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
            if (!visible(o.worldPosition() + s * m)) return false;
        }
        return true;
    }
};

// Whatever the window's shape, everything of the game is on screen, and the arena fills the picture
// rather than a strip of it: the walls, the ceiling and the thorns, every balloon spot, the float at
// both ends of its range, and the bubble all through its flight.
TEST_P(VentanaJuego3Test, TheWholeArenaIsOnScreenAndFillsIt) {
    const Ventana v = GetParam();
    cargar(ZIBU_CONTENT_DIR, v.ancho, v.alto);
    for (const auto& l : log.lines()) EXPECT_EQ(l.find("juego3.json"), std::string::npos) << l;
    for (const char* limite : {"ParedIzquierda", "ParedDerecha", "Techo", "Pinchos"})
        EXPECT_TRUE(cajaVisible(obj(limite))) << limite;
    const glm::vec3 generador = obj("ControladorGeneradorGlobos").worldPosition();
    for (const glm::vec3& lugar : globos().posicionGlobos)
        EXPECT_TRUE(visible(generador + lugar)) << lugar.x << "," << lugar.y;

    const glm::vec3 abajo = enPantalla(obj("Pinchos").worldPosition());
    const glm::vec3 arriba = enPantalla(obj("Techo").worldPosition());
    const glm::vec3 izquierda = enPantalla(obj("ParedIzquierda").worldPosition());
    const glm::vec3 derecha = enPantalla(obj("ParedDerecha").worldPosition());
    const float cubre = (arriba.y - abajo.y) * (derecha.x - izquierda.x) /
                        (static_cast<float>(v.ancho) * static_cast<float>(v.alto));
    EXPECT_GE(cubre, v.cubre);

    auto& flotador = obj("Flotador");
    for (float x : {-12.0f, 12.0f}) {
        flotador.setWorldPosition({x, flotador.worldPosition().y, 0.0f});
        EXPECT_TRUE(cajaVisible(flotador)) << x;
    }
    lanzar();
    bool bolaVisible = true;
    seguirBola(15.0, [&] { bolaVisible = bolaVisible && visible(obj("Bola").worldPosition()); });
    EXPECT_TRUE(bolaVisible);
    EXPECT_FALSE(menu().Perder());
}

INSTANTIATE_TEST_SUITE_P(Formas, VentanaJuego3Test,
                         ::testing::Values(Ventana{1280, 720, 0.4f}, Ventana{800, 600, 0.45f},
                                           Ventana{720, 1280, 0.3f}, Ventana{1080, 2400, 0.25f}),
                         [](const auto& caso) {
                             return std::to_string(caso.param.ancho) + "x" + std::to_string(caso.param.alto);
                         });

}  // namespace
