// The common-multiple search: one more than a multiple of LCM(2..12), until 13 divides it.
#pragma once

#include "format_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::int32_t FinalDivisor = 13;

inline constexpr std::string_view CommonMultipleSolutionTemplate =
    "LCM of [2..12] is %8.0n,\rSolution is %8.0n (%2.0n X %8.0n + 1),\r"
    "Calculation time:  %8d microseconds";

// Times the search and returns its result text, with the separator of the user's locale.
std::string CommonMultipleSearch();

// The same search for another final divisor and with given settings, so that every path
// of the text can be reached. finalDivisor must be above 1.
std::string CommonMultipleSearch(std::int32_t finalDivisor, const TFormatSettings& settings);
