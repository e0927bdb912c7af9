/*
 * Converts a script's JSON into engine values, compares values found in the game with expected
 * ones, checks arguments and words values for messages. ScriptValueFromJson picks a case by the
 * JSON's kind first and the hint second, and calls itself for list elements. It needs the world
 * just to load resources and to look up object paths, so the same code also checks a script before
 * anything runs. ScriptValueMatches and DefaultTolerance then work on the values it produced.
 */
#include "app/ScriptValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/JsonText.h"
#include "app/ScriptTarget.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace carshop {

using json = Json;

namespace {

// The converted number is thrown away; only JsonToFloat's answer counts. It also serves as the
// predicate for whole arrays in NumberArray.
bool FitsFloat(const json& j) {
    float f;
    return JsonToFloat(j, f);
}

// True only for exactly `n` elements that each fit a float, so F can read every one of them
// afterwards.
bool NumberArray(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    return std::all_of(j.begin(), j.end(), FitsFloat);
}

// Makes no check of its own: callers run FitsFloat or NumberArray on the value first.
float F(const json& j) { return j.get<float>(); }

// Writes through `why` without a null test, so callers must pass a real string. The constant false
// lets a caller report and leave in one return statement.
bool Fail(std::string* why, const std::string& msg) {
    *why = msg;
    return false;
}

// The largest absolute component, so (3, -7, 2) gives 7. Lists recurse into their elements, and
// kinds without numbers count as 0.
float Magnitude(const eng::Value& v) {
    if (auto f = v.As<float>()) return std::fabs(*f);
    if (auto i = v.As<int>()) return std::fabs(static_cast<float>(*i));
    if (auto p = v.As<eng::Vec2>()) return std::max(std::fabs(p->x), std::fabs(p->y));
    if (auto p = v.As<eng::Vec3>()) return std::max({std::fabs(p->x), std::fabs(p->y), std::fabs(p->z)});
    if (auto c = v.As<eng::Color>())
        return std::max({std::fabs(c->r), std::fabs(c->g), std::fabs(c->b), std::fabs(c->a)});
    if (auto l = v.As<eng::ValueList>()) {
        float m = 0;
        for (auto& e : *l) m = std::max(m, Magnitude(e));
        return m;
    }
    return 0;
}

// What a script's null matches: no value, a reference that yields no object, or a null resource. A
// plain 0, false or "" is not empty.
bool IsEmptyReference(const eng::Value& v) {
    if (v.IsNone()) return true;
    if (v.Is<eng::Ref<eng::Object>>() || v.Is<eng::Ref<eng::Component>>()) return v.ToObject() == nullptr;
    if (auto r = v.As<std::shared_ptr<eng::Resource>>()) return !*r;
    return false;
}

}  // namespace

const eng::FieldType* ArgumentType(eng::ArgKind kind) {
    // The switch below picks rows by index, so the order here must stay in step with it. Being
    // static, the rows outlive the call and the returned pointers stay valid.
    static const eng::FieldType types[] = {
        {eng::FieldKind::Bool}, {eng::FieldKind::Int},   {eng::FieldKind::Float},     {eng::FieldKind::String},
        {eng::FieldKind::Vec3}, {eng::FieldKind::Color}, {eng::FieldKind::ObjectRef},
    };
    switch (kind) {
        case eng::ArgKind::None:
            return nullptr;
        case eng::ArgKind::Bool:
            return &types[0];
        case eng::ArgKind::Int:
            return &types[1];
        case eng::ArgKind::Float:
            return &types[2];
        case eng::ArgKind::String:
            return &types[3];
        case eng::ArgKind::Vec3:
            return &types[4];
        case eng::ArgKind::Color:
            return &types[5];
        case eng::ArgKind::Object:
            return &types[6];
    }
    return nullptr;
}

