// Helpers for comparing result texts whose time differs from run to run.
#pragma once

#include <string>

// The text with the time field of its "Calculation time:" line replaced by "<time>",
// after checking that the field is right-aligned digits at least 8 wide. A failed check
// is reported to the running test.
std::string WithTimeFieldChecked(const std::string& text);

// The two searches' texts as the result box shows them (carriage returns as line breaks),
// with "," as separator and the time masked as WithTimeFieldChecked masks it.
inline const std::string Search1Shown =
    "Solution is   83,161,\nCalculation time:  <time> microseconds";
inline const std::string Search2Shown =
    "LCM of [2..12] is   27,720,\nSolution is   83,161 ( 3 X   27,720 + 1),\n"
    "Calculation time:  <time> microseconds";
