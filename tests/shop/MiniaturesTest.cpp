#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "platform/services/Files.hpp"
#include "shop/IconoMiniatura.hpp"
#include "tests/shop/ShopFixture.hpp"
#include "tests/support/HelperProcesses.hpp"

using namespace zibu;

namespace {

// The shop's item buttons show pictures drawn from the items' own models: made once, offscreen,
// when there is GL; headless the shop works the same with its drawn swatches.
class MiniaturesTest : public test::HomeFixture {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    rt::Miniaturas& miniaturas() { return engine->subsystem<rt::Miniaturas>(); }
    std::vector<IconoMiniatura*> iconos() {
        std::vector<IconoMiniatura*> out;
        engine->activeScene()->forEachObject([&](rt::SceneObject& o) {
            if (auto* i = o.getComponent<IconoMiniatura>()) out.push_back(i);
        });
        return out;
    }
    struct Cuenta {
        double cubierto = 0.0;  // share of pixels the model covers
        glm::vec3 color{0.0f};  // their mean colour
        bool esquinasClaras = false;
    };
    static Cuenta contar(const rt::Picture& p) {
        Cuenta c;
        std::size_t n = 0;
        for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
            if (p.rgba[i + 3] > 128) {
                ++n;
                c.color += glm::vec3(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]) / 255.0f;
            }
        if (n) c.color /= static_cast<float>(n);
        c.cubierto = static_cast<double>(n) / static_cast<double>(p.width * p.height);
        c.esquinasClaras = p.rgba[3] == 0 && p.rgba[p.rgba.size() - 1] == 0;
        return c;
    }
};

TEST_F(MiniaturesTest, WithGlEveryItemGetsAPictureOfItsOwnModelOnceAndAgainOnANewContext) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu miniatures", error)) << error;
    engine->setScreenSize(640, 360);
    rt::gl::conectarMiniaturas(*engine, *window.renderer());
    loadHome();
    const auto t0 = std::chrono::steady_clock::now();
    miniaturas().servirTodo();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    const auto todos = iconos();
    ASSERT_GE(todos.size(), 30u);  // skins, the worn accessories of three slots, foods
    std::printf("%zu item pictures in %.0f ms (%.1f ms each)\n", todos.size(), ms,
                ms / static_cast<double>(todos.size()));
    std::map<std::string, Cuenta> cuentas;
    for (auto* i : todos) {
        const std::optional<rt::Picture> p = miniaturas().miniatura(i->id);
        ASSERT_TRUE(p) << i->id;
        EXPECT_EQ(p->width, 128);
        const Cuenta c = contar(*p);
        // The model fills a good part of the picture, on a clear background.
        EXPECT_GT(c.cubierto, 0.08) << i->id;
        EXPECT_LT(c.cubierto, 0.9) << i->id;
        EXPECT_TRUE(c.esquinasClaras) << i->id;
        cuentas[i->id] = c;
    }
    // Two skins differ by their colours, two foods by their shapes and colours.
    for (auto [a, b] :
         {std::pair{"tienda/skin/1", "tienda/skin/2"}, std::pair{"tienda/alimento/1", "tienda/alimento/2"},
          std::pair{"tienda/InfoZibuAcc1/1", "tienda/InfoZibuAcc1/2"}}) {
        ASSERT_TRUE(cuentas.count(a) && cuentas.count(b)) << a << " " << b;
        EXPECT_GT(glm::length(cuentas[a].color - cuentas[b].color), 0.05f) << a << " " << b;
    }

    // The buttons take them, in place of their swatches.
    ASSERT_TRUE(click("BotonTienda"));
    frames(2);
    auto* skin = obj("InfoZibuSkins_3").child("Miniatura");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getComponent<rt::Image>()->sprite, rt::nombreMiniatura("tienda/skin/3"));
    EXPECT_FALSE(obj("InfoZibuSkins_3").child("MuestraCuerpo")->activeSelf());

    // Asked again (the home scene built anew) nothing is drawn again; a new context draws them all.
    const auto version = miniaturas().version();
    ASSERT_TRUE(engine->loadScene(kEscenaPrincipal));
    frames(2);
    miniaturas().servirTodo();
    EXPECT_EQ(miniaturas().version(), version);
    rt::gl::conectarMiniaturas(*engine, *window.renderer());
    frames(1);
    EXPECT_GT(miniaturas().version(), version);
    miniaturas().servirTodo();
    EXPECT_EQ(miniaturas().version(), version + todos.size());
    for (const std::string& e : log.lines()) EXPECT_EQ(e.find("[error]"), std::string::npos) << e;
}

