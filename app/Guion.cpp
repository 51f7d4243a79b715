/*
 * Reads a JSON script of timed steps and replays it as input to the engine. leerGuion checks every
 * step and sorts them by time, so that Reproductor::avanzar can walk them with a single index.
 * Clicks, presses and releases go straight to the UI system, while the other steps push pointer,
 * touch or key input. Steps that last leave an entry in gestos_ or teclas_, which later calls to
 * avanzar move along and finish. The caller must therefore keep calling avanzar with rising times
 * until held input is let go.
 */
#include "app/Guion.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Files.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu::app {

namespace {

using nlohmann::json;

// Carries the reason a step was refused; leerGuion catches it and puts the step's number in front.
struct ErrorPaso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The minimum itself is accepted, so 0 is a valid time or hold. The type is tested first because
// get would throw a less helpful error on a string.
double numeroFinito(const json& v, const char* campo, double min) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min)
        throw ErrorPaso(std::string("'") + campo + "' must be a number of at least " + std::to_string(min));
    return v.get<double>();
}

std::string texto(const json& v, const char* campo) {
    if (!v.is_string() || v.get<std::string>().empty())
        throw ErrorPaso(std::string("'") + campo + "' must be a non-empty string");
    return v.get<std::string>();
}

std::array<float, 2> pixeles(const json& v, const char* campo) {
    // Within float's range too: a larger double would not convert.
    const auto enRango = [](const json& x) {
        return x.is_number() && std::fabs(x.get<double>()) <= 1e9;
    };
    if (!v.is_array() || v.size() != 2 || !enRango(v[0]) || !enRango(v[1]))
        throw ErrorPaso(std::string("'") + campo + "' must be [x, y] in pixels");
    return {v[0].get<float>(), v[1].get<float>()};
}

// A string names an object, found only when the step runs; anything else must be a pixel pair. So
// "Puerta" follows the object's place at that time and [120, 45] is fixed.
Punto punto(const json& v, const char* campo) {
    Punto p;
    if (v.is_string())
        p.objeto = texto(v, campo);
    else
        p.pixeles = pixeles(v, campo);
    return p;
}

// Refuses misspelt fields instead of ignoring them: {"t": 1, "tap": "A", "hol": 2} fails on 'hol'
// and does not quietly tap with the default hold.
void soloCampos(const json& o, std::initializer_list<const char*> permitidos) {
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    for (auto& item : o.items()) {
        const std::string& k = item.key();
        if (std::none_of(permitidos.begin(), permitidos.end(), [&](const char* p) { return k == p; }))
            throw ErrorPaso("unknown field '" + k + "'");
    }
}

