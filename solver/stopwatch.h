// The microsecond stopwatch over two readings of the high-resolution counter.
#pragma once

#include <cstdint>

// (stop - start) * 1000000 / frequency, truncated toward zero. Worked in 128 bits so a
// long span cannot overflow, saturated at the 64-bit limits, and 0 for a counter that
// reports no frequency.
std::int64_t ElapsedMicroseconds(std::int64_t start, std::int64_t stop, std::int64_t frequency);
