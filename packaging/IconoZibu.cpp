// Draws the game's icons: the pet's own model, drawn by the game's renderer offscreen, framed on a
// rounded square of sky. Usage: zibu_icono CONTENT_DIR OUT_DIR SIZE... writes OUT_DIR/NxN/apps/<id>.png.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Sky.hpp"
#include "platform/render/gl/PixelImage.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/services/Content.hpp"
#include "platform/services/Log.hpp"
#include "shared/ModeloZibu.hpp"

#ifndef ZIBU_APP_ID
// Has to stay a string literal: the output file name is built by joining it to the neighbouring
// literals at compile time.
#define ZIBU_APP_ID "zibu"
#endif

namespace {

using namespace zibu;

constexpr int kDrawn = 512;  // drawn once at this size, then shrunk for the smaller ones

// Box filter: every output pixel is the mean of the source pixels it covers.
rt::PixelImage shrink(const rt::PixelImage& src, int size) {
    rt::PixelImage out;
    out.width = out.height = size;
    out.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    // One step serves both axes, so the source must be square; main checks that before calling.
    // From 512 to 48 the step is about 10.67, so output column 0 averages source columns 0 to 9
    // and column 1 averages 10 to 20.
    const double step = static_cast<double>(src.width) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The end of one span is computed like the start of the next, so neighbours neither
            // overlap nor leave gaps. The max keeps at least one source column in each span, which
            // also keeps the divisor n above zero.
            const int x0 = static_cast<int>(x * step),
                      x1 = std::max(x0 + 1, static_cast<int>((x + 1) * step));
            const int y0 = static_cast<int>(y * step),
                      y1 = std::max(y0 + 1, static_cast<int>((y + 1) * step));
            double acc[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        acc[c] += src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4 + c];
            const double n = static_cast<double>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(y) * size + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(acc[c] / n));
        }
    return out;
}

// Transparent outside a rounded square, with a soft edge a pixel wide.
void roundCorners(rt::PixelImage& img) {
    // The shape is a smaller square of half-side inner, grown outwards by radius. At width 512,
    // half is 256, radius 112.64 and inner 133.12, so the sides lie 245.76 from the centre and
    // leave a margin of about 10 pixels.
    const double half = img.width / 2.0, radius = img.width * 0.22, inner = half - radius - img.width * 0.02;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Distances past the inner square, measured from the pixel's centre. Beside a straight
            // side one of the two is 0, so the hypot below bends the outline only at the corners.
            const double dx = std::max(0.0, std::abs(x + 0.5 - half) - inner);
            const double dy = std::max(0.0, std::abs(y + 0.5 - half) - inner);
            const double cover = std::clamp(radius - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
            // Replaces the alpha that the drawing had instead of multiplying it.
            img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3] =
                static_cast<std::uint8_t>(255 * cover);
        }
}

// The skin needs both "cuerpo" and "rostro"; at() throws if either is absent, and main turns that
// into exit code 1.
void buildScene(rt::Scene& s, const nlohmann::json& skin) {
    auto& cam = s.createObject("Camara");
    cam.setTag(rt::Camera::kMainCameraTag);
    // The eye is about 5.3 from the target, so the 30 degree view takes in roughly 2.85 units
    // there. Moving the eye or changing the angle reframes the pet in every icon.
    const glm::vec3 eye{0.0f, 1.35f, 5.3f}, target{0.0f, 1.0f, 0.0f};
    cam.transform().position = eye;
    cam.transform().rotation = glm::quatLookAt(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    rt::CameraDef cd;
    cd.fieldOfView = 30.0f;
    cd.isMain = true;
    cam.addComponent<rt::Camera>(cd);
    auto& sun = s.createObject("Sol");
    sun.transform().rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(-0.4f, -0.8f, -0.6f)), glm::vec3(0, 1, 0));
    sun.addComponent<rt::Light>();
    rt::SkyDef sky;
    sky.clouds = 0.2f;
    s.createObject("Cielo").addComponent<rt::Sky>(sky);
    auto& zibu = s.createObject("Zibu");
    zibu.transform().rotation = glm::angleAxis(glm::radians(-18.0f), glm::vec3(0, 1, 0));
    construirModeloZibu(zibu, PielZibu{materialDe(skin.at("cuerpo")), materialDe(skin.at("rostro"))});
}

}  // namespace

int main(int argc, char** argv) {
    // At least one size is required. Wrong usage exits with 2, a failure while drawing or writing
    // with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: zibu_icono CONTENT_DIR OUT_DIR SIZE...\n");
        return 2;
    }
    // The 0 keeps a driver already set in the environment. This has to come before the window
    // opens, as SDL picks its video driver when video is initialised.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rt::Log log(false);
    try {
        const nlohmann::json skin = rt::loadContent(argv[1], "catalogo.json").at("skins").at(0);
        rt::DesktopWindow window(log);
        std::string error;
        if (!window.open(kDrawn, kDrawn, "Zibu", error)) throw std::runtime_error("no window: " + error);
        rt::EngineConfig cfg;
        cfg.dataFolder = std::string(argv[2]) + "/.datos";
        cfg.contentFolder = argv[1];
        // The drawable may differ from the requested size on a scaled display, so the engine and
        // the capture both work from the real pixel count.
        const glm::ivec2 px = window.drawableSize();
        cfg.screenWidth = px.x;
        cfg.screenHeight = px.y;
        rt::Engine engine(cfg, log);
        // The scene builder holds skin by reference; skin is declared before the engine and so
        // outlives it.
        engine.registerScene("Icono", [&](rt::Scene& s) { buildScene(s, skin); });
        if (!engine.loadInitialScene("Icono")) throw std::runtime_error("the scene could not be made");
        engine.frame(1.0 / 60.0);
        rt::gl::FrameOptions o;
        o.interface = false;
        rt::PixelImage big = window.renderer()->capture(engine, px.x, px.y, o);
        // Both shrink and roundCorners derive their measures from the width alone, so a picture
        // that is not square is refused.
        if (big.empty() || big.width != big.height) throw std::runtime_error("nothing was drawn");
        for (int i = 3; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            // atoi gives 0 for text that is not a number, which the lower limit rejects. The upper
            // limit rules out enlarging. Icons for sizes listed before a bad one are already
            // written by then.
            if (size < 8 || size > big.width) throw std::runtime_error(std::string("bad size ") + argv[i]);
            rt::PixelImage img = shrink(big, size);
            // Rounded after shrinking, so that the soft edge is one pixel wide at each size.
            roundCorners(img);
            const std::string dir =
                std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
            std::filesystem::create_directories(dir);
            if (!rt::writePng(dir + "/" ZIBU_APP_ID ".png", img, &error)) throw std::runtime_error(error);
        }
        std::filesystem::remove_all(cfg.dataFolder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zibu_icono: %s\n", e.what());
        return 1;
    }
    return 0;
}
