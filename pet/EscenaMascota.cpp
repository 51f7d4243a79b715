#include "pet/EscenaMascota.hpp"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "home/ControladorUIMenuPrincipal.hpp"
#include "pet/AjusteCamara.hpp"
#include "pet/ChZibuContacto.hpp"
#include "pet/ChZibuExpresiones.hpp"
#include "pet/ChZibuMirarGirar.hpp"
#include "pet/ControladorUIAlimentos.hpp"
#include "pet/MiradaZibu.hpp"
#include "pet/VistaAlimentos.hpp"
#include "pet/moverAlimento.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {

using glm::vec3;
using nlohmann::json;

rt::SceneObject& parte(rt::SceneObject& padre, const char* nombre, vec3 pos, vec3 escala = vec3(1.0f)) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    o.transform().scale = escala;
    return o;
}

rt::SceneObject& encontrar(rt::Scene& escena, const char* nombre) {
    auto* o = escena.find(nombre);
    if (!o) throw rt::ContentError(std::string("home scene: no object '") + nombre + "' for the pet's part");
    return *o;
}

// A thought bubble: a little cloud with its icon, and two puffs leading down to the pet.
rt::SceneObject& burbuja(rt::SceneObject& zibu, const char* nombre, vec3 pos, const json& modelos) {
    auto& b = parte(zibu, nombre, pos);
    construirPiezas(b, modelos.at("nube"), nombre);
    auto& icono = parte(b, "Icono", {0, 0, 0.42f});  // wholly in front of the cloud, never inside it
    construirPiezas(icono, modelos.at("burbujas").at(nombre), nombre);
    b.setActive(false);
    return b;
}

rt::ParticleEffect& efecto(rt::SceneObject& padre, const char* nombre, vec3 pos, rt::ParticleEffectDef def) {
    auto& o = parte(padre, nombre, pos);
    return o.addComponent<rt::ParticleEffect>(def);
}

// A dragged food moves in the plane at the camera's local z in front of it. Hanging the camera
// from an unturned rig so that its local z is the depth of the food's resting point puts that
// plane through the food, which then stays under the finger (and in front of the pet) all the way.
// The camera's place and view in the world do not change.
void colgarCamara(rt::SceneObject& rig, rt::SceneObject& camara, vec3 puntoAlimento) {
    const vec3 ojo = camara.worldPosition();
    const glm::quat giro = camara.worldRotation();
    const float profundidad = glm::dot(puntoAlimento - ojo, giro * vec3(0, 0, -1));
    if (!(profundidad > 0.1f))
        throw rt::ContentError("home scene: the food holder is not in front of the camera");
    rig.transform().position = {0.0f, 0.0f, ojo.z - profundidad};
    camara.transform().position = {ojo.x, ojo.y, profundidad};
    camara.transform().rotation = giro;
}

}  // namespace

