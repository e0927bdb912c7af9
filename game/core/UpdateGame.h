#pragma once
#include "engine/core/Component.h"

// Carries the per-car values of an older save, which kept them under car ID + slot number for
// every career, over to keys that start with the career's name. Only bound from scene data.
class UpdateGame : public eng::Component {
   public:
    // Reads the old keys and writes the new ones; deletes nothing, so running it again rewrites the
    // same values. A career with fewer slot numbers than car IDs is migrated as far as both go.
    static void UpdateCareerCurrentCarBug();

    // What a control bound to "UpdateGame.UpdateCareerCurrentCarBug" runs.
    void UpdateCareerCurrentCarBugBound() { UpdateCareerCurrentCarBug(); }
};
