#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarKeeper.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/CameraRotateAround.h"
#include "game/maps/MapListHost.h"

class MapKeeper;
class MainGarageManager;

class MapList : public eng::Component, public MapListHost {
   public:
    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // The tiles of the list (MapListHost).
    const std::vector<eng::Ref<eng::Object>>& MapTiles() const override { return mapParents; }
    int CentredMap() const override { return currentMapArrayNo; }
    void CentreMap(int tile) override;
    void AskUnlock(int price) override;

    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    void BackToCarsButton();  // with the map list
    // ---- map list and settings panel (Maps.cpp, Settings.cpp) ----
    void OpenMaps();
    void UiCenterMap();
    void ClickedMapArrowRight();
    void ClickedMapArrowLeft();
    void SetActiveMapArrows();
    void UnlockMap();
    void UnlockMapYes();
    void SelectMap();
    void ClickedMapSelectButton();
    std::vector<std::shared_ptr<eng::Template>> mapObjects;
    std::vector<ObjRef> mapParents;  // the tiles, left to right
    std::vector<eng::Ref<MapKeeper>> mapKeepers;
    int currentMapArrayNo = 0;  // the centred tile
    eng::Ref<eng::ScrollView> mapScroll;
    std::shared_ptr<eng::Template> mapMenuObject;  // the tile
    ObjRef mapMenuPivot;                           // there until the list is built
    ButtonRef leftMapArrow, rightMapArrow, nextMapButton;
    ObjRef nextFade, mapUnlockedParent, mapUnlockedPivot, mapUnlockedBackground, mapUnlockedVortex;

   private:
    eng::Routine OpenMapsCo();
    eng::Routine UiCenterMapCo(int tile);
    eng::Routine SelectMapCoroutine(std::string sceneName);
    eng::Routine BackCars();
    void BuildMapList();
    void FillMapRecords(MapKeeper& keeper);  // best score and total drift of an open map
    void AskMapPurchase(int cash);           // the market, or the shared confirmation
};
