/*
 * Turns keys and pad buttons into touches of one virtual finger, so that minigames need no
 * keyboard rules of their own. Once per Pointer phase actualizar decides whether a minigame is
 * being played: if so, focus navigation is suspended and jugar moves the finger, otherwise the
 * finger is lifted. Touches go out through dedo, which remembers whether the finger is down and
 * where.
 */
#include "app/Mandos.hpp"

#include <algorithm>

#include "app/Guion.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/FocusNavigator.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu::app {

namespace {

// The virtual finger's id: real fingers take the lowest free ids, so a high one stays out of their way.
constexpr int kDedo = 9;

}  // namespace

const std::vector<std::string>& Mandos::controlesAtras() {
    static const std::vector<std::string> nombres = {
        "ModoFotoBotonCerrar",  // photo mode, over the info panel
        "MenuInfoBotonCerrar", "botonCerrarAlimentos", "BotonCerrarGeneral",
        "CerrarOpciones",   // a minigame's options
        "EscenaPrincipal",  // a minigame's start screen or game over: home
    };
    return nombres;
}

Mandos::Mandos(rt::Engine& engine) : engine_(engine) {
    engine_.subsystem<rt::FocusNavigator>();  // menus first, then what the keys mean in play
    engine_.onPhase(rt::FramePhase::Pointer, [this] { actualizar(); });
    // juego_ points into the old scene, so it is dropped here and looked up again on the next
    // update.
    engine_.onPhase(rt::FramePhase::SceneChanged, [this] {
        juego_ = nullptr;
        buscado_ = false;
        if (dedoAbajo_) dedo(false, dedoEn_);  // lifted, or the new scene would find it held
        lado_ = 0;
    });
}

void Mandos::actualizar() {
    auto& in = engine_.subsystem<rt::Input>();
    // One search per scene: buscado_ is set even when nothing is found, so scenes without a
    // minigame are not searched every frame.
    if (!buscado_ && engine_.activeScene()) {
        juego_ = engine_.activeScene()->findFirst<ControladorMenuJuego>();
        buscado_ = true;
    }
    const bool enJuego = juego_ && juego_->gameplayActivo && !juego_->perder;
    engine_.subsystem<rt::FocusNavigator>().setSuspended(enJuego);
    if (in.keyPressed(rt::Key::Escape) || in.keyPressed(rt::Key::PadB)) atras();
    if (enJuego) {
        jugar(*juego_);
    } else if (dedoAbajo_) {
        dedo(false, dedoEn_);
        lado_ = 0;
    }
}

void Mandos::atras() {
    const auto alcance = engine_.subsystem<rt::FocusNavigator>().reachableControls();
    // The list's order decides, not that of the reachable controls: with photo mode open over the
    // info panel, photo mode closes. One press clicks one control at most.
    for (const std::string& nombre : controlesAtras()) {
        auto it = std::find_if(alcance.begin(), alcance.end(),
                               [&](rt::SceneObject* o) { return o->name() == nombre; });
        if (it == alcance.end()) continue;
        engine_.subsystem<rt::UISystem>().click(**it);
        return;
    }
}

// A first touch is sent as Began and further ones as Moved; lifting a finger that is not down
// sends nothing.
void Mandos::dedo(bool abajo, glm::vec2 donde) {
    auto& in = engine_.subsystem<rt::Input>();
    if (abajo) {
        in.pushTouch(kDedo, donde.x, donde.y, dedoAbajo_ ? rt::TouchPhase::Moved : rt::TouchPhase::Began);
    } else if (dedoAbajo_) {
        in.pushTouch(kDedo, donde.x, donde.y, rt::TouchPhase::Ended);
    }
    dedoAbajo_ = abajo;
    dedoEn_ = donde;
}

void Mandos::jugar(const ControladorMenuJuego& juego) {
    auto& in = engine_.subsystem<rt::Input>();
    using K = rt::Key;
    const bool accion = in.keyHeld(K::Space) || in.keyHeld(K::Enter) || in.keyHeld(K::PadA) ||
                        (juego.mapaJuego == 1 && (in.keyHeld(K::Up) || in.keyHeld(K::PadUp)));
    const bool izq = in.keyHeld(K::Left) || in.keyHeld(K::PadLeft);
    const bool der = in.keyHeld(K::Right) || in.keyHeld(K::PadRight);
    const float w = static_cast<float>(engine_.screenWidth()), h = static_cast<float>(engine_.screenHeight());
    auto jugador = [&] {
        const auto p = posicionEnPantalla(engine_, "Player");
        return p ? glm::vec2((*p)[0], (*p)[1]) : glm::vec2(w * 0.5f, h * 0.4f);
    };
    switch (juego.mapaJuego) {
        case 1:
            // Only changes are sent, so holding the key makes one tap and not a tap per frame.
            if (accion != dedoAbajo_) dedo(accion, jugador());
            break;
        case 4: {
            // Both sides held cancel out. On a 1280 pixel wide screen left presses at x 320 and
            // right at 960.
            const int lado = izq == der ? 0 : (izq ? -1 : 1);
            // Lifted first, so the other half gets a new Began and not a Moved.
            if (lado != lado_ && dedoAbajo_) dedo(false, dedoEn_);
            if (lado != 0 && (lado != lado_ || !dedoAbajo_))
                dedo(true, {w * (lado < 0 ? 0.25f : 0.75f), h * 0.45f});
            lado_ = lado;
            break;
        }
        default: {  // 2 and 3: one finger, down while anything is held, dragged by the arrows
            if (!accion && !izq && !der) {
                if (dedoAbajo_) dedo(false, dedoEn_);
                break;
            }
            glm::vec2 p = dedoAbajo_ ? dedoEn_ : jugador();
            // At 1280 pixels and 60 frames a second this is 0.8 * 1280 / 60, about 17 pixels a
            // frame.
            const float paso =
                kArrastrePorSegundo * w * static_cast<float>(engine_.clock().unscaledDeltaTime);
            p.x = std::clamp(p.x + (der ? paso : 0.0f) - (izq ? paso : 0.0f), 1.0f, w - 1.0f);
            if (!dedoAbajo_ || p != dedoEn_) dedo(true, p);
            break;
        }
    }
}

void conectarMandos(rt::Engine& engine) {
    engine.subsystem<Mandos>();
}

}  // namespace zibu::app