TEST_F(MiniaturesTest, PicturesMadeOverManyFramesEqualThoseMadeAtOnce) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu miniatures", error)) << error;
    engine->setScreenSize(640, 360);
    rt::gl::conectarMiniaturas(*engine, *window.renderer());
    loadHome();
    // A few at a time between frames, the painter's programs kept from one round to the next.
    std::map<std::string, rt::Picture> porFotogramas;
    const auto todos = iconos();
    ASSERT_GE(todos.size(), 30u);
    for (int i = 0; i < 3000 && porFotogramas.size() < todos.size(); ++i) {
        frames(1);
        for (auto* icono : todos)
            if (const std::optional<rt::Picture> p = miniaturas().miniatura(icono->id))
                porFotogramas.emplace(icono->id, *p);
    }
    ASSERT_EQ(porFotogramas.size(), todos.size());

    // All again in one round on a new painter: the very same pixels.
    rt::gl::conectarMiniaturas(*engine, *window.renderer());
    miniaturas().servirTodo();
    for (const auto& [id, antes] : porFotogramas) {
        const std::optional<rt::Picture> p = miniaturas().miniatura(id);
        ASSERT_TRUE(p) << id;
        EXPECT_TRUE(p->rgba == antes.rgba) << id;
    }
    for (const std::string& e : log.lines()) EXPECT_EQ(e.find("[error]"), std::string::npos) << e;
}

using test::PintorContado;

// Kept in a cache folder, the pictures come back on the next start as they were made, without
// being drawn; a damaged, cut or stale file is logged with its reason and its picture made again.
TEST_F(MiniaturesTest, PicturesKeptInTheCacheComeBackAsMadeAndABadFileIsMadeAgain) {
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(640, 360, "Zibu miniatures", error)) << error;
    std::vector<std::string> avisos;
    log.setSink([&](rt::LogLevel nivel, std::string_view l) {
        if (nivel != rt::LogLevel::Info && l.starts_with("Miniatures")) avisos.emplace_back(l);
    });
    const auto cache = dir.path() / "cache";
    auto arrancar = [&] {
        auto pintor = std::make_shared<PintorContado>();
        pintor->real = rt::gl::pintorMiniaturas(*window.renderer());
        engine->setScreenSize(640, 360);
        miniaturas().guardarEn(cache);
        miniaturas().conectar(pintor);
        loadHome();
        miniaturas().servirTodo();
        return pintor;
    };
    const int hechas = arrancar()->pintadas;
    const auto todos = iconos();
    ASSERT_EQ(static_cast<std::size_t>(hechas), todos.size());
    std::map<std::string, rt::Picture> primeras;
    for (auto* i : todos) {
        ASSERT_TRUE(miniaturas().miniatura(i->id)) << i->id;
        primeras.emplace(i->id, *miniaturas().miniatura(i->id));
        EXPECT_TRUE(std::filesystem::exists(rt::Miniaturas::archivoCache(cache, i->id))) << i->id;
    }
    EXPECT_TRUE(avisos.empty());

    // A changed pixel, a cut file, one of another build.
    const auto a1 = rt::Miniaturas::archivoCache(cache, "tienda/skin/1");
    const auto a2 = rt::Miniaturas::archivoCache(cache, "tienda/alimento/2");
    const auto a3 = rt::Miniaturas::archivoCache(cache, "tienda/InfoZibuAcc1/1");
    auto b1 = rt::readFileLimited(a1, 1u << 20).bytes;
    b1[b1.size() / 2] ^= 0x5A;
    ASSERT_FALSE(rt::writeFileAtomic(a1, b1));
    std::filesystem::resize_file(a2, 1000);
    ASSERT_FALSE(rt::writeFileAtomic(a3, rt::Miniaturas::bytesCache(primeras["tienda/InfoZibuAcc1/1"], 42)));

    makeEngine();
    EXPECT_EQ(arrancar()->pintadas, 3);
    ASSERT_EQ(avisos.size(), 3u);
    for (const char* motivo : {"its pixels are damaged", "its size is wrong", "another build"})
        EXPECT_EQ(std::count_if(avisos.begin(), avisos.end(),
                                [&](const std::string& l) { return l.find(motivo) != std::string::npos; }),
                  1)
            << motivo;
    for (const auto& [id, antes] : primeras) {
        const std::optional<rt::Picture> p = miniaturas().miniatura(id);
        ASSERT_TRUE(p) << id;
        EXPECT_TRUE(p->width == antes.width && p->height == antes.height && p->rgba == antes.rgba) << id;
    }
    // Made again, they were kept again.
    makeEngine();
    EXPECT_EQ(arrancar()->pintadas, 0);
    EXPECT_EQ(avisos.size(), 3u);
}

TEST_F(MiniaturesTest, HeadlessTheShopKeepsItsSwatchesAndBuysAsEver) {
    loadHome();
    frames(5);
    EXPECT_FALSE(miniaturas().disponible());
    ASSERT_TRUE(click("BotonTienda"));
    frames(2);
    for (auto* i : iconos()) {
        EXPECT_TRUE(miniaturas().pedido(i->id)) << i->id;
        EXPECT_FALSE(miniaturas().miniatura(i->id));
        EXPECT_FALSE(i->conPicture());
    }
    EXPECT_TRUE(obj("InfoZibuSkins_3").child("MuestraCuerpo")->activeSelf());
    ASSERT_TRUE(click("MenuTiendaBotonSeccionAlimentos"));
    ASSERT_TRUE(click("InfoZibuAlimentos_1"));
    frames(1);
    auto& cantidad = get<ControladorTiendaItems>().cantidadAlimentos[1];
    const int antes = cantidad;
    ASSERT_TRUE(ui().press(obj("ClicComprar")));
    frames(65);
    ASSERT_TRUE(ui().release(obj("ClicComprar")));
    EXPECT_EQ(cantidad, antes + 1);
}

}  // namespace
