// The odd-multiple loop as a programmer would write it, and the cold state a click finds:
// the yardsticks of the benchmarks.
#pragma once

#include <cstdint>

// For each candidate, candidate % divisor for the divisors 2 to 12 in a loop, stopping at
// the first that is not 1, compiled as it comes. Returns the candidate it stopped at.
std::int64_t ReferenceLoop(std::int64_t limit);

// ReferenceLoop with the search's bound, timed in nanoseconds between two readings of the
// program's counter, as the search times itself.
std::int64_t TimedReferenceLoopNanoseconds();

// What a click finds: about 30 ms idle, then 32 MiB of other memory touched.
void CoolDown();
