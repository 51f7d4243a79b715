/*
 * Checks what the home scene really looks like, by reading pixels back rather than inspecting
 * objects. The first test drives a window and the fixture's engine by hand, then samples the last
 * frame where the camera and the UI say the pet and the buttons are. The second runs the whole
 * application from parsed options and checks the picture file it leaves. Colours are compared by
 * hue, which tolerates differences of brightness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "app/EscenaPrincipal.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "app/Guion.hpp"
#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// The home scene drawn offscreen (Mesa's software renderer), as CI takes its pictures.
class DrawnHomeTest : public test::EngineFixture {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// Gives the hue in degrees, from 0 up to 360, or -1 for a grey, which has none and would divide by
// zero. The largest channel picks the sector: (255, 128, 0) gives 0.502 * 60, about 30, while
// (255, 0, 128) gives about -30 and is wrapped to 330.
float hue(glm::u8vec4 c) {
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx - mn < 1e-3f) return -1.0f;
    float h = mx == r   ? (g - b) / (mx - mn)
              : mx == g ? 2.0f + (b - r) / (mx - mn)
                        : 4.0f + (r - g) / (mx - mn);
    h *= 60.0f;
    return h < 0 ? h + 360.0f : h;
}

TEST_F(DrawnHomeTest, ThePetAndTheMenuButtonsAreDrawn) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(1280, 720, "Zibu test", error)) << error;
    const auto size = window.drawableSize();
    // The engine takes the size actually drawn, which need not be the one requested, so that
    // projected points and button rectangles match the picture's pixels.
    engine->setScreenSize(size.x, size.y);
    registrarEscenaPrincipal(*engine);
    engine->subsystem<CinematicaDeLaPartida>().cinematica = false;  // as after the opening cinematic
    ASSERT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
    for (int i = 0; i < 5; ++i) {
        engine->frame(kFrame);
        window.render(*engine);
        window.swap();
    }
    const rt::PixelImage img = window.lastFrame();
    ASSERT_FALSE(img.empty());

    // Not blank: many different colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.height; y += 17)
        for (int x = 0; x < img.width; x += 17) {
            const auto c = img.at(x, y);
            // Keeps the top five bits of each channel, so shades that differ only in the low three
            // bits count as one colour and slight noise cannot reach the threshold.
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 50u);

    // The default skin is sky blue: where the camera projects the pet's body, the hue is blue.
    // Sample the side of the body, beside the lighter face.
    auto* cam = rt::Camera::main(*engine->activeScene());
    ASSERT_NE(cam, nullptr);
    const glm::vec3 side =
        engine->activeScene()->find("Cuerpo")->worldPosition() + glm::vec3(0.7f, 0.1f, 0.3f);
    const glm::vec3 p = cam->worldToScreenPoint(side);
    const auto body = img.at(static_cast<int>(p.x), static_cast<int>(p.y));
    // Accepts hues from 178 to 228; a grey's -1 fails.
    EXPECT_NEAR(hue(body), 203.0f, 25.0f) << int(body.r) << "," << int(body.g) << "," << int(body.b);

    // The main menu's buttons are drawn in their warm orange.
    auto& ui = engine->subsystem<rt::UISystem>();
    for (const char* b : {"BotonInfo", "BotonTienda", "BotonSubMenuAlimentos", "BotonMenuJuegos"}) {
        const auto r = ui.pixelRect(*ui.findControl(b));
        // Samples 12% in from the left edge at mid-height: 24 pixels in for a button 200 wide.
        const auto c = img.at(static_cast<int>(r.x + r.w * 0.12f), static_cast<int>(r.center().y));
        EXPECT_NEAR(hue(c), 32.0f, 15.0f) << b << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    window.close();
}

// Calls the application's entry function inside the test process, with its own log, and expects
// exit code 0.
TEST_F(DrawnHomeTest, TheBinaryWritesAScreenshotOfTheLastFrame) {
    const auto png = dir.path() / "home.png";
    auto o =
        app::leerOpciones({"--scene", kEscenaPrincipal, "--frames", "6", "--data-dir", dir.path().string(),
                           "--content-dir", ZIBU_CONTENT_DIR, "--screenshot", png.string()});
    ASSERT_EQ(o.error, "");
    rt::Log runLog(false);
    EXPECT_EQ(app::ejecutar(o.opciones, runLog), 0);
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a non-text byte followed by these three letters, hence the offset of
    // 1. The buffer starts zeroed, so a missing file fails the comparison.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

}  // namespace
