#pragma once
#include <concepts>
#include <string>

namespace eng {

// Nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14, -2.5 -> -2).
// Out-of-range values saturate at INT_MIN / INT_MAX; NaN gives 0.
int RoundToEvenInt(float v);
int RoundToEvenInt(double v);

// The "n0" number format: no decimals, comma thousands separators ("50,000", "-1,234").
std::string FormatN0(long long v);
// Rounds half to even first; -0 shows as "0"; NaN and infinities show as "NaN", "Infinity", "-Infinity".
std::string FormatN0(double v);
// Narrower integers would otherwise be ambiguous between the two overloads above.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, long long> && sizeof(T) <= sizeof(int)) std::string FormatN0(T v) {
    return FormatN0(static_cast<long long>(v));
}
inline std::string FormatN0(long v) { return FormatN0(static_cast<long long>(v)); }

// 32-bit balance arithmetic: saturates at INT_MIN / INT_MAX instead of overflowing.
int SatAdd(int a, int b);
int SatSub(int a, int b);
int SatMul(int a, int b);

}  // namespace eng