bool ScriptValueFromJson(const json& j, const eng::FieldType* hint, eng::World* world, eng::Value& out,
                         std::string* why) {
    using K = eng::FieldKind;
    K kind = hint ? hint->kind : K::Binding;  // Binding: no hint
    // `hint` has to be tested as well, because `kind` is also Binding when there is no hint.
    if (hint && kind == K::Binding) return Fail(why, "bindings cannot be set or compared by a script");
    if (j.is_null()) {
        out = eng::Value{};
        return true;
    }
    // Booleans ignore the hint; whether one suits the target is not decided here.
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    // Integers are let through because they get their own range checks below. A fraction or
    // exponent form such as 1e39 stops here.
    if (j.is_number() && !FitsFloat(j) && !j.is_number_integer())
        return Fail(why, ShortJson(j) + " is beyond the range of a float");
    if (j.is_number_integer()) {
        // A float target takes whole numbers by float range, so 3000000000 passes here, while for
        // other kinds it is refused as above 2147483647.
        if (kind == K::Float) {
            if (!FitsFloat(j)) return Fail(why, ShortJson(j) + " is beyond the range of a float");
            out = F(j);
            return true;
        }
        // Unsigned numbers are compared unsigned: read as int64_t, 18446744073709551615 would turn
        // into -1 and pass as an int.
        bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                           : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                 j.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return Fail(why, ShortJson(j) + " is beyond the range of an int");
        out = static_cast<int>(j.get<int64_t>());
        return true;
    }
    if (j.is_number()) {
        out = F(j);
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Without a hint a leading '@' also means a reference; only text and resource targets keep
        // it as an ordinary character.
        bool reference = !s.empty() && s[0] == '@' && kind != K::String && kind != K::Resource;
        // With no world to load from, a resource name falls through to the next case and comes
        // back as plain text.
        if (!reference && kind == K::Resource && world) {
            auto r = world->GetResources().Load(s, hint->resourceType);
            if (!r) return Fail(why, "there is no " + hint->resourceType + " \"" + s + "\"");
            out = eng::Value{r};
            return true;
        }
        if (!reference) {
            out = s;
            return true;
        }
        // Refuses a lone "@" and relative forms such as "@Root" before any lookup.
        if (s.size() < 2 || s[1] != '/')
            return Fail(why, "a reference in a script names an object by its whole path: \"@/Root/Child\", not " +
                                 ShortJson(j));
        if (!world) {
            out = eng::Value{};
            return true;
        }
        // Dropping the '@' leaves the leading slash that the path needs: "@/Root/Child" looks up
        // "/Root/Child".
        eng::Object* o = FindObjectByPath(*world, s.substr(1));
        if (!o) return Fail(why, "there is no object " + s.substr(1));
        out = eng::Value(o);
        return true;
    }
    if (j.is_array()) {
        // Elements are built in a local list, so `out` is untouched when one fails. Messages count
        // from 1 and nest, as in "element 2: element 1: ...".
        if (kind == K::List) {
            eng::ValueList list;
            for (size_t i = 0; i < j.size(); ++i) {
                eng::Value e;
                if (!ScriptValueFromJson(j[i], hint->element.get(), world, e, why)) {
                    *why = "element " + std::to_string(i + 1) + ": " + *why;
                    return false;
                }
                list.push_back(std::move(e));
            }
            out = std::move(list);
            return true;
        }
        // Three numbers get an alpha of 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
        if (kind == K::Color) {
            if (NumberArray(j, 3))
                out = eng::Color{F(j[0]), F(j[1]), F(j[2]), 1};
            else if (NumberArray(j, 4))
                out = eng::Color{F(j[0]), F(j[1]), F(j[2]), F(j[3])};
            else
                return Fail(why, "expected a colour [r, g, b] or [r, g, b, a], found " + ShortJson(j));
            return true;
        }
        // A vector target accepts two or three numbers, and the length decides which vector comes
        // out. Without a hint the length alone chooses: two, three or four numbers give Vec2, Vec3
        // or Color.
        if (kind == K::Vec2 || kind == K::Vec3 || !hint) {
            if (NumberArray(j, 2))
                out = eng::Vec2{F(j[0]), F(j[1])};
            else if (NumberArray(j, 3))
                out = eng::Vec3{F(j[0]), F(j[1]), F(j[2])};
            else if (NumberArray(j, 4) && !hint)
                out = eng::Color{F(j[0]), F(j[1]), F(j[2]), F(j[3])};
            else if (hint)
                return Fail(why, std::string("expected ") + (kind == K::Vec2 ? "[x, y]" : "[x, y, z]") + ", found " +
                                     ShortJson(j));
            else {
                // Everything else without a hint becomes a list, such as [], ["a", 1] or five
                // numbers, and each element is again converted without a hint.
                eng::ValueList list;
                for (auto& e : j) {
                    eng::Value v;
                    if (!ScriptValueFromJson(e, nullptr, world, v, why)) return false;
                    list.push_back(std::move(v));
                }
                out = std::move(list);
            }
            return true;
        }
        return Fail(why, "a list " + ShortJson(j) + " does not fit here");
    }
    return Fail(why, "a JSON object " + ShortJson(j) + " is not a value");
}

