// IsMultipleOf<Divisor>: exact divisibility of a 32-bit number by a constant in one
// multiplication and one comparison, without a division.
#pragma once

#include <cstdint>
#include <limits>

namespace Divisibility {

constexpr std::uint32_t Largest = std::numeric_limits<std::uint32_t>::max();

constexpr int TrailingZeros(std::uint32_t value)
{
    int zeros = 0;
    for (; (value & 1u) == 0; value >>= 1) {
        ++zeros;
    }
    return zeros;
}

// The inverse of an odd number modulo 2^32, by Newton's iteration: each step doubles the
// number of correct low bits, and odd * odd is right in 3 bits to start with.
constexpr std::uint32_t InverseOf(std::uint32_t odd)
{
    std::uint32_t inverse = odd;
    for (int step = 0; step < 4; ++step) {
        inverse *= 2u - odd * inverse;
    }
    return inverse;
}

constexpr std::uint32_t RotatedRight(std::uint32_t value, int bits)
{
    return bits == 0 ? value : (value >> bits) | (value << (32 - bits));
}

// Worked out once for each divisor, not in every test.
template <std::uint32_t Divisor>
inline constexpr int Twos = TrailingZeros(Divisor);
template <std::uint32_t Divisor>
inline constexpr std::uint32_t Odd = Divisor >> Twos<Divisor>;
template <std::uint32_t Divisor>
inline constexpr std::uint32_t Inverse = InverseOf(Odd<Divisor>);
template <std::uint32_t Divisor>
inline constexpr std::uint32_t LargestQuotient = Largest / Divisor;

} // namespace Divisibility

// Exact for every n from 0 to 2^32 - 1. Write Divisor = m * 2^k with m odd and take
// r = rotr(n * m^-1 mod 2^32, k). If n = Divisor * q, then n * m^-1 = q * 2^k and r = q,
// which is at most (2^32 - 1) / Divisor. Conversely, r <= (2^32 - 1) / Divisor < 2^(32-k)
// has its top k bits clear, so n * m^-1 = r * 2^k exactly and n = r * m * 2^k = Divisor
// * r mod 2^32, where Divisor * r < 2^32: n is that multiple. A power of two needs only
// its low bits.
template <std::uint32_t Divisor>
constexpr bool IsMultipleOf(std::uint32_t n)
{
    using namespace Divisibility;
    static_assert(Divisor > 1);
    if constexpr (Odd<Divisor> == 1) {
        return (n & (Divisor - 1)) == 0;
    } else {
        static_assert(Odd<Divisor> * Inverse<Divisor> == 1);
        return RotatedRight(n * Inverse<Divisor>, Twos<Divisor>) <= LargestQuotient<Divisor>;
    }
}
