#include "app/JsonText.h"

#include <cmath>
#include <limits>

#include "engine/data/Json.h"

namespace carshop {

bool ParseJsonText(const std::string& text, const std::string& label, Json& out, std::string* error) {
    return eng::ParseJson(text, label, out, error);
}

bool JsonToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Everything below FLT_MAX plus half a float step rounds to a finite float; that is how
    // "3.40282347e+38", FLT_MAX in nine digits, still reads back.
    const double limit = std::numeric_limits<float>::max() + std::ldexp(1.0, 103);
    if (!std::isfinite(d) || std::fabs(d) >= limit) return false;
    out = static_cast<float>(d);
    return true;
}

std::string ShortJson(const Json& j, size_t maxLength) { return eng::JsonSnippet(j, maxLength); }

}  // namespace carshop
