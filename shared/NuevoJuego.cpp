/*
 * Turns the new-game JSON and the catalogue into starting values, then writes them into the pet's
 * controller and the shop's. Reading does the checking: the catalogue's list sizes are taken
 * first, because they bound the selected indices and the number of starting foods, and bad values
 * throw rt::ContentError before anything is applied. The two aplicar overloads only copy, so they
 * depend on leer having kept indices and counts inside those sizes.
 */
#include "shared/NuevoJuego.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/services/Content.hpp"

namespace zibu {

namespace {

using nlohmann::json;

// A missing key gives def, which is not itself checked against the range. The value is compared as
// 64 bits before it is narrowed, so 3000000000 is refused instead of wrapping to a negative 32-bit
// number.
std::int32_t entero(const json& o, const char* key, std::int32_t def, std::int32_t min, std::int32_t max) {
    if (!o.contains(key)) return def;
    const auto& v = o.at(key);
    if (!v.is_number_integer() || v.get<std::int64_t>() < min || v.get<std::int64_t>() > max)
        throw rt::ContentError(std::string("nuevo_juego.json: '") + key + "' must be an integer in " +
                               std::to_string(min) + ".." + std::to_string(max));
    return v.get<std::int32_t>();
}

bool booleano(const json& o, const char* key, bool def) {
    if (!o.contains(key)) return def;
    if (!o.at(key).is_boolean())
        throw rt::ContentError(std::string("nuevo_juego.json: '") + key + "' must be a boolean");
    return o.at(key).get<bool>();
}

// Returns only the length; the items themselves are not examined here. Callers pass min 1, so
// entry 0 exists in each list that gets through.
std::size_t lista(const json& catalogo, const char* key, std::size_t min) {
    if (!catalogo.contains(key) || !catalogo.at(key).is_array() || catalogo.at(key).size() < min)
        throw rt::ContentError(std::string("catalogo.json: '") + key + "' must be a list of at least " +
                               std::to_string(min) + " items");
    return catalogo.at(key).size();
}

// A missing key means an empty list, and a list shorter than maxLen is returned at its own length,
// so the caller pads it if it needs a fixed size. Each entry must lie in 0..INT32_MAX.
std::vector<std::int32_t> enteros(const json& o, const char* key, std::size_t maxLen) {
    std::vector<std::int32_t> out;
    if (!o.contains(key)) return out;
    const auto& v = o.at(key);
    if (!v.is_array() || v.size() > maxLen)
        throw rt::ContentError(std::string("nuevo_juego.json: bad '") + key + "'");
    for (const auto& e : v) {
        if (!e.is_number_integer() || e.get<std::int64_t>() < 0 || e.get<std::int64_t>() > INT32_MAX)
            throw rt::ContentError(std::string("nuevo_juego.json: '") + key + "' must hold counts");
        out.push_back(e.get<std::int32_t>());
    }
    return out;
}

}  // namespace

NuevoJuego NuevoJuego::leer(const json& nuevo, const json& catalogo) {
    NuevoJuego n;
    n.skins = lista(catalogo, "skins", 1);
    n.accesorios1 = lista(catalogo, "accesorios1", 1);
    n.accesorios2 = lista(catalogo, "accesorios2", 1);
    n.accesorios3 = lista(catalogo, "accesorios3", 1);
    n.alimentos = lista(catalogo, "alimentos", 1);

    // Without a "zibu" object each field below falls back to its default.
    const json z = nuevo.value("zibu", json::object());
    n.zibuSalud = entero(z, "zibuSalud", 100, 1, 100);
    n.zibuAlimentacion = entero(z, "zibuAlimentacion", 100, 0, 100);
    n.zibuEstamina = entero(z, "zibuEstamina", 100, 0, 100);
    n.zibuDinero = entero(z, "zibuDinero", 0, 0, INT32_MAX);
    n.zibuLunas = enteros(z, "zibuLunas", 6);
    // Six counts are kept however few were given: [3, 1] becomes [3, 1, 0, 0, 0, 0]. Longer lists
    // were already refused above.
    n.zibuLunas.resize(6, 0);
    // The highest index allowed is size - 1, so a list of 4 skins accepts 0..3. The sizes must be
    // read before this is called, and being at least 1 they never give a negative maximum.
    auto indice = [&](const char* key, std::size_t size) {
        return entero(z, key, 0, 0, static_cast<std::int32_t>(size) - 1);
    };
    n.seleccionZibuSkin = indice("seleccionZibuSkin", n.skins);
    n.seleccionZibuAccesorio1 = indice("seleccionZibuAccesorio1", n.accesorios1);
    n.seleccionZibuAccesorio2 = indice("seleccionZibuAccesorio2", n.accesorios2);
    n.seleccionZibuAccesorio3 = indice("seleccionZibuAccesorio3", n.accesorios3);
    n.zibuAntenas = booleano(z, "zibuAntenas", true);
    n.dormir = booleano(z, "dormir", false);
    // The limit is the number of foods, which lets aplicar write each count without a bounds check
    // of its own.
    n.alimentosIniciales =
        enteros(nuevo.value("inventario", json::object()), "alimentosIniciales", n.alimentos);
    const bool reservado = catalogo.at("alimentos").at(0).is_object() &&
                           catalogo.at("alimentos").at(0).value("reservado", false) == true;
    // A reserved food 0 may still have its place in the list, but only with a count of 0: [0, 5]
    // passes and [2, 5] is refused.
    if (reservado && !n.alimentosIniciales.empty() && n.alimentosIniciales[0] != 0)
        throw rt::ContentError("nuevo_juego.json: 'alimentosIniciales' starts with food 0, which is no food");
    // Optional; when absent the field keeps its 0. The count must be strictly below the present
    // number of foods, so with 12 foods 11 is accepted and 12 is not.
    if (catalogo.contains("alimentosAntesDeReservar")) {
        const auto& v = catalogo.at("alimentosAntesDeReservar");
        if (!v.is_number_unsigned() || v.get<std::size_t>() >= n.alimentos)
            throw rt::ContentError(
                "catalogo.json: 'alimentosAntesDeReservar' must be a count below the number of foods");
        n.alimentosAntesDeReservar = v.get<std::size_t>();
    }
    return n;
}

// The language is passed in because it is the one value here that the new-game content does not
// supply.
void NuevoJuego::aplicar(ControladorChZibu& z, std::int32_t idioma) const {
    z.zibuSalud = zibuSalud;
    z.zibuAlimentacion = zibuAlimentacion;
    z.zibuEstamina = zibuEstamina;
    z.zibuDinero = zibuDinero;
    z.zibuLunas = zibuLunas;
    z.seleccionIdioma = idioma;
    z.seleccionZibuSkin = seleccionZibuSkin;
    z.seleccionZibuAccesorio1 = seleccionZibuAccesorio1;
    z.seleccionZibuAccesorio2 = seleccionZibuAccesorio2;
    z.seleccionZibuAccesorio3 = seleccionZibuAccesorio3;
    z.zibuAntenas = zibuAntenas;
    z.dormir = dormir;
}

void NuevoJuego::aplicar(ControladorTiendaItems& t) const {
    // Entry 0 of each owned list is the default skin or the empty slot: owned from the start.
    auto poseidos = [](std::size_t n) {
        std::vector<bool> v(n, false);
        v[0] = true;
        return v;
    };
    t.zibuSkins = poseidos(skins);
    t.zibuAccesorio1 = poseidos(accesorios1);
    t.zibuAccesorio2 = poseidos(accesorios2);
    t.zibuAccesorio3 = poseidos(accesorios3);
    // The counts must be sized and zeroed before the loop writes by index. Foods beyond the end of
    // alimentosIniciales stay at 0: 4 foods with [0, 5] give [0, 5, 0, 0].
    t.cantidadAlimentos.assign(alimentos, 0);
    t.alimentosAntesDeReservar = alimentosAntesDeReservar;
    for (std::size_t i = 0; i < alimentosIniciales.size(); ++i)
        t.cantidadAlimentos[i] = alimentosIniciales[i];
}

}  // namespace zibu
