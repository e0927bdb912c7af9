#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace carshop {

// Scripts and save files keep their authors' key order, so messages quote them as written.
using Json = nlohmann::ordered_json;

// Parses `text` through the engine's one JSON reader; false with `error` giving
// "<label>: line L, column C: <what>".
bool ParseJsonText(const std::string& text, const std::string& label, Json& out, std::string* error);

// A JSON number as a float, rounded to nearest; false when it is not a number or lies beyond
// the float range (it would become infinite).
bool JsonToFloat(const Json& j, float& out);

// A JSON value as a short one-line text for messages.
std::string ShortJson(const Json& j, size_t maxLength = 80);

}  // namespace carshop
