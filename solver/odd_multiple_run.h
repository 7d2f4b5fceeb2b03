// Search #1's loop alone, between its two counter readings: what the benchmarks time and
// the tests of where it stops look at. The program runs it through OddMultipleSearch().
#pragma once

#include <cstdint>

struct TOddMultipleRun {
    bool Found = false;
    std::int64_t Candidate = 0; // the solution, or the first candidate beyond the bound
    std::int64_t Start = 0;
    std::int64_t Stop = 0;
    std::int64_t Frequency = 0;
};

TOddMultipleRun RunOddMultipleSearch(std::int32_t searchLimit);
