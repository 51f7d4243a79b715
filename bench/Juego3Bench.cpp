#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/JuegoHeadless.hpp"
#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "minigames/game3/ControladorGeneradorGlobos.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"

using namespace zibu;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One headless frame of "Juego_3" at top speed with fifteen balloons: the workload of the peer
// engine's `bounce_full` scene. The ball flies at 50 from the start, balloons are due every 5 ÷ speed
// seconds (the spawner's timer is pushed on by the missing time each frame) so that the cap of 15
// binds, the finger slides the float along 8·sin(t), and the obstacles still bounce the ball but no
// longer end the run.
void BM_Juego3FotogramaVelocidadMaxima(benchmark::State& state) {
    bench::JuegoHeadless juego;
    rt::Engine& engine = juego.engine;
    if (!juego.empezarMinijuego(kEscenaJuego3)) {
        state.SkipWithError("Juego_3 did not start");
        return;
    }
    rt::Scene& scene = *engine.activeScene();
    auto& menu = *scene.findFirst<ControladorMenuJuego>();
    auto& ball = *scene.findFirst<ControladorBall>();
    auto& globos = *scene.findFirst<ControladorGeneradorGlobos>();
    for (rt::SceneObject* o : scene.findWithTag(etiquetas::kObstaculoPlayer)) o->setTag("Untagged");

    auto& input = engine.subsystem<rt::Input>();
    const float cx = static_cast<float>(engine.screenWidth()) * 0.5f, y = 120.0f;
    input.pushPointerMove(cx, y);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    double t = 0.0;
    const float dt = static_cast<float>(kFrame);
    const int kPuntaje = std::max(menu.nivelesPuntaje[5] + 1, 101);
    std::int64_t pops = 0;
    auto fotograma = [&] {
        t += kFrame;
        // The float follows 8·sin(t) at its 0.02 units per pixel of finger.
        input.pushPointerMove(cx + 8.0f * static_cast<float>(std::sin(t)) * 50.0f, y);
        ball.velocidad = ControladorBall::kVelocidadMaxima;
        globos.tiempoUltimoSpaw += 3.0f * dt;  // 20 ÷ speed → 5 ÷ speed
        // The score is held past the top threshold, where no collectible is offered; the pops counted.
        menu.puntajeLocal = kPuntaje;
        engine.frame(kFrame);
        pops += menu.puntajeLocal - kPuntaje;
        if (menu.Perder()) {
            state.SkipWithError("the game was lost");
            return false;
        }
        return true;
    };
    for (int i = 0; i < 120; ++i)
        if (!fotograma()) return;

    double vivos = 0;
    std::int64_t n = 0;
    pops = 0;
    for (auto _ : state) {
        if (!fotograma()) break;
        vivos += globos.NumGlobos();
        ++n;
    }
    if (n > 0) {
        state.counters["balloons"] = vivos / static_cast<double>(n);
        // Balloons the ball popped, a second of play at 60 frames.
        state.counters["popsPerSecond"] = 60.0 * static_cast<double>(pops) / static_cast<double>(n);
    }
    state.counters["speed"] = ball.velocidad;
}
BENCHMARK(BM_Juego3FotogramaVelocidadMaxima)->Unit(benchmark::kMicrosecond);

}  // namespace
