#pragma once
#include <string>

#include "app/JsonText.h"
#include "engine/core/Reflection.h"

namespace eng {
class World;
}

namespace carshop {

// Turns a script's JSON into an engine value: true, 1, 1.5, "text", [x, y], [x, y, z],
// [r, g, b, a], null, "@/Object/Path" (an object, inactive ones too), and lists of these.
// `hint`, when known, is the type the value must become (a field's or an argument's): it decides
// between [r, g, b] as a colour or a vector, and keeps "@..." a text for a text field.
// Without a world only the form is checked: "@..." is accepted unresolved.
bool ScriptValueFromJson(const Json& j, const eng::FieldType* hint, eng::World* world, eng::Value& out,
                         std::string* why);

// The field type an operation's argument becomes; null for an operation without one.
const eng::FieldType* ArgumentType(eng::ArgKind kind);

// Whether a value found in the game is the expected one: numbers and vectors within `tolerance`,
// an empty reference equal to null, a resource equal to its path.
bool ScriptValueMatches(const eng::Value& found, const eng::Value& expected, float tolerance);

// The tolerance when a script gives none: a millionth of the expected magnitude (at least 1e-6),
// which forgives float rounding and nothing more.
float DefaultTolerance(const eng::Value& expected);

// Whether `v` converts to an operation's parameter the way the registry's call converts it.
bool ArgumentFits(eng::ArgKind kind, const eng::Value& v);

// "50000 (int)", "\"Garage\" (string)", "/UIRoot/Panel (object)".
std::string DescribeValue(const eng::Value& v);

}  // namespace carshop
