// Benchmarks of the two searches, their arithmetic and the formatting of their texts.
#include "common_divisor.h"
#include "common_multiple_search.h"
#include "format.h"
#include "odd_multiple_search.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

const TFormatSettings Comma{","};

// The odd-multiple loop as it would be with divisors known only at run time: each
// remainder is a full hardware division. The search must beat this by a wide margin.
std::int64_t ReferenceLoop(const std::array<std::int64_t, 11>& divisors, std::int64_t limit)
{
    std::int64_t candidate = 13;
    bool found = false;
    do {
        candidate += 26;
        found = true;
        for (const std::int64_t divisor : divisors) {
            if (candidate % divisor != 1) {
                found = false;
                break;
            }
        }
    } while (!found && candidate <= limit);
    return candidate;
}

void OddMultipleLoopWithRunTimeDivisors(benchmark::State& state)
{
    std::array<std::int64_t, 11> divisors{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::int64_t limit = SearchLimit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(divisors);
        benchmark::DoNotOptimize(limit);
        benchmark::DoNotOptimize(ReferenceLoop(divisors, limit));
    }
}
BENCHMARK(OddMultipleLoopWithRunTimeDivisors);

void OddMultipleSearchEndToEnd(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(OddMultipleSearch(SearchLimit, Comma));
    }
}
BENCHMARK(OddMultipleSearchEndToEnd);

void CommonMultipleSearchEndToEnd(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(CommonMultipleSearch(FinalDivisor, Comma));
    }
}
BENCHMARK(CommonMultipleSearchEndToEnd);

void FormatOddMultipleSolution(benchmark::State& state)
{
    const std::array<TFormatArgument, 2> arguments{83161.0L, std::int64_t{12}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(OddMultipleSolutionTemplate, arguments, Comma));
    }
}
BENCHMARK(FormatOddMultipleSolution);

void FormatCommonMultipleSolution(benchmark::State& state)
{
    const std::array<TFormatArgument, 5> arguments{27720.0L, 83161.0L, 3.0L, 27720.0L,
                                                   std::int64_t{1}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(CommonMultipleSolutionTemplate, arguments, Comma));
    }
}
BENCHMARK(FormatCommonMultipleSolution);

void FormatNoSolution(benchmark::State& state)
{
    const std::array<TFormatArgument, 1> arguments{100000.0L};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(NoSolutionTemplate, arguments, Comma));
    }
}
BENCHMARK(FormatNoSolution);

void GcdOfCoprimes(benchmark::State& state)
{
    std::int32_t a = 27720;
    std::int32_t b = 13;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(GCD(a, b));
    }
}
BENCHMARK(GcdOfCoprimes);

void LcmOfTwoThroughTwelve(benchmark::State& state)
{
    std::array<std::int32_t, 11> divisors{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (auto _ : state) {
        benchmark::DoNotOptimize(divisors);
        benchmark::DoNotOptimize(LCM(divisors, 10));
    }
}
BENCHMARK(LcmOfTwoThroughTwelve);

} // namespace

BENCHMARK_MAIN();
