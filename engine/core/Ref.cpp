/*
 * Gives each Handled a slot in one shared table and looks handles up in it. The constructor takes
 * a free slot or appends one; the destructor empties it and raises its generation. Resolve
 * compares generations, so an old handle gives null even after its slot is reused.
 */
#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

namespace {
struct Slot {
    Handled* ptr = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};
SlotTable& Table() {
    // Built on first use, so a Handled created during static initialization finds the table ready.
    static SlotTable t;
    return t;
}
}  // namespace

Handled::Handled() {
    auto& t = Table();
    if (!t.freeList.empty()) {
        slot = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].ptr = this;
    generation = t.slots[slot].generation;
}

Handled::~Handled() {
    auto& t = Table();
    auto& s = t.slots[slot];
    s.ptr = nullptr;
    // A handle taken at generation 1 stops matching once this makes it 2.
    ++s.generation;
    t.freeList.push_back(slot);
}

Handled* Handled::Resolve(uint32_t index, uint32_t gen) {
    auto& t = Table();
    if (index >= t.slots.size()) return nullptr;
    auto& s = t.slots[index];
    return s.generation == gen ? s.ptr : nullptr;
}

std::string DemangledName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && p ? p.get() : t.name();
    // Drops the leading namespace for messages: eng::Object reads as Object.
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}

}  // namespace eng
