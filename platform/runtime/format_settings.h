// TFormatSettings: the locale facts that Format uses, read once at start-up.
#pragma once

#include <string>

struct TFormatSettings {
    // One whole character in UTF-8: a full stop, a comma, U+202F, ...
    std::string ThousandSeparator = ",";
};

// What the current C locale (LC_NUMERIC and LC_CTYPE) says; "," when it gives no separator.
TFormatSettings FormatSettingsFromCurrentLocale();

// Adopts the user's locale (setlocale(LC_ALL, "")) and keeps its settings for Format.
void LoadFormatSettingsFromUserLocale();

// The settings kept by the last load; the defaults before any.
const TFormatSettings& DefaultFormatSettings();
