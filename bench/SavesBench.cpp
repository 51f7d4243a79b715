/*
 * Times saving and loading the pet's state and the shop's items through their live components, and
 * separately the player record's codec in memory. Each disk benchmark builds its own Bench, whose
 * constructor loads a small scene and saves both components once. The loops then call one save or
 * load per iteration, so engine start-up stays out of the measured time.
 */
#include <benchmark/benchmark.h>

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"
#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// A home-like scene with the two state components, on a fresh data folder.
struct Bench {
    test::TempDir dir;
    rt::Log log{false};
    // Declared after dir and log, so it is destroyed before them: the engine is gone before its
    // log and data folder are. The two raw pointers below point into its active scene and are
    // valid only while that scene lives.
    std::unique_ptr<rt::Engine> engine;
    ControladorChZibu* zibu = nullptr;
    ControladorTiendaItems* tienda = nullptr;
    Bench() {
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        engine = std::make_unique<rt::Engine>(cfg, log);
        engine->registerScene("S", [](rt::Scene& s) {
            auto& z = s.createObject("Zibu").addComponent<ControladorChZibu>();
            z.zibuSalud = z.zibuAlimentacion = z.zibuEstamina = 100;
            z.zibuDinero = 250;
            auto& t = s.createObject("Tienda").addComponent<ControladorTiendaItems>();
            // These lengths set how much an item save has to carry: 12 + 3 × 10 = 42 flags and 12
            // food counts.
            t.zibuSkins.assign(12, true);
            t.zibuAccesorio1.assign(10, false);
            t.zibuAccesorio2.assign(10, false);
            t.zibuAccesorio3.assign(10, false);
            t.cantidadAlimentos.assign(12, 3);
        });
        engine->loadInitialScene("S");
        // Looked up only after the load, because the builder above creates both components.
        zibu = engine->activeScene()->findFirst<ControladorChZibu>();
        tienda = engine->activeScene()->findFirst<ControladorTiendaItems>();
        // Writes both saves up front, so the load benchmarks have data to read from their first
        // iteration.
        zibu->GuardarDatosZibu();
        tienda->GuardarDatosItems();
    }
};

// Whole saves: encode, write a temporary, flush it to disk, rename.
void BM_GuardarDatosZibu(benchmark::State& state) {
    Bench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.zibu->GuardarDatosZibu());
}
BENCHMARK(BM_GuardarDatosZibu)->Unit(benchmark::kMicrosecond);

void BM_GuardarDatosItems(benchmark::State& state) {
    Bench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.tienda->GuardarDatosItems());
}
BENCHMARK(BM_GuardarDatosItems)->Unit(benchmark::kMicrosecond);

void BM_CargarDatosZibu(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.zibu->CargarDatosZibu();
}
BENCHMARK(BM_CargarDatosZibu)->Unit(benchmark::kMicrosecond);

void BM_CargarDatosItems(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.tienda->CargarDatosItems();
}
BENCHMARK(BM_CargarDatosItems)->Unit(benchmark::kMicrosecond);

// The codec alone, without the disk.
void BM_CodificarYLeerJugador(benchmark::State& state) {
    DatosJugador d;
    d.zibuLunas = std::vector<std::int32_t>{0, 3, 0, 1, 0, 0};
    for (auto _ : state) {
        // Encoding and decoding share one iteration, so the reported time is the sum of both,
        // including the byte buffer made anew on each pass.
        auto bytes = escribirDatosJugador(d);
        benchmark::DoNotOptimize(leerDatosJugador(bytes));
    }
}
BENCHMARK(BM_CodificarYLeerJugador);

}  // namespace
