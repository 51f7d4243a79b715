/*
 * Joins the desktop window, SDL sound and user input to the engine. The window is opened first,
 * then conectar installs the sound backend, the picture makers, the icon and the screen size for
 * one engine. After that each frame takes window events through procesar, which turns them into
 * engine input and, after each event, lets cambiarPlano compare the foreground state with the one
 * before it. The visible and focused flags together decide whether sound plays and the screen
 * saver is held off. Long tunes follow scene changes through a callback that conectar registers
 * once.
 */
#include "app/Escritorio.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <stb/stb_image.h>

#include <functional>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/VistasEnProceso.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/SdlAudioBackend.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/ScreenCapture.hpp"
#include "platform/services/Content.hpp"
#include "platform/services/SettingsStore.hpp"
#include "scenes/CargadorNivel.hpp"
#include "shared/EscenasMinijuegos.hpp"

#ifndef ZIBU_APP_ID
// Must be a string literal: icono joins ".png" to it at compile time, which gives "zibu.png" by
// default.
#define ZIBU_APP_ID "zibu"
#endif

namespace zibu::app {

void ajustarMemoria() {
#if defined(__GLIBC__)
    // Setting a threshold by hand also turns off glibc's own adjustment, which would otherwise
    // raise the mapping limit as large mapped blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

namespace {

// SDL's key names for the keys the game answers to.
bool teclaDe(const std::string& nombre, rt::Key& k) {
    // Both Enter keys, and the left and right Shift and Alt, fold into one game key each. These
    // are looked up first; other names go to keyFromName.
    static const std::pair<const char*, rt::Key> nombres[] = {
        {"Return", rt::Key::Enter},      {"Keypad Enter", rt::Key::Enter}, {"Left Shift", rt::Key::Shift},
        {"Right Shift", rt::Key::Shift}, {"Left Alt", rt::Key::Alt},       {"Right Alt", rt::Key::Alt},
    };
    for (auto& [n, tecla] : nombres)
        if (nombre == n) {
            k = tecla;
            return true;
        }
    return rt::keyFromName(nombre, k);  // Escape, Space, Tab, Up..., M, F11, PadA...
}

// The long clips (the tunes) each scene's sound board holds: home's, and each minigame's. A board
// that cannot be read is left to the scenes, which log it.
std::map<std::string, std::vector<rt::AudioClip>> clipsLargos(const std::filesystem::path& contenido) {
    std::map<std::string, std::vector<rt::AudioClip>> out;
    // Walks nested objects until it meets one with both "recipe" and "seconds", which counts as a
    // sound and is not searched further. The clip takes the name of the key that led to it, so
    // {"tema": {"recipe": "...", "seconds": 60}} gives a clip named "tema" if 60 reaches
    // kLongSeconds. Arrays and plain values are passed over.
    std::function<void(const nlohmann::json&, const std::string&, std::vector<rt::AudioClip>&)> buscar =
        [&](const nlohmann::json& j, const std::string& nombre, std::vector<rt::AudioClip>& en) {
            if (!j.is_object()) return;
            if (j.contains("recipe") && j.contains("seconds")) {
                // The types are tested before the values are read, because get throws on a wrong
                // type and would end the search of the whole board. Sounds shorter than
                // kLongSeconds or longer than 600 seconds are left out.
                if (j["recipe"].is_string() && j["seconds"].is_number() &&
                    j["seconds"].get<double>() >= rt::SdlAudioBackend::kLongSeconds &&
                    j["seconds"].get<double>() <= 600.0)
                    en.push_back(
                        rt::AudioClip{nombre, j["seconds"].get<double>(), j["recipe"].get<std::string>()});
                return;
            }
            for (const auto& [clave, valor] : j.items()) buscar(valor, clave, en);
        };
    try {
        buscar(rt::loadContent(contenido, "sonidos_principal.json"), "sonidos_principal.json",
               out[kEscenaPrincipal]);
    } catch (const std::exception&) {
    }
    // Has its own try, so a failure in home's board does not cost the minigames theirs, nor the
    // other way round.
    try {
        const nlohmann::json tablero = rt::loadContent(contenido, "sonidos_juegos.json");
        for (int n = 1; n <= 4; ++n) {
            const std::string parte = "juego" + std::to_string(n);
            if (tablero.contains(parte)) buscar(tablero[parte], parte, out[escenaJuego(n)]);
        }
    } catch (const std::exception&) {
    }
    return out;
}

// Home's tune is always kept (its first seconds where it plays from windows, else whole): players
// come back to it from every minigame, and making it whole again takes about half a second. A
// minigame's tune is made ahead while the transition waits and let go once its scene is left.
void sonidoPorEscena(rt::Engine& engine) {
    auto tableros = clipsLargos(engine.contentFolder());
    if (auto* b = dynamic_cast<rt::SdlAudioBackend*>(engine.subsystem<rt::AudioSystem>().backend()))
        b->synthesiseAhead(tableros[kEscenaPrincipal]);  // where a player mostly starts
    // The callback owns the clip table, so the move must come after the last use of it above. The
    // backend is looked up again at each change instead of being held by pointer.
    engine.onPhase(rt::FramePhase::SceneChanged, [&engine, tableros = std::move(tableros)] {
        auto* b = dynamic_cast<rt::SdlAudioBackend*>(engine.subsystem<rt::AudioSystem>().backend());
        if (!b || !engine.activeScene()) return;
        const std::string& escena = engine.activeScene()->name();
        if (escena == kEscenaTransicion) {
            // During the transition the active scene is not yet the chosen one, so the tune is
            // picked by the scene name in seleccionNivel. Nothing is released here.
            if (auto it = tableros.find(CargadorNivel::seleccionNivel); it != tableros.end())
                b->synthesiseAhead(it->second);
        } else if (auto it = tableros.find(escena); it != tableros.end()) {
            std::vector<rt::AudioClip> kept = it->second;
            // Home's clips join the keep list unless this scene is home itself, where they would
            // be listed twice.
            if (auto casa = tableros.find(kEscenaPrincipal); casa != tableros.end() && casa != it)
                kept.insert(kept.end(), casa->second.begin(), casa->second.end());
            // Old tunes are released before new ones are asked for, so the memory of the scene
            // just left can go first.
            b->releaseLongClips(kept);
            b->synthesiseAhead(it->second);
        }
    });
}

// The installed icon, next to the content: share/zibu/content -> share/icons/hicolor.
rt::PixelImage icono(const std::filesystem::path& contenido) {
    const auto ruta =
        contenido.parent_path().parent_path() / "icons/hicolor/64x64/apps" / (ZIBU_APP_ID ".png");
    rt::PixelImage img;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the copy below is width
    // * height * 4 bytes: 16384 for a 64x64 icon. A failed load returns an empty image, which
    // conectar reports.
    unsigned char* datos = stbi_load(ruta.c_str(), &w, &h, &n, 4);
    if (!datos) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(datos, datos + static_cast<std::size_t>(w) * h * 4);
    // The pixels were copied into the image above; stb's own buffer has to be freed by the caller.
    stbi_image_free(datos);
    return img;
}

}  // namespace

Escritorio::Escritorio(rt::Log& log) : log_(log), ventana_(std::make_unique<rt::DesktopWindow>(log)) {}

// Defined here because unique_ptr needs the full DesktopWindow type to delete it, and the header
// only declares the name.
Escritorio::~Escritorio() = default;

bool Escritorio::abrir(int ancho, int alto, std::string& error) {
    return ventana_->open(ancho, alto, "Zibu", error);
}

void Escritorio::conectar(rt::Engine& engine, std::optional<bool> pantallaCompleta) {
    auto backend = std::make_unique<rt::SdlAudioBackend>(log_);
    // Read before the move below, which leaves this pointer null. sonidoPorEscena comes after
    // setBackend because it asks the audio system for the backend.
    sonido_ = backend->available();
    engine.subsystem<rt::AudioSystem>().setBackend(std::move(backend));
    sonidoPorEscena(engine);
    // The capturer keeps this raw pointer and a reference to the engine, so the window must
    // outlive any capture the engine makes.
    rt::DesktopWindow* v = ventana_.get();
    engine.subsystem<rt::ScreenCapture>().setSceneCapturer(
        [v, &engine](const std::filesystem::path& ruta, std::string& error) {
            return v->screenshotWithoutInterface(engine, ruta, &error);
        });
    if (v->renderer()) rt::gl::conectarMiniaturas(engine, *v->renderer());
#ifndef __EMSCRIPTEN__
    // The item pictures are kept beside the previews and, on a first start, made in a process of
    // their own too.
    auto& miniaturas = engine.subsystem<rt::Miniaturas>();
    miniaturas.guardarEn(engine.subsystem<EscenasMinijuegos>().carpetaCache);
    if (!programaVistas.empty()) {
        engine.subsystem<EscenasMinijuegos>().hacedor =
            std::make_shared<VistasEnProceso>(programaVistas, engine.contentFolder());
        miniaturas.hacerFuera(std::make_shared<MiniaturasEnProceso>(programaVistas, engine.contentFolder()));
    }
#endif
    const rt::PixelImage img = icono(engine.contentFolder());
    if (img.empty())
        log_.info("Window: no icon found next to the content in " + engine.contentFolder().string());
    ventana_->setIcon(img);
    // The caller's choice wins over the stored setting and is not saved; only
    // alternarPantallaCompleta writes the setting.
    const bool completa =
        pantallaCompleta.value_or(engine.settings().getInt(kAjustePantallaCompleta, 0) != 0);
    std::string error;
    if (completa != ventana_->fullscreen() && !ventana_->setFullscreen(completa, &error))
        log_.warning("Window: full screen could not be switched: " + error);
    // Measured after the full-screen switch, which can change the drawable size.
    const auto tam = ventana_->drawableSize();
    engine.setScreenSize(tam.x, tam.y);
}

bool Escritorio::pantallaCompleta() const {
    return ventana_->fullscreen();
}

void Escritorio::alternarPantallaCompleta(rt::Engine& engine) {
    const bool completa = !ventana_->fullscreen();
    std::string error;
    if (!ventana_->setFullscreen(completa, &error)) {
        log_.warning("Window: full screen could not be switched: " + error);
        return;
    }
    // Stored only once the switch has worked, so a failed attempt leaves the remembered mode
    // alone.
    engine.settings().setInt(kAjustePantallaCompleta, completa ? 1 : 0);
    log_.info(completa ? "Window: full screen" : "Window: windowed");
}

void Escritorio::alternarSilencio() {
    silenciado_ = !silenciado_;
    // Muting works on the volume while the background pause works on the channels, so a muted game
    // is still muted when it returns to the front. Without a sound device only the flag changes.
    if (sonido_) Mix_MasterVolume(silenciado_ ? 0 : MIX_MAX_VOLUME);
    log_.info(silenciado_ ? "Sound: muted" : "Sound: on");
}

// Takes the foreground state from before an event and acts only if it has changed. Hiding a window
// that has already lost focus therefore does not pause the sound a second time.
void Escritorio::cambiarPlano(rt::Engine& engine, bool antes) {
    const bool ahora = enPrimerPlano();
    if (ahora == antes) return;
    if (sonido_) {
        if (ahora) {
            Mix_Resume(-1);
        } else {
            Mix_Pause(-1);
        }
    }
    ventana_->setScreenSaverAllowed(!ahora);
    if (!ahora) {
        // Keys held when the window lost the keyboard never come back up: let them go now.
        engine.subsystem<rt::Input>().releaseAllKeys();
    }
    log_.info(ahora ? "Window: back in front; the game goes on"
                    : "Window: in the background; the game is paused");
}

bool Escritorio::eventos(rt::Engine& engine) {
    return procesar(engine, false);
}

bool Escritorio::esperar(rt::Engine& engine) {
    return procesar(engine, true);
}

bool Escritorio::procesar(rt::Engine& engine, bool esperando) {
    auto& input = engine.subsystem<rt::Input>();
    bool sigue = true;
    // Waiting is bounded by kEsperaEnPausaMs, so the caller regains control at least that often
    // while the game is paused.
    const auto eventos = esperando ? ventana_->waitEvents(kEsperaEnPausaMs) : ventana_->pollEvents();
    for (const auto& e : eventos) {
        using K = rt::DesktopEvent::Kind;
        // Read for each event, not once per batch: focus lost and regained within one batch must
        // still run both changes, or held keys would not be released.
        const bool antes = enPrimerPlano();
        switch (e.kind) {
            case K::Quit:
                // The rest of the batch is still handled; only the return value tells the caller
                // to stop.
                sigue = false;
                break;
            case K::Resize:
                engine.setScreenSize(e.width, e.height);
                break;
            case K::FocusGained:
                enfocada_ = true;
                break;
            case K::FocusLost:
                enfocada_ = false;
                break;
            case K::Shown:
                visible_ = true;
                break;
            case K::Hidden:
                visible_ = false;
                break;
            case K::MouseMove:
                // Fingers drive the pointer through the input subsystem; SDL's copies are skipped.
                if (!e.fromTouch) input.pushPointerMove(e.x, e.y);
                break;
            case K::MouseButton:
                // The range check comes before the cast to PointerButton. The move goes first so
                // that the press or release lands where the button event happened.
                if (!e.fromTouch && e.button >= 0 && e.button < rt::kPointerButtonCount) {
                    input.pushPointerMove(e.x, e.y);
                    input.pushPointerButton(static_cast<rt::PointerButton>(e.button), e.down);
                }
                break;
            case K::FingerDown:
                input.pushTouch(e.finger, e.x, e.y, rt::TouchPhase::Began);
                break;
            case K::FingerMove:
                input.pushTouch(e.finger, e.x, e.y, rt::TouchPhase::Moved);
                break;
            case K::FingerUp:
                input.pushTouch(e.finger, e.x, e.y, rt::TouchPhase::Ended);
                break;
            case K::Key: {
                rt::Key k{};
                // Leaves the switch, not the loop: unknown keys are dropped, and the foreground
                // check below still runs.
                if (!teclaDe(e.keyName, k)) break;
                if (e.down && !e.repeat && (k == rt::Key::F11 || (k == rt::Key::Enter && e.alt))) {
                    alternarPantallaCompleta(engine);
                    break;  // the window's, not the game's
                }
                // M mutes and is also passed on to the game. Repeats are ignored, or holding it
                // would flip the sound over and over.
                if (e.down && !e.repeat && k == rt::Key::M) alternarSilencio();
                // Catches the repeats of a held Alt+Enter, which the full-screen test above lets
                // through; the game must not see them as Enter presses.
                if (e.down && e.alt && k == rt::Key::Enter) break;
                input.pushKey(k, e.down);
                break;
            }
        }
        cambiarPlano(engine, antes);
    }
    return sigue;
}

void Escritorio::dibujar(rt::Engine& engine) {
    ventana_->render(engine);
    ventana_->swap();
}

bool Escritorio::captura(const std::filesystem::path& ruta, std::string& error) {
    return ventana_->screenshot(ruta, &error);
}

}  // namespace zibu::app
