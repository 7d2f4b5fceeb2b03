#include "stopwatch.h"

#include "compiler_extensions.h"

#include <limits>

namespace {
constexpr TInt128 MicrosecondsPerSecond = 1'000'000;
} // namespace

std::int64_t ElapsedMicroseconds(std::int64_t start, std::int64_t stop, std::int64_t frequency)
{
    if (frequency == 0) {
        return 0;
    }
    const TInt128 difference = TInt128{stop} - TInt128{start};
    const TInt128 elapsed = difference * MicrosecondsPerSecond / frequency;
    constexpr TInt128 Largest = std::numeric_limits<std::int64_t>::max();
    constexpr TInt128 Smallest = std::numeric_limits<std::int64_t>::min();
    if (elapsed > Largest) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (elapsed < Smallest) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(elapsed);
}
