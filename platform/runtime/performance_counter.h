// The high-resolution counter: a monotonic tick count and its ticks per second.
#pragma once

#include <cstdint>

// Ticks of CLOCK_MONOTONIC, which never jumps when the wall clock is set.
std::int64_t QueryPerformanceCounter();

// Ticks per second of QueryPerformanceCounter.
std::int64_t QueryPerformanceFrequency();
