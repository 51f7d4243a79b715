#pragma once
#include <string>
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

class ControladorIntro;

// A caption of the intro scene in the intro's language (read from the save when it was created).
class RotuloIntro : public rt::ComponentOf<RotuloIntro> {
  public:
    ZIBU_COMPONENT(RotuloIntro)
    std::vector<std::string> idiomas;  // [Spanish, English]
    rt::Text* texto = nullptr;
    void start() override;
};

}  // namespace zibu
