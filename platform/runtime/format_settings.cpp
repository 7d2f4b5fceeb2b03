#include "format_settings.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace {

TFormatSettings LoadedSettings;

// Owns a locale_t; a null one stands for a locale that could not be loaded.
class TLocaleHandle {
public:
    TLocaleHandle(int categoryMask, const char* name)
        : handle(newlocale(categoryMask, name, static_cast<locale_t>(nullptr)))
    {
    }
    ~TLocaleHandle()
    {
        if (handle != static_cast<locale_t>(nullptr)) {
            freelocale(handle);
        }
    }
    TLocaleHandle(const TLocaleHandle&) = delete;
    TLocaleHandle& operator=(const TLocaleHandle&) = delete;

    explicit operator bool() const { return handle != static_cast<locale_t>(nullptr); }
    locale_t Get() const { return handle; }

private:
    locale_t handle;
};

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

// The first character of text in the given character set, or nothing where it is not a
// whole valid character there. iconv stops after one character because the output holds
// only one.
bool DecodeFirstCharacter(const char* text, const char* codeset, char32_t& character)
{
    const iconv_t converter = iconv_open("UTF-32BE", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    char* input = const_cast<char*>(text); // iconv's signature; it does not write there
    std::size_t inputLeft = std::strlen(text);
    unsigned char output[4] = {};
    char* outputCursor = reinterpret_cast<char*>(output);
    std::size_t outputLeft = sizeof output;
    const std::size_t result = iconv(converter, &input, &inputLeft, &outputCursor, &outputLeft);
    const bool whole = result != static_cast<std::size_t>(-1) || errno == E2BIG;
    iconv_close(converter);
    if (!whole || outputLeft != 0) {
        return false;
    }
    character = static_cast<char32_t>(output[0]) << 24 | static_cast<char32_t>(output[1]) << 16 |
                static_cast<char32_t>(output[2]) << 8 | static_cast<char32_t>(output[3]);
    return true;
}

// Format characters that still take a column in the width tables; like the others they
// are invisible or join what follows, so they cannot separate digits.
bool IsWideFormatCharacter(char32_t character)
{
    return character == 0x00AD || (character >= 0x0600 && character <= 0x0605) ||
           character == 0x06DD || character == 0x070F || character == 0x08E2 ||
           character == 0x110BD || character == 0x110CD;
}

// A separator must be seen between the digits, as a mark or a space of its own. The width
// table of C.UTF-8 (always present, whatever the user's locales) says which characters
// take no column of their own: controls (U+000A, U+0009, U+2028) have none, combining
// marks (U+0301) and format characters (U+200B, bidi controls) have width 0.
bool CanSeparateDigits(char32_t character)
{
    static const TLocaleHandle unicode(LC_CTYPE_MASK, "C.UTF-8");
    if (!unicode) {
        return character >= 0x20 && character < 0x7F;
    }
    const locale_t previous = uselocale(unicode.Get());
    const int width = wcwidth(static_cast<wchar_t>(character));
    uselocale(previous);
    return width > 0 && !IsWideFormatCharacter(character);
}

} // namespace

std::string UserNumericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

std::string SeparatorAsUtf8(const char* text, const char* codeset)
{
    char32_t character = 0;
    if (!DecodeFirstCharacter(text, codeset, character) || !CanSeparateDigits(character)) {
        return {};
    }
    std::string utf8;
    AppendUtf8(utf8, character);
    return utf8;
}

TFormatSettings FormatSettingsForLocale(const std::string& localeName)
{
    TFormatSettings settings;
    // The separator's bytes are in the character set of the locale they come from, which
    // need not be LC_CTYPE's: that locale's LC_CTYPE is loaded with it to name the set.
    const TLocaleHandle numeric(LC_NUMERIC_MASK | LC_CTYPE_MASK, localeName.c_str());
    if (!numeric) {
        return settings;
    }
    const std::string separator = SeparatorAsUtf8(nl_langinfo_l(THOUSEP, numeric.Get()),
                                                  nl_langinfo_l(CODESET, numeric.Get()));
    if (!separator.empty()) {
        settings.ThousandSeparator = separator;
    }
    return settings;
}

void LoadFormatSettingsFromUserLocale()
{
    LoadedSettings = FormatSettingsForLocale(UserNumericLocaleName());
}

const TFormatSettings& DefaultFormatSettings()
{
    return LoadedSettings;
}
