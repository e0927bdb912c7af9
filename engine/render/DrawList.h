#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class World;

// What a drawing component is to the renderer's gathering.
enum class DrawnKind : uint8_t { Mesh, Camera, Light, Projector, Flare, Particles };

class DrawnComponent;

// The drawing components of one world that are enabled on active objects, in the order they
// were enabled (a scene's file order as it loads). The renderer gathers from this list instead
// of walking every object of the world's trees: most objects (colliders, triggers, the UI's
// widgets, empty parents) draw nothing.
class DrawList {
   public:
    struct Entry {
        DrawnComponent* component = nullptr;  // null where one left: skipped, compacted away
        DrawnKind kind = DrawnKind::Mesh;
    };
    // The world's list with the gaps closed; empty for a world that draws nothing.
    static const std::vector<Entry>& Of(const World& world);

   private:
    friend class DrawnComponent;
    std::vector<Entry> entries;
    size_t gaps = 0;
    void Enter(DrawnComponent& c);
    void Leave(DrawnComponent& c);
    void Compact();
};

// A component the renderer gathers: it is on its world's DrawList from its enabling to its
// disabling or destruction, as the lifecycle reports them.
class DrawnComponent : public Component {
   public:
    explicit DrawnComponent(DrawnKind kind) : drawnKind(kind) {}
    DrawnComponent(const DrawnComponent& other) : Component(), drawnKind(other.drawnKind) {}
    DrawnComponent& operator=(const DrawnComponent&) = delete;
    ~DrawnComponent() override;
    DrawnKind GetDrawnKind() const { return drawnKind; }
    // Whether it is on its world's list now (enabled on an active object).
    bool Listed() const { return list != nullptr; }

    // Subclasses that override these call them too.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    friend class DrawList;
    DrawnKind drawnKind;
    DrawList* list = nullptr;
    size_t index = 0;
};

}  // namespace eng
