/*
 * Turns a dynamically typed value into plain types, object pointers and text, and compares two
 * values. The conversions test which alternative is held; the bool, int and float ones report a
 * misfit through an optional flag and return a zero value. ValuesEqual builds on them, so it
 * accepts mixed kinds such as int with float, and both it and ToString recurse into lists.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

Value::Value(Object* o) : ValueVariant(Ref<Object>(o)) {}
Value::Value(Component* c) : ValueVariant(Ref<Component>(c)) {}

// Tell a real false from a misfit by the flag: "0" gives false with ok true, "maybe" gives false
// with ok false.
bool Value::ToBool(bool* ok) const {
    if (ok) *ok = true;
    if (auto b = As<bool>()) return *b;
    if (auto i = As<int>()) return *i != 0;
    if (auto f = As<float>()) return *f != 0;
    if (auto s = As<std::string>()) {
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
    }
    if (ok) *ok = false;
    return false;
}

int Value::ToInt(bool* ok) const {
    if (ok) *ok = true;
    if (auto i = As<int>()) return *i;
    if (auto b = As<bool>()) return *b ? 1 : 0;
    if (auto f = As<float>()) {
        // Only whole numbers inside the int range pass: 3.0 gives 3, while 2.5, 3e9 and NaN fail.
        // The bound keeps the cast defined.
        if (std::nearbyint(*f) == *f && std::fabs(*f) < 2.1e9f) return static_cast<int>(*f);
    }
    if (ok) *ok = false;
    return 0;
}

float Value::ToFloat(bool* ok) const {
    if (ok) *ok = true;
    if (auto f = As<float>()) return *f;
    if (auto i = As<int>()) return static_cast<float>(*i);
    if (ok) *ok = false;
    return 0;
}

Object* Value::ToObject() const {
    if (auto r = As<Ref<Object>>()) return r->Get();
    if (auto c = As<Ref<Component>>()) return c->Get() ? c->Get()->OwnerObject() : nullptr;
    return nullptr;
}

Component* Value::ToComponent() const {
    if (auto c = As<Ref<Component>>()) return c->Get();
    return nullptr;
}

static std::string Num(float f) {
    char buf[32];
    // Nine significant digits are enough to read the same float back.
    std::snprintf(buf, sizeof buf, "%.9g", f);
    return buf;
}

std::string Value::ToString() const {
    if (IsNone()) return "none";
    if (auto b = As<bool>()) return *b ? "true" : "false";
    if (auto i = As<int>()) return std::to_string(*i);
    if (auto f = As<float>()) return Num(*f);
    if (auto s = As<std::string>()) return "\"" + *s + "\"";
    if (auto v = As<Vec2>()) return "[" + Num(v->x) + ", " + Num(v->y) + "]";
    if (auto v = As<Vec3>()) return "[" + Num(v->x) + ", " + Num(v->y) + ", " + Num(v->z) + "]";
    if (auto c = As<Color>()) return "[" + Num(c->r) + ", " + Num(c->g) + ", " + Num(c->b) + ", " + Num(c->a) + "]";
    // A component prints as the path of its object, so the text does not tell the two apart.
    if (As<Ref<Object>>() || As<Ref<Component>>()) {
        Object* o = ToObject();
        return o ? o->Path() : "null";
    }
    if (auto r = As<std::shared_ptr<Resource>>()) return *r ? "resource" : "null";
    if (auto l = As<ValueList>()) {
        std::string s = "[";
        for (size_t i = 0; i < l->size(); ++i) s += (i ? ", " : "") + (*l)[i].ToString();
        return s + "]";
    }
    return "?";
}

const char* Value::KindName() const {
    // Indexed by the variant's index, so the names must stay in the order of the alternatives in
    // ValueVariant.
    static const char* names[] = {"none",    "bool",   "int",    "float",     "string",   "vector2",
                                  "vector3", "colour", "object", "component", "resource", "list"};
    return names[index()];
}

bool ValuesEqual(const Value& a, const Value& b, float tol) {
    auto close = [tol](float x, float y) { return std::fabs(x - y) <= tol; };
    if ((a.Is<int>() || a.Is<float>()) && (b.Is<int>() || b.Is<float>())) {
        // Two ints compare exactly, whatever the tolerance: as floats, 16777217 and 16777216 would
        // come out equal.
        if (a.Is<int>() && b.Is<int>()) return *a.As<int>() == *b.As<int>();
        return close(a.ToFloat(), b.ToFloat());
    }
    if (a.Is<Vec3>() && b.Is<Vec3>()) {
        auto x = *a.As<Vec3>(), y = *b.As<Vec3>();
        return close(x.x, y.x) && close(x.y, y.y) && close(x.z, y.z);
    }
    if (a.Is<Color>() && b.Is<Color>()) {
        auto x = *a.As<Color>(), y = *b.As<Color>();
        return close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a);
    }
    // A component counts as its object here. When neither side leads to an object, the comparison
    // goes on below.
    if (a.ToObject() || b.ToObject()) return a.ToObject() == b.ToObject();
    if (a.Is<ValueList>() && b.Is<ValueList>()) {
        auto& x = *a.As<ValueList>();
        auto& y = *b.As<ValueList>();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!ValuesEqual(x[i], y[i], tol)) return false;
        return true;
    }
    // Different kinds are unequal here. Strings, bools and Vec2 land here too and compare without
    // the tolerance.
    return static_cast<const ValueVariant&>(a) == static_cast<const ValueVariant&>(b);
}

}  // namespace eng
