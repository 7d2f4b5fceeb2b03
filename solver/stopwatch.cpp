#include "stopwatch.h"

#include "compiler_extensions.h"

#include <limits>

namespace {
constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;
// Spans up to this many ticks have their product in 64 bits: over three months at 1 GHz.
constexpr std::int64_t WidestNarrowSpan =
    std::numeric_limits<std::int64_t>::max() / MicrosecondsPerSecond;
} // namespace

std::int64_t ElapsedMicroseconds(std::int64_t start, std::int64_t stop, std::int64_t frequency)
{
    if (frequency == 0) {
        return 0;
    }
    const TInt128 difference = TInt128{stop} - TInt128{start};
    // The same quotient; a 128-bit division costs as much as the rest of a search.
    if (difference >= -WidestNarrowSpan && difference <= WidestNarrowSpan) {
        return static_cast<std::int64_t>(difference) * MicrosecondsPerSecond / frequency;
    }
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