void construirMascota(rt::Scene& escena) {
    const auto& carpeta = escena.engine().contentFolder();
    const json catalogo = rt::loadContent(carpeta, "catalogo.json");
    const json textos = rt::loadContent(carpeta, "textos_principal.json");
    const json modelos = rt::loadContent(carpeta, "modelos_principal.json");
    auto controlador = rt::AnimatorController::fromContent(carpeta, "animador_zibu.json");
    auto& menu = *encontrar(escena, "ControladorUIMenuPrincipal").getComponent<ControladorUIMenuPrincipal>();
    auto& uiMenuPrincipal = encontrar(escena, "interfazMenuPrincipal");

    // The camera looks at the pet from the front, a little above it. It hangs from a rig, placed
    // once the food holder is built (below).
    auto& rig = escena.createObject("RigCamara");
    auto& camara = rig.addChild("Main Camera");
    camara.setTag(rt::Camera::kMainCameraTag);
    camara.transform().position = {0.0f, 1.6f, 6.5f};
    camara.transform().rotation =
        glm::quatLookAt(glm::normalize(vec3(0, 0.9f, 0) - vec3(0, 1.6f, 6.5f)), vec3(0, 1, 0));
    rt::CameraDef cd;
    cd.fieldOfView = 40.0f;
    cd.isMain = true;
    auto& cam = camara.addComponent<rt::Camera>(cd);
    camara.addComponent<AjusteCamara>().campoVertical = cd.fieldOfView;

    auto& zibu = encontrar(escena, kMascota);
    const auto& skin0 = catalogo.at("skins").at(0);
    construirModeloZibu(zibu, PielZibu{materialDe(skin0.at("cuerpo")), materialDe(skin0.at("rostro"))});
    rt::SphereColliderDef col;
    col.center = {0, 0.85f, 0};
    col.radius = 0.95f;
    zibu.addComponent<rt::SphereCollider>(col);
    auto& animator = zibu.addComponent<rt::Animator>(rt::AnimatorDef{controlador});

    auto& expresiones = zibu.addComponent<ChZibuExpresiones>();
    expresiones.uiMenuPrincipal = &uiMenuPrincipal;
    expresiones.particulaSueno = &burbuja(zibu, "particulaSueno", {1.05f, 2.2f, 0.3f}, modelos);
    expresiones.particulaSalud = &burbuja(zibu, "particulaSalud", {-1.05f, 2.2f, 0.3f}, modelos);
    expresiones.particulaHambre = &burbuja(zibu, "particulaHambre", {0, 2.55f, 0.3f}, modelos);
    rt::ParticleEffectDef zzz;
    zzz.rate = 1.5f;
    zzz.lifetime = 2.5f;
    zzz.speed = 0.35f;
    zzz.spread = 15.0f;
    zzz.startSize = 0.12f;
    zzz.endSize = 0.3f;
    zzz.startColor = {0.75f, 0.8f, 1.0f, 1.0f};
    zzz.playOnStart = true;
    auto& dormir = efecto(zibu, "particulaDormir", {0.5f, 1.9f, 0.2f}, zzz);
    expresiones.particulaDormir = &dormir.gameObject();
    dormir.gameObject().setActive(false);
    rt::ParticleEffectDef mareo;
    mareo.rate = 6.0f;
    mareo.duration = 3.5f;
    mareo.lifetime = 0.8f;
    mareo.speed = 0.6f;
    mareo.spread = 80.0f;
    mareo.startSize = 0.12f;
    mareo.startColor = {1.0f, 0.9f, 0.3f, 1.0f};
    expresiones.particulaMareada = &efecto(zibu, "particulaMareada", {0, 2.0f, 0}, mareo);
    rt::ParticleEffectDef golpe;
    golpe.rate = 0.0f;
    golpe.burst = 14;
    golpe.duration = 0.1f;
    golpe.lifetime = 0.5f;
    golpe.speed = 2.0f;
    golpe.spread = 90.0f;
    golpe.direction = {0, 0, 1};
    golpe.startSize = 0.1f;
    golpe.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    expresiones.particulaGolpe = &efecto(zibu, "particulaGolpe", {0, 1.0f, 0.9f}, golpe);
    rt::ParticleEffectDef toque = golpe;
    toque.burst = 9;
    toque.lifetime = 0.55f;
    toque.speed = 1.9f;
    toque.spread = 70.0f;
    toque.direction = {0, 0.6f, 1};
    toque.gravity = {0, -2.0f, 0};
    toque.startSize = 0.24f;
    toque.endSize = 0.08f;
    toque.startColor = {1.0f, 0.88f, 0.3f, 1.0f};
    toque.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    auto& particulaToque = efecto(zibu, "particulaToque", {0, 1.35f, 0.75f}, toque);
    particulaToque.gameObject().addComponent<rt::ParticleRenderer>(
        rt::ParticleRendererDef{"estrella", false});

    auto& contacto = zibu.addComponent<ChZibuContacto>();
    contacto.golpear = &animator;
    contacto.particulaToque = &particulaToque;
    contacto.uiMenuPrincipal = &uiMenuPrincipal;
    zibu.addComponent<MiradaZibu>();
    auto& mirar = zibu.addComponent<ChZibuMirarGirar>();
    mirar.uiMenuPrincipal = &uiMenuPrincipal;
    mirar.uiMenuFoto = &encontrar(escena, "interfazModoFoto");

    // The food menu: browsing arrows and the count over the spinning holder of the food models.
    ConstructorUI ui(escena, textos);
    auto& panel = encontrar(escena, "interfazSubMenuAlimentos");
    auto& alimentos = escena.createObject("ControladorUIAlimentos").addComponent<ControladorUIAlimentos>();
    alimentos.interfazSubMenuAlimentos = &panel;
    alimentos.botonCerrarAlimentos = menu.botonCerrarAlimentos;
    // The food stands in the middle, its name and what it gives on cards under it, the count at
    // its top right. Nothing is drawn behind the food itself: the interface is drawn over the world.
    auto& anterior = ui.boton(
        panel, "AnteriorAlimento", ConstructorUI::en({0.5f, 0.5f}, {-270, 60}, {150, 150}),
        [&alimentos] { alimentos.BotonAnterior(); }, "IdiomaAnterior");
    anterior.addListener([&alimentos] { alimentos.AnteriorAlimento(); });
    auto& siguiente = ui.boton(
        panel, "SiguienteAlimento", ConstructorUI::en({0.5f, 0.5f}, {270, 60}, {150, 150}),
        [&alimentos] { alimentos.BotonSiguiente(); }, "IdiomaSiguiente");
    siguiente.addListener([&alimentos] { alimentos.SiguienteAlimento(); });
    auto& lugar = panel.addChild("lugarAlimento");
    lugar.addComponent<rt::RectUI>(ConstructorUI::en({0.5f, 0.5f}, {0, 60}, {240, 260}));
    auto& cuenta = ui.panel(panel, "tarjetaCantidad", ConstructorUI::en({0.5f, 0.5f}, {150, 180}, {120, 70}),
                            ConstructorUI::kPanel);
    cuenta.getComponent<rt::Image>()->sprite = "boton";
    alimentos.interfazCantidadAlimento =
        &ui.etiqueta(cuenta, "interfazCantidadAlimento", ConstructorUI::lleno(), "x0", 40);
    auto& tarjeta = ui.panel(panel, "tarjetaAlimento", ConstructorUI::en({0.5f, 0.5f}, {0, -150}, {600, 130}),
                             ConstructorUI::kPanel);
    tarjeta.getComponent<rt::Image>()->sprite = "panel";
    auto& vista = panel.addComponent<VistaAlimentos>();
    vista.nombre =
        &ui.etiqueta(tarjeta, "nombreAlimento", ConstructorUI::en({0.5f, 1}, {0, -34}, {560, 56}), "", 40);
    vista.aporta = &ui.etiqueta(tarjeta, "aportaAlimento", ConstructorUI::en({0.5f, 0}, {0, 32}, {560, 50}), "",
                                30, {0.33f, 0.42f, 0.22f, 1.0f});
    vista.aportaComida = textos.at("aportaComida").get<std::vector<std::string>>();
    vista.aportaSalud = textos.at("aportaSalud").get<std::vector<std::string>>();
    vista.alimentos = &alimentos;
    vista.lugar = &lugar;
    vista.camara = &cam;

    // Under the food menu's panel, so the holder and its foods show only while the menu is open.
    auto& contenedor = panel.addChild("contenedorAlimentos");
    contenedor.transform().position = {1.9f, 0.55f, 2.2f};
    auto& reposo = parte(contenedor, "posicionAlimento", {0, 0.35f, 0});
    vista.contenedor = &contenedor;
    vista.reposo = &reposo;
    // The foods' values are the shop's food buttons, which the shop's part gives to the food menu.
    const auto& lista = catalogo.at("alimentos");
    for (std::size_t i = 0; i < lista.size(); ++i) {
        auto& modeloAlimento =
            parte(contenedor, ("Alimento_" + std::to_string(i)).c_str(), {0, 0.35f, 0}, vec3(0.45f));
        const auto& formas = modelos.at("alimentos");
        if (i < formas.size()) construirPiezas(modeloAlimento, formas[i], "food model " + std::to_string(i));
        rt::SphereColliderDef sc;
        sc.radius = 0.6f;
        modeloAlimento.addComponent<rt::SphereCollider>(sc);
        auto& mover = modeloAlimento.addComponent<moverAlimento>();
        mover.canvasCamara = &cam;
        mover.posicionAlimento = &reposo;
        mover.zibu = &zibu;
        modeloAlimento.setActive(false);
        alimentos.alimentos.push_back(&modeloAlimento);
    }
    colgarCamara(rig, camara, reposo.worldPosition());
}

}  // namespace zibu