Paso leerPaso(const json& s) {
    if (!s.is_object()) throw ErrorPaso("a step must be an object");
    if (!s.contains("t")) throw ErrorPaso("missing 't'");
    Paso p;
    p.t = numeroFinito(s.at("t"), "t", 0.0);
    static const std::pair<const char*, TipoPaso> tipos[] = {
        {"click", TipoPaso::Click}, {"press", TipoPaso::Press}, {"release", TipoPaso::Release},
        {"tap", TipoPaso::Tap},     {"drag", TipoPaso::Drag},   {"pointer", TipoPaso::Pointer},
        {"touch", TipoPaso::Touch}, {"key", TipoPaso::Key},
    };
    // Doubles as the mark that a kind was found, so a second one is refused: {"t": 1, "click":
    // "A", "key": "M"} names both in its error. It points at a literal in the static table and
    // stays valid for the checks below.
    const char* clave = nullptr;
    for (auto& [nombre, tipo] : tipos) {
        if (s.contains(nombre)) {
            if (clave)
                throw ErrorPaso(std::string("a step has one kind, found '") + clave + "' and '" + nombre +
                                "'");
            clave = nombre;
            p.tipo = tipo;
        }
    }
    // Lists the fields other than 't' to make a typo easy to spot: {"t": 1, "clik": "A"} reports
    // 'clik'.
    if (!clave) {
        std::string otros;
        for (auto& [k, _] : s.items())
            if (k != "t") otros += (otros.empty() ? "'" : ", '") + k + "'";
        throw ErrorPaso("unknown step kind " + (otros.empty() ? std::string("(none given)") : otros));
    }
    const json& v = s.at(clave);
    switch (p.tipo) {
        case TipoPaso::Click:
        case TipoPaso::Press:
        case TipoPaso::Release:
            soloCampos(s, {"t", clave});
            p.control = texto(v, clave);
            break;
        case TipoPaso::Tap:
            soloCampos(s, {"t", "tap", "hold"});
            p.control = texto(v, "tap");
            // Without the field, the default hold set in Paso stays.
            if (s.contains("hold")) p.hold = numeroFinito(s.at("hold"), "hold", 0.0);
            break;
        case TipoPaso::Drag: {
            soloCampos(s, {"t", "drag"});
            if (!v.is_object()) throw ErrorPaso("'drag' must be an object");
            soloCampos(v, {"from", "to", "seconds", "touch"});
            if (!v.contains("from") || !v.contains("to")) throw ErrorPaso("'drag' needs 'from' and 'to'");
            p.desde = punto(v.at("from"), "from");
            p.hasta = punto(v.at("to"), "to");
            if (v.contains("seconds")) p.duracion = numeroFinito(v.at("seconds"), "seconds", 0.0);
            if (v.contains("touch")) {
                if (!v.at("touch").is_boolean()) throw ErrorPaso("'touch' must be true or false");
                p.tactil = v.at("touch").get<bool>();
            }
            break;
        }
        case TipoPaso::Pointer: {
            soloCampos(s, {"t", "pointer", "button"});
            p.pos = pixeles(v, "pointer");
            // A pointer step without "button" only moves; the phase is then "move" and ejecutar
            // sends no button.
            p.fase = s.contains("button") ? texto(s.at("button"), "button") : "move";
            if (p.fase != "down" && p.fase != "up" && p.fase != "move")
                throw ErrorPaso("'button' must be \"down\", \"up\" or \"move\"");
            break;
        }
        case TipoPaso::Key: {
            soloCampos(s, {"t", "key", "hold"});
            p.control = texto(v, "key");
            rt::Key k{};
            // The key is checked while reading, so a bad name fails the script before anything
            // plays. Only the name is kept, and it is looked up again on press and release.
            if (!rt::keyFromName(p.control, k)) throw ErrorPaso("unknown key '" + p.control + "'");
            if (s.contains("hold")) p.hold = numeroFinito(s.at("hold"), "hold", 0.0);
            break;
        }
        case TipoPaso::Touch: {
            soloCampos(s, {"t", "touch", "phase"});
            p.pos = pixeles(v, "touch");
            if (!s.contains("phase")) throw ErrorPaso("a touch step needs 'phase'");
            p.fase = texto(s.at("phase"), "phase");
            static const char* fases[] = {"began", "moved", "stationary", "ended", "cancelled"};
            if (std::none_of(std::begin(fases), std::end(fases), [&](const char* f) { return p.fase == f; }))
                throw ErrorPaso("'phase' must be began, moved, stationary, ended or cancelled");
            break;
        }
    }
    return p;
}

}  // namespace

// Gives the same words the script uses as step kinds, so a log message names the step as its
// writer did.
const char* nombrePaso(TipoPaso t) {
    switch (t) {
        case TipoPaso::Click:
            return "click";
        case TipoPaso::Press:
            return "press";
        case TipoPaso::Release:
            return "release";
        case TipoPaso::Tap:
            return "tap";
        case TipoPaso::Drag:
            return "drag";
        case TipoPaso::Pointer:
            return "pointer";
        case TipoPaso::Touch:
            return "touch";
        case TipoPaso::Key:
            return "key";
    }
    return "?";
}

LecturaGuion leerGuion(const std::string& textoGuion) {
    LecturaGuion r;
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    auto doc = json::parse(textoGuion, nullptr, false);
    if (doc.is_discarded()) {
        r.error = "script is not valid JSON";
        return r;
    }
    if (!doc.is_array()) {
        r.error = "script must be a JSON array of steps";
        return r;
    }
    for (std::size_t i = 0; i < doc.size(); ++i) {
        try {
            r.pasos.push_back(leerPaso(doc[i]));
        } catch (const std::exception& e) {
            // One bad step empties the whole result, so a caller never gets half a script. Steps
            // are numbered from 1 in the error, in the order of the file, since sorting comes
            // later.
            r.pasos.clear();
            r.error = "script step " + std::to_string(i + 1) + ": " + e.what();
            return r;
        }
    }
    // Must be stable: a press and a release both at t=2 keep the order they were written in.
    // avanzar stops at the first step still to come, so an unsorted list would hold back later
    // entries that are already due.
    std::stable_sort(r.pasos.begin(), r.pasos.end(), [](const Paso& a, const Paso& b) { return a.t < b.t; });
    return r;
}

