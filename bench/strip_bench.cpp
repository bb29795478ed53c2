// One headless frame of the scene strip, and one thumbnail refresh.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
