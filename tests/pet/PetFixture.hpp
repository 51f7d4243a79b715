#pragma once
#include "app/Guion.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "pet/ChZibuContacto.hpp"
#include "pet/ChZibuExpresiones.hpp"
#include "pet/ChZibuMirarGirar.hpp"
#include "pet/ControladorUIAlimentos.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/input/Input.hpp"
#include "tests/home/HomeFixture.hpp"

namespace zibu::test {

// The home scene with helpers to move a pointer or a finger as a player would.
class PetFixture : public HomeFixture {
  protected:
    void SetUp() override { loadHome(); }
    rt::Input& input() { return engine->subsystem<rt::Input>(); }
    rt::Animator& animator() { return *obj("Zibu").getComponent<rt::Animator>(); }
    ChZibuContacto& contacto() { return get<ChZibuContacto>(); }
    ChZibuExpresiones& expresiones() { return get<ChZibuExpresiones>(); }
    glm::vec2 screenOf(const std::string& name) {
        auto p = app::posicionEnPantalla(*engine, name);
        EXPECT_TRUE(p.has_value()) << name;
        return p ? glm::vec2((*p)[0], (*p)[1]) : glm::vec2(0.0f);
    }
    void pointerTo(glm::vec2 p) { input().pushPointerMove(p.x, p.y); }
    void down() { input().pushPointerButton(rt::PointerButton::Primary, true); }
    void up() { input().pushPointerButton(rt::PointerButton::Primary, false); }
    // A press on the pet held for that many frames, then released; one more frame to see the result.
    void tapPet(int heldFrames) {
        pointerTo(screenOf("Zibu"));
        down();
        frames(heldFrames);
        up();
        frames(1);
    }
    // Lets every cool-down and the idle wait pass without anything happening in between.
    void rest(double s = 4.0) { seconds(s); }
};

}  // namespace zibu::test
