#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "app/Juego.hpp"
#include "app/VistasEnProceso.hpp"
#include "core/NombresEscenas.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "shared/EscenasMinijuegos.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HelperProcesses.hpp"

using namespace zibu;

namespace {

using test::PintorContado;

// The shop's item pictures made on a first start by the game's own binary in a process of its own,
// read back from the cache folder as they come.
class ItemPicturesProcessTest : public test::EngineFixture {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ItemPicturesProcessTest() {
        log.setSink([this](rt::LogLevel nivel, std::string_view l) {
            if (nivel != rt::LogLevel::Info && l.starts_with("Miniatures")) avisos.emplace_back(l);
        });
    }
    std::vector<std::string> avisos;  // the pictures' warnings and errors
    std::filesystem::path cache() const { return dir.path() / "cache"; }
    rt::Miniaturas& miniaturas() { return engine->subsystem<rt::Miniaturas>(); }
    // Home on a GL window (without the minigames' previews), its pictures kept in the test's cache.
    std::shared_ptr<PintorContado> home(rt::DesktopWindow& window,
                                        std::shared_ptr<rt::HacedorMiniaturas> hacedor = nullptr) {
        auto pintor = std::make_shared<PintorContado>();
        pintor->real = rt::gl::pintorMiniaturas(*window.renderer());
        engine->setScreenSize(640, 360);
        miniaturas().conectar(pintor);
        miniaturas().guardarEn(cache());
        miniaturas().hacerFuera(std::move(hacedor));
        app::registrarEscenas(*engine);
        engine->subsystem<EscenasMinijuegos>().constructores.clear();
        engine->subsystem<CinematicaDeLaPartida>().cinematica = false;
        EXPECT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
        return pintor;
    }
    // Every picture home asked for, once all are there (frames as a player's, in real time: a minute
    // at most).
    std::map<std::string, rt::Picture> todas(const std::vector<std::string>& cuales) {
        const auto t0 = std::chrono::steady_clock::now();
        auto hechas = [&] {
            for (const auto& id : cuales)
                if (!miniaturas().hecha(id)) return false;
            return true;
        };
        while (!hechas() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
            engine->frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        std::map<std::string, rt::Picture> out;
        for (const auto& id : cuales)
            if (const std::optional<rt::Picture> p = miniaturas().miniatura(id)) out.emplace(id, *p);
        return out;
    }
    int lineasCon(const std::string& texto) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.find(texto) != std::string::npos;
        return n;
    }
    // The ids home asks pictures for, and the pictures made in the game's process.
    void hechasAqui(rt::DesktopWindow& window) {
        home(window);
        miniaturas().servirTodo();
        for (std::size_t i = 0; i < 200; ++i) {
            for (const char* clase : {"skin", "InfoZibuAcc1", "InfoZibuAcc2", "InfoZibuAcc3", "alimento"}) {
                const std::string id = std::string("tienda/") + clase + "/" + std::to_string(i);
                if (miniaturas().pedido(id)) ids.push_back(id);
            }
        }
        aqui = todas(ids);
        ASSERT_GE(ids.size(), 30u);
        ASSERT_EQ(aqui.size(), ids.size());
        std::filesystem::remove_all(cache());
        makeEngine();
    }
    std::vector<std::string> ids;
    std::map<std::string, rt::Picture> aqui;
};

TEST_F(ItemPicturesProcessTest, AHelperProcessMakesTheVerySamePictures) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu pictures", error)) << error;
    hechasAqui(window);
    auto pintor = home(window, std::make_shared<app::MiniaturasEnProceso>(ZIBU_APP_BINARY, ZIBU_CONTENT_DIR));
    engine->frame(kFrame);
    // Until they come, the buttons keep their swatches.
    EXPECT_FALSE(miniaturas().miniatura(ids.front()));
    const auto fuera = todas(ids);
    ASSERT_EQ(fuera.size(), ids.size());
    for (const auto& [id, p] : fuera) EXPECT_TRUE(p.rgba == aqui[id].rgba) << id;
    EXPECT_EQ(pintor->pintadas, 0);
    EXPECT_TRUE(avisos.empty()) << avisos.front();
}

// A helper that fails or is killed: one line, and the pictures are made here.
TEST_F(ItemPicturesProcessTest, AFailedOrKilledHelperLeavesThePicturesToTheGame) {
    const auto casos = test::failingHelpers(dir.path());
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu pictures", error)) << error;
    hechasAqui(window);
    for (const auto& [programa, porque] : casos) {
        std::filesystem::remove_all(cache());
        makeEngine();
        log.clear();
        avisos.clear();
        auto pintor = home(window, std::make_shared<app::MiniaturasEnProceso>(programa, ZIBU_CONTENT_DIR));
        const auto hechas = todas(ids);
        EXPECT_EQ(hechas.size(), ids.size()) << programa;
        for (const auto& [id, p] : hechas) EXPECT_TRUE(p.rgba == aqui[id].rgba) << id;
        EXPECT_EQ(pintor->pintadas, static_cast<int>(ids.size())) << programa;
        EXPECT_EQ(lineasCon("Miniatures: the process making the pictures ended (" + porque + ")"), 1)
            << programa;
        EXPECT_EQ(avisos.size(), 1u) << programa;
    }
}

}  // namespace
