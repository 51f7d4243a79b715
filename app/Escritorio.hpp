#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace zibu::rt {
class DesktopWindow;
class Engine;
class Log;
}  // namespace zibu::rt

namespace zibu::app {

// The game on a desktop: the window, its drawing, sound, and mouse and finger input fed into the
// engine. Made before the engine and closed after it.
class Escritorio {
public:
    explicit Escritorio(rt::Log& log);
    ~Escritorio();
    Escritorio(const Escritorio&) = delete;
    Escritorio& operator=(const Escritorio&) = delete;

    // False (with the reason) when there is no display or no OpenGL 3.3.
    bool abrir(int ancho, int alto, std::string& error);
    // Sound, the screen size and photo-mode pictures for this engine.
    void conectar(rt::Engine& engine);
    // Feeds this frame's window events into the engine; false when the window was closed.
    bool eventos(rt::Engine& engine);
    void dibujar(rt::Engine& engine);
    bool captura(const std::filesystem::path& ruta, std::string& error);

private:
    rt::Log& log_;
    std::unique_ptr<rt::DesktopWindow> ventana_;
};

}  // namespace zibu::app
