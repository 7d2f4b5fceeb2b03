// GCD and LCM on signed 32-bit integers, with the wrap-around of 32-bit products.
#pragma once

#include <cstdint>
#include <span>

// Euclid's algorithm with truncating remainders; GCD(a, 0) is a, so the sign follows
// the inputs. GCD(INT32_MIN, -1) is -1: a remainder by -1 is always 0.
std::int32_t GCD(std::int32_t a, std::int32_t b);

// Least common multiple of list[0..lastIndex], folded left to right as (v * result) / g
// with the product wrapped to 32 bits first. Any zero element makes the result 0.
// Throws std::out_of_range when lastIndex is not an index of the list.
std::int32_t LCM(std::span<const std::int32_t> list, std::int32_t lastIndex);
