#include "engine/render/DrawList.h"

#include <unordered_map>

#include "engine/core/World.h"

namespace eng {

namespace {
// By world: tests and tools make several in turn. A list outlives its world empty, its
// components having left as they were destroyed; a later world at that address starts on it.
std::unordered_map<const World*, DrawList>& Lists() {
    static std::unordered_map<const World*, DrawList> lists;
    return lists;
}
}  // namespace

const std::vector<DrawList::Entry>& DrawList::Of(const World& world) {
    static const std::vector<Entry> none;
    auto it = Lists().find(&world);
    if (it == Lists().end()) return none;
    it->second.Compact();
    return it->second.entries;
}

void DrawList::Enter(DrawnComponent& c) {
    if (c.list) return;
    c.list = this;
    c.index = entries.size();
    entries.push_back({&c, c.drawnKind});
}

void DrawList::Leave(DrawnComponent& c) {
    if (c.list != this) return;
    entries[c.index].component = nullptr;
    ++gaps;
    c.list = nullptr;
}

// Closing the gaps keeps the order: the gathering's order is the drawing's, which repeats.
void DrawList::Compact() {
    if (!gaps) return;
    size_t w = 0;
    for (Entry& e : entries) {
        if (!e.component) continue;
        e.component->index = w;
        entries[w++] = e;
    }
    entries.resize(w);
    gaps = 0;
}

DrawnComponent::~DrawnComponent() {
    if (list) list->Leave(*this);
}

void DrawnComponent::OnEnable() {
    if (!list) Lists()[&GetWorld()].Enter(*this);
}

void DrawnComponent::OnDisable() {
    if (list) list->Leave(*this);
}

void DrawnComponent::OnDestroy() {
    if (list) list->Leave(*this);
}

}  // namespace eng
