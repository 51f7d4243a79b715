/*
 * Loads each screen into a fresh engine, brings it to the wanted state with clicks, drags or
 * direct changes to game values, lets it run, draws it offscreen and then measures its interface.
 * One table holds the screens, and the whole table is run once for each window shape. The
 * measuring walks the live object tree right after the drawing, with no frame in between, so the
 * rectangles it checks belong to the picture just drawn. Checks that fail are mostly non-fatal, so
 * one run reports many faults over many screens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Guion.hpp"
#include "app/Juego.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "core/NombresEscenas.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/gl/FontFaces.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "platform/render/gl/PixelImage.hpp"
#include "platform/render/gl/TextLayout.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// Every screen drawn offscreen in three window shapes. A screen fails when one of its controls or
// labels lies outside the window, two controls overlap, a label's text is below the readable size
// or does not fit its box. With ZIBU_SHOTS set to a folder, each screen is also saved there as a PNG.
struct Forma {
    int w, h;
    float legible;  // smallest text in pixels: a small window allows a little less
};
constexpr Forma kFormas[] = {{1280, 720, 16.0f}, {800, 600, 11.0f}, {720, 1280, 16.0f}};
// GoogleTest finds this by argument-dependent lookup, so a failure names its parameter as 800x600
// instead of dumping the struct's bytes.
void PrintTo(const Forma& f, std::ostream* os) {
    *os << f.w << "x" << f.h;
}

class LayoutTest : public test::EngineFixture, public ::testing::WithParamInterface<Forma> {
  public:
    using EngineFixture::frames;
    // Runs once before the first test, ahead of any window being opened, since SDL reads these
    // variables when it starts. The final 1 replaces a value already set in the environment.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // These helpers have to be public: the table's setup steps reach the fixture through a
    // LayoutTest&, which gives the derived test class no access to protected members.
    rt::UISystem& ui() { return engine->subsystem<rt::UISystem>(); }
    rt::Engine& motor() { return *engine; }
    bool click(const std::string& n) {
        auto* o = ui().findControl(n);
        EXPECT_NE(o, nullptr) << n;
        // A missing control fails the test by name and returns false here, before the pointer is
        // used.
        return o && ui().click(*o);
    }
    template <class T>
    T& get() {
        T* c = engine->activeScene()->findFirst<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // `controles`: the screen has controls (a minigame in play has none: a tap anywhere plays).
    void revisar(const std::string& pantalla, bool mascota, bool controles = true);
    // Presses on one object's place on screen, moves to the other's over `pasos` frames, lets go.
    void arrastrar(const std::string& desde, const std::string& hasta, int pasos = 20) {
        // Both places are read once, before anything moves, so the drag ends where the target
        // stood at the start even if it has moved since.
        const auto a = app::posicionEnPantalla(*engine, desde), b = app::posicionEnPantalla(*engine, hasta);
        // A fatal failure only leaves this function; the calling setup step carries on.
        ASSERT_TRUE(a && b) << desde << " " << hasta;
        auto& in = engine->subsystem<rt::Input>();
        const glm::vec2 p0((*a)[0], (*a)[1]), p1((*b)[0], (*b)[1]);
        // The pointer is brought to the object before the button goes down, so the press lands
        // there. Press, each move and release get a frame of their own, so the game sees them as
        // separate events.
        in.pushPointerMove(p0.x, p0.y);
        in.pushPointerButton(rt::PointerButton::Primary, true);
        frames(1);
        for (int i = 1; i <= pasos; ++i) {
            // Even steps along a straight line: with 20 steps, i = 5 is a quarter of the way and i
            // = 20 is the target itself. With the same object at both ends the pointer stays put,
            // which makes the drag a poke.
            const glm::vec2 p = p0 + (p1 - p0) * (static_cast<float>(i) / static_cast<float>(pasos));
            in.pushPointerMove(p.x, p.y);
            frames(1);
        }
        in.pushPointerButton(rt::PointerButton::Primary, false);
        frames(1);
    }

    // Used to lay out text again for measuring, apart from the window's own drawing.
    rt::gl::FontFaces fuentes;
};

// A control or label as found on screen: its rectangle in window pixels and the scale of the
// canvas it hangs from. The object pointer is not owned, so a Pieza must not be kept across
// frames.
struct Pieza {
    rt::SceneObject* o;
    rt::UIRect r;
    float escala;
};

// Strict: an object is not its own ancestor. The walk ends at the root, whose parent is null.
bool ancestro(const rt::SceneObject* a, const rt::SceneObject* b) {
    for (const rt::SceneObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Builds the path from the root down, such as Canvas/Panel/Boton, because a bare name may not tell
// which object failed.
std::string ruta(const rt::SceneObject& o) {
    std::string r = o.name();
    for (const rt::SceneObject* p = o.parent(); p; p = p->parent()) r = p->name() + "/" + r;
    return r;
}

// First gathers controls and labels from both scenes, then checks each one alone, then the
// controls in pairs, and last the pet. One object can be in both lists if it is pressable and also
// carries text.
void LayoutTest::revisar(const std::string& pantalla, bool mascota, bool conControles) {
    const Forma f = GetParam();
    SCOPED_TRACE(pantalla);
    std::vector<Pieza> controles, rotulos;
    auto recoger = [&](const rt::Scene& s) {
        s.forEachObject([&](rt::SceneObject& o) {
            const auto* c = o.getComponent<rt::Canvas>();
            if (!c || !o.activeInHierarchy() || !c->enabled()) return;
            const float escala = c->scaleFor(f.w, f.h);
            // A std::function because the lambda calls itself for the children.
            std::function<void(rt::SceneObject&)> andar = [&](rt::SceneObject& x) {
                // The object's own flag is enough: the walk starts at an object active in its
                // hierarchy and never goes below an inactive one.
                if (!x.activeSelf() || x.destroyed()) return;
                // forEachObject reaches a nested canvas by itself, so going into it here would
                // list its pieces twice, the second time with the wrong scale.
                if (&x != &o && x.getComponent<rt::Canvas>()) return;  // drawn on its own
                const bool control =
                    (x.getComponent<rt::Selectable>() && x.getComponent<rt::Selectable>()->enabled()) ||
                    x.getComponent<rt::PressEvents>();
                if (control) controles.push_back({&x, ui().pixelRect(x), escala});
                // Empty or fully transparent text shows nothing, so it is not held to any size.
                if (const auto* t = x.getComponent<rt::Text>();
                    t && t->enabled() && !t->text.empty() && t->color.a > 0)
                    rotulos.push_back({&x, ui().pixelRect(x), escala});
                for (auto& ch : x.children()) andar(*ch);
            };
            andar(o);
        });
    };
    // Objects of the persistent scene share the window with the active one, so their controls can
    // overlap too.
    recoger(*engine->activeScene());
    recoger(engine->persistentScene());
    // Works both ways: a screen that should have controls fails when none are found, which would
    // otherwise pass every check below, and a minigame in play fails if one shows up.
    EXPECT_EQ(controles.empty(), !conControles);

    // One pixel of slack on each side absorbs rounding: in a 1280 wide window a right edge at 1281
    // passes and one at 1282 does not.
    auto dentro = [&](const rt::UIRect& r) {
        return r.x >= -1.0f && r.y >= -1.0f && r.x + r.w <= f.w + 1.0f && r.y + r.h <= f.h + 1.0f;
    };
    for (const auto& p : controles) EXPECT_TRUE(dentro(p.r)) << "control off screen: " << ruta(*p.o);
    for (const auto& p : rotulos) {
        const auto* t = p.o->getComponent<rt::Text>();
        EXPECT_TRUE(dentro(p.r)) << "label off screen: " << ruta(*p.o) << " '" << t->text << "'";
        // Font sizes are in canvas units: 20 at a scale of 0.5 is 10 pixels, too small even for
        // the 800x600 window's limit of 11.
        const float px = t->fontSize * p.escala;
        EXPECT_GE(px, f.legible) << "text too small: " << ruta(*p.o) << " '" << t->text << "'";
        // Without fonts the text cannot be measured; the position and size checks above have still
        // been made.
        if (!fuentes.ok()) continue;
        rt::gl::TextLayoutInput in;
        in.text = t->text;
        in.rich = t->rich;
        in.fontSize = t->fontSize;
        in.scale = p.escala;
        in.box = p.r;
        const auto l = rt::gl::layoutText(fuentes, in);
        // The widest line decides, as wrapped or multi-line text has several.
        float ancho = 0;
        for (const auto& linea : l.lines) ancho = std::max(ancho, linea.width);
        EXPECT_LE(l.height, p.r.h + 2.0f)
            << "text taller than its box: " << ruta(*p.o) << " '" << t->text << "'";
        EXPECT_LE(ancho, p.r.w + 1.0f) << "text wider than its box: " << ruta(*p.o) << " '" << t->text << "'";
    }
    // j starts after i, so each pair is compared once and nothing is compared with itself.
    for (std::size_t i = 0; i < controles.size(); ++i)
        for (std::size_t j = i + 1; j < controles.size(); ++j) {
            const auto &a = controles[i], &b = controles[j];
            // A control inside another lies over it by design.
            if (ancestro(a.o, b.o) || ancestro(b.o, a.o)) continue;
            // The nearer right edge minus the farther left edge: spans 0 to 100 and 90 to 150
            // share 10, and a gap gives a negative number. Both axes must share more than one
            // pixel, so controls that merely touch pass.
            const float ox = std::min(a.r.x + a.r.w, b.r.x + b.r.w) - std::max(a.r.x, b.r.x);
            const float oy = std::min(a.r.y + a.r.h, b.r.y + b.r.h) - std::max(a.r.y, b.r.y);
            EXPECT_FALSE(ox > 1.0f && oy > 1.0f)
                << "controls overlap: " << ruta(*a.o) << " and " << ruta(*b.o);
        }
    if (mascota) {
        // The pet, feet to middle, on screen and under no control.
        auto* cam = rt::Camera::main(*engine->activeScene());
        auto* zibu = engine->activeScene()->find("Zibu");
        ASSERT_TRUE(cam && zibu);
        for (float alto : {0.1f, 0.85f}) {
            const glm::vec3 p = cam->worldToScreenPoint(zibu->worldPosition() + glm::vec3(0, alto, 0));
            EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < f.w && p.y < f.h) << "the pet off screen at " << alto;
            for (const auto& c : controles)
                EXPECT_FALSE(c.r.contains(p.x, p.y)) << ruta(*c.o) << " over the pet at height " << alto;
        }
    }
}

// One row of the table. The last two members have defaults, so a row names them only when it
// differs; the scene is a pointer to a name constant that outlives the table.
struct Pantalla {
    const char* nombre;
    const std::string* escena;
    bool mascota;  // the pet must stay clear
    std::function<void(LayoutTest&)> preparar;
    int espera = 90;  // frames before the picture: long enough for panels to finish opening
    bool controles = true;
};

TEST_P(LayoutTest, EveryScreenFitsTheWindow) {
    const Forma f = GetParam();
    // Makes a setup step for one shop tab. The name is captured as a pointer, which is fine for
    // the string literals passed below.
    const auto tienda = [](const char* pestana) {
        return [pestana](LayoutTest& t) {
            t.click("BotonTienda");
            t.click(pestana);
        };
    };
    const std::vector<Pantalla> pantallas = {
        {"principal", &kEscenaPrincipal, true, [](LayoutTest&) {}},
        // Tired, sick and hungry: the thought bubbles and the sleep button.
        {"necesidades", &kEscenaPrincipal, true,
         [](LayoutTest& t) {
             auto& z = t.get<ControladorChZibu>();
             z.zibuEstamina = 10;
             z.zibuSalud = 10;
             z.zibuAlimentacion = 10;
         }},
        {"info", &kEscenaPrincipal, false, [](LayoutTest& t) { t.click("BotonInfo"); }},
        {"opciones", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             t.click("BotonInfo");
             t.click("MenuInfoBotonSeccionOpciones");
         }},
        {"tienda_skins", &kEscenaPrincipal, false, tienda("MenuTiendaBotonSeccionSkin")},
        {"tienda_acc1", &kEscenaPrincipal, false, tienda("MenuTiendaBotonSeccionAcc1")},
        {"tienda_acc2", &kEscenaPrincipal, false, tienda("MenuTiendaBotonSeccionAcc2")},
        {"tienda_acc3", &kEscenaPrincipal, false, tienda("MenuTiendaBotonSeccionAcc3")},
        {"tienda_alimentos", &kEscenaPrincipal, false, tienda("MenuTiendaBotonSeccionAlimentos")},
        {"tienda_sin_dinero", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             t.get<ControladorChZibu>().zibuDinero = 2;
             t.click("BotonTienda");
             t.click("MenuTiendaBotonSeccionAlimentos");
         }},
        {"alimentos", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             auto& cantidades = t.get<ControladorTiendaItems>().cantidadAlimentos;
             for (std::size_t i = 1; i < cantidades.size(); ++i)
                 cantidades[i] = 3;  // food 0 is never offered
             // Lets the game update once with the new counts before the menu is opened.
             t.frames(1);
             t.click("BotonSubMenuAlimentos");
         }},
        {"juegos", &kEscenaPrincipal, false, [](LayoutTest& t) { t.click("BotonMenuJuegos"); }},
        {"resurreccion", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             t.get<ControladorChZibu>().zibuSalud = 0;
             // The game needs frames to react to the health of 0 before its button is looked for.
             t.frames(2);
             t.click("BotonResurreccion");
         }},
        {"foto", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             t.click("BotonInfo");
             t.click("BotonModoFoto");
         }},
        {"juego1", &kEscenaJuego1, false, [](LayoutTest&) {}},
        {"juego2", &kEscenaJuego2, false, [](LayoutTest&) {}},
        {"juego3", &kEscenaJuego3, false, [](LayoutTest&) {}},
        {"juego4", &kEscenaJuego4, false, [](LayoutTest&) {}},
        {"juego1_opciones", &kEscenaJuego1, false, [](LayoutTest& t) { t.click("MenuOpciones"); }},
        {"juego1_fin", &kEscenaJuego1, false,
         [](LayoutTest& t) {
             t.click("IniciarJuego");
             t.frames(30);
             t.get<ControladorMenuJuego>().puntajeLocal = 123;  // a new best of three digits
             t.get<ControladorMenuJuego>().GameOver();
         }},
        {"intro", &kEscenaIntro, false, [](LayoutTest&) {}},
        // Moments: a purchase's celebration, a meal's chomps, a poke's flinch, minigame 1 in play.
        {"compra", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             t.get<ControladorChZibu>().zibuDinero = 1000;
             t.click("BotonTienda");
             t.frames(2);
             t.click("MenuTiendaBotonSeccionAcc1");
             t.frames(2);
             t.click("InfoZibuAcc1_1");
             t.frames(60);
             // Pressed and held for 61 frames instead of clicked. The short wait of 14 frames
             // after the release catches the celebration while it is still running.
             t.ui().press(*t.ui().findControl("ClicComprar"));
             t.frames(61);
             t.ui().release(*t.ui().findControl("ClicComprar"));
         },
         14},
        {"comiendo", &kEscenaPrincipal, false,
         [](LayoutTest& t) {
             t.get<ControladorChZibu>().zibuAlimentacion = 30;
             t.get<ControladorTiendaItems>().cantidadAlimentos[1] = 3;
             t.frames(1);
             t.click("BotonSubMenuAlimentos");
             t.frames(60);
             t.arrastrar("Alimento_1", "Zibu");
         },
         14},
        {"toque", &kEscenaPrincipal, true,
         [](LayoutTest& t) {
             // A light poke (one in ten is a hard one, which leaves the pet dizzy: wait it out).
             for (int i = 0; i < 6; ++i) {
                 // Only the first try comes soon; later ones wait 220 frames for the dizziness to
                 // pass.
                 t.frames(i == 0 ? 30 : 220);
                 t.arrastrar("Zibu", "Zibu", 2);
                 // The sound last played tells a light poke from a hard one.
                 if (t.get<ControladorSonidoPrincipal>().audioSFX->lastClip() == "clipSfxGolpeSuave") break;
             }
         },
         9},
        {"juego1_jugando", &kEscenaJuego1, false,
         [](LayoutTest& t) {
             t.click("IniciarJuego");
             // A few hops keep the star up among the towers.
             auto& in = t.motor().subsystem<rt::Input>();
             for (int i = 0; i < 8; ++i) {
                 // Each hop takes 24 frames, 22 of waiting and 2 with the button down, so the
                 // eight take 192.
                 t.frames(22);
                 in.pushPointerMove(t.motor().screenWidth() * 0.5f, t.motor().screenHeight() * 0.5f);
                 in.pushPointerButton(rt::PointerButton::Primary, true);
                 t.frames(2);
                 in.pushPointerButton(rt::PointerButton::Primary, false);
             }
         },
         12, false},
    };
    const char* carpeta = std::getenv("ZIBU_SHOTS");
    for (const auto& p : pantallas) {
        // A new engine for every screen, so values forced by one row, such as 2 coins, do not
        // reach the next.
        makeEngine();
        rt::DesktopWindow window(log);
        std::string error;
        ASSERT_TRUE(window.open(f.w, f.h, "Zibu layout", error)) << error;
        const auto size = window.drawableSize();
        // The checks use the shape's size as pixel limits, so the drawable must match what was
        // asked for.
        ASSERT_EQ(size.x, f.w);
        engine->setScreenSize(size.x, size.y);
        rt::gl::conectarMiniaturas(*engine, *window.renderer());
        app::registrarEscenas(*engine);
        engine->subsystem<CinematicaDeLaPartida>().cinematica = false;
        ASSERT_TRUE(engine->loadInitialScene(*p.escena)) << p.nombre;
        // The first frames let the scene's components start before the setup looks for controls.
        frames(2);
        p.preparar(*this);
        for (int i = 0; i < p.espera; ++i) engine->frame(kFrame);
        window.render(*engine);
        window.swap();
        revisar(p.nombre, p.mascota, p.controles);
        // Saved even when checks have failed, which is when the picture helps most. A file is
        // named like juego1_800x600.png.
        if (carpeta) {
            const rt::PixelImage img = window.lastFrame();
            const auto archivo =
                std::filesystem::path(carpeta) /
                (std::string(p.nombre) + "_" + std::to_string(f.w) + "x" + std::to_string(f.h) + ".png");
            EXPECT_TRUE(rt::writePng(archivo, img, &error)) << error;
        }
    }
}

// Gives each instance its shape as a name; GoogleTest requires these to be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(Formas, LayoutTest, ::testing::ValuesIn(kFormas), [](const auto& forma) {
    return std::to_string(forma.param.w) + "x" + std::to_string(forma.param.h);
});

}  // namespace
