#include <benchmark/benchmark.h>

namespace zibu::bench {
// StartBench's measuring children run here, in a process of their own, and end it.
bool runMeasuringChild();
}  // namespace zibu::bench

int main(int argc, char** argv) {
    if (zibu::bench::runMeasuringChild()) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
