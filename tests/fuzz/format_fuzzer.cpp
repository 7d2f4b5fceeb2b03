// Fuzzes Format with templates and argument lists from the fuzzer: every input must give
// a text or an EFormatError, never a crash, a sanitizer report or another exception.
//
// Input: the template, a zero byte, then arguments, each a tag byte followed by its value:
// an odd tag takes 8 bytes as a 64-bit integer; an even tag with bit 1 set takes 8 bytes as
// an integer converted to long double; any other even tag takes 10 bytes as the raw bits of
// an 80-bit long double (NaNs, infinities and invalid encodings included).
#include "format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t MaximumArguments = 32;

template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size, std::size_t bytes)
{
    T value{};
    std::memcpy(&value, data, std::min({bytes, size, sizeof value}));
    const std::size_t used = std::min(bytes, size);
    data += used;
    size -= used;
    return value;
}

std::vector<TFormatArgument> Arguments(const std::uint8_t* data, std::size_t size)
{
    std::vector<TFormatArgument> arguments;
    while (size > 0 && arguments.size() < MaximumArguments) {
        const std::uint8_t tag = Take<std::uint8_t>(data, size, 1);
        if ((tag & 1) != 0) {
            arguments.emplace_back(Take<std::int64_t>(data, size, 8));
        } else if ((tag & 2) != 0) {
            arguments.emplace_back(static_cast<long double>(Take<std::int64_t>(data, size, 8)));
        } else {
            arguments.emplace_back(Take<long double>(data, size, 10));
        }
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t templateSize = end != nullptr ? static_cast<std::size_t>(end - data) : size;
    const std::string_view formatTemplate(reinterpret_cast<const char*>(data), templateSize);
    const std::size_t rest = end != nullptr ? size - templateSize - 1 : 0;
    const std::vector<TFormatArgument> arguments = Arguments(data + size - rest, rest);
    for (const TFormatSettings& settings : {TFormatSettings{","}, TFormatSettings{"\u202F"}}) {
        try {
            const std::string text = Format(formatTemplate, arguments, settings);
            // Without directives the template comes back as it is.
            if (formatTemplate.find('%') == std::string_view::npos && text != formatTemplate) {
                std::abort();
            }
        } catch (const EFormatError& error) {
            if (std::string_view(error.what()).find("at position") == std::string_view::npos) {
                std::abort();
            }
        }
    }
    return 0;
}
