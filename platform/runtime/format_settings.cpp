#include "format_settings.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace {

TFormatSettings LoadedSettings;

void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The separator may be several bytes long (U+202F is three in UTF-8, one in no 8-bit
// charset), so it is decoded as one character of the locale's own encoding and
// re-encoded as UTF-8, which is what the window shows.
std::string FirstCharacterAsUtf8(const char* text)
{
    std::mbstate_t state{};
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, text, std::strlen(text), &state);
    if (length == 0 || length == static_cast<std::size_t>(-1) ||
        length == static_cast<std::size_t>(-2) || character <= 0 ||
        static_cast<unsigned long>(character) > 0x10FFFF) {
        return {};
    }
    std::string utf8;
    AppendUtf8(utf8, static_cast<char32_t>(character));
    return utf8;
}

} // namespace

TFormatSettings FormatSettingsFromCurrentLocale()
{
    TFormatSettings settings;
    const std::string separator = FirstCharacterAsUtf8(nl_langinfo(THOUSEP));
    if (!separator.empty()) {
        settings.ThousandSeparator = separator;
    }
    return settings;
}

void LoadFormatSettingsFromUserLocale()
{
    std::setlocale(LC_ALL, "");
    LoadedSettings = FormatSettingsFromCurrentLocale();
}

const TFormatSettings& DefaultFormatSettings()
{
    return LoadedSettings;
}
