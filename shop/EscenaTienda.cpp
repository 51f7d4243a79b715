/*
 * Builds the shop's part of a home scene whose own objects are already there. construirTienda is
 * the entry: it reads the content files, creates the calendar, dresses the home pet, has the
 * panel's interface built and then hands that interface to vistaPrevia, which places the turning
 * previews under the panel's window. The helpers before it find required objects, build item
 * models and compute placement. Lists built here are matched by index with the catalogue's, so
 * item n, its model and its info component must keep the same position. An object the shop cannot
 * do without raises rt::ContentError when it is absent.
 */
#include "shop/EscenaTienda.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "platform/ui/UISystem.hpp"
#include "shared/ModeloZibu.hpp"
#include "shop/AjustesCalendario.hpp"
#include "shop/CatalogoTienda.hpp"
#include "shop/CelebracionCompra.hpp"
#include "shop/ChZibuItems.hpp"
#include "shop/ControladorEventos.hpp"
#include "shop/ControladorUITienda.hpp"
#include "shop/InfoZibuAcc1.hpp"
#include "shop/InfoZibuAcc2.hpp"
#include "shop/InfoZibuAcc3.hpp"
#include "shop/InfoZibuAlimentos.hpp"
#include "shop/InterfazTienda.hpp"
#include "shop/MenuAlimentosTienda.hpp"
#include "shop/MostrarConPanel.hpp"
#include "shop/SeguirVentana.hpp"
#include "shop/TiendaItemsSeleccion.hpp"
#include "shop/ZibuPreview.hpp"

