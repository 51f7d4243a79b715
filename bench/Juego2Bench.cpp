#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/JuegoHeadless.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/ControladorEnemigo.hpp"
#include "minigames/game2/ControladorMasterNaves.hpp"
#include "minigames/game2/ControladorPlayerJuego2.hpp"
#include "minigames/game2/GeneradorAsteroides.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"

using namespace zibu;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One headless frame of "Juego_2" with every pool at its limit: the workload of the peer engine's
// `shooter_full` scene. The score is held past the top threshold (the spawn pace bottoms out),
// carriers come every 0.25 s, volleys every 0.05 s and enemy shots every 0.1 s (the timers are
// pushed on by the missing time each frame), both enemy ships are in place and attacking from the
// start, the finger slides the ship along 4.5·sin(2πt/6) with the pointer always held, and contacts
// with the ship are felt (rocks burst on it, shots stop) but never end the run.
void BM_Juego2FotogramaPoolsLlenos(benchmark::State& state) {
    bench::JuegoHeadless juego;
    rt::Engine& engine = juego.engine;
    if (!juego.empezarMinijuego(kEscenaJuego2)) {
        state.SkipWithError("Juego_2 did not start");
        return;
    }
    rt::Scene& scene = *engine.activeScene();
    auto& menu = *scene.findFirst<ControladorMenuJuego>();
    const int top = std::max(menu.nivelesPuntaje[5] + 1, 101);
    menu.puntajeLocal = top;
    engine.frame(kFrame);

    auto& nave = *scene.findFirst<ControladorPlayerJuego2>();
    auto& generador = *scene.findFirst<GeneradorAsteroides>();
    auto& master = *scene.findFirst<ControladorMasterNaves>();
    std::vector<ControladorEnemigo*> enemigos;
    for (rt::SceneObject* o : {master.naveEnemiga1, master.naveEnemiga2}) {
        if (!o) continue;
        o->setActive(true);
        engine.frame(kFrame);
        auto* e = o->getComponent<ControladorEnemigo>();
        o->transform().position = e->posicionDestino;
        e->ActivarModoAtaque();
        enemigos.push_back(e);
    }

    auto& input = engine.subsystem<rt::Input>();
    const float cx = static_cast<float>(engine.screenWidth()) * 0.5f, y = 160.0f;
    input.pushPointerMove(cx, y);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    double t = 0.0;
    float dedo = cx;
    // The finger's place in pixels for a ship at x (0.01 units per pixel).
    auto mover = [&] {
        t += kFrame;
        const float x = 4.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * t / 6.0));
        dedo = cx + x * 100.0f;
        input.pushPointerMove(dedo, y);
    };
    const float dt = static_cast<float>(kFrame);
    auto fotograma = [&] {
        menu.puntajeLocal = top;
        mover();
        generador.tiempoUltimoSpaw += dt;                            // 0.5 s → 0.25 s
        nave.tiempoUltimoSpaw += 9.0f * dt;                          // 0.5 s → 0.05 s
        for (auto* e : enemigos) e->tiempoUltimoSpaw += 29.0f * dt;  // 3 s → 0.1 s
        engine.frame(kFrame);
        if (menu.Perder()) {
            // Felt, never lost: the game goes on as if nothing had happened.
            menu.GameplayActivo(true);
            menu.Perder(false);
            menu.cancelInvoke("InvocarGameOver");
            if (nave.naveMorvik) nave.naveMorvik->setActive(true);
            if (nave.naveMorvikExplosion) nave.naveMorvikExplosion->setActive(false);
            for (auto* e : enemigos) e->ActivarModoAtaque();
        }
    };
    for (int i = 0; i < 120; ++i) fotograma();

    double balas = 0, asteroides = 0, enemigas = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        fotograma();
        balas += nave.NumBalas();
        asteroides += generador.NumAsteroides();
        for (auto* e : enemigos) enemigas += e->NumBalasEnemigas();
        ++n;
    }
    if (n > 0) {
        state.counters["shots"] = balas / static_cast<double>(n);
        state.counters["carriers"] = asteroides / static_cast<double>(n);
        state.counters["enemyShots"] = enemigas / static_cast<double>(n);
    }
}
BENCHMARK(BM_Juego2FotogramaPoolsLlenos)->Unit(benchmark::kMicrosecond);

}  // namespace
