// Pictures of a scripted game at chosen moments: the script (for instance one the bot wrote) is
// played with fixed 1/60 s frames, exactly as a headless run plays it, and only the asked frames are
// drawn offscreen, so a minute of play costs seconds and shows what the headless game did.
//
//   zibu_foto --scene NAME --script FILE [--seed N] [--size WxH] --at SECONDS[,SECONDS...] --out PREFIX
// writes PREFIX_<seconds>.png for each moment.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Guion.hpp"
#include "app/Juego.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/gl/PixelImage.hpp"
#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

int main(int argc, char** argv) {
    std::string escena, guion, salida = "foto";
    unsigned semilla = 1;
    int ancho = 1280, alto = 720;
    std::vector<double> momentos;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--scene") {
            escena = v;
        } else if (a == "--script") {
            guion = v;
        } else if (a == "--seed") {
            semilla = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d", &ancho, &alto) != 2 || ancho < 64 || alto < 64) {
                std::fprintf(stderr, "zibu_foto: --size takes WxH\n");
                return 2;
            }
        } else if (a == "--at") {
            std::stringstream ss(v);
            for (std::string t; std::getline(ss, t, ',');) momentos.push_back(std::atof(t.c_str()));
        } else if (a == "--out") {
            salida = v;
        } else {
            std::fprintf(stderr, "zibu_foto: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (escena.empty() || momentos.empty()) {
        std::fprintf(stderr, "zibu_foto: --scene and --at are needed\n");
        return 2;
    }
    std::sort(momentos.begin(), momentos.end());
    app::LecturaGuion lectura;
    if (!guion.empty()) {
        lectura = app::leerGuionArchivo(guion);
        if (!lectura.error.empty()) {
            std::fprintf(stderr, "zibu_foto: %s\n", lectura.error.c_str());
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rt::Log log(false);
    rt::DesktopWindow ventana(log);
    std::string error;
    if (!ventana.open(ancho, alto, "Zibu", error)) {
        std::fprintf(stderr, "zibu_foto: no window: %s\n", error.c_str());
        return 1;
    }
    test::TempDir dir;
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    cfg.seed = semilla;
    const auto tam = ventana.drawableSize();
    cfg.screenWidth = tam.x;
    cfg.screenHeight = tam.y;
    rt::Engine engine(cfg, log);
    app::registrarEscenas(engine);
    if (!engine.loadInitialScene(escena)) {
        std::fprintf(stderr, "zibu_foto: no scene %s\n", escena.c_str());
        return 1;
    }
    app::Reproductor reproductor(std::move(lectura.pasos));
    constexpr double kFrame = 1.0 / 60.0;
    for (double momento : momentos) {
        while (engine.clock().realtime + kFrame * 0.5 < momento) {
            reproductor.avanzar(engine, engine.clock().realtime);
            engine.frame(kFrame);
        }
        // Two drawn frames: the first may still be filling caches.
        for (int i = 0; i < 2; ++i) {
            ventana.render(engine);
            ventana.swap();
        }
        char nombre[64];
        std::snprintf(nombre, sizeof nombre, "_%05.1f.png", momento);
        const std::string archivo = salida + nombre;
        if (!rt::writePng(archivo, ventana.lastFrame(), &error)) {
            std::fprintf(stderr, "zibu_foto: %s: %s\n", archivo.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", archivo.c_str());
    }
    return 0;
}
