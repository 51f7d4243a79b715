/*
 * Shows the pet's needs, stars and moons in the home screen's corner. start() finds the pet once,
 * and update() copies its values into whichever widgets are set, without writing anything back.
 */
#include "home/EstadoPrincipal.hpp"

#include <algorithm>
#include <string>

#include "core/ControladorChZibu.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu {

void EstadoPrincipal::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
}

void EstadoPrincipal::update() {
    if (!controladorChZibu) return;
    const auto& z = *controladorChZibu;
    // Clamped to the bar's range, so 120 still fills it exactly and a negative value leaves it
    // empty.
    auto llenar = [](rt::Image* i, float v) {
        if (i) i->setFill(std::clamp(v / 100.0f, 0.0f, 1.0f));
    };
    llenar(energia, static_cast<float>(z.zibuEstamina));
    llenar(salud, static_cast<float>(z.zibuSalud));
    llenar(hambre, static_cast<float>(z.zibuAlimentacion));
    if (estrellas) estrellas->text = std::to_string(z.zibuDinero);
    // Grade g goes to slot g - 1, since grade 0 has no label here; a grade beyond the pet's vector
    // shows 0.
    for (std::size_t g = 1; g <= lunas.size(); ++g)
        if (auto* t = lunas[g - 1]) t->text = std::to_string(g < z.zibuLunas.size() ? z.zibuLunas[g] : 0);
}

}  // namespace zibu