LecturaGuion leerGuionArchivo(const std::filesystem::path& archivo) {
    // Reads at most 8 MiB (8 << 20 bytes); a read error is returned as a script error with the
    // path.
    auto read = rt::readFileLimited(archivo, 8 << 20);
    if (!read.error.empty()) {
        LecturaGuion r;
        r.error = "script " + archivo.string() + ": " + read.error;
        return r;
    }
    return leerGuion(std::string(read.bytes.begin(), read.bytes.end()));
}

// Finds where a pointer should go to hit a named object. A UI element with a non-empty rectangle
// gives its centre; anything else is projected through the active scene's main camera. Empty when
// there is no such control, no camera, or the point is not in front of the camera.
std::optional<std::array<float, 2>> posicionEnPantalla(rt::Engine& engine, const std::string& nombre) {
    auto& ui = engine.subsystem<rt::UISystem>();
    rt::SceneObject* o = ui.findControl(nombre);
    if (!o) return std::nullopt;
    if (o->getComponent<rt::RectUI>()) {
        const rt::UIRect r = ui.pixelRect(*o);
        if (r.w > 0 && r.h > 0) return std::array<float, 2>{r.center().x, r.center().y};
    }
    rt::Scene* escena = engine.activeScene();
    rt::Camera* cam = escena ? rt::Camera::main(*escena) : nullptr;
    if (!cam) return std::nullopt;
    glm::vec3 p = o->worldPosition();
    // The collider's centre is in the object's own space, so the world matrix carries it over; the
    // fourth component of 1 makes the object's position count too.
    if (auto* c = o->getComponent<rt::Collider>())
        p = glm::vec3(o->worldMatrix() * glm::vec4(c->center(), 1.0f));
    const glm::vec3 s = cam->worldToScreenPoint(p);
    if (s.z <= 0.0f) return std::nullopt;  // behind the camera
    return std::array<float, 2>{s.x, s.y};
}

// Gestures already running move on before new steps start, so a tap with no hold is pressed in
// this call and released in the next, never both at once. Each step runs once, and a late call
// runs all that are due, in order. The small tolerance absorbs rounding: ten additions of 0.1 give
// slightly less than 1, yet a step at t=1 still runs.
void Reproductor::avanzar(rt::Engine& engine, double tiempo) {
    avanzarGestos(engine, tiempo);
    while (siguiente_ < pasos_.size() && pasos_[siguiente_].t <= tiempo + 1e-9)
        ejecutar(engine, pasos_[siguiente_++], tiempo);
}

void Reproductor::avanzarGestos(rt::Engine& engine, double tiempo) {
    auto& input = engine.subsystem<rt::Input>();
    for (auto it = gestos_.begin(); it != gestos_.end();) {
        Gesto& g = *it;
        const bool termina = tiempo + 1e-9 >= g.fin;
        // The share of the gesture done, from 0 to 1. A drag from x=100 to x=300 over 2 seconds is
        // at 0.25 after half a second, so x is 150. A gesture of no length counts as complete,
        // which avoids dividing by zero.
        const double f =
            g.fin > g.inicio ? std::clamp((tiempo - g.inicio) / (g.fin - g.inicio), 0.0, 1.0) : 1.0;
        const float x = g.desde[0] + static_cast<float>(f) * (g.hasta[0] - g.desde[0]);
        const float y = g.desde[1] + static_cast<float>(f) * (g.hasta[1] - g.desde[1]);
        if (g.tactil) {
            input.pushTouch(0, x, y,
                            termina      ? rt::TouchPhase::Ended
                            : g.arrastre ? rt::TouchPhase::Moved
                                         : rt::TouchPhase::Stationary);
        } else {
            // The move precedes the release, so a drag always ends on its target, even if the last
            // call comes late. A tap sends no moves while held.
            if (g.arrastre) input.pushPointerMove(x, y);
            if (termina) input.pushPointerButton(rt::PointerButton::Primary, false);
        }
        // erase returns the next element, so finishing a gesture does not skip the one after it.
        it = termina ? gestos_.erase(it) : it + 1;
    }
    // Each entry pairs a release time with a key name; the key is let go once that time is
    // reached.
    for (auto it = teclas_.begin(); it != teclas_.end();) {
        rt::Key k{};
        if (tiempo + 1e-9 < it->first || !rt::keyFromName(it->second, k)) {
            ++it;
            continue;
        }
        input.pushKey(k, false);
        it = teclas_.erase(it);
    }
}

