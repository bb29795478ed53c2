// One frame of the stage, and one frame of a drag.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
