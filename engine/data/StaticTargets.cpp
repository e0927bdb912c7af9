/*
 * Keeps one process-wide table of records by name, created on first use so that static
 * initialisers in other source files can call Register in whatever order they run, and lets Find
 * and All read it.
 */
#include "engine/data/StaticTargets.h"

#include <map>
#include <memory>

namespace eng {

namespace {
// Pointers stay valid while more records register: each record lives on its own.
std::map<std::string, std::unique_ptr<StaticTarget>, std::less<>>& Targets() {
    static std::map<std::string, std::unique_ptr<StaticTarget>, std::less<>> targets;
    return targets;
}
}  // namespace

const StaticField* StaticTarget::FindField(std::string_view field) const {
    // The first match wins, and the pointer lasts only until another field is appended to the
    // vector.
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const StaticMethod* StaticTarget::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

StaticTarget& StaticTargets::Register(const std::string& name) {
    // A repeated name gets the same record back, so later fields append to it.
    auto& slot = Targets()[name];
    if (!slot) {
        slot = std::make_unique<StaticTarget>();
        slot->name = name;
    }
    return *slot;
}

const StaticTarget* StaticTargets::Find(std::string_view name) {
    auto it = Targets().find(name);
    return it == Targets().end() ? nullptr : it->second.get();
}

std::vector<const StaticTarget*> StaticTargets::All() {
    std::vector<const StaticTarget*> out;
    for (auto& [name, t] : Targets()) out.push_back(t.get());
    return out;
}

}  // namespace eng
