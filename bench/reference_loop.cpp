#include "reference_loop.h"

#include "performance_counter.h"

#include <chrono>
#include <thread>
#include <vector>

std::int64_t ReferenceLoop(const std::array<std::int64_t, 11>& divisors, std::int64_t limit)
{
    std::int64_t candidate = 13;
    bool found = false;
    do {
        candidate += 26;
        found = true;
        for (const std::int64_t divisor : divisors) {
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
    std::array<std::int64_t, 11> divisors{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::int64_t limit = 100000;
    const std::int64_t start = QueryPerformanceCounter();
    // The compiler must not see the divisors or the bound: they are what makes it plain.
    __asm__ __volatile__("" : "+r"(limit) : "r"(divisors.data()) : "memory");
    std::int64_t candidate = ReferenceLoop(divisors, limit);
    __asm__ __volatile__("" : "+r"(candidate));
    const std::int64_t stop = QueryPerformanceCounter();
    return (stop - start) * 1'000'000'000 / QueryPerformanceFrequency();
}

void CoolDown()
{
    static std::vector<unsigned char> other(32u << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (std::size_t at = 0; at < other.size(); at += 64) {
        ++other[at];
    }
    __asm__ __volatile__("" : : "r"(other.data()) : "memory");
}
