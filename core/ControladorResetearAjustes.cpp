/*
 * Clears the whole settings store in one call and logs that it did.
 */
#include "core/ControladorResetearAjustes.hpp"

#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorResetearAjustes::resetear() {
    engine().settings().deleteAll();
    engine().log().info("Ajustes borrados");
}

}  // namespace zibu
