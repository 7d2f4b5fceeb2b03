// The solver's only code beyond standard C++20: GNU extensions that g++ and clang++ share.
#pragma once

// Forces a function into its caller even where the optimiser would not: Search #1's tests
// are small templates, and a call between two of them costs more than the tests.
#define HALVENOR_ALWAYS_INLINE [[gnu::always_inline]] inline

// The value, with the outcome the optimiser should lay out as the straight path.
HALVENOR_ALWAYS_INLINE bool Expect(bool value, bool usually)
{
    return __builtin_expect(value, usually);
}

// KeepOpaque: hides a value from the optimiser at one point of the code.
//
// The searches take no input, so without this the compiler could fold them to a constant
// or move their work past the counter readings, and the time shown would be of nothing.
// The empty asm claims to read and change the value and all memory, so the value must be
// real at this point, and nothing computed after it can be known before it.
template <typename T>
inline void KeepOpaque(T& value)
{
    __asm__ __volatile__("" : "+r"(value) : : "memory");
}

// For values that live in memory, such as an array.
template <typename T>
inline void KeepOpaqueInMemory(T& value)
{
    __asm__ __volatile__("" : : "r"(&value) : "memory");
}

// The same for one value only, without claiming anything about memory: cheap enough for
// an inner loop, where it keeps later work from being done before the code that guards it.
template <typename T>
inline void KeepOpaqueInRegister(T& value)
{
    __asm__ __volatile__("" : "+r"(value));
}
