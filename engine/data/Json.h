#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// The one way the game reads JSON: scenes, templates, materials, key bindings, scripts, save
// imports. Every failure is a message "<label>: line L, column C: <what>" (or "<label>: <what>"
// for a file that cannot be read), never an exception: a syntax error, a number beyond the range
// of a double, nesting deeper than kJsonMaxDepth (refused before going deeper, so hostile input
// cannot exhaust the stack), text that is not UTF-8, and a property given twice in one object.
// Objects keep their properties in file order when read as ordered_json; building one is linear
// in its size either way.

constexpr int kJsonMaxDepth = 200;

bool ParseJson(std::string_view text, const std::string& label, nlohmann::json& out, std::string* error);
bool ParseJson(std::string_view text, const std::string& label, nlohmann::ordered_json& out, std::string* error);

// Where the value at `pointer` ("/inputs/3/frame": object keys and array indices, outermost
// first, as in a JSON pointer with ~0 and ~1 escapes) starts in `text`, as "<label>: line L,
// column C"; where the nearest enclosing value starts when a step is missing. For messages about
// a value read from well-formed text: the parsed value keeps no positions.
std::string JsonWhere(std::string_view text, const std::string& label, std::string_view pointer);

// Every file the game reads whole stops here: a device or pipe may never end.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// The whole file as bytes; false with "<label>: cannot be read: <why>" (missing, a folder, no
// access, larger than kMaxFileBytes).
bool ReadTextFile(const std::string& path, const std::string& label, std::string& text, std::string* error);

bool ReadJsonFile(const std::string& path, const std::string& label, nlohmann::json& out, std::string* error);
bool ReadJsonFile(const std::string& path, const std::string& label, nlohmann::ordered_json& out, std::string* error);

// A value as a short one-line text for messages; bad UTF-8 shows as U+FFFD. Never throws, and
// never recurses deeper than the reader lets values be.
std::string JsonSnippet(const nlohmann::json& j, size_t maxLength = 60);
std::string JsonSnippet(const nlohmann::ordered_json& j, size_t maxLength = 60);

}  // namespace eng
