#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

namespace zibu::test {

// What the fixtures of a minigame's own components share: lookups in the loaded scene, the start of
// play, the other side of a contact, and a count of the losses.
class EscenaJuegoFixture : public EngineFixture {
  protected:
    rt::Scene& scene() { return *engine->activeScene(); }
    template <class T>
    T& get() {
        T* c = scene().findFirst<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    ControladorMenuJuego& menu() { return get<ControladorMenuJuego>(); }
    rt::SceneObject& obj(const std::string& name) {
        auto* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void play() {
        menu().IniciarJuego();
        frames(1);
    }
    // The other side of a contact: a collider far from everything, on an object with that tag.
    rt::Collider& tocar(const std::string& tag) {
        auto& o = scene().createObject("Toca" + tag);
        o.setTag(tag);
        o.transform().position = {1000, 1000, 1000};
        return o.addComponent<rt::BoxCollider>();
    }
    // How often GameOver ran: it logs one line each time.
    std::size_t derrotas() const {
        std::size_t n = 0;
        for (const auto& l : log.lines()) n += l.find("perdido con") != std::string::npos;
        return n;
    }
    rt::Input& input() { return engine->subsystem<rt::Input>(); }

    static rt::ClipRef sonido(const std::string& nombre) {
        return std::make_shared<rt::AudioClip>(rt::AudioClip{nombre, 0.1, ""});
    }
};

}  // namespace zibu::test
