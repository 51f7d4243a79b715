/*
 * Reads typed values out of one JSON object, falling back when a value cannot be used. Readers
 * find their key through valor, where null means absent, and check type and range before
 * converting. Rejected values are reported through malo, whose message starts with origen_. Parts
 * and list entries become readers of their own, each with a copy of its JSON and a pointer to the
 * same log, which must outlive them.
 */
#include "minigames/common/Contenido.hpp"

#include <cmath>

#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"

namespace zibu {

using nlohmann::json;

// Only a ContentError is turned into an empty object here; with no keys in it, the readers then
// find nothing and use their defaults.
Contenido Contenido::cargar(rt::Engine& engine, const std::string& archivo) {
    try {
        return Contenido(rt::loadContent(engine.contentFolder(), archivo), archivo, engine.log());
    } catch (const rt::ContentError& e) {
        engine.log().error(std::string(e.what()) + "; its defaults are used");
        return Contenido(json::object(), archivo, engine.log());
    }
}

void Contenido::malo(const std::string& clave, const std::string& que) const {
    log_->warning(origen_ + ": '" + clave + "' " + que + "; the default is used");
}

// The pointer leads into datos_, so it lasts no longer than this reader. A key whose value is JSON
// null still gives a non-null pointer, so it counts as bad and not as missing.
const json* Contenido::valor(const std::string& clave) const {
    if (!datos_.is_object()) return nullptr;
    auto it = datos_.find(clave);
    return it == datos_.end() ? nullptr : &*it;
}

// A missing part gives an empty reader without a log line, so callers can chain into it unchecked.
// The origin grows with the key, so a warning inside "estrella" names both the file and that part.
Contenido Contenido::parte(const std::string& clave) const {
    const json* v = valor(clave);
    if (v && !v->is_object()) malo(clave, "must be an object");
    return Contenido(v && v->is_object() ? *v : json::object(), origen_ + " " + clave, *log_);
}

float Contenido::real(const std::string& clave, float def, float min, float max) const {
    const json* v = valor(clave);
    if (!v) return def;
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min ||
        v->get<double>() > max) {
        malo(clave, "must be a number in " + std::to_string(min) + ".." + std::to_string(max));
        return def;
    }
    return v->get<float>();
}

// Both bounds are allowed. The value is compared as 64 bits before it is narrowed, so 4294967297
// is refused and cannot wrap to 1. A number written as 3.0 is not an integer to the JSON library
// and is refused too.
int Contenido::entero(const std::string& clave, int def, int min, int max) const {
    const json* v = valor(clave);
    if (!v) return def;
    if (!v->is_number_integer() || v->get<std::int64_t>() < min || v->get<std::int64_t>() > max) {
        malo(clave, "must be a whole number in " + std::to_string(min) + ".." + std::to_string(max));
        return def;
    }
    return v->get<int>();
}

bool Contenido::booleano(const std::string& clave, bool def) const {
    const json* v = valor(clave);
    if (!v) return def;
    if (!v->is_boolean()) {
        malo(clave, "must be true or false");
        return def;
    }
    return v->get<bool>();
}

std::string Contenido::texto(const std::string& clave, const std::string& def) const {
    const json* v = valor(clave);
    if (!v) return def;
    if (!v->is_string()) {
        malo(clave, "must be a string");
        return def;
    }
    return v->get<std::string>();
}

