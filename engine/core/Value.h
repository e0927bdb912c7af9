#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {

class Object;
class Component;
class Resource;
struct Value;
using ValueList = std::vector<Value>;

// A dynamically typed value: what calls by name, reflected fields and scripts pass around.
using ValueVariant = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, Ref<Object>,
                                  Ref<Component>, std::shared_ptr<Resource>, ValueList>;

struct Value : ValueVariant {
    using ValueVariant::ValueVariant;
    Value() = default;
    Value(const char* s) : ValueVariant(std::string(s)) {}
    Value(double d) : ValueVariant(static_cast<float>(d)) {}
    Value(Object* o);
    Value(Component* c);

    bool IsNone() const { return std::holds_alternative<std::monostate>(*this); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(*this);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(this);
    }

    // Lenient conversions used when a caller's argument must fit an operation's parameter.
    bool ToBool(bool* ok = nullptr) const;
    int ToInt(bool* ok = nullptr) const;
    float ToFloat(bool* ok = nullptr) const;
    std::string ToString() const;  // for messages and scripts: a readable form of any value
    Object* ToObject() const;      // an object, or the object of a component
    Component* ToComponent() const;

    const char* KindName() const;
};

bool ValuesEqual(const Value& a, const Value& b, float tolerance = 0.0f);

}  // namespace eng
