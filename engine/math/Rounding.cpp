#include "engine/math/Rounding.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace eng {
namespace {

// Independent of the floating-point rounding mode, so every run and platform agrees.
double RoundHalfEven(double v) {
    double lower = std::floor(v);
    double diff = v - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

int SaturateToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string GroupThousands(const std::string& digits, bool negative) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    size_t lead = digits.size() % 3;
    if (lead == 0) lead = 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

int RoundToEvenInt(double v) {
    if (std::isnan(v)) return 0;
    double r = RoundHalfEven(v);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

// A float widens to double exactly, so this rounds the float's own value.
int RoundToEvenInt(float v) { return RoundToEvenInt(static_cast<double>(v)); }

std::string FormatN0(long long v) {
    bool negative = v < 0;
    // Through unsigned so LLONG_MIN negates without overflow.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return GroupThousands(std::to_string(magnitude), negative);
}

std::string FormatN0(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    double r = RoundHalfEven(v) + 0.0;  // + 0.0 turns -0 into 0
    bool negative = r < 0;
    // r is a whole number, so %.0f prints it exactly, however large.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
    return GroupThousands(buf, negative);
}

int SatAdd(int a, int b) { return SaturateToInt(static_cast<long long>(a) + b); }
int SatSub(int a, int b) { return SaturateToInt(static_cast<long long>(a) - b); }
int SatMul(int a, int b) { return SaturateToInt(static_cast<long long>(a) * b); }

}  // namespace eng
