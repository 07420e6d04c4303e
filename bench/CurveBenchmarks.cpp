/*
 * Times the three ways of reading a Bezier curve: evaluating it, picking a random position and
 * getting a distribution. Two of them also run on eight threads, to show what sharing one constant
 * curve costs.
 */
#include "math/KivBezierSpline.h"
#include "math/RandomStream.h"

#include <benchmark/benchmark.h>

namespace
{
/// All threads read the same curve, as the nodes of one generator do.
const KivBezierSpline c_cShared(KivCurvePreset::Bell);

void Evaluate(benchmark::State& state)
{
    // Each benchmark thread runs this function itself and so has its own stream.
    CRandomStream stream;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(c_cShared.Evaluate(stream.Next()));
    }
}

void PickRandom(benchmark::State& state)
{
    CRandomStream stream;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(c_cShared.PickRandom(stream));
    }
}

void GetDistribution(benchmark::State& state)
{
    std::vector<float> positions;
    for (auto _ : state)
    {
        c_cShared.GetDistribution(20, positions);
    }
}
} // namespace

BENCHMARK(Evaluate)->Threads(1)->Threads(8);
BENCHMARK(PickRandom);
BENCHMARK(GetDistribution)->Threads(1)->Threads(8);
