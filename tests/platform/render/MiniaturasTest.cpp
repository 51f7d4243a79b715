#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/render/Miniaturas.hpp"
#include "platform/runtime/Scene.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// A painter that holds what it is shown as a GL context holds textures, and paints each id a
// picture of its own.
struct PintorDePrueba : rt::PintorMiniaturas {
    std::map<std::string, rt::Picture> texturas;
    int pintadas = 0, olvidadas = 0;
    std::optional<rt::Picture> pintar(const rt::Scene&, const rt::PedidoMiniatura& p) override {
        ++pintadas;
        return dibujo(p.id, p.ancho, p.alto);
    }
    void mostrar(const std::string& nombre, const rt::Picture& picture) override {
        texturas[nombre] = picture;
    }
    void olvidar(const std::string& nombre) override {
        olvidadas += static_cast<int>(texturas.erase(nombre));
    }
    static rt::Picture dibujo(const std::string& id, int ancho, int alto) {
        rt::Picture pic{ancho, alto, {}};
        pic.rgba.resize(static_cast<std::size_t>(ancho * alto * 4));
        for (std::size_t i = 0; i < pic.rgba.size(); ++i)
            pic.rgba[i] =
                static_cast<std::uint8_t>(i * 7 + id.size() * 31 + static_cast<std::uint8_t>(id.back()));
        return pic;
    }
};

// Pictures a scene stops asking for are let go at the scene change after, and those that can be
// read back come back as they were when a scene asks for them again, before its first frame.
class MiniaturasTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        m().conectar(pintor);
        engine->registerScene("tienda", [this](rt::Scene&) {
            for (const char* id : {"a", "b"}) m().pedir(pedido(id));
            m().usar("vista");
        });
        engine->registerScene("juego", [](rt::Scene&) {});
    }
    rt::Miniaturas& m() { return engine->subsystem<rt::Miniaturas>(); }
    static rt::PedidoMiniatura pedido(const std::string& id) {
        rt::PedidoMiniatura p;
        p.id = id;
        p.ancho = p.alto = 16;
        p.construir = [](rt::Scene& s) { s.createObject("Modelo"); };
        return p;
    }
    // Built and swapped in at the end of the first frame (drawn after it); what it asked for
    // anew is made in the next.
    void ir(const std::string& escena, int n = 2) {
        ASSERT_TRUE(engine->loadScene(escena));
        frames(n);
    }
    std::shared_ptr<PintorDePrueba> pintor = std::make_shared<PintorDePrueba>();
};

TEST_F(MiniaturasTest, WhatAsceneNoLongerAsksForIsLetGoAndComesBackEqual) {
    struct Caso {
        const char* nombre;
        bool cache;
    };
    for (const Caso c : {Caso{"with a cache", true}, Caso{"without one", false}}) {
        SCOPED_TRACE(c.nombre);
        makeEngine();
        pintor = std::make_shared<PintorDePrueba>();
        SetUp();
        if (c.cache) m().guardarEn(dir.path() / c.nombre);
        // A preview read from its own file: it can be read back; one made here without a file cannot.
        const rt::Picture vista = PintorDePrueba::dibujo("vista", 24, 8);
        m().poner("vista", vista,
                  c.cache ? rt::Miniaturas::Lector([vista] { return vista; }) : rt::Miniaturas::Lector{});
        ir("tienda");
        ASSERT_EQ(pintor->pintadas, 2);
        const auto antes = pintor->texturas;
        ASSERT_EQ(antes.size(), 3u);

        // The scene after next no longer shows them.
        ir("juego");
        ir("juego");
        for (const char* id : {"a", "b", "vista"}) {
            const std::string nombre = rt::nombreMiniatura(id);
            EXPECT_EQ(pintor->texturas.count(nombre), c.cache ? 0u : 1u) << id;
            EXPECT_EQ(m().hecha(id), !c.cache) << id;
            // Its pixels are still there to be had.
            const auto pic = m().miniatura(id);
            ASSERT_TRUE(pic) << id;
            EXPECT_TRUE(pic->rgba == antes.at(nombre).rgba) << id;
        }

        // Back: read again (not painted) before the frame that shows them, the same pixels.
        ir("tienda", 1);
        EXPECT_EQ(pintor->pintadas, 2);
        EXPECT_EQ(pintor->texturas.size(), 3u);
        for (const auto& [nombre, pic] : antes) {
            ASSERT_TRUE(pintor->texturas.count(nombre)) << nombre;
            EXPECT_TRUE(pintor->texturas[nombre].rgba == pic.rgba &&
                        pintor->texturas[nombre].width == pic.width)
                << nombre;
        }
        for (const char* id : {"a", "b", "vista"}) EXPECT_TRUE(m().hecha(id)) << id;
        // Shown again, they stay through the next scene change.
        ir("tienda");
        EXPECT_EQ(pintor->texturas.size(), 3u);
        EXPECT_EQ(pintor->olvidadas, c.cache ? 3 : 0);
    }
}

// A cache file gone while its picture was let go: it is made again when asked for.
TEST_F(MiniaturasTest, APictureWhoseFileWentIsMadeAgain) {
    const auto carpeta = dir.path() / "cache";
    m().guardarEn(carpeta);
    ir("tienda");
    ir("juego");
    ir("juego");
    ASSERT_FALSE(m().hecha("a"));
    std::filesystem::remove(rt::Miniaturas::archivoCache(carpeta, "a"));
    EXPECT_FALSE(m().miniatura("a"));
    ir("tienda");
    EXPECT_EQ(pintor->pintadas, 3);
    EXPECT_TRUE(m().hecha("a") && m().hecha("b"));
    EXPECT_TRUE(pintor->texturas.at(rt::nombreMiniatura("a")).rgba ==
                PintorDePrueba::dibujo("a", 16, 16).rgba);
}

}  // namespace
