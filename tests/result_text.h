// Helpers for comparing result texts whose time differs from run to run.
#pragma once

#include <string>

// The text with the time field of its "Calculation time:" line replaced by "<time>",
// after checking that the field is right-aligned digits at least 8 wide. A failed check
// is reported to the running test.
std::string WithTimeFieldChecked(const std::string& text);
