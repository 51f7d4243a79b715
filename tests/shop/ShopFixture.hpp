#pragma once
#include <ctime>

#include "core/ControladorTiendaItems.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "shop/ChZibuItems.hpp"
#include "shop/ControladorEventos.hpp"
#include "shop/ControladorUITienda.hpp"
#include "shop/InfoZibuAcc1.hpp"
#include "shop/InfoZibuAcc2.hpp"
#include "shop/InfoZibuAcc3.hpp"
#include "shop/InfoZibuAlimentos.hpp"
#include "shop/InfoZibuSkins.hpp"
#include "shop/TiendaItemsSeleccion.hpp"
#include "shop/UITiendaTextoDatos.hpp"
#include "tests/home/HomeFixture.hpp"

namespace zibu::test {

// The home scene with its shop. The calendar is put on a day without events (Tuesday 7 March 2023)
// before the shop first opens, so that seasonal items are hidden unless a test says otherwise.
class ShopFixture : public HomeFixture {
  protected:
    void SetUp() override { cargar(); }
    void cargar(const std::tm& fecha = dia(2023, 3, 7)) {
        loadHome();
        get<ControladorEventos>().AplicarFecha(fecha);
    }
    static std::tm dia(int y, int m, int d) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        t.tm_hour = 12;
        const std::time_t s = timegm(&t);
        gmtime_r(&s, &t);
        return t;
    }

    // Opens the shop from the home menu and lets its components start.
    void abrir() {
        ASSERT_TRUE(click("BotonTienda"));
        frames(2);
    }
    void pestana(const std::string& nombre) {
        ASSERT_TRUE(click(nombre)) << nombre;
        frames(1);
    }
    // The catalogue, also while the shop is closed (it lives in the shop panel).
    TiendaItemsSeleccion& catalogo() {
        TiendaItemsSeleccion* t = nullptr;
        engine->activeScene()->forEachObject([&](rt::SceneObject& o) {
            if (!t) t = o.getComponent<TiendaItemsSeleccion>();
        });
        EXPECT_NE(t, nullptr);
        return *t;
    }
    ControladorUITienda& tienda() { return get<ControladorUITienda>(); }
    ControladorTiendaItems& inventario() { return get<ControladorTiendaItems>(); }
    // The action button, pressed and released as a finger would.
    void presionar() { ASSERT_TRUE(ui().press(obj("ClicComprar"))); }
    void soltar() { ASSERT_TRUE(ui().release(obj("ClicComprar"))); }
    std::string caras() {
        std::string s;
        for (const char* c : {"botonComprar", "botonEquipar", "botonQuitar"}) s += shown(c) ? '1' : '0';
        return s;
    }
    glm::vec4 tinte(const std::string& boton) { return obj(boton).getComponent<rt::Image>()->color; }
    bool claro(const std::string& boton) { return tinte(boton) == glm::vec4(1.0f); }
    // The home pet's part, by its path under "Zibu".
    rt::SceneObject& mascota(const std::string& ruta) {
        auto* o = obj("Zibu").child(ruta);
        EXPECT_NE(o, nullptr) << ruta;
        return *o;
    }
    glm::vec4 colorDe(rt::SceneObject& o) { return o.getComponent<rt::MeshRenderer>()->material.color; }
    // The first item of a slot-1 list whose button hides the antennas, or shows them, and has no events.
    int acc1(bool noAntenas) {
        for (auto* b : catalogo().zibuInfoAcc1)
            if (b->numero > 0 && b->noAntenas == noAntenas && b->evento.empty()) return b->numero;
        ADD_FAILURE() << "no such slot-1 accessory";
        return 1;
    }
};

}  // namespace zibu::test
