#include "result_text.h"

#include <gtest/gtest.h>

std::string WithTimeFieldChecked(const std::string& text)
{
    const std::string before = "Calculation time:  ";
    const std::string after = " microseconds";
    const std::size_t begin = text.find(before);
    if (begin == std::string::npos || !text.ends_with(after)) {
        ADD_FAILURE() << "no time line in " << text;
        return text;
    }
    const std::size_t fieldBegin = begin + before.size();
    const std::string field = text.substr(fieldBegin, text.size() - after.size() - fieldBegin);
    const std::size_t firstDigit = field.find_first_not_of(' ');
    EXPECT_TRUE(field.size() >= 8 && (field.size() == 8 || firstDigit == 0)) << text;
    EXPECT_TRUE(firstDigit != std::string::npos &&
                field.find_first_not_of("0123456789", firstDigit) == std::string::npos)
        << text;
    return text.substr(0, fieldBegin) + "<time>" + after;
}
