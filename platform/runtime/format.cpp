/*
 * Turns a template and its list of typed values into text in one left-to-right pass, throwing
 * EFormatError at the first mismatch instead of returning partial output. Format copies the
 * literal text up to a percent sign, has TTemplateReader parse the directive there, checks it
 * against the next argument and appends the padded number. Floating-point values are rounded to
 * whole digits, signed and grouped before padding, while integers are only padded. Positions are
 * zero-based byte offsets into the template throughout, and no state survives a call.
 */
#include "format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Wide enough for any real template, small enough that a typo cannot ask for gigabytes.
constexpr std::size_t MaximumWidth = 4096;

// Exclusive bound: 2^64 itself no longer fits std::uint64_t, and converting it would be undefined
// behaviour.
constexpr long double TwoToThe64 = 18446744073709551616.0L;

// Keeps the error message on one line with its quotes unambiguous; UTF-8 bytes from 0x80 up pass
// through unchanged.
std::string Printable(std::string_view text)
{
    std::string printable;
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters
        // below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            printable += "\\r";
        } else if (c == '\n') {
            printable += "\\n";
        } else if (c == '"' || c == '\\') {
            printable += '\\';
            printable += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            printable += escaped;
        } else {
            printable += c;
        }
    }
    return printable;
}

// The position counts bytes of the raw template, so it can be smaller than the offset seen in the
// printed text, where escapes take more room.
std::string ErrorMessage(std::string_view formatTemplate, std::size_t position,
                         const std::string& reason)
{
    return "Format(\"" + Printable(formatTemplate) + "\"): " + reason + " at position " +
           std::to_string(position);
}

// Widths count characters, not bytes: a separator may take several bytes of UTF-8.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts each character
        // once, at its lead byte.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string RightAligned(std::string text, std::size_t width)
{
    const std::size_t length = CharacterCount(text);
    if (length < width) {
        text.insert(0, width - length, ' ');
    }
    return text;
}

// A separator goes in wherever a multiple of three digits remains: 1234567 gets one at i = 1 (six
// left) and i = 4 (three left). The i > 0 test keeps 123456 from starting with one. Expects bare
// digits, as a sign would be counted too.
std::string Grouped(std::string_view digits, const std::string& separator)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

// Whole digits of |value| rounded to an integer, as printf rounds (half to even). Every
// value the searches pass fits 64 bits, where to_chars is many times faster than printf.
// rint rounds as nearbyint does but without saving and restoring the floating-point
// environment, which costs more than everything else here.
std::string WholeDigits(long double magnitude)
{
    const long double rounded = std::rint(magnitude);
    if (rounded < TwoToThe64) {
        // The largest 64-bit value has 20 digits; to_chars writes no terminator, so the returned
        // end pointer marks the length.
        char digits[24];
        const auto end =
            std::to_chars(std::begin(digits), std::end(digits), static_cast<std::uint64_t>(rounded))
                .ptr;
        return std::string(digits, end);
    }
    // This first call only measures; the second writes the digits, with its terminator landing on
    // the string's own closing null.
    const int length = std::snprintf(nullptr, 0, "%.0Lf", magnitude);
    std::string digits(static_cast<std::size_t>(length), '\0');
    std::snprintf(digits.data(), digits.size() + 1, "%.0Lf", magnitude);
    return digits;
}

std::string NumberText(long double value, const std::string& separator)
{
    // The sign is taken off first so that grouping sees digits alone: -1234.5 gives 1234, then
    // "-1,234" with a comma separator.
    const std::string digits = WholeDigits(std::fabs(value));
    // -0.4 rounds to 0, which is written without a sign.
    const bool negative = std::signbit(value) && digits.find_first_not_of('0') != std::string::npos;
    return (negative ? "-" : "") + Grouped(digits, separator);
}

// For "%8.0n" at offset 0 this holds Width 8, HasPrecision true, Precision 0, Conversion 'n' and
// End 5.
struct TDirective {
    std::size_t Width = 0;
    bool HasPrecision = false;
    std::size_t Precision = 0;
    char Conversion = '\0';
    std::size_t End = 0; // one past the conversion character
};

class TTemplateReader {
public:
    TTemplateReader(std::string_view formatTemplate)
        : text(formatTemplate)
    {
    }

    // Parses the shape only; whether the conversion character and precision are acceptable is left
    // to Format.
    TDirective ReadDirective(std::size_t percent) const
    {
        TDirective directive;
        std::size_t at = percent + 1;
        directive.Width = ReadNumber(at, percent);
        if (at < text.size() && text[at] == '.') {
            ++at;
            // ReadNumber returns 0 when it finds no digits, so without this test "%.n" would be
            // accepted as "%.0n".
            if (at >= text.size() || !IsDigit(text[at])) {
                Fail(percent, "precision without digits in directive");
            }
            directive.HasPrecision = true;
            directive.Precision = ReadNumber(at, percent);
        }
        if (at >= text.size()) {
            Fail(percent, "unfinished directive");
        }
        directive.Conversion = text[at];
        directive.End = at + 1;
        return directive;
    }

