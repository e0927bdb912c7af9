/*
 * Holds the one table of component types and answers lookups by name or by C++ type. Register
 * fills it, and TypeInfo's lookups walk from a type to its base through the registry at call time,
 * so types may register in any order. The records sit behind unique_ptr, which keeps their
 * addresses fixed while the maps grow. Found fields and methods are pointers into a record's
 * vectors, so they hold only until that record gains another member.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {

namespace {
struct RegistryState {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<std::unique_ptr<TypeInfo>> refused;  // kept so their builders have somewhere to write
};
RegistryState& State() {
    // Built on first use, because registrations run during static initialization, in no fixed
    // order between source files.
    static RegistryState s;
    return s;
}
}  // namespace

// Registering the same type under the same name again returns the existing record, so several
// blocks can add to it.
TypeInfo& Registry::Register(const std::string& name, std::type_index type) {
    auto& s = State();
    auto& slot = s.byName[name];
    if (slot && slot->cppType != type) {
        // Scene data names types: a second type under a taken name would make it mean either.
        Log::Error("the component name \"" + name + "\" is taken by another type: the second registration is refused");
        // Neither map points to the refused record, so lookups do not find it.
        s.refused.push_back(std::make_unique<TypeInfo>());
        s.refused.back()->name = name;
        s.refused.back()->cppType = type;
        return *s.refused.back();
    }
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->cppType = type;
    s.byType[type] = slot.get();
    return *slot;
}

void Registry::RefuseMember(const std::string& type, const std::string& member) {
    Log::Error(type + " registers \"" + member + "\" twice: the second is refused");
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto& s = State();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto& s = State();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : State().byName) out.push_back(t.get());
    return out;
}

const TypeInfo* TypeInfo::Base() const {
    // void marks a type with no declared base; an unregistered base also gives null and ends the
    // walk.
    if (baseCppType == std::type_index(typeid(void))) return nullptr;
    return Registry::Find(baseCppType);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// A false return means that the operation is missing; an argument that does not fit is handled
// inside invoke, through ThrowMissing.
bool CallByName(Component& c, std::string_view method, const Value& arg, bool logMissing) {
    const TypeInfo* t = c.Type();
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m) {
        if (logMissing) Log::Error(c.TypeName() + " has no operation " + std::string(method));
        return false;
    }
    m->invoke(c, arg);
    return true;
}

}  // namespace eng
