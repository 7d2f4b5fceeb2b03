// KeepOpaque: hides a value from the optimiser at one point of the code.
#pragma once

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
