#pragma once
// The window sizes every window benchmark runs at, as its two arguments
// (width, height): the default window and the canvas size of a phone.
#include <benchmark/benchmark.h>

inline void BothWindowSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    b->Args({540, 960});
    b->Args({1080, 1920});
}
