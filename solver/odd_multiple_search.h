// The trial search: odd multiples of 13 tested against every divisor from 2 to 12.
#pragma once

#include "format_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::int32_t SearchLimit = 100000;

inline constexpr std::string_view OddMultipleSolutionTemplate =
    "Solution is %8.0n,\rCalculation time:  %8d microseconds";
inline constexpr std::string_view NoSolutionTemplate = "No solutions less than %8.0n";

// What one timed search found, with the counter readings that bracket its work.
struct TOddMultipleRun {
    bool Found = false;
    std::int64_t Candidate = 0; // the solution, or the first candidate beyond the bound
    std::int64_t Start = 0;
    std::int64_t Stop = 0;
    std::int64_t Frequency = 0;
};

// The first of 2..12 that the candidate does not leave remainder 1 by, or 0 when it
// passes them all. Tests in ascending order and stops at the first failure. For the
// candidates a search can reach: from 1 to 2^32 - 1.
std::int32_t FirstFailingDivisor(std::int64_t candidate);

// The search itself, between its two counter readings.
TOddMultipleRun RunOddMultipleSearch(std::int32_t searchLimit);

// Times the search and returns its result text, with the separator of the user's locale.
std::string OddMultipleSearch();

// The same search against another bound and with given settings, so that every path of
// the text can be reached.
std::string OddMultipleSearch(std::int32_t searchLimit, const TFormatSettings& settings);
