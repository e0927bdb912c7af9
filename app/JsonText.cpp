#include "app/JsonText.h"

#include <cmath>
#include <limits>

namespace carshop {

bool ParseJsonText(const std::string& text, const std::string& label, Json& out, std::string* error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        size_t pos = std::min<size_t>(e.byte, text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i + 1 < pos; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (auto k = what.find("syntax error"); k != std::string::npos) what = what.substr(k);
        *error = label + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }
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

std::string ShortJson(const Json& j, size_t maxLength) {
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > maxLength) s = s.substr(0, maxLength - 3) + "...";
    return s;
}

}  // namespace carshop
