// Benchmarks of the two searches, their arithmetic and the formatting of their texts:
// hot, in a tight loop, and cold, once after the idle time and other work a click follows.
#include "common_divisor.h"
#include "common_multiple_search.h"
#include "format.h"
#include "odd_multiple_run.h"
#include "odd_multiple_search.h"
#include "performance_counter.h"
#include "reference_loop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Fixed here, so the timed texts do not vary with the user's locale.
const TFormatSettings Comma{","};

// An odd count gives the median one middle run: index 20, with 20 on either side.
constexpr int ColdRuns = 41;

double Median(std::vector<double> values)
{
    // Puts just the middle element in its sorted place, working on a copy so the caller's order
    // stays. At least one value is required, and an even count gives the upper of the two middle
    // ones.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Microseconds(std::int64_t start, std::int64_t stop)
{
    return static_cast<double>(stop - start) * 1e6 /
           static_cast<double>(QueryPerformanceFrequency());
}

// The search's loop against the plain loop, each run once after CoolDown, alternating,
// so both see the same machine. Reports the medians and the median ratio of the pairs;
// the manual time is the search's.
void OddMultipleLoopColdAgainstPlainLoop(benchmark::State& state)
{
    std::vector<double> search;
    std::vector<double> plain;
    std::vector<double> ratios;
    for (auto _ : state) {
        // Called before each of the two loops, so that the second gains nothing from the first; it
        // lies outside both timed spans.
        CoolDown();
        const TOddMultipleRun run = RunOddMultipleSearch(SearchLimit);
        CoolDown();
        const double plainMicroseconds =
            static_cast<double>(TimedReferenceLoopNanoseconds()) / 1000.0;
        search.push_back(Microseconds(run.Start, run.Stop));
        plain.push_back(plainMicroseconds);
        // Divided pair by pair, so a slow spell that hits both loops largely cancels out; the
        // median of these need not equal search_us / plain_us.
        ratios.push_back(search.back() / plainMicroseconds);
        // The library takes seconds: 12 microseconds go in as 0.000012.
        state.SetIterationTime(search.back() / 1e6);
    }
    state.counters["search_us"] = Median(search);
    state.counters["plain_us"] = Median(plain);
    state.counters["ratio"] = Median(ratios);
}
// The fixed count keeps the library from choosing its own: 41 runs with two pauses of 30 ms
// already sleep for about 2.5 s. Manual time leaves those pauses out of the result.
BENCHMARK(OddMultipleLoopColdAgainstPlainLoop)
    ->Iterations(ColdRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// What the two counter readings around the work cost when their code is cold.
void CounterReadingsCold(benchmark::State& state)
{
    std::vector<double> spans;
    for (auto _ : state) {
        CoolDown();
        // Nothing stands between the readings, so the span is the cost of reading alone.
        const std::int64_t start = QueryPerformanceCounter();
        const std::int64_t stop = QueryPerformanceCounter();
        spans.push_back(Microseconds(start, stop));
        state.SetIterationTime(spans.back() / 1e6);
    }
    state.counters["median_us"] = Median(spans);
}
BENCHMARK(CounterReadingsCold)
    ->Iterations(ColdRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void OddMultipleLoop(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunOddMultipleSearch(SearchLimit));
    }
}
BENCHMARK(OddMultipleLoop);

void PlainLoop(benchmark::State& state)
{
    std::int64_t limit = SearchLimit;
    for (auto _ : state) {
        // Makes the compiler treat limit as changed on each pass, so it cannot work the loop out
        // once and reuse the answer.
        benchmark::DoNotOptimize(limit);
        benchmark::DoNotOptimize(ReferenceLoop(limit));
    }
}
BENCHMARK(PlainLoop);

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
    // Built outside the loop, so that formatting alone is timed.
    const std::array<TFormatArgument, 2> arguments{83161.0L, std::int64_t{12}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(OddMultipleSolutionTemplate, arguments, Comma));
    }
}
BENCHMARK(FormatOddMultipleSolution);

void FormatCommonMultipleSolution(benchmark::State& state)
{
    // The figures agree with one another: 27720 is the least common multiple of 2 to 12, and 3 *
    // 27720 + 1 is 83161.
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
    // Coprime, since 27720 % 13 is 4 and 13 % 4 is 1.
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
        // Marks the array as possibly changed, so its elements cannot be assumed the same from
        // pass to pass.
        benchmark::DoNotOptimize(divisors);
        benchmark::DoNotOptimize(LCM(divisors, 10));
    }
}
BENCHMARK(LcmOfTwoThroughTwelve);

} // namespace

BENCHMARK_MAIN();
