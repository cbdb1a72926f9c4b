// The keypad keys by the program's own keypad codes: one number per key, the same on every
// system. The QuickCalc engine asks for the operator keys' state by these codes, and the
// platform layer tracks the keypad's keys under them. Plain C++.
#pragma once

namespace facts::keypad {

inline constexpr int digit0 = 0x52, digit1 = 0x53, digit2 = 0x54, digit3 = 0x55, digit4 = 0x56,
                     digit5 = 0x57, digit6 = 0x58, digit7 = 0x59, digit8 = 0x5B, digit9 = 0x5C;
inline constexpr int point = 0x41;
inline constexpr int multiply = 0x43;
inline constexpr int plus = 0x45;
inline constexpr int clear = 0x47;
inline constexpr int divide = 0x4B;
inline constexpr int enter = 0x4C;
inline constexpr int minus = 0x4E;
inline constexpr int equals = 0x51;

}  // namespace facts::keypad
