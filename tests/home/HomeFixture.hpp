#pragma once
#include <gtest/gtest.h>

#include "app/EscenaPrincipal.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "core/NombresEscenas.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "platform/ui/UISystem.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "tests/support/EngineFixture.hpp"

namespace zibu::test {

// The real home scene, loaded and run for one frame so that every component has started.
class HomeFixture : public EngineFixture {
  protected:
    // Most tests arrive as after the opening cinematic; `cinematica` shows it as a run's first arrival.
    void loadHome(bool cinematica = false) {
        engine->subsystem<CinematicaDeLaPartida>().cinematica = cinematica;
        registrarEscenaPrincipal(*engine);
        ASSERT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
        frames(1);
        log.clear();
    }
    template <class T>
    T& get() {
        T* c = engine->activeScene()->findFirst<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    ControladorChZibu& zibu() { return get<ControladorChZibu>(); }
    rt::UISystem& ui() { return engine->subsystem<rt::UISystem>(); }
    rt::SceneObject& obj(const std::string& name) {
        auto* o = ui().findControl(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const std::string& name) { return obj(name).activeInHierarchy(); }
    bool click(const std::string& name) { return ui().click(obj(name)); }
    std::string text(const std::string& name) { return obj(name).getComponent<rt::Text>()->text; }
    // The clip last started on the interface channel.
    std::string interfaceClip() { return get<ControladorSonidoPrincipal>().audioInterfaz->lastClip(); }
};

}  // namespace zibu::test
