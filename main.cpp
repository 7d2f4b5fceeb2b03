#include "common_multiple_search.h"
#include "odd_multiple_search.h"

#include <algorithm>
#include <iostream>
#include <string>

int main()
{
    LoadFormatSettingsFromUserLocale();
    for (std::string text : {OddMultipleSearch(), CommonMultipleSearch()}) {
        std::replace(text.begin(), text.end(), '\r', '\n');
        std::cout << text << "\n\n";
    }
}
