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

// Times the search and returns its result text, with the separator of the user's locale.
std::string OddMultipleSearch();

// The same search against another bound and with given settings, so that every path of
// the text can be reached.
std::string OddMultipleSearch(std::int32_t searchLimit, const TFormatSettings& settings);
