#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/maps/MapListHost.h"

namespace eng {
class Button;
class Label;
class Object;
class ScrollView;
class Template;
}  // namespace eng
class MainGarageManager;
class MapKeeper;

// The map list: a strip of map tiles built once from "MapObjects/", centred one at a time; a
// locked map is bought with cash through the showroom's shared confirmation, an open one is
// driven.
class MapList : public eng::Component, public MapListHost {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // The tiles of the list (MapListHost).
    const std::vector<eng::Ref<eng::Object>>& MapTiles() const override { return mapParents; }
    int CentredMap() const override { return currentMapArrayNo; }
    void CentreMap(int tile) override;
    void AskUnlock(int price) override;

    // ---- the list (MapList.cpp) ----
    void OpenMaps();
    void BackToCarsButton();
    void UiCenterMap();
    void ClickedMapArrowRight();
    void ClickedMapArrowLeft();
    void SetActiveMapArrows();
    void UnlockMap();
    void UnlockMapYes();
    void SelectMap();
    void ClickedMapSelectButton();
    // The tiles' distance labels in the player's unit; the settings call it when the unit changes.
    void ShowDistanceUnit();

    std::vector<std::shared_ptr<eng::Template>> mapObjects;
    std::vector<ObjRef> mapParents;  // the tiles, left to right
    std::vector<eng::Ref<MapKeeper>> mapKeepers;
    std::vector<LabelRef> mapKMLabels;  // each tile's total drift unit
    int currentMapArrayNo = 0;          // the centred tile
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
    // ---- purchase (MapListPurchase.cpp) ----
    void AskMapPurchase(int cash);  // the market, or the shared confirmation
};
