/*
 * Folds the monotonic clock's seconds and nanoseconds into one count: 2 s and 5 ns give
 * 2'000'000'005.
 */
#include "performance_counter.h"

#include <ctime>

namespace {
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
}

std::int64_t QueryPerformanceCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

std::int64_t QueryPerformanceFrequency()
{
    return NanosecondsPerSecond;
}
