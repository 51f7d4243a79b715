#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "app/Juego.hpp"
#include "app/VistasEnProceso.hpp"
#include "core/NombresEscenas.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "home/VistasPanelJuegos.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "platform/services/Files.hpp"
#include "platform/ui/Widgets.hpp"
#include "shared/EscenasMinijuegos.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HelperProcesses.hpp"

using namespace zibu;

namespace {

// The minigame panel shows a picture of each minigame's own scene, drawn once from its camera after
// it ran a moment in an engine of its own; the game's engine is left as it was.
class MinigamePreviewsTest : public test::EngineFixture {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Home on a GL window, its previews kept in the test's own cache folder.
    // antes: a change to the minigames' builders before home starts.
    void home(rt::DesktopWindow& window, std::shared_ptr<HacedorVistas> hacedor = nullptr,
              const std::function<void(EscenasMinijuegos&)>& antes = {}) {
        engine->setScreenSize(640, 360);
        rt::gl::conectarMiniaturas(*engine, *window.renderer());
        app::registrarEscenas(*engine);
        if (antes) antes(engine->subsystem<EscenasMinijuegos>());
        engine->subsystem<EscenasMinijuegos>().carpetaCache = cache();
        engine->subsystem<EscenasMinijuegos>().hacedor = std::move(hacedor);
        engine->subsystem<CinematicaDeLaPartida>().cinematica = false;
        ASSERT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
        engine->frame(kFrame);
    }
    // A window, home on it, and every preview made.
    void homeWithEveryPreview(rt::DesktopWindow& window) {
        std::string error;
        ASSERT_TRUE(window.open(640, 360, "Zibu previews", error)) << error;
        home(window);
        hastaTodas();
        ASSERT_TRUE(todas());
    }
    std::filesystem::path cache() const { return dir.path() / "cache"; }
    int avisos = 0;  // warnings and errors of the previews
    bool todas() const {
        for (int n = 1; n <= 4; ++n)
            if (!engine->subsystem<rt::Miniaturas>().hecha("juegos/vista/" + std::to_string(n))) return false;
        return true;
    }
    // Frames until every preview is there (a minute of home at most).
    void hastaTodas() {
        for (int i = 0; i < 3600 && !todas(); ++i) engine->frame(kFrame);
    }
    // The same, while another process makes them: frames as a player's, in real time (a minute).
    void hastaTodasFuera() {
        const auto t0 = std::chrono::steady_clock::now();
        while (!todas() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
            engine->frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    int lineasCon(const std::string& texto, std::size_t desde = 0) const {
        int n = 0;
        for (std::size_t i = desde; i < log.lines().size(); ++i)
            n += log.lines()[i].find(texto) != std::string::npos;
        return n;
    }
};

TEST_F(MinigamePreviewsTest, EachMinigameHasAPictureOfItsSceneInThePanel) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu previews", error)) << error;
    log.setSink([this](rt::LogLevel nivel, std::string_view l) {
        avisos += nivel != rt::LogLevel::Info && l.starts_with("Minigame preview");
    });
    home(window);
    // Not while home is first shown: only after it has run a moment.
    frames(30);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(engine->subsystem<rt::Miniaturas>().miniatura("juegos/vista/" + std::to_string(n)));
    const auto t0 = std::chrono::steady_clock::now();
    hastaTodas();
    std::printf("four previews made in %.0f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    frames(2);

    auto& m = engine->subsystem<rt::Miniaturas>();
    glm::vec3 medias[4];
    for (int n = 1; n <= 4; ++n) {
        const std::string id = "juegos/vista/" + std::to_string(n);
        const std::optional<rt::Picture> p = m.miniatura(id);
        ASSERT_TRUE(p) << id;
        // A scene, not one flat colour: its pixels spread.
        glm::vec3 suma(0.0f), lo(1.0f), hi(0.0f);
        for (std::size_t i = 0; i + 3 < p->rgba.size(); i += 4) {
            const glm::vec3 c = glm::vec3(p->rgba[i], p->rgba[i + 1], p->rgba[i + 2]) / 255.0f;
            suma += c;
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        medias[n - 1] = suma / static_cast<float>(p->width * p->height);
        EXPECT_GT(glm::length(hi - lo), 0.5f) << id;
        auto* panel = engine->activeScene()->find("previewJuegos" + std::to_string(n));
        ASSERT_NE(panel, nullptr);
        auto* vista = panel->child("vistaEscena");
        ASSERT_NE(vista, nullptr);
        EXPECT_EQ(vista->getComponent<rt::Image>()->sprite, rt::nombreMiniatura(id));
        // The caption rides over it.
        EXPECT_NE(vista->child("tarjetaTexto"), nullptr) << id;
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_GT(glm::length(medias[a] - medias[b]), 0.03f) << a << " " << b;
    // Nothing of the minigames reached the home scene.
    EXPECT_EQ(engine->activeScene()->name(), kEscenaPrincipal);
    EXPECT_EQ(avisos, 0);  // the previews' warnings and errors (the kept lines carry no level)
    // Minigame 1 was drawn once its towers had come in, not at its first moment.
    EXPECT_EQ(lineasCon("minigame 1 drawn after 45 frames"), 0);
    EXPECT_EQ(lineasCon("minigame 1 drawn after"), 1);
}

// An error a minigame logs while its picture is made reaches the game's log as a warning; the
// picture is made all the same.
TEST_F(MinigamePreviewsTest, AnErrorOfAMinigameBeingDrawnIsLogged) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu previews", error)) << error;
    log.setSink([this](rt::LogLevel nivel, std::string_view l) {
        avisos += nivel == rt::LogLevel::Warning && l == "Minigame preview: the tower would not stand";
    });
    home(window, nullptr, [](EscenasMinijuegos& escenas) {
        escenas.constructores[0] = [real = escenas.constructores[0]](rt::Scene& escena) {
            escena.engine().log().error("the tower would not stand");
            real(escena);
        };
    });
    hastaTodas();
    EXPECT_TRUE(todas());
    EXPECT_EQ(avisos, 1);
}

// The pictures are kept: a second start shows them without running a minigame; a damaged file is
// logged and its picture made again, and kept whole.
TEST_F(MinigamePreviewsTest, PreviewsAreKeptForTheNextStartAndADamagedOneIsMadeAgain) {
    rt::DesktopWindow window(log);
    ASSERT_NO_FATAL_FAILURE(homeWithEveryPreview(window));
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(std::filesystem::exists(VistasPanelJuegos::archivoCache(cache(), n))) << n;

    // Damage: a changed pixel, a cut file, another program's file.
    const auto a2 = VistasPanelJuegos::archivoCache(cache(), 2);
    const auto a3 = VistasPanelJuegos::archivoCache(cache(), 3);
    const auto a4 = VistasPanelJuegos::archivoCache(cache(), 4);
    auto b2 = rt::readFileLimited(a2, 1u << 21).bytes;
    b2[b2.size() / 2] ^= 0x5A;
    ASSERT_FALSE(rt::writeFileAtomic(a2, b2));
    std::filesystem::resize_file(a3, 100);
    ASSERT_FALSE(rt::writeFileAtomic(a4, std::string_view("not a picture")));

    makeEngine();
    const std::size_t desde = log.lines().size();
    home(window);
    frames(6);
    auto& m = engine->subsystem<rt::Miniaturas>();
    EXPECT_TRUE(m.miniatura("juegos/vista/1"));
    for (int n = 2; n <= 4; ++n) EXPECT_FALSE(m.miniatura("juegos/vista/" + std::to_string(n))) << n;
    EXPECT_EQ(lineasCon("pixels are damaged", desde), 1);
    EXPECT_EQ(lineasCon("size is wrong", desde), 1);
    EXPECT_EQ(lineasCon("not a preview picture", desde), 1);
    hastaTodas();
    EXPECT_TRUE(todas());
    EXPECT_EQ(lineasCon("minigame 1 drawn", desde), 0);  // read back, not run
    EXPECT_EQ(lineasCon(" drawn after ", desde), 3);
    std::string motivo;
    for (int n = 2; n <= 4; ++n) {
        const auto a = VistasPanelJuegos::archivoCache(cache(), n);
        EXPECT_TRUE(VistasPanelJuegos::leerCache(a, VistasPanelJuegos::claveCache(ZIBU_CONTENT_DIR, n),
                                                 VistasPanelJuegos::kAncho, VistasPanelJuegos::kAlto, motivo))
            << a << " " << motivo;
    }

    // The third start reads back all four, none of them shown by its drawn picture for long.
    makeEngine();
    const std::size_t tercero = log.lines().size();
    home(window);
    frames(6);
    EXPECT_TRUE(todas());
    EXPECT_EQ(lineasCon("Minigame preview", tercero), 0);
}

// Away from home the previews are let go (nothing of them is kept); back home they are read back
// from the cache and shown at its first frame, the very same pixels.
TEST_F(MinigamePreviewsTest, PreviewsLetGoAwayFromHomeComeBackEqual) {
    rt::DesktopWindow window(log);
    ASSERT_NO_FATAL_FAILURE(homeWithEveryPreview(window));
    auto& m = engine->subsystem<rt::Miniaturas>();
    std::vector<rt::Picture> antes;
    for (int n = 1; n <= 4; ++n) antes.push_back(*m.miniatura("juegos/vista/" + std::to_string(n)));

    for (const std::string* escena : {&kEscenaJuego1, &kEscenaJuego2}) {
        ASSERT_TRUE(engine->loadScene(*escena));
        frames(3);
    }
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(m.hecha("juegos/vista/" + std::to_string(n))) << n;

    const std::size_t desde = log.lines().size();
    ASSERT_TRUE(engine->loadScene(kEscenaPrincipal));
    frames(2);  // built and drawn once (before its components start), then its first update
    for (int n = 1; n <= 4; ++n) {
        const std::string id = "juegos/vista/" + std::to_string(n);
        EXPECT_TRUE(m.hecha(id)) << id;
        const std::optional<rt::Picture> p = m.miniatura(id);
        ASSERT_TRUE(p) << id;
        EXPECT_TRUE(p->rgba == antes[static_cast<std::size_t>(n - 1)].rgba) << id;
        auto* vista = engine->activeScene()->find("previewJuegos" + std::to_string(n))->child("vistaEscena");
        ASSERT_NE(vista, nullptr);
        EXPECT_TRUE(vista->activeSelf()) << id;
        EXPECT_EQ(vista->getComponent<rt::Image>()->sprite, rt::nombreMiniatura(id));
    }
    EXPECT_EQ(lineasCon("Minigame preview", desde), 0);  // neither looked for nor made again
}

// Made by the game's own binary in a process of its own: the very pictures made here, read back as
// they come, and no minigame is run in the game's process.
TEST_F(MinigamePreviewsTest, AHelperProcessMakesTheSamePictures) {
    rt::DesktopWindow window(log);
    ASSERT_NO_FATAL_FAILURE(homeWithEveryPreview(window));
    std::vector<rt::Picture> aqui;
    for (int n = 1; n <= 4; ++n) {
        aqui.push_back(*engine->subsystem<rt::Miniaturas>().miniatura("juegos/vista/" + std::to_string(n)));
        std::filesystem::remove(VistasPanelJuegos::archivoCache(cache(), n));
    }

    makeEngine();
    const std::size_t desde = log.lines().size();
    home(window, std::make_shared<app::VistasEnProceso>(ZIBU_APP_BINARY, ZIBU_CONTENT_DIR));
    hastaTodasFuera();
    ASSERT_TRUE(todas());
    for (int n = 1; n <= 4; ++n) {
        const std::optional<rt::Picture> p =
            engine->subsystem<rt::Miniaturas>().miniatura("juegos/vista/" + std::to_string(n));
        ASSERT_EQ(p->rgba.size(), aqui[n - 1].rgba.size());
        std::size_t distintos = 0;
        for (std::size_t i = 0; i < p->rgba.size(); ++i)
            distintos += std::abs(int(p->rgba[i]) - int(aqui[n - 1].rgba[i])) > 2;
        EXPECT_LT(distintos, p->rgba.size() / 1000) << n;
    }
    EXPECT_EQ(lineasCon(" drawn after ", desde), 0);
    EXPECT_EQ(lineasCon("Minigame preview: the process", desde), 0);
}

// A helper that fails or dies: one line, the drawn pictures stay, and the next start makes them here.
TEST_F(MinigamePreviewsTest, AFailedHelperLeavesTheDrawnPicturesAndTheNextStartMakesThemHere) {
    const auto casos = test::failingHelpers(dir.path());
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu previews", error)) << error;
    for (const auto& [programa, porque] : casos) {
        std::filesystem::remove_all(cache());
        makeEngine();
        const std::size_t desde = log.lines().size();
        home(window, std::make_shared<app::VistasEnProceso>(programa, ZIBU_CONTENT_DIR));
        const auto t0 = std::chrono::steady_clock::now();
        const std::string linea = "Minigame preview: the process making them ended (" + porque + ")";
        while (lineasCon(linea, desde) == 0 &&
               std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20)) {
            engine->frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        frames(30);
        EXPECT_EQ(lineasCon(linea, desde), 1) << programa;
        EXPECT_EQ(lineasCon("Minigame preview: the process", desde), 1) << programa;
        for (int n = 1; n <= 4; ++n)
            EXPECT_FALSE(engine->subsystem<rt::Miniaturas>().miniatura("juegos/vista/" + std::to_string(n)));
        auto* dibujo = engine->activeScene()->find("previewJuegos1");
        ASSERT_NE(dibujo, nullptr);
        EXPECT_FALSE(dibujo->child("vistaEscena")->activeSelf()) << programa;
        EXPECT_TRUE(std::filesystem::exists(cache() / VistasPanelJuegos::kMarcaSinProceso));

        makeEngine();
        const std::size_t segundo = log.lines().size();
        home(window, std::make_shared<app::VistasEnProceso>(programa, ZIBU_CONTENT_DIR));
        hastaTodas();
        EXPECT_TRUE(todas());
        EXPECT_EQ(lineasCon(" drawn after ", segundo), 4);
        EXPECT_FALSE(std::filesystem::exists(cache() / VistasPanelJuegos::kMarcaSinProceso));
    }
}

}  // namespace
