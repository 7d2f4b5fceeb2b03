#include "odd_multiple_search.h"

#include "compiler_extensions.h"
#include "format.h"
#include "odd_multiple_run.h"
#include "performance_counter.h"
#include "stopwatch.h"

#include <array>
#include <limits>

namespace {

constexpr std::int64_t FirstCandidate = 13;
constexpr std::int64_t Step = 26;

// Every candidate is odd, and one that has reached the test by 6, 10 or 12 has passed
// those by 2 and 3, 2 and 5, or 3 and 4: these tests pass whenever they are made, and
// are laid out as the straight path.
constexpr bool PassesWhenReached(std::uint32_t divisor)
{
    return divisor == 2 || divisor == 6 || divisor == 10 || divisor == 12;
}

// The search ends at the first candidate beyond a 32-bit bound, so 32 unsigned bits hold
// every candidate.
static_assert(std::int64_t{std::numeric_limits<std::int32_t>::max()} + Step <=
              std::int64_t{std::numeric_limits<std::uint32_t>::max()});

// candidate mod Divisor is 1 when Divisor divides candidate - 1 (candidates are positive);
// tested unsigned for 0, in 32 bits, that takes the compiler one short multiplication.
template <std::uint32_t Divisor>
HALVENOR_ALWAYS_INLINE bool LeavesOne(std::int64_t candidate)
{
    auto candidateLessOne = static_cast<std::uint32_t>(candidate - 1);
    // Otherwise g++ works out all eleven tests in one branch-free chain before it branches,
    // and loses what the early exit saves.
    KeepOpaqueInRegister(candidateLessOne);
    const bool leavesOne = candidateLessOne % Divisor == 0;
    // Only the tests that always pass are marked: marked as failing, the others would make
    // g++ take the tests after them for code that never runs, and compile them as divisions.
    return PassesWhenReached(Divisor) ? Expect(leavesOne, true) : leavesOne;
}

} // namespace

TOddMultipleRun RunOddMultipleSearch(std::int32_t searchLimit)
{
    std::int64_t candidate = FirstCandidate;
    bool found = false;
    const std::int64_t start = QueryPerformanceCounter();
    // The search takes no input: hidden here and below, its candidate cannot be worked out
    // at compile time, and its work cannot move outside the two readings.
    KeepOpaque(candidate);
    for (;;) {
        candidate += Step;
        if (LeavesOne<2>(candidate) && LeavesOne<3>(candidate) && LeavesOne<4>(candidate) &&
            LeavesOne<5>(candidate) && LeavesOne<6>(candidate) && LeavesOne<7>(candidate) &&
            LeavesOne<8>(candidate) && LeavesOne<9>(candidate) && LeavesOne<10>(candidate) &&
            LeavesOne<11>(candidate) && LeavesOne<12>(candidate)) {
            found = true;
            break;
        }
        if (candidate > searchLimit) {
            break;
        }
    }
    KeepOpaque(candidate);
    const std::int64_t stop = QueryPerformanceCounter();
    return {found, candidate, start, stop, QueryPerformanceFrequency()};
}

std::string OddMultipleSearch(std::int32_t searchLimit, const TFormatSettings& settings)
{
    const TOddMultipleRun run = RunOddMultipleSearch(searchLimit);
    if (run.Found) {
        const std::array<TFormatArgument, 2> arguments{
            static_cast<long double>(run.Candidate),
            ElapsedMicroseconds(run.Start, run.Stop, run.Frequency)};
        return Format(OddMultipleSolutionTemplate, arguments, settings);
    }
    const std::array<TFormatArgument, 1> arguments{static_cast<long double>(searchLimit)};
    return Format(NoSolutionTemplate, arguments, settings);
}

std::string OddMultipleSearch()
{
    return OddMultipleSearch(SearchLimit, DefaultFormatSettings());
}
