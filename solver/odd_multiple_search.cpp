#include "odd_multiple_search.h"

#include "compiler_extensions.h"
#include "divisibility.h"
#include "format.h"
#include "performance_counter.h"
#include "stopwatch.h"

#include <array>
#include <limits>
#include <utility>

namespace {

constexpr std::uint32_t FirstCandidate = 13;
constexpr std::uint32_t Step = 26;

// The last candidate tested is the first beyond the bound, so no candidate exceeds
// INT32_MAX + Step: candidates and their arithmetic are exact in 32 unsigned bits.
static_assert(std::uint64_t{std::numeric_limits<std::int32_t>::max()} + Step <=
              std::numeric_limits<std::uint32_t>::max());

constexpr std::uint32_t LcmOfTwoUpTo(std::uint32_t last)
{
    std::uint32_t lcm = 1;
    for (std::uint32_t divisor = 2; divisor <= last; ++divisor) {
        std::uint32_t a = lcm;
        std::uint32_t b = divisor;
        while (b != 0) {
            a = std::exchange(b, a % b);
        }
        lcm = lcm / a * divisor;
    }
    return lcm;
}

// Candidates are odd, so all pass 2; one that passed the smaller divisors passes 6, 10
// and 12 as well. Every other test fails more often than not. Laying out the usual way
// as the straight path keeps it cheap even when the predictor has never seen the loop.
constexpr bool UsuallyPasses(std::uint32_t divisor)
{
    return divisor == 2 || LcmOfTwoUpTo(divisor - 1) % divisor == 0;
}

// candidate mod divisor == 1 is divisor dividing candidate - 1, for candidates above 0.
template <std::uint32_t Divisor>
HALVENOR_ALWAYS_INLINE bool LeavesOne(std::uint32_t& candidateLessOne)
{
    // Without this, g++ works out every test before the first branch, in one branch-free
    // chain, and loses what the early exit saves.
    KeepOpaqueInRegister(candidateLessOne);
    return Expect(IsMultipleOf<Divisor>(candidateLessOne), UsuallyPasses(Divisor));
}

template <std::uint32_t... Divisors>
HALVENOR_ALWAYS_INLINE bool LeavesOneByEach(std::uint32_t candidate,
                                            std::integer_sequence<std::uint32_t, Divisors...>)
{
    std::uint32_t candidateLessOne = candidate - 1;
    return (LeavesOne<Divisors>(candidateLessOne) && ...);
}

template <std::uint32_t... Divisors>
std::int32_t FirstFailingOf(std::uint32_t candidate,
                            std::integer_sequence<std::uint32_t, Divisors...>)
{
    std::uint32_t candidateLessOne = candidate - 1;
    std::int32_t failing = 0;
    // The same tests as the search's, noting the divisor where they stop.
    static_cast<void>(((LeavesOne<Divisors>(candidateLessOne) ||
                        (failing = static_cast<std::int32_t>(Divisors), false)) &&
                       ...));
    return failing;
}

using TTwoThroughTwelve = std::integer_sequence<std::uint32_t, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>;
using TThreeCopies = std::make_index_sequence<3>;

// IsMultipleOf is exact for every 32-bit number (see its proof); checked here once more,
// against remainders, on every candidate the search with its own bound can reach.
template <std::uint32_t... Divisors>
constexpr bool AgreesWithRemainders(std::integer_sequence<std::uint32_t, Divisors...>)
{
    for (std::uint32_t candidate = FirstCandidate + Step; candidate <= SearchLimit + Step;
         candidate += Step) {
        if (!((IsMultipleOf<Divisors>(candidate - 1) == (candidate % Divisors == 1)) && ...)) {
            return false;
        }
    }
    return true;
}
static_assert(AgreesWithRemainders(TTwoThroughTwelve{}));

// True when the search ends at the next candidate: it passed, or it is beyond the bound.
HALVENOR_ALWAYS_INLINE bool EndsAtNextCandidate(std::uint32_t& candidate, std::int64_t limit,
                                                bool& found)
{
    candidate += Step;
    if (Expect(LeavesOneByEach(candidate, TTwoThroughTwelve{}), false)) {
        found = true;
        return true;
    }
    return Expect(std::int64_t{candidate} > limit, false);
}

// The remainder by 3 repeats every three candidates (26 leaves 2), so in each of three
// copies of the step the test for 3 always goes the same way, and is guessed right from
// the first pass.
template <std::size_t... Copy>
HALVENOR_ALWAYS_INLINE bool EndsWithinNextCandidates(std::uint32_t& candidate, std::int64_t limit,
                                                     bool& found, std::index_sequence<Copy...>)
{
    return ((static_cast<void>(Copy), EndsAtNextCandidate(candidate, limit, found)) || ...);
}

} // namespace

std::int32_t FirstFailingDivisor(std::int64_t candidate)
{
    return FirstFailingOf(static_cast<std::uint32_t>(candidate), TTwoThroughTwelve{});
}

TOddMultipleRun RunOddMultipleSearch(std::int32_t searchLimit)
{
    std::uint32_t candidate = FirstCandidate;
    bool found = false;
    const std::int64_t start = QueryPerformanceCounter();
    KeepOpaque(candidate);
    while (!EndsWithinNextCandidates(candidate, searchLimit, found, TThreeCopies{})) {
    }
    KeepOpaque(candidate);
    const std::int64_t stop = QueryPerformanceCounter();
    return {found, std::int64_t{candidate}, start, stop, QueryPerformanceFrequency()};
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
