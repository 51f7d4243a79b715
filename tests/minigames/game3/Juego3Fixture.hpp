/*
 * Builds a minimal minigame 3 scene in code, so tests can run its controllers without the content
 * files. A derived test stores its extra objects in `construir`, usually by calling
 * construirBall() and construirGenerador(), and then calls load(), which registers the scene,
 * loads it and runs one frame. The two builders return their controller, so a test can adjust it
 * while the scene is being built.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "minigames/game3/ControladorGeneradorGlobos.hpp"
#include "minigames/game3/ControladorGlobos.hpp"
#include "minigames/game3/ControladorPlayerJuego3.hpp"
#include "minigames/game3/ControladorRotacionMovimiento.hpp"
#include "minigames/game3/ControladorSonidoJuego3.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/minigames/common/EscenaJuegoFixture.hpp"

namespace zibu::test {

// A bare minigame 3 scene: the minigame controller (thresholds 5, 10, 20, 30, 40, 50), the sound
// board with its channels, the minigame's sounds, and whatever `construir` adds. It loads on the
// start screen.
class Juego3Fixture : public EscenaJuegoFixture {
  protected:
    // Must be set before load(), which runs it during scene building; left empty, the scene has
    // just the menu controller and the sounds.
    std::function<void(rt::Scene&)> construir;

    void load() {
        engine->registerScene("Juego_3", [this](rt::Scene& s) {
            auto& m = s.createObject("ControladorMenuJuego").addComponent<ControladorMenuJuego>();
            m.mapaJuego = 3;
            m.nivelesPuntaje = {5, 10, 20, 30, 40, 50};
            auto& tablero = s.createObject("Sonidos");
            auto& b = tablero.addComponent<ControladorSonidoMenuJuego>();
            // Each channel is a child object with its own audio source, and the board gets a
            // pointer to each of them.
            b.audioSFX1 = &tablero.addChild("SFX1").addComponent<rt::AudioSource>();
            b.audioSFX2 = &tablero.addChild("SFX2").addComponent<rt::AudioSource>();
            b.audioVoces = &tablero.addChild("Voces").addComponent<rt::AudioSource>();
            b.audioInterfaz = &tablero.addChild("Interfaz").addComponent<rt::AudioSource>();
            b.audioMusica = &tablero.addChild("Musica").addComponent<rt::AudioSource>();
            b.clipSfxPuntaje = sonido("puntaje");
            auto& j3 = tablero.addComponent<ControladorSonidoJuego3>();
            j3.clipMusica1 = sonido("musica1");
            j3.clipSfxRebotar = sonido("rebotar");
            j3.clipSfxImpacto = sonido("impacto");
            j3.clipVocesImpacto = sonido("vocesImpacto");
            // Runs last, so the menu controller and the sound board already exist when the test's
            // objects are created.
            if (construir) construir(s);
        });
        // A failed ASSERT only leaves load(), not the test that called it, so the caller would
        // carry on without the scene.
        ASSERT_TRUE(engine->loadInitialScene("Juego_3"));
        frames(1);
    }
    ControladorSonidoMenuJuego& tablero() { return get<ControladorSonidoMenuJuego>(); }
    void boton(bool abajo) { input().pushPointerButton(rt::PointerButton::Primary, abajo); }

    // The float "Flotador" at the origin, and resting on it the ball "Ball" (speed 10, +2 a balloon,
    // launched at (3, 8, 0)) with its bubble "Burbuja" and the hidden burst "ExplosionBurbuja".
    static ControladorBall& construirBall(rt::Scene& s) {
        auto& flotador = s.createObject("Flotador");
        flotador.addComponent<ControladorPlayerJuego3>();
        // The ball starts as a child of the float, so it moves along with it while resting.
        auto& bola = s.createObject("Ball", &flotador);
        bola.setTag(etiquetas::kPlayer);
        bola.transform().position = {0, 1, 0};
        auto& esfera = bola.addComponent<rt::SphereCollider>();
        // Full bounce and no friction, so a hit does not take speed out of the ball.
        esfera.setMaterial(rt::PhysicsMaterial{.bounciness = 1.0f, .friction = 0.0f});
        bola.addComponent<rt::Rigidbody>(rt::RigidbodyDef{.useGravity = false});
        auto& c = bola.addComponent<ControladorBall>();
        c.burbuja = &bola.addChild("Burbuja");
        auto& explosion = bola.addChild("ExplosionBurbuja");
        // Hidden from the start, since it stands for the burst bubble, and `burbuja` for the whole
        // one.
        explosion.setActive(false);
        c.explosionBurbuja = &explosion;
        // Tests that need a different launch direction or speed overwrite these fields after
        // loading.
        c.velocidadInicial = {3, 8, 0};
        c.velocidad = 10;
        c.aumentarVelocidad = 2;
        return c;
    }

    // The hidden balloon template "Globo" (a solid sphere tagged "Puntaje" with its body "Cuerpo"),
    // and the spawner "GeneradorGlobos" at (0, 20, 0) with the given spots.
    static ControladorGeneradorGlobos& construirGenerador(rt::Scene& s, std::vector<glm::vec3> spots) {
        auto& plantilla = s.createObject("Globo");
        plantilla.setTag(etiquetas::kPuntaje);
        // A solid collider rather than a trigger, so the ball's hit reaches the balloon as a
        // collision.
        plantilla.addComponent<rt::SphereCollider>();
        auto& cuerpo = plantilla.addChild("Cuerpo");
        cuerpo.addComponent<rt::MeshRenderer>();
        plantilla.addComponent<ControladorGlobos>().globo = &cuerpo;
        // The template only serves to be copied; inactive, it is not counted among the balloons in
        // play.
        plantilla.setActive(false);
        auto& g = s.createObject("GeneradorGlobos");
        g.transform().position = kGenerador;
        auto& c = g.addComponent<ControladorGeneradorGlobos>();
        c.plantillaGlobos = &plantilla;
        c.posicionGlobos = std::move(spots);
        return c;
    }

    // Placed away from the origin so that an offset and a world point differ: a spawner that
    // ignored its own position would put balloons 20 units too low and fail the spot checks.
    static constexpr glm::vec3 kGenerador{0, 20, 0};
};

}  // namespace zibu::test
