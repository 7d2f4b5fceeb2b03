// The microsecond stopwatch over two readings of the high-resolution counter.
#pragma once

#include <cstdint>

// (stop - start) * 1000000 / frequency, truncated toward zero. Exact however long the span
// (the product may be wider than 64 bits), saturated at the 64-bit limits where the
// quotient does not fit, and 0 for a counter that reports no frequency.
std::int64_t ElapsedMicroseconds(std::int64_t start, std::int64_t stop, std::int64_t frequency);
