/*
 * Places the current food in the menu's layout and writes its name and effects. start() measures
 * the depth once, and each update() places the holder at that depth before filling the texts from
 * the food menu's current entry.
 */
#include "pet/VistaAlimentos.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/ControladorChZibu.hpp"
#include "pet/ControladorUIAlimentos.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "shop/InfoZibuAlimentos.hpp"

namespace zibu {

namespace {
// 5 becomes "+5"; -3 keeps its own sign and 0 gets none.
std::string conSigno(std::int32_t n) {
    return (n > 0 ? "+" : "") + std::to_string(n);
}
// A language without an entry falls back to the first text, and only the first {n} is replaced.
std::string rellenar(const std::vector<std::string>& t, std::size_t idioma, std::int32_t n) {
    if (t.empty()) return {};
    std::string s = t[idioma < t.size() ? idioma : 0];
    if (auto p = s.find("{n}"); p != std::string::npos) s.replace(p, 3, conSigno(n));
    return s;
}
}  // namespace

void VistaAlimentos::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    if (camara && reposo) {
        const glm::vec3 ojo = camara->gameObject().worldPosition();
        const glm::vec3 frente = camara->gameObject().worldRotation() * glm::vec3(0, 0, -1);
        // Distance along the view direction, not straight to the point, as the target must stay in
        // the same plane. If it is not measured, it stays at -1 and colocar() does nothing.
        profundidad_ = glm::dot(reposo->worldPosition() - ojo, frente);
    }
}

void VistaAlimentos::colocar() {
    if (!contenedor || !reposo || !lugar || !camara || !(profundidad_ > 0.1f)) return;
    const rt::UIRect r = engine().subsystem<rt::UISystem>().pixelRect(*lugar);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const glm::vec2 punto = r.center();
    // The holder moves only when the spot or the field of view has changed since the last
    // placement.
    if (punto == visto_ && camara->fieldOfView() == campo_) return;
    visto_ = punto;
    campo_ = camara->fieldOfView();
    const glm::vec3 destino = camara->screenToWorldPoint(punto.x, punto.y, profundidad_);
    // Shifting by the gap from the rest point puts the food, not the holder's origin, on the spot.
    contenedor->setWorldPosition(contenedor->worldPosition() + (destino - reposo->worldPosition()));
}

void VistaAlimentos::update() {
    colocar();
    if (!alimentos) return;
    const std::size_t idioma = controladorChZibu && controladorChZibu->seleccionIdioma > 0
                                   ? static_cast<std::size_t>(controladorChZibu->seleccionIdioma)
                                   : 0;
    const InfoZibuAlimentos* a = alimentos->AlimentoActual();
    if (nombre)
        nombre->text = a && !a->idiomas.empty() ? a->idiomas[idioma < a->idiomas.size() ? idioma : 0] : "";
    if (!aporta) return;
    std::string s;
    if (a && a->alimentacion != 0) s = rellenar(aportaComida, idioma, a->alimentacion);
    // An effect of 0 is left out, and the gap appears only when both texts do.
    if (a && a->salud != 0) s += (s.empty() ? "" : "   ") + rellenar(aportaSalud, idioma, a->salud);
    aporta->text = s;
}

}  // namespace zibu
