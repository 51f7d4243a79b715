/*
 * Loads the real minigame 1 scene into the test engine and gives the tests short ways to reach its
 * parts and act as a player. loadGame comes first, since the other helpers look things up in the
 * active scene; play then presses the start button and lets the game run.
 */
#pragma once
#include <gtest/gtest.h>

#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game1/ControladorGeneradorObstaculos1.hpp"
#include "minigames/game1/EscenaJuego1.hpp"
#include "minigames/game1/GeneradorEdificios.hpp"
#include "minigames/game1/Player_juego_1.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/EngineFixture.hpp"

namespace zibu::test {

// The real scene "Juego_1", loaded and run for one frame, on the start screen.
class Juego1Fixture : public EngineFixture {
  protected:
    // Both registrations must precede the load, which finds the scene by its name.
    void loadGame() {
        registrarEscenasInicio(*engine);
        registrarEscenaJuego1(*engine);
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
    rt::SceneObject& star() { return *scene().find("Player"); }
    float starY() { return star().worldPosition().y; }
    bool click(const std::string& name) {
        auto& ui = engine->subsystem<rt::UISystem>();
        auto* o = ui.findControl(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing control has already been recorded as a failure, and the caller gets false.
        return o && ui.click(*o);
    }
    // A quick tap anywhere: down this frame, up the next.
    void tap() {
        // This only queues the input; nothing reacts until the caller steps a frame.
        auto& input = engine->subsystem<rt::Input>();
        input.pushPointerMove(640, 360);
        input.pushPointerButton(rt::PointerButton::Primary, true);
        input.pushPointerButton(rt::PointerButton::Primary, false);
    }
    void play() {
        ASSERT_TRUE(click("IniciarJuego"));
        // One frame lets the click take effect before the test goes on.
        frames(1);
    }
};

}  // namespace zibu::test
