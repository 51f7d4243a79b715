#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Bound to a control of the scene: erases every key of the settings store. Values already read
// stay in use until they are read again; the save files are not touched.
class ControladorResetearAjustes : public rt::ComponentOf<ControladorResetearAjustes> {
  public:
    ZIBU_COMPONENT(ControladorResetearAjustes)
    void resetear();
};

}  // namespace zibu