// Goes from special kinds to general ones: null, resources, Vec2, lists and references are settled
// first, and the rest goes to ValuesEqual. Lists recurse with the same tolerance and must agree in
// length and order.
bool ScriptValueMatches(const eng::Value& found, const eng::Value& expected, float tolerance) {
    if (expected.IsNone()) return IsEmptyReference(found);
    if (auto r = found.As<std::shared_ptr<eng::Resource>>()) {
        // A null resource matches no path, not even an empty one.
        if (auto s = expected.As<std::string>()) return *r && (*r)->path == *s;
        if (auto e = expected.As<std::shared_ptr<eng::Resource>>()) return *r == *e;
        return false;
    }
    auto close = [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance; };
    if (auto a = found.As<eng::Vec2>()) {
        if (auto b = expected.As<eng::Vec2>()) return close(a->x, b->x) && close(a->y, b->y);
        return false;
    }
    if (auto a = found.As<eng::ValueList>()) {
        auto b = expected.As<eng::ValueList>();
        if (!b || a->size() != b->size()) return false;
        for (size_t i = 0; i < a->size(); ++i)
            if (!ScriptValueMatches((*a)[i], (*b)[i], tolerance)) return false;
        return true;
    }
    if (found.Is<eng::Ref<eng::Object>>() || found.Is<eng::Ref<eng::Component>>())
        return (expected.Is<eng::Ref<eng::Object>>() || expected.Is<eng::Ref<eng::Component>>()) &&
               found.ToObject() == expected.ToObject();
    // A bool field compared with true, an int with 3.0: by value, not by spelling.
    if (found.Is<bool>() != expected.Is<bool>()) return false;
    return eng::ValuesEqual(found, expected, tolerance);
}

// Tries the conversion and keeps only its success flag. An operation without an argument accepts
// anything, and a Vec3 parameter also takes a Vec2.
bool ArgumentFits(eng::ArgKind k, const eng::Value& v) {
    bool ok = false;
    switch (k) {
        case eng::ArgKind::None:
            return true;
        case eng::ArgKind::Bool:
            v.ToBool(&ok);
            return ok;
        case eng::ArgKind::Int:
            v.ToInt(&ok);
            return ok;
        case eng::ArgKind::Float:
            v.ToFloat(&ok);
            return ok;
        case eng::ArgKind::String:
            return v.Is<std::string>();
        case eng::ArgKind::Vec3:
            return v.Is<eng::Vec3>() || v.Is<eng::Vec2>();
        case eng::ArgKind::Color:
            return v.Is<eng::Color>();
        case eng::ArgKind::Object:
            // None passes as a null object, but any other value must yield an object.
            return v.IsNone() || v.ToObject() != nullptr;
    }
    return false;
}

// An expected 50000 allows a difference of 0.05, while an expected 0.2 stays at the floor of 1e-6.
float DefaultTolerance(const eng::Value& expected) { return 1e-6f * std::max(1.0f, Magnitude(expected)); }

// References and resources come before the general case so that they print as paths, and each is
// tested for null before its path is read.
std::string DescribeValue(const eng::Value& v) {
    if (v.Is<eng::Ref<eng::Object>>() || v.Is<eng::Ref<eng::Component>>()) {
        eng::Object* o = v.ToObject();
        if (!o) return "null (empty reference)";
        if (auto c = v.ToComponent()) return o->Path() + " (" + c->TypeName() + ")";
        return o->Path() + " (object)";
    }
    if (auto r = v.As<std::shared_ptr<eng::Resource>>())
        return *r ? "\"" + (*r)->path + "\" (resource)" : "null (no resource)";
    return v.ToString() + " (" + v.KindName() + ")";
}

}  // namespace carshop
