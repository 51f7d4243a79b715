/*
 * Reads the shop catalogue from JSON into typed items and refuses malformed content before the
 * shop can use it. CatalogoTienda::leer walks the five lists through leerLista, which hands each
 * entry to item together with its category and position. Both matter, as some fields belong to one
 * category and entry 0 follows rules of its own. An error is thrown as rt::ContentError at the
 * first bad value, so a caller gets a whole catalogue or none, while an unknown event name only
 * leaves a warning.
 */
#include "shop/CatalogoTienda.hpp"

#include <algorithm>
#include <cctype>

#include "platform/services/Content.hpp"
#include "platform/services/Log.hpp"
#include "shop/ControladorEventos.hpp"

namespace zibu {

namespace {

using nlohmann::json;

// Being noreturn, it lets the checks below carry on as if the value were good, with no return
// after each call.
[[noreturn]] void falla(const std::string& donde, const std::string& por) {
    throw rt::ContentError("catalogo.json: " + donde + ": " + por);
}

// An absent number reads as 0, even where min and max would exclude it. The range is tested in 64
// bits before narrowing, so 4294967297 is refused rather than becoming 1.
std::int32_t entero(const json& o, const char* clave, std::int32_t min, std::int32_t max,
                    const std::string& donde) {
    if (!o.contains(clave)) return 0;
    const auto& v = o.at(clave);
    if (!v.is_number_integer() || v.get<std::int64_t>() < min || v.get<std::int64_t>() > max)
        falla(donde, std::string("'") + clave + "' must be an integer in " + std::to_string(min) + ".." +
                         std::to_string(max));
    return v.get<std::int32_t>();
}

// An absent optional text gives an empty string, the same result as a text that is present but
// empty. A value of another type is refused whether or not the field is required.
std::string texto(const json& o, const char* clave, const std::string& donde, bool obligatorio) {
    if (!o.contains(clave)) {
        if (obligatorio) falla(donde, std::string("needs '") + clave + "'");
        return {};
    }
    if (!o.at(clave).is_string()) falla(donde, std::string("'") + clave + "' must be a text");
    return o.at(clave).get<std::string>();
}

// Seven characters in all, so "#fff" fails and "#a0B1c2" passes. The cast is needed because
// isxdigit is undefined for negative char values.
bool esColor(const std::string& s) {
    return s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// Checks the fields shared by all categories first, then those of its own category. The position n
// is used for the entry 0 rules and to build the place named in errors, such as "skins[3]".
ItemTienda item(const json& o, Categoria c, std::size_t n, const std::string& lista, rt::Log& log) {
    const std::string donde = lista + "[" + std::to_string(n) + "]";
    if (!o.is_object()) falla(donde, "an item must be an object");
    ItemTienda it;
    // The value is a temporary that the reference keeps alive. A missing name becomes null and
    // fails the same check as a malformed one.
    const auto& nombre = o.value("nombre", json());
    if (!nombre.is_array() || nombre.size() != 2 || !nombre[0].is_string() || !nombre[1].is_string())
        falla(donde, "'nombre' must be [Spanish, English]");
    it.nombre = nombre.get<std::vector<std::string>>();
    it.precio1 = entero(o, "precio1", 0, CatalogoTienda::kPrecioMaximo, donde);
    it.precio2 = entero(o, "precio2", 0, CatalogoTienda::kPrecioMaximo, donde);
    it.grado = entero(o, "grado", 0, 5, donde);
    // Grade 0 is a moon count no screen shows: a price in moons needs a grade the player can see.
    if (it.precio2 > 0 && it.grado == 0) falla(donde, "a price in moons needs a 'grado' of 1..5");
    if (o.contains("evento")) {
        if (c == Categoria::Alimentos) falla(donde, "foods have no events");
        const auto& e = o.at("evento");
        if (!e.is_array() || !std::all_of(e.begin(), e.end(), [](const json& x) { return x.is_string(); }))
            falla(donde, "'evento' must be a list of calendar flag names");
        it.evento = e.get<std::vector<std::string>>();
        // NombresBanderas lists only the date flags, so the two flags that are not dates are
        // accepted by name below.
        const auto& flags = ControladorEventos::NombresBanderas();
        for (const auto& nombreEvento : it.evento)
            if (std::find(flags.begin(), flags.end(), nombreEvento) == flags.end() &&
                nombreEvento != "conexionOnline" && nombreEvento != "validacionManual")
                log.warning("catalogo.json: " + donde + ": evento '" + nombreEvento +
                            "' no es una fecha del calendario; el item solo se ve cuando es del jugador");
    }
    if (o.contains("noAntenas")) {
        if (!o.at("noAntenas").is_boolean()) falla(donde, "'noAntenas' must be true or false");
        it.noAntenas = o.at("noAntenas").get<bool>();
    }
    // A new game marks entry 0 of these lists as owned, so a price or an event on it would
    // contradict that.
    if (n == 0 && c != Categoria::Alimentos && (it.precio1 != 0 || it.precio2 != 0 || !it.evento.empty()))
        falla(donde, "entry 0 is always owned: no price and no events");
    switch (c) {
        case Categoria::Skins:
            it.cuerpo = texto(o, "cuerpo", donde, true);
            it.rostro = texto(o, "rostro", donde, true);
            if (!esColor(it.cuerpo) || !esColor(it.rostro))
                falla(donde, "'cuerpo' and 'rostro' must be #rrggbb");
            // Patterns are optional, and their text is kept as written without a check.
            it.patronCuerpo = texto(o, "patronCuerpo", donde, false);
            it.patronRostro = texto(o, "patronRostro", donde, false);
            break;
        case Categoria::Acc1:
        case Categoria::Acc2:
        case Categoria::Acc3:
            // A missing look becomes an empty list, which is what entry 0 must have. Only the
            // outer list is checked here; the parts are stored as they come.
            it.modelo = o.value("modelo", json::array());
            if (!it.modelo.is_array()) falla(donde, "'modelo' must be a list of parts");
            if (n == 0 && !it.modelo.empty()) falla(donde, "entry 0 is the empty slot: it has no look");
            break;
        case Categoria::Alimentos:
            it.alimentacion = entero(o, "alimentacion", 0, 100, donde);
            // Unlike the feeding value, health may be negative, so a food can be described as
            // harmful.
            it.salud = entero(o, "salud", -100, 100, donde);
            if (o.contains("reservado") && !o.at("reservado").is_boolean())
                falla(donde, "'reservado' must be true or false");
            // The type was checked just above, so this can only read a boolean or take the
            // default.
            it.reservado = o.value("reservado", false);
            // The food menu's browsing never comes back to index 0, so food 0 is no food at all.
            if ((n == 0) != it.reservado)
                falla(donde, n == 0 ? "food 0 is never reached by the food menu: it must be 'reservado'"
                                    : "only food 0 is 'reservado'");
            if (it.reservado && (it.precio1 != 0 || it.precio2 != 0))
                falla(donde, "a 'reservado' food is not sold: no price");
            break;
        case Categoria::Ninguna:
            break;
    }
    return it;
}

// An empty list is refused, so each list has an entry 0. Order is preserved, since an item's
// position is its number in the selections and the owned lists.
std::vector<ItemTienda> leerLista(const json& catalogo, const char* clave, Categoria c, rt::Log& log) {
    if (!catalogo.contains(clave) || !catalogo.at(clave).is_array() || catalogo.at(clave).empty())
        throw rt::ContentError(std::string("catalogo.json: '") + clave + "' must be a list of items");
    std::vector<ItemTienda> out;
    const auto& l = catalogo.at(clave);
    for (std::size_t i = 0; i < l.size(); ++i) out.push_back(item(l[i], c, i, clave, log));
    return out;
}

}  // namespace

CatalogoTienda CatalogoTienda::leer(const json& catalogo, rt::Log& log) {
    if (!catalogo.is_object()) throw rt::ContentError("catalogo.json: must be an object");
    CatalogoTienda c;
    c.skins = leerLista(catalogo, "skins", Categoria::Skins, log);
    c.accesorios1 = leerLista(catalogo, "accesorios1", Categoria::Acc1, log);
    c.accesorios2 = leerLista(catalogo, "accesorios2", Categoria::Acc2, log);
    c.accesorios3 = leerLista(catalogo, "accesorios3", Categoria::Acc3, log);
    c.alimentos = leerLista(catalogo, "alimentos", Categoria::Alimentos, log);
    // The whole block is optional and leaves the default colours when absent, but once present it
    // must give both colours.
    if (catalogo.contains("preview")) {
        const auto& p = catalogo.at("preview");
        if (!p.is_object()) throw rt::ContentError("catalogo.json: 'preview' must be an object");
        c.previewCuerpo = texto(p, "cuerpo", "preview", true);
        c.previewRostro = texto(p, "rostro", "preview", true);
        if (!esColor(c.previewCuerpo) || !esColor(c.previewRostro))
            throw rt::ContentError("catalogo.json: preview colours must be #rrggbb");
    }
    return c;
}

// Ninguna shares the foods' list, so the result is always a real list; a caller that must tell "no
// category" apart has to test for it first.
const std::vector<ItemTienda>& CatalogoTienda::lista(Categoria c) const {
    switch (c) {
        case Categoria::Skins:
            return skins;
        case Categoria::Acc1:
            return accesorios1;
        case Categoria::Acc2:
            return accesorios2;
        case Categoria::Acc3:
            return accesorios3;
        case Categoria::Alimentos:
        case Categoria::Ninguna:
            break;
    }
    return alimentos;
}

}  // namespace zibu
