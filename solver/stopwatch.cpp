#include "stopwatch.h"

#include <limits>
#include <optional>

namespace {
constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;
// Spans up to this many ticks have their product in 64 bits: 2.56 hours at 1 GHz.
constexpr std::int64_t WidestNarrowSpan =
    std::numeric_limits<std::int64_t>::max() / MicrosecondsPerSecond;
constexpr int MicrosecondsPerSecondBits = 20; // 10^6 < 2^20

// |stop - start| and |frequency| fit in 64 unsigned bits for every pair of readings.
std::uint64_t Distance(std::int64_t from, std::int64_t to)
{
    return to >= from ? static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from)
                      : static_cast<std::uint64_t>(from) - static_cast<std::uint64_t>(to);
}

std::uint64_t Magnitude(std::int64_t value)
{
    return Distance(0, value);
}

// remainder * 10^6 / divisor, rounded down, for remainder < divisor <= 2^63, whose product
// can be wider than 64 bits: long multiplication one bit of 10^6 at a time, the partial
// product kept as a quotient and a remainder below the divisor, so nothing overflows.
std::uint64_t ScaledFraction(std::uint64_t remainder, std::uint64_t divisor)
{
    constexpr auto Multiplier = static_cast<std::uint64_t>(MicrosecondsPerSecond);
    std::uint64_t quotient = 0;
    std::uint64_t partial = 0;
    for (int bit = MicrosecondsPerSecondBits - 1; bit >= 0; --bit) {
        quotient *= 2;
        partial *= 2;
        if (partial >= divisor) {
            partial -= divisor;
            ++quotient;
        }
        if ((Multiplier >> bit) & 1U) {
            partial += remainder;
            if (partial >= divisor) {
                partial -= divisor;
                ++quotient;
            }
        }
    }
    return quotient;
}

// span * 10^6 / divisor, rounded down, or nothing where it is wider than 64 bits.
std::optional<std::uint64_t> ScaledQuotient(std::uint64_t span, std::uint64_t divisor)
{
    constexpr auto Multiplier = static_cast<std::uint64_t>(MicrosecondsPerSecond);
    constexpr std::uint64_t Widest = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t whole = span / divisor;
    if (whole > Widest / Multiplier) {
        return std::nullopt;
    }
    const std::uint64_t wholePart = whole * Multiplier;
    const std::uint64_t fractionPart = ScaledFraction(span % divisor, divisor);
    if (fractionPart > Widest - wholePart) {
        return std::nullopt;
    }
    return wholePart + fractionPart;
}

// The signed value of a magnitude, or the 64-bit limit on its side where it does not fit.
std::int64_t Saturated(std::optional<std::uint64_t> magnitude, bool negative)
{
    constexpr auto Largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // 2^63 itself is INT64_MIN, exactly.
        return magnitude && *magnitude <= Largest ? -static_cast<std::int64_t>(*magnitude)
                                                  : std::numeric_limits<std::int64_t>::min();
    }
    return magnitude && *magnitude <= Largest ? static_cast<std::int64_t>(*magnitude)
                                              : std::numeric_limits<std::int64_t>::max();
}
} // namespace

std::int64_t ElapsedMicroseconds(std::int64_t start, std::int64_t stop, std::int64_t frequency)
{
    if (frequency == 0) {
        return 0;
    }
    const std::uint64_t span = Distance(start, stop);
    // The usual case, as the formula is written: the multiplication first, in 64 bits.
    if (span <= static_cast<std::uint64_t>(WidestNarrowSpan)) {
        return (stop - start) * MicrosecondsPerSecond / frequency;
    }
    // Beyond, the same truncated quotient worked on magnitudes, with its sign put back.
    return Saturated(ScaledQuotient(span, Magnitude(frequency)), (stop < start) != (frequency < 0));
}