glm::vec3 Contenido::vector3(const std::string& clave, glm::vec3 def) const {
    const json* v = valor(clave);
    if (!v) return def;
    bool ok = v->is_array() && v->size() == 3;
    // The size was checked first, so the indexing stays inside the array, and ok ends the loop at
    // the first bad element.
    for (std::size_t i = 0; ok && i < 3; ++i)
        ok = (*v)[i].is_number() && std::isfinite((*v)[i].get<double>());
    if (!ok) {
        malo(clave, "must be [x, y, z]");
        return def;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

glm::vec2 Contenido::vector2(const std::string& clave, glm::vec2 def) const {
    const json* v = valor(clave);
    if (!v) return def;
    bool ok = v->is_array() && v->size() == 2;
    for (std::size_t i = 0; ok && i < 2; ++i)
        ok = (*v)[i].is_number() && std::isfinite((*v)[i].get<double>());
    if (!ok) {
        malo(clave, "must be [x, y]");
        return def;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// The default passes through the same check as a value from the file, so it must be #rrggbb as
// well or it is logged, though still returned.
std::string Contenido::color(const std::string& clave, const std::string& def) const {
    const std::string c = texto(clave, def);
    bool ok = c.size() == 7 && c[0] == '#';
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (std::size_t i = 1; ok && i < 7; ++i) ok = std::isxdigit(static_cast<unsigned char>(c[i])) != 0;
    if (!ok) {
        malo(clave, "must be a colour #rrggbb");
        return def;
    }
    return c;
}

// All or nothing: one bad entry discards the levels already copied to out and returns the whole
// default.
std::array<std::int32_t, 6> Contenido::niveles(const std::string& clave,
                                               const std::array<std::int32_t, 6>& def) const {
    const json* v = valor(clave);
    if (!v) return def;
    std::array<std::int32_t, 6> out{};
    bool ok = v->is_array() && v->size() == 6;
    for (std::size_t i = 0; ok && i < 6; ++i) {
        ok = (*v)[i].is_number_integer() && (*v)[i].get<std::int64_t>() >= 0 &&
             (*v)[i].get<std::int64_t>() <= 999;
        if (ok) out[i] = (*v)[i].get<std::int32_t>();
    }
    if (!ok) {
        malo(clave, "must be six whole numbers in 0..999");
        return def;
    }
    // Order is only reported, not enforced: 10, 20, 15, 30, 40, 50 logs once at the 15 and is
    // returned unchanged. Equal neighbours pass.
    for (std::size_t i = 1; i < 6; ++i)
        if (out[i] < out[i - 1]) {
            log_->warning(origen_ + ": '" + clave + "' do not rise; the rewards follow them as they are");
            break;
        }
    return out;
}

std::vector<std::string> Contenido::textos(const std::string& clave) const {
    std::vector<std::string> out;
    const json* v = valor(clave);
    if (!v) return out;
    if (!v->is_array()) {
        malo(clave, "must be a list of strings");
        return out;
    }
    // Unlike lista, one bad entry empties the whole result, since skipping it would shift the
    // strings after it.
    for (const auto& e : *v) {
        if (!e.is_string()) {
            malo(clave, "must be a list of strings");
            return {};
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<Contenido> Contenido::lista(const std::string& clave) const {
    std::vector<Contenido> out;
    const json* v = valor(clave);
    if (!v) return out;
    if (!v->is_array()) {
        malo(clave, "must be a list of objects");
        return out;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        // The index is the position in the file, so it still matches after earlier entries were
        // skipped.
        const std::string donde = origen_ + " " + clave + " " + std::to_string(i);
        if ((*v)[i].is_object())
            out.emplace_back((*v)[i], donde, *log_);
        else
            log_->warning(donde + ": must be an object; it is skipped");
    }
    return out;
}

// Starts from a complete fallback clip and overwrites it only with checked values. A missing key
// is logged here, unlike in the plain readers, while a missing or non-string recipe keeps the
// fallback recipe silently.
rt::ClipRef Contenido::clip(const std::string& clave) const {
    auto c = std::make_shared<rt::AudioClip>();
    c->name = clave;
    c->seconds = 0.1;
    c->recipe = "blip:660";
    const json* v = valor(clave);
    // contains must come before the indexing, because operator[] on a const JSON object requires
    // the key to exist.
    if (!v || !v->is_object() || !v->contains("seconds") || !(*v)["seconds"].is_number() ||
        !((*v)["seconds"].get<double>() > 0.0) || !std::isfinite((*v)["seconds"].get<double>())) {
        malo(clave, "needs a clip {\"seconds\": s, \"recipe\": r}");
        return c;
    }
    c->seconds = (*v)["seconds"].get<double>();
    if (v->contains("recipe") && (*v)["recipe"].is_string()) c->recipe = (*v)["recipe"].get<std::string>();
    return c;
}

// The result has two strings in either case, so callers can index both languages.
std::vector<std::string> Contenido::rotulo(const std::string& clave) const {
    const json* v = valor(clave);
    if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_string() || !(*v)[1].is_string()) {
        malo(clave, "needs a caption [es, en]");
        return {clave, clave};
    }
    return {(*v)[0].get<std::string>(), (*v)[1].get<std::string>()};
}

}  // namespace zibu
