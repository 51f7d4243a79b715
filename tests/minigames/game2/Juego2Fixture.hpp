/*
 * Builds small minigame 2 scenes in code for tests. A test sets `niveles` and `construir`, then
 * calls load(), which registers a scene factory and starts it; the factory reads both members at
 * that moment. The static builders assemble the ship, the asteroid carrier and the generator, wire
 * the pointers between the parts and return the piece a test works with. Templates are switched
 * off once they are complete, which keeps them out of what activos() returns.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/AsteroideExplotando.hpp"
#include "minigames/game2/ControladorAsteroide.hpp"
#include "minigames/game2/ControladorBala.hpp"
#include "minigames/game2/ControladorBalaEnemigo.hpp"
#include "minigames/game2/ControladorEnemigo.hpp"
#include "minigames/game2/ControladorMasterNaves.hpp"
#include "minigames/game2/ControladorPlayerJuego2.hpp"
#include "minigames/game2/GeneradorAsteroides.hpp"
#include "minigames/game2/MovimientoAsteroide.hpp"
#include "minigames/game2/NaveExplosion.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/minigames/common/EscenaJuegoFixture.hpp"

namespace zibu::test {

// A bare minigame 2 scene: the minigame controller (thresholds 5, 10, 20, 30, 40, 50 unless a test
// changes `niveles`) and whatever pieces `construir` adds. It loads on the start screen.
class Juego2Fixture : public EscenaJuegoFixture {
  protected:
    // Copied into the controller while the scene is being built, so a change made after load()
    // does not reach it.
    ControladorMenuJuego::Niveles niveles{5, 10, 20, 30, 40, 50};
    std::function<void(rt::Scene&)> construir;

    void load() {
        engine->registerScene("Juego_2", [this](rt::Scene& s) {
            auto& m = s.createObject("ControladorMenuJuego").addComponent<ControladorMenuJuego>();
            m.mapaJuego = 2;
            m.nivelesPuntaje = niveles;
            // Runs after the controller has been configured. An empty function is skipped, which
            // leaves the controller alone in the scene.
            if (construir) construir(s);
        });
        // ASSERT_TRUE leaves with a bare return on failure, so load() has to stay void; a failed
        // load also skips the frame below.
        ASSERT_TRUE(engine->loadInitialScene("Juego_2"));
        frames(1);
    }
    std::vector<rt::SceneObject*> activos(const std::string& name) {
        std::vector<rt::SceneObject*> out;
        scene().forEachObject([&](rt::SceneObject& o) {
            // The state in the hierarchy counts, not the object's own flag: a switched-on child of
            // a switched-off parent is left out.
            if (o.name() == name && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }

    // The ship "Player" at the origin: model "NaveMorvik", the hidden wreck "NaveMorvikExplosion" with
    // three pieces, and the hidden shot template "Bala".
    static ControladorPlayerJuego2& construirNave(rt::Scene& s) {
        auto& plantilla = s.createObject("Bala");
        plantilla.setTag(etiquetas::kAtaquePlayer);
        plantilla.addComponent<ControladorBala>();
        // Off before the ship is built, so a search for "Bala" finds shots in flight and not their
        // template.
        plantilla.setActive(false);

        auto& nave = s.createObject("Player");
        nave.setTag(etiquetas::kPlayer);
        nave.addComponent<rt::AudioSource>().clip = sonido("disparo");
        auto& c = nave.addComponent<ControladorPlayerJuego2>();
        c.plantillaBalas = &plantilla;
        c.naveMorvik = &nave.addChild("NaveMorvik");
        auto& restos = nave.addChild("NaveMorvikExplosion");
        auto& explosion = restos.addComponent<NaveExplosion>();
        // The wreck holds plain pointers to its pieces, which belong to the scene as children of
        // "NaveMorvikExplosion".
        for (int i = 0; i < 3; ++i)
            explosion.partesNave.push_back(&restos.addChild("Parte" + std::to_string(i)));
        restos.setActive(false);
        c.naveMorvikExplosion = &restos;
        return c;
    }

    // The hidden carrier template "SpinAsteroide": the rock "Asteroide" 10 units off its axis (red,
    // flashing white), the hidden pieces group "Piezas" with two pieces, and the effect "PExplosion".
    static rt::SceneObject& construirPlantillaAsteroide(rt::Scene& s) {
        auto& plantilla = s.createObject("SpinAsteroide");
        auto& mov = plantilla.addComponent<MovimientoAsteroide>();
        auto& roca = plantilla.addChild("Asteroide");
        roca.setTag(etiquetas::kObstaculoPlayer);
        // The offset is along the carrier's z axis, so turning the carrier swings the rock around
        // it at that distance.
        roca.transform().position = {0, 0.5f, 10};
        rt::MeshRendererDef look;
        look.material.color = kRojo;
        roca.addComponent<rt::MeshRenderer>(look);
        auto& ca = roca.addComponent<ControladorAsteroide>();
        ca.materialBlanco.color = kBlanco;
        // Rock and carrier point at each other: this link leads up, and `mov.asteroide` below
        // leads back down.
        ca.movimientoAsteroide = &mov;
        auto& piezas = plantilla.addChild("Piezas");
        for (int i = 0; i < 2; ++i) {
            auto& p = piezas.addChild("Pieza" + std::to_string(i));
            // Without gravity a piece keeps the motion it is given instead of falling.
            p.addComponent<rt::Rigidbody>(rt::RigidbodyDef{.useGravity = false});
            p.addComponent<AsteroideExplotando>();
        }
        piezas.setActive(false);
        auto& efecto = plantilla.addChild("PExplosion");
        mov.asteroide = &roca;
        mov.explosionAsteroides = &piezas;
        mov.pExplosion = &efecto;
        plantilla.setActive(false);
        return plantilla;
    }
    static GeneradorAsteroides& construirGenerador(rt::Scene& s) {
        // The template comes first because the generator needs its address.
        auto& plantilla = construirPlantillaAsteroide(s);
        auto& g = s.createObject("GeneradorAsteroides");
        g.transform().position = {0, 0, 30};
        auto& c = g.addComponent<GeneradorAsteroides>();
        c.plantillaSpinAsteroide = &plantilla;
        return c;
    }

    // The two colours differ in green and blue, so a test can tell a flashing rock from a resting
    // one.
    static constexpr glm::vec4 kRojo{1, 0, 0, 1};
    static constexpr glm::vec4 kBlanco{1, 1, 1, 1};
};

}  // namespace zibu::test
