/*
 * Keeps the first instance across scene loads and applies the frame rate and sleep settings.
 */
#include "scenes/ControladorGeneral.hpp"

#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorGeneral::awake() {
    if (!singleton) {
        singleton = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (singleton != this) {
        scene().destroy(gameObject());
    }
    engine().setTargetFrameRate(kFotogramasPorSegundo);
    engine().setScreenSleepAllowed(false);
}

void ControladorGeneral::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving instance.
    if (singleton == this) singleton = nullptr;
}

}  // namespace zibu
