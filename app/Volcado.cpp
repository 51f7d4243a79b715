/*
 * Takes a snapshot of the running game as one JSON object. volcado looks up the main controllers
 * in the active scene and hands each one found to a small function that copies its fields; a
 * section whose controller is absent is null, so the top-level keys stay the same in every scene.
 * Settings, mixer and log come from the engine itself. Components add their own data in two ways:
 * through AportaVolcado into the minigame section, and through describe into their object's entry.
 */
#include "app/Volcado.hpp"

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/common/AportaVolcado.hpp"
#include "minigames/common/PoolObjetos.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/runtime/Engine.hpp"
#include "shop/ControladorEventos.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu::app {

namespace {

using nlohmann::json;

// The keys are plain strings, so renaming a field does not rename its key, and whoever reads the
// dump has to be considered before a key is changed.
json mascota(const ControladorChZibu& z) {
    return {
        {"zibuSalud", z.zibuSalud},
        {"zibuAlimentacion", z.zibuAlimentacion},
        {"zibuEstamina", z.zibuEstamina},
        {"zibuDinero", z.zibuDinero},
        {"zibuLunas", z.zibuLunas},
        {"seleccionIdioma", z.seleccionIdioma},
        {"seleccionZibuSkin", z.seleccionZibuSkin},
        {"seleccionZibuAccesorio1", z.seleccionZibuAccesorio1},
        {"seleccionZibuAccesorio2", z.seleccionZibuAccesorio2},
        {"seleccionZibuAccesorio3", z.seleccionZibuAccesorio3},
        {"zibuAntenas", z.zibuAntenas},
        {"dormir", z.dormir},
        {"zibuMuerte", z.zibuMuerte},
        {"cinematicaActiva", z.cinematicaActiva},
    };
}

json inventario(const ControladorTiendaItems& t) {
    return {
        {"zibuSkins", t.zibuSkins},
        {"zibuAccesorio1", t.zibuAccesorio1},
        {"zibuAccesorio2", t.zibuAccesorio2},
        {"zibuAccesorio3", t.zibuAccesorio3},
        {"cantidadAlimentos", t.cantidadAlimentos},
    };
}

json calendario(const ControladorEventos& c) {
    json out = json::object();
    for (const auto& nombre : ControladorEventos::NombresBanderas()) out[nombre] = c.Bandera(nombre);
    // Asked for by name apart from the list. Were the list to hold it too, this would only write
    // the same key again.
    out["conexionOnline"] = c.Bandera("conexionOnline");
    return out;
}

json tienda(const TiendaItemsSeleccion& t) {
    return {
        {"skinSeleccion", t.skinSeleccion},         {"acc1Seleccion", t.acc1Seleccion},
        {"acc2Seleccion", t.acc2Seleccion},         {"acc3Seleccion", t.acc3Seleccion},
        {"alimentoSeleccion", t.alimentoSeleccion},
    };
}

// The catalogue runs only while the shop is open, so it is looked for among hidden objects too.
const TiendaItemsSeleccion* catalogoDe(const rt::Scene& escena) {
    const TiendaItemsSeleccion* out = nullptr;
    escena.forEachObject([&](rt::SceneObject& o) {
        // The walk does not stop at a find, so the check on `out` is what keeps the first
        // catalogue in scene order rather than the last.
        if (!out) out = o.getComponent<TiendaItemsSeleccion>();
    });
    return out;
}

// Every spawner's pool in scene order, hidden spawners too (an enemy ship waits hidden).
json pools(const rt::Scene& escena) {
    json out = json::array();
    escena.forEachObject([&](rt::SceneObject& o) {
        // Components are matched by the ConPool interface and not by concrete type, so a new kind
        // of spawner appears here once it implements it. The entries of all pools go into one flat
        // array, with no grouping by spawner.
        for (const auto& c : o.components())
            if (const auto* p = dynamic_cast<const ConPool*>(c.get()))
                for (const auto& e : p->estadoPools()) out.push_back(e);
    });
    return out;
}

json minijuego(const rt::Scene& escena, const ControladorMenuJuego& m, double velocidadReloj) {
    json out = {
        {"mapaJuego", m.mapaJuego},
        {"puntajeLocal", m.puntajeLocal},
        {"zibucitoLocal", m.zibucitoLocal},
        {"dinero", m.dinero},
        {"lunas", m.lunas},
        {"gameplayActivo", m.gameplayActivo},
        {"perder", m.perder},
        {"timeScale", velocidadReloj},
        {"pools", pools(escena)},
    };
    // Contributors get the whole object with the common fields already in it, so their keys share
    // one space with those and with each other: a key assigned twice keeps the later value.
    escena.forEachObject([&](rt::SceneObject& o) {
        for (const auto& c : o.components())
            if (const auto* a = dynamic_cast<const AportaVolcado*>(c.get())) a->aportarVolcado(out);
    });
    return out;
}

json ajustes(const rt::SettingsStore& s) {
    json out = json::object();
    // The visit hands over the value in its stored type, so a number stays a JSON number instead
    // of becoming text. `key = k` makes a copy because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [k, v] : s.values()) std::visit([&, key = k](const auto& x) { out[key] = x; }, v);
    return out;
}

// Appends to `out` without clearing it, which lets volcado gather two scenes in one array.
void objetos(const rt::Scene& escena, json& out) {
    escena.forEachObject([&](rt::SceneObject& o) {
        std::string ruta = o.name();
        // Climbs from the object to its root, putting each parent in front: for C under B under A
        // the path grows from "C" to "B/C" to "A/B/C".
        for (auto* p = o.parent(); p; p = p->parent()) ruta = p->name() + "/" + ruta;
        json e = {{"name", o.name()},
                  {"path", ruta},
                  {"scene", escena.name()},
                  {"active", o.activeSelf()},
                  {"activeInHierarchy", o.activeInHierarchy()}};
        // Components write into the same entry as the fields above, so a describe that assigns
        // "name" or "path" would replace them.
        for (const auto& c : o.components()) c->describe(e);
        out.push_back(std::move(e));
    });
}

}  // namespace