void Reproductor::ejecutar(rt::Engine& engine, const Paso& p, double tiempo) {
    auto& log = engine.log();
    // Looks in the active scene and then in the persistent one. A missing name is logged and the
    // step skipped, so the rest of the script still plays.
    auto existe = [&](const std::string& nombre) {
        rt::Scene* s = engine.activeScene();
        if ((s && s->find(nombre)) || engine.persistentScene().find(nombre)) return true;
        log.warning("script: no scene object named '" + nombre + "' for the " + nombrePaso(p.tipo) +
                    " step at t=" + std::to_string(p.t) + "; skipped");
        return false;
    };
    // Turns a step's point into pixels; a pixel point passes through unchecked, and a named one
    // can fail with a logged reason.
    auto pantalla = [&](const Punto& punto) -> std::optional<std::array<float, 2>> {
        if (!punto.esObjeto()) return punto.pixeles;
        if (!existe(punto.objeto)) return std::nullopt;
        auto pos = posicionEnPantalla(engine, punto.objeto);
        if (!pos)
            log.warning("script: '" + punto.objeto + "' is not on the screen for the " + nombrePaso(p.tipo) +
                        " step at t=" + std::to_string(p.t) + "; skipped");
        return pos;
    };
    auto& ui = engine.subsystem<rt::UISystem>();
    auto& input = engine.subsystem<rt::Input>();
    switch (p.tipo) {
        case TipoPaso::Click:
        case TipoPaso::Press:
        case TipoPaso::Release: {
            if (!existe(p.control)) return;
            rt::SceneObject* control = ui.findControl(p.control);
            // A hidden or unusable control ignores the step, as a finger would find nothing there.
            const bool hecho = p.tipo == TipoPaso::Click   ? ui.click(*control)
                               : p.tipo == TipoPaso::Press ? ui.press(*control)
                                                           : ui.release(*control);
            if (!hecho)
                log.info(std::string("script: '") + p.control + "' is hidden or not usable; the " +
                         nombrePaso(p.tipo) + " step at t=" + std::to_string(p.t) + " did nothing");
            return;
        }
        case TipoPaso::Tap: {
            Punto punto;
            punto.objeto = p.control;
            auto pos = pantalla(punto);
            if (!pos) return;
            input.pushPointerMove((*pos)[0], (*pos)[1]);
            input.pushPointerButton(rt::PointerButton::Primary, true);
            // The hold counts from the time of this call, not from the step's own t: a step at t=1
            // run at 1.02 with a hold of 0.1 is released at 1.12. Start and end are the same
            // point.
            gestos_.push_back({tiempo, tiempo + p.hold, *pos, *pos, false, false});
            return;
        }
        case TipoPaso::Drag: {
            // Both ends are found before anything is pressed, so a missing target cannot leave the
            // pointer held down. They are fixed from here on: an object that moves during the drag
            // is not followed.
            auto desde = pantalla(p.desde);
            auto hasta = pantalla(p.hasta);
            if (!desde || !hasta) return;
            if (p.tactil) {
                input.pushTouch(0, (*desde)[0], (*desde)[1], rt::TouchPhase::Began);
            } else {
                input.pushPointerMove((*desde)[0], (*desde)[1]);
                input.pushPointerButton(rt::PointerButton::Primary, true);
            }
            gestos_.push_back({tiempo, tiempo + p.duracion, *desde, *hasta, p.tactil, true});
            return;
        }
        case TipoPaso::Pointer:
            input.pushPointerMove(p.pos[0], p.pos[1]);
            if (p.fase != "move") input.pushPointerButton(rt::PointerButton::Primary, p.fase == "down");
            return;
        case TipoPaso::Key: {
            rt::Key k{};
            if (!rt::keyFromName(p.control, k)) return;
            input.pushKey(k, true);
            // Queues the release; avanzarGestos runs before the steps, so it comes in a later call
            // even with a hold of 0.
            teclas_.emplace_back(tiempo + p.hold, p.control);
            return;
        }
        case TipoPaso::Touch: {
            static const std::pair<const char*, rt::TouchPhase> fases[] = {
                {"began", rt::TouchPhase::Began},           {"moved", rt::TouchPhase::Moved},
                {"stationary", rt::TouchPhase::Stationary}, {"ended", rt::TouchPhase::Ended},
                {"cancelled", rt::TouchPhase::Cancelled},
            };
            // These names must match the phases leerPaso accepts, since a phase not listed here
            // would send nothing. Touch steps and touch drags share finger 0, so overlapping them
            // mixes two gestures into one finger.
            for (auto& [nombre, fase] : fases)
                if (p.fase == nombre) input.pushTouch(0, p.pos[0], p.pos[1], fase);
            return;
        }
    }
}

}  // namespace zibu::app