namespace zibu {

namespace {

using glm::vec3;
using nlohmann::json;

// Throws with the name instead of returning null, so callers can use the reference unchecked and a
// wrong scene stops the build here.
rt::SceneObject& encontrar(rt::Scene& escena, const char* nombre) {
    auto* o = escena.find(nombre);
    if (!o) throw rt::ContentError(std::string("home scene: no object '") + nombre + "' for the shop's part");
    return *o;
}

rt::SceneObject& hijo(rt::SceneObject& padre, const char* ruta) {
    auto* o = padre.child(ruta);
    if (!o) throw rt::ContentError("home scene: '" + padre.name() + "' has no '" + ruta + "'");
    return *o;
}

// One object per item of a slot under an anchor, hidden; entry 0, the empty slot, has no parts.
std::vector<rt::SceneObject*> accesorios(rt::SceneObject& ancla, const std::vector<ItemTienda>& items,
                                         const std::string& prefijo) {
    // Element n of the result is item n, hidden or not; the callers index these lists by item
    // number.
    std::vector<rt::SceneObject*> out;
    for (std::size_t n = 0; n < items.size(); ++n) {
        auto& o = ancla.addChild(prefijo + std::to_string(n));
        construirPiezas(o, items[n].modelo, "catalogo.json: " + prefijo + std::to_string(n));
        o.setActive(false);
        out.push_back(&o);
    }
    return out;
}

// The pet's model parts that the skins dress and the anchors the accessories of slots 1..3 sit on.
struct Modelo {
    // partesDe fills this by position, so the order of the fields and of its initialiser must
    // change together.
    rt::SceneObject *antenas, *cuerpo, *rostro, *anclas[3];
};
Modelo partesDe(rt::SceneObject& raiz) {
    auto& cuerpo = hijo(raiz, "Modelo/Cuerpo");
    return {&hijo(cuerpo, "Antenas"),
            &cuerpo,
            &hijo(cuerpo, "Rostro"),
            {&hijo(cuerpo, "Cabeza"), &hijo(cuerpo, "Cara"), &hijo(cuerpo, "Torso")}};
}

void apariencia(rt::SceneObject& zibu, const CatalogoTienda& cat) {
    const Modelo m = partesDe(zibu);
    auto& items = zibu.addComponent<ChZibuItems>();
    // The order is antennas, body, face: three objects, though each skin brings only two
    // materials, body and face.
    items.zibuMaterial = {m.antenas, m.cuerpo, m.rostro};
    for (const auto& s : cat.skins) {
        // Both lists grow together, so one skin number picks its body and its face.
        items.zibuSkinCuerpo.push_back(materialDe(s.cuerpo, s.patronCuerpo));
        items.zibuSkinRostro.push_back(materialDe(s.rostro, s.patronRostro));
    }
    // Each catalogue list needs at least entry 0, the empty slot, because the loop below turns on
    // element 0 of all three.
    items.accesorios1 = accesorios(*m.anclas[0], cat.accesorios1, "Acc1_");
    items.accesorios2 = accesorios(*m.anclas[1], cat.accesorios2, "Acc2_");
    items.accesorios3 = accesorios(*m.anclas[2], cat.accesorios3, "Acc3_");
    // Until the appearance starts, the pet shows its empty slots.
    for (auto* l : {&items.accesorios1, &items.accesorios2, &items.accesorios3}) (*l)[0]->setActive(true);
}

// Where the preview stands: under the clear window of the shop panel, at a depth in front of the
// home pet, sized to fit the window, facing the camera.
struct Lugar {
    vec3 posicion{0.0f};
    glm::quat giro{1, 0, 0, 0};
    float escala = 1.0f;
};
Lugar lugarBajo(rt::Engine& engine, const rt::SceneObject& ventana, const rt::Camera* cam, float alturaModelo,
                float relleno) {
    Lugar l;
    const rt::UIRect r = engine.subsystem<rt::UISystem>().pixelRect(ventana);
    // Without a camera, or while the window has no size yet, the default place is returned: the
    // origin, unturned, at scale 1.
    if (!cam || r.w <= 0.0f || r.h <= 0.0f) return l;
    constexpr float kProfundidad = 4.0f;
    // The feet go 8% into the window's height and the top at 92%, which leaves a margin at both
    // ends. Both points are taken at the same depth, so their distance is the height available in
    // the world.
    const vec3 pie = cam->screenToWorldPoint(r.x + r.w * 0.5f, r.y + r.h * 0.08f, kProfundidad);
    const vec3 techo = cam->screenToWorldPoint(r.x + r.w * 0.5f, r.y + r.h * 0.92f, kProfundidad);
    l.posicion = pie;
    // Scales the model to that height. If the two points are 1.15 units apart, a model 2.3 high
    // with a fill of 1 gets scale 0.5.
    l.escala = relleno * glm::length(techo - pie) / alturaModelo;
    const vec3 haciaCamara = cam->gameObject().worldPosition() - pie;
    // Turns about the vertical axis alone, so the model stays upright even if the camera is higher
    // or lower. A camera offset of x 1, z 1 gives 45 degrees.
    l.giro = glm::angleAxis(std::atan2(haciaCamara.x, haciaCamara.z), vec3(0, 1, 0));
    return l;
}

// The place is worked out in world coordinates and written to the object's own transform, so it
// holds under a parent left at the origin, unturned and unscaled.
void colocar(rt::SceneObject& o, const Lugar& l) {
    o.transform().position = l.posicion;
    o.transform().rotation = l.giro;
    o.transform().scale = vec3(l.escala);
}

// A turning stand: the object ZibuPreview turns, with the collider a drag grabs it by.
rt::SceneObject& giratorio(rt::SceneObject& padre, const char* nombre, vec3 centro, float radio) {
    auto& g = padre.addChild(nombre);
    rt::SphereColliderDef col;
    col.center = centro;
    col.radius = radio;
    g.addComponent<rt::SphereCollider>(col);
    // The component turns the stand itself, so models must be added under the returned object;
    // what hangs from padre, such as the pedestal, stays still.
    g.addComponent<ZibuPreview>().objZibuPreview = &g;
    return g;
}

void pedestal(rt::SceneObject& padre) {
    auto& o = padre.addChild("Pedestal");
    // Half of the 0.14 given to the cylinder, so a disc centred on its object has its top at y 0,
    // where the feet are placed.
    o.transform().position = {0, -0.07f, 0};
    rt::MeshRendererDef def;
    def.mesh = rt::MeshDesc::cylinder(2.1f, 0.14f);
    def.material = materialDe("#c9b8ff", "suave", 0.3f);
    o.addComponent<rt::MeshRenderer>(def);
}

// The purchase's stars, confetti and fanfare, over the previews.
void celebracion(rt::SceneObject& raiz, TiendaItemsSeleccion& t,
                 std::initializer_list<CelebracionCompra::Lugar> lugares) {
    auto& o = raiz.addChild("CelebracionCompra");
    auto& c = o.addComponent<CelebracionCompra>();
    rt::ParticleEffectDef def;
    def.rate = 0.0f;
    def.duration = 0.05f;
    def.lifetime = 1.1f;
    def.speed = 1.7f;
    def.spread = 80.0f;
    def.radius = 0.35f;
    def.gravity = {0.0f, -3.2f, 0.0f};
    def.burst = 22;
    def.startSize = 0.22f;
    def.endSize = 0.06f;
    def.startColor = {1.0f, 0.86f, 0.3f, 1.0f};
    def.endColor = {1.0f, 0.7f, 0.2f, 0.0f};
    auto& estrellas = o.addChild("Estrellas");
    c.estrellas = &estrellas.addComponent<rt::ParticleEffect>(def);
    estrellas.addComponent<rt::ParticleRenderer>(rt::ParticleRendererDef{"estrella", false});
    // The same definition is reused for the confetti: rate, duration, spread, radius and gravity
    // keep the stars' values, and only what follows differs.
    def.burst = 26;
    def.speed = 2.1f;
    def.startSize = 0.12f;
    def.endSize = 0.08f;
    def.lifetime = 1.3f;
    def.startColor = {1.0f, 0.45f, 0.7f, 1.0f};
    def.endColor = {0.45f, 0.8f, 1.0f, 0.0f};
    auto& confeti = o.addChild("Confeti");
    c.confeti = &confeti.addComponent<rt::ParticleEffect>(def);
    confeti.addComponent<rt::ParticleRenderer>(rt::ParticleRendererDef{"corazon", false});
    c.audio = &o.addComponent<rt::AudioSource>();
    c.audio->group = "ui";
    const auto sonidos = rt::loadContent(raiz.scene().engine().contentFolder(), "sonidos_principal.json");
    const auto& s = sonidos.value("clipUiCelebracionCompra", json::object());
    // The type is checked first because value() throws on JSON that is not an object. With no
    // positive length, no clip is assigned.
    if (s.is_object() && s.value("seconds", 0.0) > 0.0) {
        auto clip = std::make_shared<rt::AudioClip>();
        clip->name = "clipUiCelebracionCompra";
        clip->seconds = s.value("seconds", 0.0);
        clip->recipe = s.value("recipe", "");
        c.clip = clip;
    }
    int i = 0;
    // Takes two places at most and ignores further ones; the caller gives the pet first and the
    // food second.
    for (const auto& l : lugares)
        if (i < 2) c.lugares[i++] = l;
    t.celebracionCompra = &c;
}

void vistaPrevia(rt::Scene& escena, ControladorUIMenuPrincipal& menu, const InterfazTienda& ui,
                 const CatalogoTienda& cat, const json& modelos) {
    // Checked before anything is built; construirTienda also relies on it when it later
    // dereferences previewSkins.
    if (!menu.previewSkins || !menu.previewAlimentos)
        throw rt::ContentError("home scene: the shop has no preview objects");
    auto& t = *ui.catalogo;
    auto& p = *ui.panel;
    const rt::Camera* cam = rt::Camera::main(escena);

    // The preview pet: the home menu's skins preview is the pet the section tabs show and hide.
    auto& preview = *menu.previewSkins;
    // The height 2.3 and fill 1 appear again in seguir.modelos below, as do the food's 1.6 and
    // 0.75. Change them in both places, or the size will jump when the window is followed.
    colocar(preview, lugarBajo(escena.engine(), *ui.ventanaPreview, cam, 2.3f, 1.0f));
    pedestal(preview);
    auto& giro = giratorio(preview, "ZibuPreview", {0, 0.95f, 0}, 1.05f);
    t.zibuPreviewMaterial = {materialDe(cat.previewCuerpo), materialDe(cat.previewRostro)};
    const PartesZibu partes =
        construirModeloZibu(giro, PielZibu{t.zibuPreviewMaterial[0], t.zibuPreviewMaterial[1]});
    // The antennas must stay first: the section tabs show and hide element 0.
    t.zibuPartes = {partes.antenas, partes.cuerpo, partes.rostro};
    p.zibuPreview = &preview;

    // One group per slot on the preview's anchors, switched by the tabs; the items' objects in it.
    rt::SceneObject* anclas[3] = {partes.cabeza, partes.cara, partes.torso};
    // Addresses of the panel's own fields, so the loop can store each new group directly in the
    // panel.
    rt::SceneObject** grupos[3] = {&p.accesorios1, &p.accesorios2, &p.accesorios3};
    const std::vector<ItemTienda>* listas[3] = {&cat.accesorios1, &cat.accesorios2, &cat.accesorios3};
    std::vector<rt::SceneObject*> modelosAcc[3];
    for (int k = 0; k < 3; ++k) {
        auto& g = anclas[k]->addChild("PreviewAccesorios" + std::to_string(k + 1));
        // An item shows only when both its group and its own object are active. The tabs switch
        // the group, and accesorios has already hidden each item.
        g.setActive(false);
        *grupos[k] = &g;
        modelosAcc[k] = accesorios(g, *listas[k], "PreviewAcc" + std::to_string(k + 1) + "_");
    }
    // The home menu's own shortcut to the food section switches the same groups.
    menu.accesorios1 = p.accesorios1;
    menu.accesorios2 = p.accesorios2;
    menu.accesorios3 = p.accesorios3;
    // Links each item's info component to its preview model by index, so an info list must not be
    // longer than the catalogue list its models came from.
    for (std::size_t n = 0; n < t.zibuInfoAcc1.size(); ++n) t.zibuInfoAcc1[n]->ModeloAcc1 = modelosAcc[0][n];
    for (std::size_t n = 0; n < t.zibuInfoAcc2.size(); ++n) t.zibuInfoAcc2[n]->ModeloAcc2 = modelosAcc[1][n];
    for (std::size_t n = 0; n < t.zibuInfoAcc3.size(); ++n) t.zibuInfoAcc3[n]->ModeloAcc3 = modelosAcc[2][n];

    // The foods, turning on their own stand in the same window.
    auto& comida = *menu.previewAlimentos;
    colocar(comida, lugarBajo(escena.engine(), *ui.ventanaPreview, cam, 1.6f, 0.75f));
    pedestal(comida);
    auto& giroComida = giratorio(comida, "AlimentoPreview", {0, 0.6f, 0}, 0.7f);
    const auto& looks = modelos.value("alimentos", json::array());
    for (std::size_t n = 0; n < t.zibuInfoAlimentos.size(); ++n) {
        auto& o = giroComida.addChild("PreviewAlimento_" + std::to_string(n));
        // The same height as the centre of the stand's collider, so the food turns around the
        // middle of the sphere that a drag grabs.
        o.transform().position = {0, 0.6f, 0};
        // A food with no look in the content file still gets an object, only without parts, so
        // ModeloAlimentos is set for all of them.
        if (n < looks.size())
            construirPiezas(o, looks[n], "modelos_principal.json: food " + std::to_string(n));
        o.setActive(false);
        t.zibuInfoAlimentos[n]->ModeloAlimentos = &o;
    }
    p.previewAlimentos = &comida;
    celebracion(*preview.parent(), t, {{&preview, 1.0f}, {&comida, 0.7f}});
    // Placed again when the window turns and the panel reflows.
    if (auto* raiz = preview.parent()) {
        auto& seguir = raiz->addComponent<SeguirVentana>();
        seguir.ventana = ui.ventanaPreview;
        seguir.camara = cam;
        seguir.modelos = {{&preview, 2.3f, 1.0f}, {&comida, 1.6f, 0.75f}};
        // The window's own card and its frame, behind the stands.
        auto tarjeta = [&](const char* nombre, const char* color) {
            auto& o = raiz->addChild(nombre);
            rt::MeshRendererDef def;
            def.mesh = rt::MeshDesc::roundedBox({1, 1, 0.25f}, 0.1f);
            def.material = materialDe(color);
            // Unlit and casting no shadow, so the card keeps a flat colour whatever the scene's
            // lights do.
            def.material.setFloat(rt::Material::kUnlit, 1.0f);
            def.castShadows = false;
            o.addComponent<rt::MeshRenderer>(def);
            return &o;
        };
        seguir.fondos = {{tarjeta("FondoPreview", "#efe8ff"), 7.0f, 0.0f, 22.0f},
                         {tarjeta("MarcoPreview", "#8c6194"), 7.3f, 7.0f, 28.0f}};
    }
}

}  // namespace

// Order matters here: the interface comes before the previews, which need its window, panel and
// catalogue, and the links at the end use what both have built.
void construirTienda(rt::Scene& escena) {
    auto& engine = escena.engine();
    const auto& carpeta = engine.contentFolder();
    const auto cat = CatalogoTienda::leer(rt::loadContent(carpeta, "catalogo.json"), engine.log());
    const json modelos = rt::loadContent(carpeta, "modelos_principal.json");
    const json textos = rt::loadContent(carpeta, "textos_tienda.json");
    auto* menu = encontrar(escena, "ControladorUIMenuPrincipal").getComponent<ControladorUIMenuPrincipal>();
    // encontrar only ensures that the object exists; the component and its panel can still be
    // absent, and everything below dereferences them.
    if (!menu || !menu->interfazMenuTienda)
        throw rt::ContentError("home scene: no home menu with a shop panel");

    // The calendar decides the day's events when the scene starts, before any item button checks them.
    escena.createObject("ControladorEventos")
        .addComponent<ControladorEventos>(engine.subsystem<AjustesCalendario>().url);

    // Adds the ChZibuItems that ControladorUITienda::start later finds by type in the scene.
    apariencia(encontrar(escena, "Zibu"), cat);

    const InterfazTienda ui = construirInterfazTienda(escena, *menu, cat, modelos, textos);
    vistaPrevia(escena, *menu, ui, cat, modelos);

    // The preview lives in the world, outside the panel's canvas: shown exactly while the shop is.
    auto& previews = *menu->previewSkins->parent();
    // Sits on an object of its own rather than on the previews, so hiding them does not deactivate
    // the object that has to show them again.
    auto& seguir = escena.createObject("PreviewConTienda").addComponent<MostrarConPanel>();
    seguir.panel = menu->interfazMenuTienda;
    seguir.objetos = {&previews};
    // Just the Modelo child is listed, not Zibu itself, which carries the ChZibuItems component.
    if (auto* modelo = encontrar(escena, "Zibu").child("Modelo")) seguir.ocultos = {modelo};
    // Hidden already at build time, without waiting for the component above to run.
    previews.setActive(false);

    // The shop's close button also puts the shop back on its skins section for the next opening.
    if (auto* cerrar = menu->interfazMenuTienda->child("BotonCerrarGeneral"))
        if (auto* b = cerrar->getComponent<rt::Button>())
            b->addListener([p = ui.panel] { p->MenuTiendaBotonCerrar(); });

    // The food menu's meals read the shop's food items.
    if (auto* comidas = escena.findFirst<MenuAlimentosTienda>())
        comidas->AsignarAlimentosTienda(std::vector<InfoZibuAlimentos*>(
            ui.catalogo->zibuInfoAlimentos.begin(), ui.catalogo->zibuInfoAlimentos.end()));
}

}  // namespace zibu
