#pragma once
#include <string>
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

class ControladorChZibu;

// A caption in both languages: its label takes the pet's language each time it is shown.
class TextoTraducido : public rt::ComponentOf<TextoTraducido> {
  public:
    ZIBU_COMPONENT(TextoTraducido)
    std::vector<std::string> idiomas;  // [Spanish, English]
    rt::Text* texto = nullptr;

    void onEnable() override;
    void start() override;
    void aplicar();

  private:
    ControladorChZibu* controladorChZibu = nullptr;
};

}  // namespace zibu
