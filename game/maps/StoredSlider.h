#pragma once
#include <string>

#include "engine/core/Component.h"

// A settings slider that opens where the save stands: value = (stored - offset) / scale, set
// without telling the slider's bindings, so opening the panel writes nothing.
class StoredSlider : public eng::Component {
   public:
    std::string key;  // a per-player float key, without the player prefix
    float offset = 0;
    float scale = 1;

    void OnEnable() override;
};
