#include "home/InterfazPrincipal.hpp"

#include <nlohmann/json.hpp>

#include "core/ControladorResetearAjustes.hpp"
#include "home/ControladorModoFoto.hpp"
#include "home/ControladorUIInfo.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "home/ControladorUIResureccion.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ControladorSonidoMaster.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec4;
using nlohmann::json;

rt::ClipRef clip(const json& sonidos, const char* nombre) {
    auto it = sonidos.find(nombre);
    if (it == sonidos.end() || !it->is_object() || !it->contains("seconds") ||
        !(*it)["seconds"].is_number() || (*it)["seconds"].get<double>() <= 0.0)
        throw rt::ContentError(std::string("sonidos_principal.json: clip '") + nombre +
                               "' needs a length in seconds");
    auto c = std::make_shared<rt::AudioClip>();
    c->name = nombre;
    c->seconds = (*it)["seconds"].get<double>();
    c->recipe = it->value("recipe", "");
    return c;
}

constexpr vec4 kEstrella{1.0f, 0.84f, 0.25f, 1.0f};
// One colour per moon grade, 0..5.
constexpr vec4 kLunas[6] = {{0.7f, 0.7f, 0.7f, 1},   {0.75f, 0.85f, 1.0f, 1}, {0.55f, 0.9f, 0.6f, 1},
                            {0.95f, 0.6f, 0.85f, 1}, {0.65f, 0.5f, 1.0f, 1},  {1.0f, 0.55f, 0.3f, 1}};

}  // namespace

void construirSonidoPrincipal(rt::Scene& escena, const json& sonidos) {
    auto& audio = escena.engine().subsystem<rt::AudioSystem>();
    for (const char* p : {"musica", "sfx", "ui", "voces"}) audio.mixer().addParameter(p);

    auto& raiz = escena.createObject("ControladorSonidoPrincipal");
    auto& s = raiz.addComponent<ControladorSonidoPrincipal>();
    auto canal = [&](const char* nombre, const char* grupo) {
        auto& src = raiz.addChild(nombre).addComponent<rt::AudioSource>();
        src.group = grupo;
        return &src;
    };
    s.audioMusica = canal("audioMusica", "musica");
    s.audioSFX = canal("audioSFX", "sfx");
    s.audioInterfaz = canal("audioInterfaz", "ui");
    s.audioVoces = canal("audioVoces", "voces");

#define ZIBU_CLIP(campo) s.campo = clip(sonidos, #campo)
    ZIBU_CLIP(clipMusica1);
    ZIBU_CLIP(clipSfxGolpeSuave);
    ZIBU_CLIP(clipSfxGolpeFuerte);
    ZIBU_CLIP(clipUiStart);
    ZIBU_CLIP(clipUiMenus);
    ZIBU_CLIP(clipUiCerrar);
    ZIBU_CLIP(clipUiSubMenu);
    ZIBU_CLIP(clipUiItems);
    ZIBU_CLIP(clipUiComprando);
    ZIBU_CLIP(clipUiCompraConfirmada);
    ZIBU_CLIP(clipUiCompraFallida);
    ZIBU_CLIP(clipUiEquiparItem);
    ZIBU_CLIP(clipUiQuitarItem);
    ZIBU_CLIP(clipUiSoltarComida);
    ZIBU_CLIP(clipVocesAcariciando_1);
    ZIBU_CLIP(clipVocesComer1);
    ZIBU_CLIP(clipVocesComer2);
    ZIBU_CLIP(clipVocesRechazarComida1);
    ZIBU_CLIP(clipVocesRechazarComida2);
    ZIBU_CLIP(clipVocesRechazarComida3);
    ZIBU_CLIP(clipVocesEstado_1);
    ZIBU_CLIP(clipVocesEstado_2);
    ZIBU_CLIP(clipVocesEstado_3);
    ZIBU_CLIP(clipVocesEstado_4);
#undef ZIBU_CLIP
}

