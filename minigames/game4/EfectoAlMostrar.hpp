#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Decor of a pooled burst: each time its object is shown, the particle effects on it and on its
// children fire again (an effect that plays on start would fire only the first time).
class EfectoAlMostrar : public rt::ComponentOf<EfectoAlMostrar> {
  public:
    ZIBU_COMPONENT(EfectoAlMostrar)

    void onEnable() override;
};

}  // namespace zibu
