#include "odd_multiple_search.h"

#include "format.h"
#include "optimisation_barrier.h"
#include "performance_counter.h"
#include "stopwatch.h"

#include <array>
#include <utility>

namespace {

constexpr std::int64_t FirstCandidate = 13;
constexpr std::int64_t Step = 26;
constexpr std::int32_t FirstDivisor = 2;

// Each divisor is a compile-time constant, so every remainder costs a few multiplications
// instead of a hardware division; the && fold keeps the ascending order and the early exit.
template <std::int32_t... Offsets>
[[gnu::always_inline]] inline std::int32_t
FirstFailingDivisorOf(std::int64_t candidate, std::integer_sequence<std::int32_t, Offsets...>)
{
    std::int32_t failing = 0;
    const auto passes = [&](std::int64_t divisor) {
        // Without this, a compiler may work out every remainder before the first test and
        // lose what the early exit saves.
        std::int64_t value = candidate;
        KeepOpaqueInRegister(value);
        if (value % divisor == 1) {
            return true;
        }
        failing = static_cast<std::int32_t>(divisor);
        return false;
    };
    (passes(std::int64_t{FirstDivisor + Offsets}) && ...);
    return failing;
}

[[gnu::always_inline]] inline std::int32_t FirstFailingOfTwoThroughTwelve(std::int64_t candidate)
{
    return FirstFailingDivisorOf(candidate, std::make_integer_sequence<std::int32_t, 11>{});
}

} // namespace

std::int32_t FirstFailingDivisor(std::int64_t candidate)
{
    return FirstFailingOfTwoThroughTwelve(candidate);
}

std::string OddMultipleSearch(std::int32_t searchLimit, const TFormatSettings& settings)
{
    std::int64_t candidate = FirstCandidate;
    const std::int64_t start = QueryPerformanceCounter();
    KeepOpaque(candidate);
    bool found = false;
    do {
        candidate += Step;
        found = FirstFailingOfTwoThroughTwelve(candidate) == 0;
    } while (!found && candidate <= std::int64_t{searchLimit});
    KeepOpaque(candidate);
    const std::int64_t stop = QueryPerformanceCounter();
    const std::int64_t frequency = QueryPerformanceFrequency();

    if (found) {
        const std::array<TFormatArgument, 2> arguments{static_cast<long double>(candidate),
                                                       ElapsedMicroseconds(start, stop, frequency)};
        return Format(OddMultipleSolutionTemplate, arguments, settings);
    }
    const std::array<TFormatArgument, 1> arguments{static_cast<long double>(searchLimit)};
    return Format(NoSolutionTemplate, arguments, settings);
}

std::string OddMultipleSearch()
{
    return OddMultipleSearch(SearchLimit, DefaultFormatSettings());
}
