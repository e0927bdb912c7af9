#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// One map: on each template of "MapObjects/" (title, price, scene) and on each tile of the
// garage's map strip, where the garage copies the template's values in and fills the faces.
class MapKeeper : public eng::Component {
   public:
    std::string mapID;  // on a tile: the name of its template
    std::string mapTitle;
    int mapPrice = 0;
    std::string mapSceneName;
    eng::Ref<eng::Sprite> mapTexture;  // shows "MapTextures/" + mapID
    eng::Ref<eng::Object> lockedParent, unlockedParent;
    eng::Ref<eng::Label> titleLabel, bestScoreLabel, carBestLabel, totalDriftLabel, totalDriftKMLabel, costLabel;
    bool unlocked = false;
};
