// TFormatSettings: the locale facts that Format uses, read once at start-up.
#pragma once

#include <string>

struct TFormatSettings {
    // One whole character in UTF-8: a full stop, a comma, U+202F, ...
    std::string ThousandSeparator = ",";
};

// The locale the user chose for numbers: LC_ALL, else LC_NUMERIC, else LANG, else "C".
std::string UserNumericLocaleName();

// What the named locale says; "," when it cannot be loaded or gives no usable separator.
// Reads the locale without touching the process's own (setlocale is left alone).
TFormatSettings FormatSettingsForLocale(const std::string& localeName);

// The first character of text, decoded from the character set codeset names, as UTF-8;
// empty when it cannot be decoded or cannot stand between digits as a separator.
std::string SeparatorAsUtf8(const char* text, const char* codeset);

// Reads the user's locale for numbers and keeps its settings for Format.
void LoadFormatSettingsFromUserLocale();

// The settings kept by the last load; the defaults before any.
const TFormatSettings& DefaultFormatSettings();
