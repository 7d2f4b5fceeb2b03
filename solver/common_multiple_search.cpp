#include "common_multiple_search.h"

#include "common_divisor.h"
#include "compiler_extensions.h"
#include "format.h"
#include "odd_multiple_search.h"
#include "performance_counter.h"
#include "stopwatch.h"

#include <array>

namespace {
constexpr std::int32_t LastMultiplier = 11;
}

std::string CommonMultipleSearch(std::int32_t finalDivisor, const TFormatSettings& settings)
{
    const std::int64_t start = QueryPerformanceCounter();
    std::array<std::int32_t, 11> divisors{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    KeepOpaqueInMemory(divisors);
    const std::int32_t lcm = LCM(divisors, static_cast<std::int32_t>(divisors.size() - 1));
    std::int32_t multiplier = 0;
    std::int32_t candidate = 0;
    std::int32_t remainder = 0;
    do {
        ++multiplier;
        // Wraps like the 32-bit arithmetic it stands for, without signed overflow.
        candidate = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(multiplier) * static_cast<std::uint32_t>(lcm) + 1u);
        remainder = candidate % finalDivisor;
    } while (remainder != 0 && multiplier < LastMultiplier);
    KeepOpaque(candidate);
    const std::int64_t stop = QueryPerformanceCounter();
    const std::int64_t frequency = QueryPerformanceFrequency();

    if (remainder == 0) {
        const auto lcmValue = static_cast<long double>(lcm);
        const std::array<TFormatArgument, 5> arguments{
            lcmValue, static_cast<long double>(candidate), static_cast<long double>(multiplier),
            lcmValue, ElapsedMicroseconds(start, stop, frequency)};
        return Format(CommonMultipleSolutionTemplate, arguments, settings);
    }
    const std::array<TFormatArgument, 1> arguments{static_cast<long double>(candidate)};
    return Format(NoSolutionTemplate, arguments, settings);
}

std::string CommonMultipleSearch()
{
    return CommonMultipleSearch(FinalDivisor, DefaultFormatSettings());
}
