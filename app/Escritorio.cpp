#include "app/Escritorio.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/audio/SdlAudioBackend.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/ScreenCapture.hpp"

namespace zibu::app {

Escritorio::Escritorio(rt::Log& log) : log_(log), ventana_(std::make_unique<rt::DesktopWindow>(log)) {}

Escritorio::~Escritorio() = default;

bool Escritorio::abrir(int ancho, int alto, std::string& error) { return ventana_->open(ancho, alto, "Zibu", error); }

void Escritorio::conectar(rt::Engine& engine) {
    const auto tam = ventana_->drawableSize();
    engine.setScreenSize(tam.x, tam.y);
    engine.subsystem<rt::AudioSystem>().setBackend(std::make_unique<rt::SdlAudioBackend>(log_));
    rt::DesktopWindow* v = ventana_.get();
    engine.subsystem<rt::ScreenCapture>().setSceneCapturer(
        [v, &engine](const std::filesystem::path& ruta, std::string& error) {
            return v->screenshotWithoutInterface(engine, ruta, &error);
        });
}

bool Escritorio::eventos(rt::Engine& engine) {
    auto& input = engine.subsystem<rt::Input>();
    bool sigue = true;
    for (const auto& e : ventana_->pollEvents()) {
        using K = rt::DesktopEvent::Kind;
        switch (e.kind) {
            case K::Quit: sigue = false; break;
            case K::Resize: engine.setScreenSize(e.width, e.height); break;
            case K::MouseMove:
                // Fingers drive the pointer through the input subsystem; SDL's copies are skipped.
                if (!e.fromTouch) input.pushPointerMove(e.x, e.y);
                break;
            case K::MouseButton:
                if (!e.fromTouch && e.button >= 0 && e.button < rt::kPointerButtonCount) {
                    input.pushPointerMove(e.x, e.y);
                    input.pushPointerButton(static_cast<rt::PointerButton>(e.button), e.down);
                }
                break;
            case K::FingerDown: input.pushTouch(e.finger, e.x, e.y, rt::TouchPhase::Began); break;
            case K::FingerMove: input.pushTouch(e.finger, e.x, e.y, rt::TouchPhase::Moved); break;
            case K::FingerUp: input.pushTouch(e.finger, e.x, e.y, rt::TouchPhase::Ended); break;
            case K::Key: break;
        }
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
