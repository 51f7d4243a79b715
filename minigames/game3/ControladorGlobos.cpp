/*
 * Gives a balloon its colour and growth each time it is shown, and sends it back to the pool when
 * touched. onEnable draws the colour and starts a repeating CambiarTamano, which stops itself at
 * full size. A contact leads through volverAlPool to the spawner's Devolver, which hides the
 * balloon, and onDisable then ends growth that is still running.
 */
#include "minigames/game3/ControladorGlobos.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <glm/vec4.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/game3/ControladorGeneradorGlobos.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {

// Reads a colour written as # and six hex digits; out is written only on success. For example,
// #FF8000 gives red 1.0, green 128 / 255 = about 0.502, blue 0 and alpha 1.
bool leerColor(const std::string& hex, glm::vec4& out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    // strtol stops quietly at the first bad character and accepts a sign, so each digit is checked
    // beforehand.
    for (std::size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    out = {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
           static_cast<float>(v & 0xFF) / 255.0f, 1.0f};
    return true;
}

}  // namespace

void ControladorGlobos::start() {
    controladorGeneradorGlobos = scene().findFirst<ControladorGeneradorGlobos>();
    if (!controladorGeneradorGlobos)
        engine().log().error("ControladorGlobos: the scene has no ControladorGeneradorGlobos");
}

void ControladorGlobos::onEnable() {
    const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(colores.size()));
    glm::vec4 c;
    // c has no value until leerColor succeeds; if it fails, the balloon keeps the colour it had.
    if (globo && leerColor(colores[static_cast<std::size_t>(i)], c)) {
        if (auto* mr = globo->getComponentInChildren<rt::MeshRenderer>()) mr->material.color = c;
    }
    gameObject().transform().scale = glm::vec3(kEscalaAlMostrar);
    tiempoTranscurrido = 0.0f;
    // Cancelling first leaves one repeating call at most; two would make the balloon grow at
    // double pace.
    cancelInvoke("CambiarTamano");
    invokeRepeating("CambiarTamano", 0.0, kPasoCrecer, [this] { CambiarTamano(); });
}

void ControladorGlobos::onDisable() {
    // A balloon hidden mid-growth starts its growth again when it is shown.
    cancelInvoke("CambiarTamano");
}

void ControladorGlobos::CambiarTamano() {
    // Time is counted in fixed steps, one per call, so the growth depends on the number of calls
    // and not on the frame time.
    tiempoTranscurrido += kPasoCrecer;
    const float a = tiempoTranscurrido / kTiempoCrecer;
    // Halfway, a is 0.5 and the scale is kEscalaMinima plus half of kCrecer. The clamp keeps a
    // last step that overshoots from making the balloon too big.
    gameObject().transform().scale = glm::vec3(kEscalaMinima + kCrecer * std::clamp(a, 0.0f, 1.0f));
    if (a >= 1.0f) cancelInvoke("CambiarTamano");
}

// The player's tag counts only as a solid collision, the collectible's only as a trigger; other
// tags leave the balloon in play.
void ControladorGlobos::onCollisionEnter(rt::Collider& otro) {
    if (otro.gameObject().tag() == etiquetas::kPlayer) volverAlPool();
}

void ControladorGlobos::onTriggerEnter(rt::Collider& otro) {
    if (otro.gameObject().tag() == etiquetas::kZibucito) volverAlPool();
}

void ControladorGlobos::volverAlPool() {
    // Looked up again if the link is still empty, so a contact does not depend on start having
    // found the spawner. Without one the balloon only hides.
    if (!controladorGeneradorGlobos)
        controladorGeneradorGlobos = scene().findFirst<ControladorGeneradorGlobos>();
    if (controladorGeneradorGlobos)
        controladorGeneradorGlobos->Devolver(gameObject());
    else
        gameObject().setActive(false);
}

void ControladorGlobos::relinkCopy(const rt::CopyMap& m) {
    m.relink(globo);
}

}  // namespace zibu
