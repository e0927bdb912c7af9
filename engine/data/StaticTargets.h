#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

// Class-wide records (a class of static fields and static operations, never instantiated) reached
// by name, the way components are reached through the Registry: scenario scripts and tools read
// and write "Record.field" and call "Record.Operation" with one argument or none.
//
//   CARSHOP_STATIC_TARGET(TheManager) {
//       t.Field("currentCarID", &TheManager::currentCarID).Method("AddLevelPoints", &TheManager::AddLevelPoints);
//   }
//
// Field and argument types are those of component fields (ValueCodec) and operations.
struct StaticField {
    std::string name;
    FieldType type;
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // false: the value does not fit, the field keeps its value
};

struct StaticMethod {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Raises MissingError when the argument does not fit; callers run it inside a guard.
    std::function<void(const Value&)> invoke;
};

struct StaticTarget {
    std::string name;
    std::vector<StaticField> fields;
    std::vector<StaticMethod> methods;

    const StaticField* FindField(std::string_view field) const;
    const StaticMethod* FindMethod(std::string_view method) const;
};

class StaticTargets {
   public:
    static StaticTarget& Register(const std::string& name);
    static const StaticTarget* Find(std::string_view name);
    static std::vector<const StaticTarget*> All();
};

class StaticTargetBuilder {
   public:
    explicit StaticTargetBuilder(const char* name) : target(StaticTargets::Register(name)) {}

    template <class F>
    StaticTargetBuilder& Field(const char* name, F* variable) {
        StaticField f;
        f.name = name;
        f.type = ValueCodec<F>::Type();
        f.get = [variable] { return ValueCodec<F>::To(*variable); };
        f.set = [variable](const Value& v) { return ValueCodec<F>::From(v, *variable); };
        target.fields.push_back(std::move(f));
        return *this;
    }
    template <class R>
    StaticTargetBuilder& Method(const char* name, R (*fn)()) {
        target.methods.push_back({name, ArgKind::None, [fn](const Value&) { fn(); }});
        return *this;
    }
    template <class R, class A>
    StaticTargetBuilder& Method(const char* name, R (*fn)(A)) {
        target.methods.push_back({name, detail::ArgKindOf<A>(), [fn, name = std::string(name)](const Value& v) {
                                      std::remove_cvref_t<A> arg{};
                                      if (!detail::ConvertArg<A>(v, arg))
                                          ThrowMissing("argument " + v.ToString() + " (" + v.KindName() +
                                                       ") does not fit " + name);
                                      fn(arg);
                                  }});
        return *this;
    }

   private:
    StaticTarget& target;
};

}  // namespace eng

#define CARSHOP_STATIC_TARGET_NAMED(Type, Name)                              \
    static void CarshopRegisterStatic_##Type(::eng::StaticTargetBuilder& t); \
    [[maybe_unused]] static const bool carshopStaticRegistered_##Type = [] { \
        ::eng::StaticTargetBuilder builder(Name);                            \
        CarshopRegisterStatic_##Type(builder);                               \
        return true;                                                         \
    }();                                                                     \
    static void CarshopRegisterStatic_##Type([[maybe_unused]] ::eng::StaticTargetBuilder& t)
#define CARSHOP_STATIC_TARGET(Type) CARSHOP_STATIC_TARGET_NAMED(Type, #Type)
