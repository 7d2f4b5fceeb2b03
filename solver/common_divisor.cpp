#include "common_divisor.h"

#include <stdexcept>
#include <string>

namespace {

// INT32_MIN % -1 and INT32_MIN / -1 trap on x86, and are undefined in C++ anyway.
std::int32_t Remainder(std::int32_t a, std::int32_t b)
{
    return b == -1 ? 0 : a % b;
}

std::int32_t WrappingNegate(std::int32_t a)
{
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

std::int32_t WrappingQuotient(std::int32_t a, std::int32_t b)
{
    return b == -1 ? WrappingNegate(a) : a / b;
}

std::int32_t WrappingProduct(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace

std::int32_t GCD(std::int32_t a, std::int32_t b)
{
    while (b != 0) {
        const std::int32_t r = Remainder(a, b);
        a = b;
        b = r;
    }
    return a;
}

std::int32_t LCM(std::span<const std::int32_t> list, std::int32_t lastIndex)
{
    if (lastIndex < 0 || static_cast<std::size_t>(lastIndex) >= list.size()) {
        throw std::out_of_range("LCM: last index " + std::to_string(lastIndex) +
                                " is outside a list of " + std::to_string(list.size()));
    }
    std::int32_t result = list[0];
    for (std::size_t i = 1; i <= static_cast<std::size_t>(lastIndex); ++i) {
        const std::int32_t v = list[i];
        const std::int32_t g = GCD(result, v);
        // g is 0 only when both are 0, and the multiple of 0 is 0.
        result = g == 0 ? 0 : WrappingQuotient(WrappingProduct(v, result), g);
    }
    return result;
}
