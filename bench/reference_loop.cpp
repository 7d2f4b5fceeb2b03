/*
 * Runs a plain trial-division loop, on its own or between two counter readings, and offers a
 * separate pause that callers place before a reading they want cold.
 */
#include "reference_loop.h"

#include "performance_counter.h"

#include <chrono>
#include <thread>
#include <vector>

std::int64_t ReferenceLoop(std::int64_t limit)
{
    std::int64_t candidate = 13;
    // As in the search: the loop must not be worked out at compile time, nor moved before
    // the first reading of the counter.
    __asm__ __volatile__("" : "+r"(candidate) : : "memory");
    bool found = false;
    do {
        // The step comes before the test, so 13 itself is not tried, and a failed search returns
        // the first candidate above limit.
        candidate += 26;
        found = true;
        for (std::int64_t divisor = 2; divisor <= 12; ++divisor) {
            if (candidate % divisor != 1) {
                found = false;
                break;
            }
        }
    } while (!found && candidate <= limit);
    return candidate;
}

std::int64_t TimedReferenceLoopNanoseconds()
{
    const std::int64_t start = QueryPerformanceCounter();
    std::int64_t candidate = ReferenceLoop(100000);
    // Counts as a use of the result, so the loop can be neither dropped nor moved past the second
    // reading.
    __asm__ __volatile__("" : "+r"(candidate) : : "memory");
    const std::int64_t stop = QueryPerformanceCounter();
    return (stop - start) * 1'000'000'000 / QueryPerformanceFrequency();
}

void CoolDown()
{
    // Static, so the 32 MiB are allocated and zeroed on the first call alone.
    static std::vector<unsigned char> other(32u << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (std::size_t at = 0; at < other.size(); at += 64) {
        ++other[at];
    }
    __asm__ __volatile__("" : : "r"(other.data()) : "memory");
}
