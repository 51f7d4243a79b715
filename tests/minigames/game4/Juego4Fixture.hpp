#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"
#include "minigames/game4/ControladorCanonLanzamisiles.hpp"
#include "minigames/game4/ControladorCombustible.hpp"
#include "minigames/game4/ControladorGeneradorCombustible.hpp"
#include "minigames/game4/ControladorMisilEnemigo.hpp"
#include "minigames/game4/ControladorPlayerJuego4.hpp"
#include "minigames/game4/ControladorRuedas.hpp"
#include "minigames/game4/ControladorSonidoJuego4.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/minigames/common/EscenaJuegoFixture.hpp"

namespace zibu::test {

// A bare minigame 4 scene: the minigame controller (thresholds 5, 10, 20, 30, 40, 50), the sound
// board with its channels, the minigame's sounds, and whatever `construir` adds. It loads on the
// start screen.
class Juego4Fixture : public EscenaJuegoFixture {
  protected:
    static constexpr ControladorMenuJuego::Niveles kNiveles{5, 10, 20, 30, 40, 50};
    std::function<void(rt::Scene&)> construir;

    void load() {
        engine->registerScene("Juego_4", [this](rt::Scene& s) {
            auto& m = s.createObject("ControladorMenuJuego").addComponent<ControladorMenuJuego>();
            m.mapaJuego = 4;
            m.nivelesPuntaje = kNiveles;
            auto& tablero = s.createObject("Sonidos");
            auto& b = tablero.addComponent<ControladorSonidoMenuJuego>();
            b.audioSFX1 = &tablero.addChild("SFX1").addComponent<rt::AudioSource>();
            b.audioSFX2 = &tablero.addChild("SFX2").addComponent<rt::AudioSource>();
            b.audioSFX3 = &tablero.addChild("SFX3").addComponent<rt::AudioSource>();
            b.audioInterfaz = &tablero.addChild("Interfaz").addComponent<rt::AudioSource>();
            b.audioMusica = &tablero.addChild("Musica").addComponent<rt::AudioSource>();
            b.clipSfxPuntaje = sonido("puntaje");
            auto& j4 = tablero.addComponent<ControladorSonidoJuego4>();
            j4.clipMusica1 = sonido("musica1");
            j4.clipSfxMotor = sonido("motor");
            j4.clipSfxBust = sonido("bust");
            j4.clipSFXDesactivar = sonido("desactivar");
            j4.clipSFXExplosion = sonido("explosion");
            if (construir) construir(s);
        });
        ASSERT_TRUE(engine->loadInitialScene("Juego_4"));
        frames(1);
    }
    ControladorSonidoMenuJuego& tablero() { return get<ControladorSonidoMenuJuego>(); }
    rt::Physics& fisica() { return engine->subsystem<rt::Physics>(); }
    // Game seconds of play until the predicate holds, at most `limite`; -1 if it never did.
    double hasta(const std::function<bool()>& p, double limite = 20.0) {
        const double t0 = engine->clock().time;
        while (engine->clock().time - t0 <= limite) {
            if (p()) return engine->clock().time - t0;
            frames(1);
        }
        return -1.0;
    }

    // The bare planet "Planeta" at the origin and the rover "Rover" standing on it at (0, 11, 0): a
    // dynamic body with a solid box and a trigger volume, one wheel "Rueda", the gauge "BarraEnergia"
    // with its bar, the hidden "Explosion", the exhaust flame and the camera "Camara" behind it.
    static ControladorPlayerJuego4& construirRover(rt::Scene& s) {
        auto& planeta = s.createObject("Planeta");
        auto& rover = s.createObject("Rover");
        rover.setTag(etiquetas::kPlayer);
        rover.transform().position = {0, 11, 0};
        rover.addComponent<rt::BoxCollider>();
        rover.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = glm::vec3(1.2f)}).setTrigger(true);
        rover.addComponent<rt::Rigidbody>();
        auto& c = rover.addComponent<ControladorPlayerJuego4>();
        c.planeta = &planeta;
        rover.addChild("Rueda").addComponent<ControladorRuedas>();
        c.particulaPropulsion = &rover.addComponent<rt::ParticleEffect>();
        auto& barra = s.createObject("BarraEnergia");
        c.barraEnergiaObjeto = &barra;
        c.barraEnergia = &barra.addChild("Barra").addComponent<rt::Image>();
        auto& explosion = rover.addChild("Explosion");
        explosion.setActive(false);
        c.exploradorExplosion = &explosion;
        auto& camara = rover.addChild("Camara");
        camara.transform().position = {0, 3, -8};
        c.camara = &camara.addComponent<rt::Camera>();
        return c;
    }

    // The hidden cell template "Celda" (a trigger sphere tagged "Puntaje") and the spawner
    // "GeneradorCombustible" at the origin with the given places.
    static ControladorGeneradorCombustible& construirGenerador(rt::Scene& s, std::vector<glm::vec3> places) {
        auto& plantilla = s.createObject("Celda");
        plantilla.setTag(etiquetas::kPuntaje);
        plantilla.addComponent<rt::SphereCollider>().setTrigger(true);
        plantilla.addComponent<ControladorCombustible>();
        plantilla.setActive(false);
        auto& c = s.createObject("GeneradorCombustible").addComponent<ControladorGeneradorCombustible>();
        c.plantillaPuntaje = &plantilla;
        c.posicionBaterias = std::move(places);
        return c;
    }

    // The base "Base" at the origin with its cannon "Canon" and muzzle "Boca" at (0, 1, 1), the hidden
    // missile template "Misil" (a trigger tagged "ObstaculoPlayer", speed 5, homing 2, its body
    // "Cuerpo" and hidden "ExplosionMisil"), and a bare "Player" object "Blanco" at `blanco`.
    static ControladorBaseLanzamisiles& construirBase(rt::Scene& s, glm::vec3 blanco) {
        auto& plantilla = s.createObject("Misil");
        plantilla.setTag(etiquetas::kObstaculoPlayer);
        plantilla.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = glm::vec3(0.3f)}).setTrigger(true);
        auto& m = plantilla.addComponent<ControladorMisilEnemigo>();
        m.velocidad = 5;
        m.velocidadGiro = 2;
        m.refMisil = &plantilla.addChild("Cuerpo");
        auto& explosion = plantilla.addChild("ExplosionMisil");
        explosion.setActive(false);
        m.explosion = &explosion;
        plantilla.setActive(false);

        auto& base = s.createObject("Base");
        auto& c = base.addComponent<ControladorBaseLanzamisiles>();
        auto& canon = base.addChild("Canon");
        canon.addComponent<ControladorCanonLanzamisiles>().controladorBaseLanzamisiles = &c;
        auto& boca = canon.addChild("Boca");
        boca.transform().position = {0, 1, 1};
        c.canonLanzamisiles = &canon;
        c.canon1 = &boca;
        c.plantillaMisiles = &plantilla;

        auto& b = s.createObject("Blanco");
        b.setTag(etiquetas::kPlayer);
        b.transform().position = blanco;
        return c;
    }
};

}  // namespace zibu::test
