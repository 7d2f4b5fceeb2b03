// The odd-multiple loop as a plain compile would have it, and the cold state a click
// finds: the yardsticks of the benchmarks.
#pragma once

#include <array>
#include <cstdint>

// Divisors known only at run time, so every remainder is a full 64-bit hardware division.
// Returns the candidate it stopped at.
std::int64_t ReferenceLoop(const std::array<std::int64_t, 11>& divisors, std::int64_t limit);

// ReferenceLoop with the divisors 2..12 and the search's bound, timed in nanoseconds
// between two readings of the program's counter, as the search times itself.
std::int64_t TimedReferenceLoopNanoseconds();

// What a click finds: about 30 ms idle, then 32 MiB of other memory touched.
void CoolDown();