    [[noreturn]] void Fail(std::size_t position, const std::string& reason) const
    {
        throw EFormatError(text, position, reason);
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Moves at past the digits and returns 0 if there are none, which makes a missing width mean
    // no padding.
    std::size_t ReadNumber(std::size_t& at, std::size_t percent) const
    {
        std::size_t number = 0;
        while (at < text.size() && IsDigit(text[at])) {
            number = number * 10 + static_cast<std::size_t>(text[at] - '0');
            // Checked after every digit, so number never exceeds 4096 before the multiplication
            // and cannot overflow however many digits follow.
            if (number > MaximumWidth) {
                Fail(percent, "width or precision above " + std::to_string(MaximumWidth));
            }
            ++at;
        }
        return number;
    }

    // A view, so the template's characters must outlive the reader.
    std::string_view text;
};

const char* KindName(const TFormatArgument& argument)
{
    return std::holds_alternative<long double>(argument) ? "a floating-point number" : "an integer";
}

} // namespace

EFormatError::EFormatError(std::string_view formatTemplate, std::size_t position,
                           const std::string& reason)
    : std::runtime_error(ErrorMessage(formatTemplate, position, reason))
    , position(position)
{
}

std::string Format(std::string_view formatTemplate, std::span<const TFormatArgument> arguments,
                   const TFormatSettings& settings)
{
    const TTemplateReader reader(formatTemplate);
    std::string result;
    result.reserve(formatTemplate.size() + 16 * arguments.size());
    std::size_t nextArgument = 0;
    std::size_t at = 0;
    while (at < formatTemplate.size()) {
        const std::size_t percent = formatTemplate.find('%', at);
        // With no percent sign left, percent is npos and substr clamps the oversized count, so
        // this copies the whole remaining tail.
        result.append(formatTemplate.substr(at, percent - at));
        if (percent == std::string_view::npos) {
            break;
        }
        const TDirective directive = reader.ReadDirective(percent);
        const bool isNumber = directive.Conversion == 'n';
        const bool isInteger = directive.Conversion == 'd';
        // There is no escape for a literal percent sign: "%%" reads as conversion '%' and fails
        // here.
        if (!isNumber && !isInteger) {
            reader.Fail(percent, "unknown directive");
        }
        if (isNumber && !(directive.HasPrecision && directive.Precision == 0)) {
            reader.Fail(percent, "only %W.0n is supported for numbers, in directive");
        }
        if (isInteger && directive.HasPrecision) {
            reader.Fail(percent, "precision in integer directive");
        }
        if (nextArgument >= arguments.size()) {
            reader.Fail(percent, "no argument left for directive");
        }
        const TFormatArgument& argument = arguments[nextArgument];
        // Counts from one for the message, and builds the text only when a check fails.
        const auto number = [&] { return "argument " + std::to_string(nextArgument + 1); };
        if (isNumber) {
            const auto* value = std::get_if<long double>(&argument);
            if (value == nullptr) {
                reader.Fail(percent, number() + " is " + KindName(argument) +
                                         ", not a floating-point number, for directive");
            }
            // Infinities and NaN have no digits to group, so they must not reach NumberText.
            if (!std::isfinite(*value)) {
                reader.Fail(percent, number() + " is not a finite number, for directive");
            }
            // Grouping comes before padding, so separators count towards the width: 1234 in
            // "%8.0n" with a comma becomes three spaces and "1,234".
            result += RightAligned(NumberText(*value, settings.ThousandSeparator), directive.Width);
        } else {
            const auto* value = std::get_if<std::int64_t>(&argument);
            if (value == nullptr) {
                reader.Fail(percent, number() + " is " + KindName(argument) +
                                         ", not an integer, for directive");
            }
            result += RightAligned(std::to_string(*value), directive.Width);
        }
        ++nextArgument;
        at = directive.End;
    }
    // Leftover arguments are an error too, reported at the template's end since no directive is to
    // blame.
    if (nextArgument < arguments.size()) {
        reader.Fail(formatTemplate.size(), "too many arguments (" +
                                               std::to_string(arguments.size()) + " given, " +
                                               std::to_string(nextArgument) + " used)");
    }
    return result;
}

std::string Format(std::string_view formatTemplate, std::span<const TFormatArgument> arguments)
{
    // Until LoadFormatSettingsFromUserLocale has run, these are the defaults of TFormatSettings.
    return Format(formatTemplate, arguments, DefaultFormatSettings());
}
