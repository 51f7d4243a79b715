#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "minigames/game3/ControladorGeneradorGlobos.hpp"
#include "minigames/game3/EscenaJuego3.hpp"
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
    void cargar(const std::filesystem::path& contenido = ZIBU_CONTENT_DIR) {
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.contentFolder = contenido;
        cfg.seed = 1234;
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
    void seguirBola(double segundos) {
        auto& flotador = obj("Flotador");
        for (int i = 0; i < static_cast<int>(segundos * 60.0); ++i) {
            glm::vec3 p = flotador.worldPosition();
            p.x = std::clamp(obj("Bola").worldPosition().x, -12.0f, 12.0f);
            flotador.setWorldPosition(p);
            frames(1);
            dentro = dentro && arena(obj("Bola").worldPosition());
        }
    }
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
    EXPECT_EQ(menu().nivelesPuntaje, (ControladorMenuJuego::Niveles{5, 15, 30, 50, 75, 100}));
    ASSERT_NE(rt::Camera::main(scene()), nullptr);
    EXPECT_EQ(rt::Camera::main(scene())->gameObject().name(), "Main Camera");
}

// Kept in play by a float that follows it, the bubble bounces round the arena at its constant
// speed for half a minute, pops balloons and speeds up, and never leaves the play plane.
TEST_F(EscenaJuego3Test, ALaunchedBallKeepsBouncingInsideTheArena) {
    cargar();
    lanzar();
    EXPECT_EQ(obj("Bola").parent(), nullptr);
    seguirBola(30.0);
    EXPECT_TRUE(dentro);
    EXPECT_FALSE(menu().Perder());
    EXPECT_GT(menu().PuntajeLocal(), 3);
    EXPECT_NEAR(ball().velocidad, 10.0f + 0.5f * static_cast<float>(menu().PuntajeLocal()), 1e-3f);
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
    test::TempDir contenido;
    std::filesystem::copy(ZIBU_CONTENT_DIR, contenido.path(), std::filesystem::copy_options::recursive);
    std::ofstream(contenido.path() / "juego3.json") << R"({
      "nivelesPuntaje": [1, 2],
      "cielo": {"arriba": "azul"},
      "nubes": [7],
      "paredes": "todas",
      "bola": {"velocidadInicial": "arriba"},
      "globos": {"rejilla": {"filas": -3}}
    })";
    cargar(contenido.path());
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

}  // namespace