json volcado(rt::Engine& engine) {
    json d;
    // Null when no scene is active. Each lookup below tests for it, and the dump then has an empty
    // scene name and null sections.
    rt::Scene* escena = engine.activeScene();
    d["scene"] = escena ? escena->name() : "";
    d["frames"] = engine.clock().frameCount;
    d["time"] = engine.clock().time;
    d["realtime"] = engine.clock().realtime;
    d["timeScale"] = engine.clock().timeScale;
    auto* z = escena ? escena->findFirst<ControladorChZibu>() : nullptr;
    // The null is wrapped in json so that both branches of the conditional have one type.
    d["pet"] = z ? mascota(*z) : json(nullptr);
    auto* t = escena ? escena->findFirst<ControladorTiendaItems>() : nullptr;
    d["inventory"] = t ? inventario(*t) : json(nullptr);
    auto* m = escena ? escena->findFirst<ControladorMenuJuego>() : nullptr;
    // `m` can be set only when there is a scene, so `escena` needs no test of its own here.
    d["minigame"] = m ? minijuego(*escena, *m, engine.clock().timeScale) : json(nullptr);
    auto* eventos = escena ? escena->findFirst<ControladorEventos>() : nullptr;
    d["calendar"] = eventos ? calendario(*eventos) : json(nullptr);
    // findFirst is not used for this one, because a closed shop's catalogue sits on a hidden
    // object.
    auto* catalogo = escena ? catalogoDe(*escena) : nullptr;
    d["shop"] = catalogo ? tienda(*catalogo) : json(nullptr);
    d["settings"] = ajustes(engine.settings());
    d["mixer"] = json::object();
    // Without an audio subsystem the mixer stays the empty object set above, not null.
    if (auto* audio = engine.findSubsystem<rt::AudioSystem>())
        for (const auto& [k, v] : audio->mixer().parameters()) d["mixer"][k] = v;
    d["log"] = json::array();
    for (const auto& l : engine.log().lines()) d["log"].push_back(l);
    d["logDropped"] = engine.log().dropped();
    d["objects"] = json::array();
    if (escena) objetos(*escena, d["objects"]);
    // The persistent scene is listed even when no scene is active. Its objects follow the active
    // scene's, and the "scene" field of each entry tells them apart.
    objetos(engine.persistentScene(), d["objects"]);
    return d;
}

}  // namespace zibu::app