void construirInterfazPrincipal(rt::Scene& escena, const json& textos) {
    ConstructorUI ui(escena, textos);
    auto& controladores = escena.createObject("Controladores");
    auto& menu =
        controladores.addChild("ControladorUIMenuPrincipal").addComponent<ControladorUIMenuPrincipal>();
    auto& info = controladores.addChild("ControladorUIInfo").addComponent<ControladorUIInfo>();
    auto& resu = controladores.addChild("ControladorUIResureccion").addComponent<ControladorUIResureccion>();
    auto& foto = controladores.addChild("ControladorModoFoto").addComponent<ControladorModoFoto>();
    auto& master = controladores.addChild("ControladorSonidoMaster").addComponent<ControladorSonidoMaster>();
    auto& reset =
        controladores.addChild("ControladorResetearAjustes").addComponent<ControladorResetearAjustes>();
    master.audioMaster = &escena.engine().subsystem<rt::AudioSystem>();

    auto& canvas = ui.canvas("Canvas");
    const vec2 abajo{0.5f, 0.0f}, centro{0.5f, 0.5f};
    auto cerrar = [&](rt::SceneObject& padre, vec2 pos) {
        ui.boton(padre, "BotonCerrarGeneral", ConstructorUI::en({1, 1}, pos, {220, 100}),
                 [&menu] { menu.BotonCerrarGeneral(); });
    };

    // Main menu: the four panel buttons along the bottom, the sleep / revive strip above them.
    auto& principal = ui.panel(canvas, "interfazMenuPrincipal", ConstructorUI::lleno());
    menu.interfazMenuPrincipal = &principal;
    ui.boton(principal, "BotonInfo", ConstructorUI::en(abajo, {-630, 100}, {360, 140}),
             [&menu] { menu.BotonInfo(); });
    ui.boton(principal, "BotonTienda", ConstructorUI::en(abajo, {-210, 100}, {360, 140}),
             [&menu] { menu.BotonTienda(); });
    ui.boton(principal, "BotonSubMenuAlimentos", ConstructorUI::en(abajo, {210, 100}, {360, 140}),
             [&menu] { menu.BotonSubMenuAlimentos(); });
    ui.boton(principal, "BotonMenuJuegos", ConstructorUI::en(abajo, {630, 100}, {360, 140}),
             [&menu] { menu.BotonMenuJuegos(); });
    auto& abajoTira =
        ui.panel(principal, "menuPrincipalAbajo", ConstructorUI::en(abajo, {0, 280}, {900, 150}));
    menu.menuPrincipalAbajo = &abajoTira;
    menu.dormir = &ui.boton(abajoTira, "BotonDormir", ConstructorUI::en(centro, {0, 0}, {420, 130}),
                            [&menu] { menu.BotonDormir(); }, "BotonDormir", {0.55f, 0.65f, 1.0f, 1.0f})
                       .gameObject();
    menu.resurreccion =
        &ui.boton(abajoTira, "BotonResurreccion", ConstructorUI::en(centro, {0, 0}, {420, 130}),
                  [&menu] { menu.BotonResurreccion(); }, "BotonResurreccion", {1.0f, 0.55f, 0.55f, 1.0f})
             .gameObject();

    // Info panel: status and options sections.
    auto& panelInfo = ui.panel(canvas, "interfazMenuInfo", ConstructorUI::en(centro, {0, 0}, {1500, 900}),
                               ConstructorUI::kPanel);
    menu.interfazMenuInfo = &panelInfo;
    ui.rotulo(panelInfo, "tituloInfo", ConstructorUI::en({0.5f, 1}, {0, -70}, {900, 100}), "tituloInfo", 64);
    ui.boton(panelInfo, "MenuInfoBotonSeccionInfo", ConstructorUI::en({0.5f, 1}, {-230, -190}, {400, 100}),
             [&info] { info.MenuInfoBotonSeccionInfo(); });
    ui.boton(panelInfo, "MenuInfoBotonSeccionOpciones", ConstructorUI::en({0.5f, 1}, {230, -190}, {400, 100}),
             [&info] { info.MenuInfoBotonSeccionOpciones(); });
    auto& cerrarInfo =
        ui.boton(panelInfo, "MenuInfoBotonCerrar", ConstructorUI::en({1, 1}, {-130, -70}, {220, 100}),
                 [&info] { info.MenuInfoBotonCerrar(); });
    cerrarInfo.addListener([&menu] { menu.BotonCerrarGeneral(); });

    auto& seccionInfo = ui.panel(panelInfo, "seccionInfo", ConstructorUI::lleno());
    info.seccionInfo = &seccionInfo;
    struct Necesidad {
        const char* etiqueta;
        const char* barra;
        const char* texto;
        vec4 color;
        rt::Image** imagen;
        rt::Text** label;
    } necesidades[] = {
        {"etiquetaEnergia",
         "energiaInfo",
         "energiaTexto",
         {0.45f, 0.75f, 1.0f, 1},
         &info.energiaInfo,
         &info.energiaTexto},
        {"etiquetaSalud",
         "saludInfo",
         "saludTexto",
         {1.0f, 0.45f, 0.5f, 1},
         &info.saludInfo,
         &info.saludTexto},
        {"etiquetaHambre",
         "hambreInfo",
         "hambreTexto",
         {0.55f, 0.85f, 0.4f, 1},
         &info.hambreInfo,
         &info.hambreTexto},
    };
    float y = 160;
    for (auto& n : necesidades) {
        ui.rotulo(seccionInfo, n.etiqueta, ConstructorUI::en(centro, {-520, y}, {320, 80}), n.etiqueta, 40);
        *n.imagen = &ui.barra(seccionInfo, n.barra, ConstructorUI::en(centro, {60, y}, {700, 60}), n.color);
        *n.label = &ui.etiqueta(seccionInfo, n.texto, ConstructorUI::en(centro, {560, y}, {260, 80}), "", 40);
        y -= 120;
    }
    ui.imagen(seccionInfo, "iconoEstrella", ConstructorUI::en(centro, {-560, -250}, {80, 80}), kEstrella,
              "estrella");
    info.textDinero =
        &ui.etiqueta(seccionInfo, "textDinero", ConstructorUI::en(centro, {-430, -250}, {160, 80}), "0");
    for (int g = 1; g <= 5; ++g) {
        const float x = -260.0f + static_cast<float>(g - 1) * 190.0f;
        ui.imagen(seccionInfo, "iconoLuna" + std::to_string(g),
                  ConstructorUI::en(centro, {x, -250}, {70, 70}), kLunas[g], "luna");
        info.textLuna[static_cast<std::size_t>(g - 1)] =
            &ui.etiqueta(seccionInfo, "textLuna" + std::to_string(g),
                         ConstructorUI::en(centro, {x + 90, -250}, {110, 80}), "0");
    }
    auto& botonFoto =
        ui.boton(seccionInfo, "BotonModoFoto", ConstructorUI::en({0.5f, 0}, {0, 90}, {360, 110}),
                 [&info] { info.ModoFoto(); });
    botonFoto.addListener([&menu] { menu.BotonModoFoto(); });

    auto& opciones = ui.panel(panelInfo, "seccionOpciones", ConstructorUI::lleno());
    info.seccionOpciones = &opciones;
    ui.rotulo(opciones, "etiquetaIdioma", ConstructorUI::en(centro, {-450, 170}, {340, 80}),
              "etiquetaIdioma");
    ui.boton(opciones, "IdiomaAnterior", ConstructorUI::en(centro, {-120, 170}, {110, 100}),
             [&info] { info.IdiomaAnterior(); });
    info.textoIdiomas =
        &ui.etiqueta(opciones, "textoIdiomas", ConstructorUI::en(centro, {110, 170}, {320, 80}), "");
    ui.boton(opciones, "IdiomaSiguiente", ConstructorUI::en(centro, {340, 170}, {110, 100}),
             [&info] { info.IdiomaSiguiente(); });
    construirVolumenes(ui, opciones, master, 50, 95, -450, 150, 700);
    ui.boton(opciones, "resetear", ConstructorUI::en({0.5f, 0}, {0, 90}, {420, 110}),
             [&reset] { reset.resetear(); }, "resetear", {0.9f, 0.6f, 0.6f, 1});
    opciones.setActive(false);
    panelInfo.setActive(false);

    // Shop: its sections and previews are filled by the shop.
    auto& tienda = ui.panel(canvas, "interfazMenuTienda", ConstructorUI::en(centro, {0, 0}, {1700, 960}),
                            ConstructorUI::kPanel);
    menu.interfazMenuTienda = &tienda;
    ui.rotulo(tienda, "tituloTienda", ConstructorUI::en({0.5f, 1}, {0, -70}, {900, 100}), "tituloTienda", 64);
    cerrar(tienda, {-130, -70});
    rt::SceneObject** secciones[] = {&menu.seccionSkins, &menu.seccionAcc1, &menu.seccionAcc2,
                                     &menu.seccionAcc3, &menu.seccionAlimentos};
    const char* nombresSeccion[] = {"seccionSkins", "seccionAcc1", "seccionAcc2", "seccionAcc3",
                                    "seccionAlimentos"};
    for (int i = 0; i < 5; ++i) {
        *secciones[i] = &ui.panel(tienda, nombresSeccion[i], ConstructorUI::lleno());
        if (i > 0) (*secciones[i])->setActive(false);
    }
    auto& previews = escena.createObject("PreviewTienda");
    menu.previewSkins = &previews.addChild("previewSkins");
    menu.previewAccesorios = &previews.addChild("previewAccesorios");
    menu.accesorios1 = &menu.previewAccesorios->addChild("accesorios1");
    menu.accesorios2 = &menu.previewAccesorios->addChild("accesorios2");
    menu.accesorios3 = &menu.previewAccesorios->addChild("accesorios3");
    menu.previewAlimentos = &previews.addChild("previewAlimentos");
    menu.previewAccesorios->setActive(false);
    menu.previewAlimentos->setActive(false);
    tienda.setActive(false);

    // Food menu: filled by the food menu; its close button is one of the switched panels.
    auto& alimentos =
        ui.panel(canvas, "interfazSubMenuAlimentos", ConstructorUI::en(abajo, {0, 200}, {1100, 360}));
    menu.interfazSubMenuAlimentos = &alimentos;
    alimentos.setActive(false);
    menu.botonCerrarAlimentos =
        &ui.boton(canvas, "botonCerrarAlimentos", ConstructorUI::en({1, 1}, {-150, -90}, {240, 110}),
                  [&menu] { menu.BotonCerrarGeneral(); })
             .gameObject();
    menu.botonCerrarAlimentos->setActive(false);

    // Minigame panel: filled by the minigame selection.
    auto& juegos = ui.panel(canvas, "interfazMenuJuegos", ConstructorUI::en(centro, {0, 0}, {1600, 900}),
                            ConstructorUI::kPanel);
    menu.interfazMenuJuegos = &juegos;
    ui.rotulo(juegos, "tituloJuegos", ConstructorUI::en({0.5f, 1}, {0, -70}, {900, 100}), "tituloJuegos", 64);
    cerrar(juegos, {-130, -70});
    juegos.setActive(false);

    // Photo mode: only a way out over the pet.
    auto& modoFoto = ui.panel(canvas, "interfazModoFoto", ConstructorUI::lleno());
    menu.interfazModoFoto = &modoFoto;
    auto& salirFoto =
        ui.boton(modoFoto, "ModoFotoBotonCerrar", ConstructorUI::en({1, 1}, {-150, -90}, {240, 110}),
                 [&foto] { foto.ModoFotoBotonCerrar(); });
    salirFoto.addListener([&menu] { menu.BotonCerrarGeneral(); });
    ui.boton(modoFoto, "GuardarFoto", ConstructorUI::en({0.5f, 0}, {0, 110}, {420, 130}),
             [&foto] { foto.GuardarFoto(); }, "GuardarFoto", {0.55f, 0.85f, 0.75f, 1});
    foto.mensajeFoto =
        &ui.etiqueta(modoFoto, "mensajeFoto", ConstructorUI::en({0.5f, 0}, {0, 240}, {1700, 80}), "", 34);
    foto.textoGuardada = textos.at("fotoGuardada").get<std::vector<std::string>>();
    foto.textoFallida = textos.at("fotoFallida").get<std::vector<std::string>>();
    modoFoto.setActive(false);

    // Resurrection.
    auto& panelResu = ui.panel(canvas, "interfazResurrecion", ConstructorUI::en(centro, {0, 0}, {1300, 860}),
                               ConstructorUI::kPanel);
    menu.interfazResurrecion = &panelResu;
    ui.rotulo(panelResu, "tituloResurreccion", ConstructorUI::en({0.5f, 1}, {0, -80}, {1100, 100}),
              "tituloResurreccion", 64);
    ui.rotulo(panelResu, "textoResurreccion", ConstructorUI::en({0.5f, 1}, {0, -180}, {1100, 80}),
              "textoResurreccion", 36);
    cerrar(panelResu, {-130, -70});
    ui.rotulo(panelResu, "etiquetaTienes", ConstructorUI::en(centro, {-470, 90}, {260, 80}),
              "etiquetaTienes");
    ui.imagen(panelResu, "iconoEstrellaTotal", ConstructorUI::en(centro, {-290, 90}, {70, 70}), kEstrella,
              "estrella");
    resu.textoDineroTotal =
        &ui.etiqueta(panelResu, "textoDineroTotal", ConstructorUI::en(centro, {-180, 90}, {140, 80}), "0");
    for (int g = 1; g <= 5; ++g) {
        const float x = -60.0f + static_cast<float>(g - 1) * 130.0f;
        ui.imagen(panelResu, "iconoLunaTotal" + std::to_string(g),
                  ConstructorUI::en(centro, {x, 90}, {55, 55}), kLunas[g], "luna");
        resu.textoLunasTotal[static_cast<std::size_t>(g)] =
            &ui.etiqueta(panelResu, "textoLunasTotal" + std::to_string(g),
                         ConstructorUI::en(centro, {x + 60, 90}, {70, 80}), "0", 34);
    }
    ui.rotulo(panelResu, "etiquetaPrecio", ConstructorUI::en(centro, {-470, -30}, {260, 80}),
              "etiquetaPrecio");
    ui.imagen(panelResu, "iconoEstrellaPrecio", ConstructorUI::en(centro, {-290, -30}, {70, 70}), kEstrella,
              "estrella");
    resu.precio1Estrellas =
        &ui.etiqueta(panelResu, "precio1Estrellas", ConstructorUI::en(centro, {-180, -30}, {140, 80}), "0");
    for (int g = 0; g <= 5; ++g)
        resu.UILunas[static_cast<std::size_t>(g)] =
            &ui.imagen(panelResu, "UILunas" + std::to_string(g),
                       ConstructorUI::en(centro, {0, -30}, {70, 70}), kLunas[g], "luna")
                 .gameObject();
    resu.precio1Lunas =
        &ui.etiqueta(panelResu, "precio1Lunas", ConstructorUI::en(centro, {110, -30}, {140, 80}), "0");
    auto& comprar = ui.boton(panelResu, "ClicComprar1", ConstructorUI::en({0.5f, 0}, {0, 150}, {640, 150}),
                             nullptr, "ClicComprar1", {1.0f, 0.55f, 0.55f, 1});
    auto& eventos = comprar.gameObject().addComponent<rt::PressEvents>();
    eventos.onPress.push_back([&resu] { resu.ClicDownComprar1(); });
    eventos.onRelease.push_back([&resu] { resu.ClicUpComprar1(); });
    resu.botonCompraPresionado1 =
        &ui.barra(comprar.gameObject(), "botonCompraPresionado1",
                  ConstructorUI::en({0.5f, 0}, {0, 18}, {600, 20}), {1.0f, 0.95f, 0.6f, 1});
    resu.botonCompraPresionado1->setFill(0.0f);
    panelResu.setActive(false);
}

}  // namespace zibu
