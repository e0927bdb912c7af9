#include "engine/traffic/TrafficSpawner.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/traffic/TrafficManager.h"

namespace eng {

CARSHOP_COMPONENT(TrafficSpawner) { t.Field("manager", &TrafficSpawner::manager); }

void TrafficSpawner::Awake() { Attach(); }

// The manager may come later in the scene than the spawner's template was made.
void TrafficSpawner::Start() { Attach(); }

void TrafficSpawner::Attach() {
    if (!manager) manager = GetWorld().FindComponent<TrafficManager>();
    if (TrafficManager* m = manager.Get()) m->SetSpawner(this);
}

void TrafficSpawner::OnDestroy() {
    if (TrafficManager* m = manager.Get()) m->Clear();
}

}  // namespace eng
