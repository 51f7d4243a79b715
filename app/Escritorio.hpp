#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zibu::rt {
class DesktopWindow;
class Engine;
class Log;
}  // namespace zibu::rt

namespace zibu::app {

// The allocator as the windowed game wants it, set once at the start of the process: blocks of
// 256 KB or more (textures a software renderer keeps, pictures) come straight from the system and
// go back to it when freed, rather than staying in the heap for smaller ones to fragment; the
// heap's top goes back only past 8 MB, so that frames do not shrink and grow it over and over.
void ajustarMemoria();

// The game on a desktop: the window, its drawing, sound, and mouse, finger, key and pad input fed
// into the engine. Made before the engine and closed after it.
//
// Like a phone app in the background, a minimised or unfocused window pauses the game: nothing is
// drawn or stepped (the loop waits for events), sound pauses and the screen saver may come; all
// resumes on return. F11 and Alt+Enter switch full screen (remembered in the settings), M mutes.
class Escritorio {
  public:
    // The settings key of full screen (1) or a window (0).
    static constexpr const char* kAjustePantallaCompleta = "pantallaCompleta";
    // How long the paused game sleeps between looks at the stop flag, in milliseconds.
    static constexpr int kEsperaEnPausaMs = 200;

    explicit Escritorio(rt::Log& log);
    ~Escritorio();
    Escritorio(const Escritorio&) = delete;
    Escritorio& operator=(const Escritorio&) = delete;

    // False (with the reason) when there is no display or no OpenGL 3.3.
    bool abrir(int ancho, int alto, std::string& error);
    // Sound, the screen size, the icon, full screen (the option, else the setting) and photo-mode
    // pictures for this engine.
    void conectar(rt::Engine& engine, std::optional<bool> pantallaCompleta = std::nullopt);
    // Feeds this frame's window events into the engine; false when the window was closed.
    bool eventos(rt::Engine& engine);
    // In the background: waits for the window's events (at most kEsperaEnPausaMs) and takes them.
    bool esperar(rt::Engine& engine);
    void dibujar(rt::Engine& engine);
    bool captura(const std::filesystem::path& ruta, std::string& error);

    // Shown and focused: the game runs.
    bool enPrimerPlano() const { return visible_ && enfocada_; }
    bool silenciado() const { return silenciado_; }
    bool pantallaCompleta() const;
    rt::DesktopWindow& ventana() { return *ventana_; }

    // The program the minigame previews and item pictures are made by, in processes of their own
    // (conectar); empty (the default): in the game's process. Only the game's own binary may be
    // named: any other program would take the helper's command line for its own.
    std::filesystem::path programaVistas;

  private:
    bool procesar(rt::Engine& engine, bool esperando);
    void cambiarPlano(rt::Engine& engine, bool antes);
    void alternarPantallaCompleta(rt::Engine& engine);
    void alternarSilencio();

    rt::Log& log_;
    std::unique_ptr<rt::DesktopWindow> ventana_;
    bool visible_ = true, enfocada_ = true;
    bool silenciado_ = false;
    bool sonido_ = false;  // the sound device is open
};

}  // namespace zibu::app
