/*
 * Builds a small minigame scene from the parts all minigames share and gives tests short ways to
 * read and drive it. A test calls loadGame first, then play or playAndLose, and afterwards steps
 * time itself. The lookups search the active scene at each call, so they still work after a
 * restart has replaced it, but references taken before that belong to the old scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "minigames/common/ControladorZibucito.hpp"
#include "minigames/common/EscenaMinijuego.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/EngineFixture.hpp"

namespace zibu::test {

// A minigame scene with the common parts only (as every minigame has them), thresholds
// 5, 10, 20, 30, 40, 50, and two "Puntaje" objects for the collectible to go to.
class MinijuegoFixture : public EngineFixture {
  protected:
    static constexpr ControladorMenuJuego::Niveles kNiveles{5, 10, 20, 30, 40, 50};

    void loadGame(nlohmann::json zibucito = {{"activarEtiqueta", true},
                                             {"parentesco", true},
                                             {"posicionZibucito", {0, 0.5, 0}},
                                             {"eje", "y"},
                                             {"velocidadZibucito", 1.0},
                                             {"limiteZibucito", 0.5}}) {
        registrarEscenasInicio(*engine);
        // The JSON is captured by value because the builder runs again whenever the scene is
        // reloaded, long after loadGame has returned.
        engine->registerScene(kEscenaJuego1, [this, zibucito](rt::Scene& s) {
            construirMinijuego(s, 1, kNiveles, "tituloJuego_1", "tutorial_1",
                               Contenido(zibucito, "test", s.engine().log()));
            // Both stand on the same height at different distances, x 2 and x 6, so a test can
            // tell the nearer target from the farther one.
            for (auto [name, x] : {std::pair{"Cerca", 2.0f}, std::pair{"Lejos", 6.0f}}) {
                auto& o = s.createObject(name);
                o.setTag("Puntaje");
                o.transform().position = {x, 1, 0};
            }
            // Runs last, when the common parts and both targets exist, and again on each reload.
            if (extra) extra(s);
        });
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(engine->loadInitialScene(kEscenaJuego1));
        frames(1);
    }
    rt::Scene& scene() { return *engine->activeScene(); }
    template <class T>
    T& get() {
        T* c = scene().findFirst<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    ControladorMenuJuego& menu() { return get<ControladorMenuJuego>(); }
    ControladorChZibu& zibu() { return get<ControladorChZibu>(); }
    ControladorSonidoMenuJuego& board() { return get<ControladorSonidoMenuJuego>(); }
    ControladorGeneradorZiridezod& spawner() { return get<ControladorGeneradorZiridezod>(); }
    rt::SceneObject& obj(const std::string& name) {
        auto* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Looks at the parents too: an object that is on under a hidden panel counts as not shown.
    bool shown(const std::string& name) { return obj(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return obj(name).getComponent<rt::Text>()->text; }
    // False both when there is no such control and when the interface does not accept the click.
    bool click(const std::string& name) {
        auto& ui = engine->subsystem<rt::UISystem>();
        auto* o = ui.findControl(name);
        return o && ui.click(*o);
    }
    // Goes through the real start button, so its sound and screen changes happen as well.
    void play() {
        ASSERT_TRUE(click("IniciarJuego"));
        frames(1);
    }
    // Plays to a score and a number of collectibles, then loses.
    void playAndLose(int score, int collectibles = 0) {
        // Play has to come first, since collectibles and points are ignored before it. No frame
        // passes between the counting and the loss, and the caller must advance 1.5 seconds to see
        // the game-over screen.
        play();
        for (int i = 0; i < collectibles; ++i) menu().anadirZibucito();
        while (menu().puntajeLocal < score) menu().anadirPuntaje();
        menu().GameOver();
    }
    // A collider of an object with that tag, to hand to trigger hooks.
    rt::Collider& colliderTagged(const std::string& tag) {
        auto& o = scene().createObject("Toca" + tag);
        o.setTag(tag);
        o.transform().position = {1000, 0, 0};  // far from everything, so it meets nothing by itself
        return o.addComponent<rt::BoxCollider>();
    }

    // Optional additions to the scene. Set it before loadGame, which already builds the scene.
    std::function<void(rt::Scene&)> extra;
};

}  // namespace zibu::test
