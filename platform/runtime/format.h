// Format: fills a result template's number directives from an argument list.
#pragma once

#include "format_settings.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// One value for one directive: floating point for %W.0n, a 64-bit integer for %Wd.
using TFormatArgument = std::variant<long double, std::int64_t>;

// Thrown for a template that cannot be filled; the message names the template and
// the position of the fault, so a bad template is found at the first run.
class EFormatError : public std::runtime_error {
public:
    EFormatError(std::string_view formatTemplate, std::size_t position, const std::string& reason);

    std::size_t Position() const { return position; }

private:
    std::size_t position;
};

// Directives: %W.0n (number, no fraction digits, grouped in threes) and %Wd (integer, no
// grouping), each right-aligned in at least W characters and never cut. Every other
// character is copied unchanged.
std::string Format(std::string_view formatTemplate, std::span<const TFormatArgument> arguments,
                   const TFormatSettings& settings);

// The same with the settings read from the user's locale at start-up.
std::string Format(std::string_view formatTemplate, std::span<const TFormatArgument> arguments);
