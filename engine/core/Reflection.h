/*
 * Describes component classes at run time, so that their fields can be read and written and their
 * operations called by name through Value. A CARSHOP_COMPONENT block runs during static
 * initialisation: its TypeBuilder gets a TypeInfo from Registry and fills it with lambdas that
 * hold member pointers. Those lambdas take a plain Component, cast it to the registered type and
 * leave the conversion to ValueCodec, picked at compile time from the member's C++ type. A field
 * whose type has no codec therefore does not compile.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace eng {

class Resource;

// Enums have no kind of their own: their codecs report String when the enum has registered names
// and Int otherwise.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, ObjectRef, ComponentRef, Resource, List, Binding };

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string resourceType;            // for Resource fields: the resource type name
    // Held by pointer because a FieldType cannot contain itself by value. A vector of vectors of
    // int becomes List, then List, then Int; for other kinds it stays null.
    std::shared_ptr<FieldType> element;  // for List fields
};

struct FieldInfo {
    std::string name;
    FieldType type;
    // Both accessors cast the component without a check, so pass only an instance of the type that
    // registered the field, or of a class derived from it.
    std::function<Value(const Component&)> get;
    // False when the value cannot become the field's type (the field keeps its value).
    std::function<bool(Component&, const Value&)> set;
};

enum class ArgKind { None, Bool, Int, Float, String, Vec3, Color, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Throws MissingError when the argument does not fit, before the operation runs, so a caller
    // outside Guard has to expect the exception.
    std::function<void(Component&, const Value&)> invoke;
};

// What the registry knows of one component type: how to make it, its fields and operations.
struct TypeInfo {
    std::string name;
    // std::type_index has no default constructor, so void marks "not set". The base entry keeps it
    // unless the registration block calls Base.
    std::type_index cppType = typeid(void);
    std::type_index baseCppType = typeid(void);
    // Empty for abstract types and those without a default constructor; test it before calling.
    std::function<std::unique_ptr<Component>()> create;
    // Registration appends here, and a push_back may move the elements, so a FieldInfo pointer
    // taken before registration has finished can dangle. The same holds for methods.
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* Base() const;
    const FieldInfo* FindField(std::string_view field) const;  // own, then base
    const MethodInfo* FindMethod(std::string_view method) const;
    std::vector<const FieldInfo*> AllFields() const;  // base first
};

// The one registry behind scene data, buttons, triggers, timed calls and scripts.
class Registry {
   public:
    // TypeBuilder keeps the returned reference while its block runs, so the record has to stay at
    // the same address for that long.
    static TypeInfo& Register(const std::string& name, std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();
    // Logs the refusal of a member name registered twice on a type.
    static void RefuseMember(const std::string& type, const std::string& member);
};

// Calls `method` on `c` with `arg`, converting the argument to the parameter type.
// Returns false (and logs) when there is no such operation or the argument does not fit.
bool CallByName(Component& c, std::string_view method, const Value& arg, bool logMissing = true);

// ---- conversions between C++ field types and Value ----
template <class T>
struct ValueCodec;

template <class T>
concept ComponentType = std::is_base_of_v<Component, T>;
// Resource is only declared here, which is enough for the base side of the test; T itself must be
// complete wherever the concept is checked.
template <class T>
concept ResourceType = std::is_base_of_v<Resource, T>;

template <>
struct ValueCodec<bool> {
    static FieldType Type() { return {FieldKind::Bool}; }
    static Value To(bool v) { return v; }
    static bool From(const Value& v, bool& out) {
        bool ok;
        out = v.ToBool(&ok);
        return ok;
    }
};
template <>
struct ValueCodec<int> {
    static FieldType Type() { return {FieldKind::Int}; }
    static Value To(int v) { return v; }
    static bool From(const Value& v, int& out) {
        bool ok;
        // Converted into a local first, so a value that does not fit leaves the caller's number as
        // it was.
        int r = v.ToInt(&ok);
        if (ok) out = r;
        return ok;
    }
};
// Named enums travel as text, so reordering the enumerators together with their names keeps stored
// values valid. With the names "Garage" and "Upgrade", enumerator 1 goes out as "Upgrade" and
// comes back as 1; an unknown name is refused and out is not touched.
template <class E>
requires(std::is_enum_v<E>&& EnumNames<E>::named) struct ValueCodec<E> {
    static FieldType Type() { return {FieldKind::String}; }
    static Value To(E v) { return std::string(EnumName(v)); }
    static bool From(const Value& v, E& out) {
        if (auto s = v.As<std::string>()) return EnumFromName(*s, out);
        return false;
    }
};

// The constraint is the exact opposite of the one above, so one enum never matches both.
// CARSHOP_ENUM_NAMES must come before the first use of ValueCodec<E>, because a template cannot be
// specialised after it has been instantiated.
template <class E>
requires(std::is_enum_v<E> && !EnumNames<E>::named) struct ValueCodec<E> {
    static FieldType Type() { return {FieldKind::Int}; }
    static Value To(E v) { return static_cast<int>(v); }
    static bool From(const Value& v, E& out) {
        bool ok;
        int r = v.ToInt(&ok);
        if (ok) out = static_cast<E>(r);
        return ok;
    }
};
template <>
struct ValueCodec<float> {
    static FieldType Type() { return {FieldKind::Float}; }
    static Value To(float v) { return v; }
    static bool From(const Value& v, float& out) {
        bool ok;
        float r = v.ToFloat(&ok);
        if (ok) out = r;
        return ok;
    }
};
template <>
struct ValueCodec<std::string> {
    static FieldType Type() { return {FieldKind::String}; }
    static Value To(const std::string& v) { return v; }
    static bool From(const Value& v, std::string& out) {
        if (auto s = v.As<std::string>()) {
            out = *s;
            return true;
        }
        return false;
    }
};
template <>
struct ValueCodec<Vec2> {
    static FieldType Type() { return {FieldKind::Vec2}; }
    static Value To(Vec2 v) { return v; }
    static bool From(const Value& v, Vec2& out) {
        if (auto p = v.As<Vec2>()) {
            out = *p;
            return true;
        }
        // A Vec3 is accepted by dropping z: (1, 2, 3) is stored as (1, 2).
        if (auto p = v.As<Vec3>()) {
            out = {p->x, p->y};
            return true;
        }
        return false;
    }
};
template <>
struct ValueCodec<Vec3> {
    static FieldType Type() { return {FieldKind::Vec3}; }
    static Value To(Vec3 v) { return v; }
    static bool From(const Value& v, Vec3& out) {
        if (auto p = v.As<Vec3>()) {
            out = *p;
            return true;
        }
        // The reverse widening puts z at 0, so (1, 2) is stored as (1, 2, 0).
        if (auto p = v.As<Vec2>()) {
            out = {p->x, p->y, 0};
            return true;
        }
        return false;
    }
};
template <>
struct ValueCodec<Color> {
    static FieldType Type() { return {FieldKind::Color}; }
    static Value To(Color v) { return v; }
    static bool From(const Value& v, Color& out) {
        if (auto p = v.As<Color>()) {
            out = *p;
            return true;
        }
        return false;
    }
};
template <>
struct ValueCodec<Ref<Object>> {
    static FieldType Type() { return {FieldKind::ObjectRef}; }
    static Value To(const Ref<Object>& v) { return v; }
    static bool From(const Value& v, Ref<Object>& out) {
        // None is a valid value that clears the reference. A value that holds something but leads
        // to no object is refused below, and the old reference stays.
        if (v.IsNone()) {
            out.Reset();
            return true;
        }
        Object* o = v.ToObject();
        if (!o) return false;
        out = o;
        return true;
    }
};
template <ComponentType T>
struct ValueCodec<Ref<T>> {
    static FieldType Type() { return {FieldKind::ComponentRef}; }
    // Every component type goes out as Ref<Component>, so the exact type is lost here and From has
    // to test for it again. A destroyed target goes out as an empty reference.
    static Value To(const Ref<T>& v) { return Ref<Component>(v.Get()); }
    static bool From(const Value& v, Ref<T>& out) {
        if (v.IsNone()) {
            out.Reset();
            return true;
        }
        if (auto c = v.ToComponent()) {
            if (auto t = dynamic_cast<T*>(c)) {
                out = t;
                return true;
            }
            // A component of another type still serves as a pointer to its object: the first live
            // T on that object is taken. The component must be attached, since GetObject
            // dereferences its owner.
            if (auto t = c->GetObject().template GetComponent<T>()) {
                out = t;
                return true;
            }
            return false;
        }
        if (auto o = v.ToObject()) {
            if (auto t = o->GetComponent<T>()) {
                out = t;
                return true;
            }
        }
        return false;
    }
};
template <ResourceType T>
struct ValueCodec<std::shared_ptr<T>> {
    static FieldType Type() { return {FieldKind::Resource, T::ResourceTypeName()}; }
    static Value To(const std::shared_ptr<T>& v) { return std::shared_ptr<Resource>(v); }
    static bool From(const Value& v, std::shared_ptr<T>& out) {
        if (v.IsNone()) {
            out.reset();
            return true;
        }
        if (auto r = v.As<std::shared_ptr<Resource>>()) {
            // A value that holds a null resource pointer counts as none and clears the field; it
            // is not a misfit.
            if (!*r) {
                out.reset();
                return true;
            }
            // The value carries only the base type, so a resource of the wrong kind shows up here
            // and is refused with out unchanged.
            auto t = std::dynamic_pointer_cast<T>(*r);
            if (!t) return false;
            out = t;
            return true;
        }
        return false;
    }
};
// A binding travels as the list [target, call, arg] (arg absent when unbound).
template <>
struct ValueCodec<Binding> {
    static FieldType Type() { return {FieldKind::Binding}; }
    static Value To(const Binding& b) {
        ValueList l{Value(b.target), Value(b.call)};
        if (b.hasArg) l.push_back(b.arg);
        return l;
    }
    static bool From(const Value& v, Binding& out) {
        auto l = v.As<ValueList>();
        if (!l || l->size() < 2 || !(*l)[1].Is<std::string>()) return false;
        // A first element that yields no object does not refuse the binding; only a short list or
        // a call that is not a string does.
        out.target = (*l)[0].ToObject();
        out.call = *(*l)[1].As<std::string>();
        // The length alone decides: two elements mean no bound argument, three mean a bound one,
        // even if that third element is none.
        out.hasArg = l->size() > 2;
        // Assigned in both cases, so a Binding that is reused does not keep an argument from
        // before.
        out.arg = out.hasArg ? (*l)[2] : Value{};
        return true;
    }
};
template <class E>
struct ValueCodec<std::vector<E>> {
    static FieldType Type() {
        FieldType t{FieldKind::List};
        t.element = std::make_shared<FieldType>(ValueCodec<E>::Type());
        return t;
    }
    static Value To(const std::vector<E>& v) {
        ValueList list;
        list.reserve(v.size());
        for (auto& e : v) list.push_back(ValueCodec<E>::To(e));
        return list;
    }
    static bool From(const Value& v, std::vector<E>& out) {
        auto list = v.As<ValueList>();
        if (!list) return false;
        // Filled aside and moved in at the end, so the change is all or nothing: if the third of
        // three elements does not convert, out keeps its old contents. Elements need a default
        // constructor for this.
        std::vector<E> result(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            if (!ValueCodec<E>::From((*list)[i], result[i])) return false;
        out = std::move(result);
        return true;
    }
};

namespace detail {
// Reference and const are stripped first, so const std::string& reports String. The result only
// labels the parameter; ConvertArg does the conversion.
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, Vec3>)
        return ArgKind::Vec3;
    else if constexpr (std::is_same_v<D, Color>)
        return ArgKind::Color;
    else
        return ArgKind::Object;
}
template <class A>
bool ConvertArg(const Value& v, std::remove_cvref_t<A>& out) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, Object*>) {
        out = v.ToObject();
        // The operation receives null only when the caller passed none; any other value without an
        // object is a misfit.
        return out != nullptr || v.IsNone();
    } else if constexpr (std::is_pointer_v<D>) {
        using C = std::remove_pointer_t<D>;
        // Borrowing the Ref codec gives component parameters the same rules as component fields:
        // the component itself, another one on its object, or one found on a given object.
        Ref<C> r;
        if (!ValueCodec<Ref<C>>::From(v, r)) return false;
        out = r.Get();
        return true;
    } else {
        return ValueCodec<D>::From(v, out);
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
   public:
    explicit TypeBuilder(const char* name) : info(Registry::Register(name, typeid(T))) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Stores just the type index and copies no members. B may be registered later than T,
        // since the order of static initialisation between source files is unspecified.
        info.baseCppType = typeid(B);
        return *this;
    }
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        // A refused name still returns the builder, so the rest of the chain is registered.
        if (Taken(name)) return *this;
        FieldInfo f;
        f.name = name;
        f.type = ValueCodec<F>::Type();
        f.get = [member](const Component& c) { return ValueCodec<F>::To(static_cast<const T&>(c).*member); };
        // Writes straight into the member; the component gets no call telling it that the field
        // changed.
        f.set = [member](Component& c, const Value& v) { return ValueCodec<F>::From(v, static_cast<T&>(c).*member); };
        info.fields.push_back(std::move(f));
        return *this;
    }
    // The argument is ignored and the result discarded. Const member functions, and those with two
    // or more parameters, match neither overload of Method.
    template <class R>
    TypeBuilder& Method(const char* name, R (T::*fn)()) {
        if (Taken(name)) return *this;
        info.methods.push_back({name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Method(const char* name, R (T::*fn)(A)) {
        if (Taken(name)) return *this;
        info.methods.push_back(
            {name, detail::ArgKindOf<A>(), [fn, name = std::string(name)](Component& c, const Value& v) {
                 // Holds the converted argument for the length of the call, so an operation taking
                 // a reference must not keep it.
                 std::remove_cvref_t<A> arg{};
                 if (!detail::ConvertArg<A>(v, arg))
                     ThrowMissing("argument " + v.ToString() + " (" + v.KindName() + ") does not fit " + name);
                 (static_cast<T&>(c).*fn)(arg);
             }});
        return *this;
    }

   private:
    // Several registration blocks merge into one type: a member name given twice is refused, so
    // that a name always means the first member registered under it.
    bool Taken(const char* name) {
        // Fields and methods share one set of names: after Field("speed"), Method("speed") is
        // refused. Only this type's own lists are searched, so a name used by the base can be
        // registered again, and look-ups that go from own to base then find this one.
        const bool taken =
            std::any_of(info.fields.begin(), info.fields.end(), [&](const FieldInfo& f) { return f.name == name; }) ||
            std::any_of(info.methods.begin(), info.methods.end(), [&](const MethodInfo& m) { return m.name == name; });
        if (taken) Registry::RefuseMember(info.name, name);
        return taken;
    }
    // Refers to the registry's own record, so each added member is stored there at once and the
    // builder can be discarded.
    TypeInfo& info;
};

}  // namespace eng

// Registers a component type with the registry:
//   CARSHOP_COMPONENT(Rotator) { t.Field("speed", &Rotator::speed).Method("Flip", &Rotator::Flip); }
#define CARSHOP_COMPONENT_NAMED(Type, Name)                            \
    static void CarshopRegister_##Type(::eng::TypeBuilder<Type>& t);   \
    [[maybe_unused]] static const bool carshopRegistered_##Type = [] { \
        ::eng::TypeBuilder<Type> builder(Name);                        \
        CarshopRegister_##Type(builder);                               \
        return true;                                                   \
    }();                                                               \
    static void CarshopRegister_##Type([[maybe_unused]] ::eng::TypeBuilder<Type>& t)
// Type is pasted into identifiers, so it must be a plain name without "::"; place the block inside
// the type's namespace instead. Two blocks for one type in the same source file would define the
// same function twice. When linked from a static library, the object file must be pulled in by
// something else, or its registration does not run.
#define CARSHOP_COMPONENT(Type) CARSHOP_COMPONENT_NAMED(Type, #Type)
