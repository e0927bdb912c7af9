// The map list: a strip of map tiles built once from "MapObjects/", centred one at a time; a
// locked map is bought with cash through the shared confirmation, an unlocked one is driven.
#include "game/garage/MapList.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Quat.h"
#include "engine/math/Rounding.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/GarageMenus.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapParentSizeSetter.h"

using namespace GarageUi;

namespace {

// The first map is always open and is never for sale.
constexpr const char* freeMapID = "010";
// Tiles stand this many strip units apart.
constexpr float tileSpacing = 1.35f;

// Builds the Prefs key for a map: "020" gives "Map020", whose value 1 means bought. FillMapRecords
// adds "BestScore" or "TotalDrift" to the same stem, so changing the prefix here would lose sight
// of purchases and records already saved.
std::string MapKey(const std::string& mapID) { return "Map" + mapID; }

}  // namespace

void MapList::OpenMaps() { StartRoutine(OpenMapsCo()); }

// Runs as a routine so that the panels change 0.25 seconds after nextFade starts. The menu state
// changes before the wait, so code that reads currentMenu meanwhile already sees Maps.
eng::Routine MapList::OpenMapsCo() {
    garage->currentMenu = GarageMenu::Maps;
    FadeIn(nextFade);
    garage->showroom->LockCarArrows();
    co_await eng::WaitSeconds{0.25f};
    // Built the first time only; later openings show the list as it was left.
    if (mapMenuPivot) BuildMapList();
    // Comes after the wait and the build, so the lock taken on the car arrows above spans both.
    garage->showroom->SetActiveArrows();
    Hide(garage->carsMenuParent);
    Show(garage->mapsMenuParent);
    Hide(garage->carPosition);
    garage->mainCamera->SetEnabled(false);
}

// Turns each map template into a tile. The template's keeper supplies title, price and scene,
// while Prefs supplies what the player has bought and scored. OpenMapsCo calls it only while
// mapMenuPivot exists, and the last line here destroys that pivot.
void MapList::BuildMapList() {
    eng::World& world = GetWorld();
    mapObjects.clear();
    for (auto& map : world.GetResources().LoadAll<eng::Template>("MapObjects")) {
        // A file that is not a map must not leave a hole in the strip.
        if (map->Root() && map->Root()->GetComponent<MapKeeper>())
            mapObjects.push_back(map);
        else
            eng::Log::Error(map->path + " has no MapKeeper: it is left out of the map list");
    }
    const size_t count = mapObjects.size();
    // The three lists get their full size first, so the loop can write by index. Index i means the
    // same map in mapObjects, mapParents, mapKeepers and mapKMLabels, and currentMapArrayNo relies
    // on that.
    mapParents.assign(count, {});
    mapKeepers.assign(count, {});
    mapKMLabels.assign(count, {});
    eng::Object& strip = *mapScroll->content;
    // Read up front because the pivot that gives the tiles their height is destroyed at the end.
    const float pivotY = mapMenuPivot->Position().y;
    const std::string lastMap = Prefs::GetString("LastMap");

    for (size_t i = 0; i < count; ++i) {
        const eng::Template& source = *mapObjects[i];
        // The dereference needs no null check, because the loop above admitted only templates
        // whose root has a MapKeeper.
        const MapKeeper& map = *source.Root()->GetComponent<MapKeeper>();
        // Tile 0 starts at x = 0, and tile 2 lies 2 * 1.35 = 2.7 strip units along.
        const float x = static_cast<float>(i) * tileSpacing * MapParentSizeSetter::stripUnit;
        eng::Object* tile = world.Instantiate(*mapMenuObject->Root(), {x, pivotY, 0}, eng::Quat{}, &strip);
        MapKeeper& keeper = eng::Need(tile->GetComponent<MapKeeper>(), "map keeper on the map tile");
        tile->name = "Map" + source.Name();  // a path per tile for scripts
        mapParents[i] = tile;
        mapKeepers[i] = &keeper;

        // The template's name becomes the map's ID and so part of its Prefs keys and texture path.
        // It has to be set before the texture, lock and record steps below, which all read
        // keeper.mapID. Renaming a template therefore detaches it from its saved progress.
        keeper.mapID = source.Name();
        keeper.mapTitle = map.mapTitle;
        keeper.mapPrice = map.mapPrice;
        keeper.mapSceneName = map.mapSceneName;
        SetText(keeper.titleLabel, Localized(keeper.mapTitle));
        SetText(keeper.costLabel, eng::FormatN0(keeper.mapPrice));
        keeper.mapTexture->texture = eng::LoadResource<eng::Texture>("MapTextures/" + keeper.mapID);
        // Kept even when no unit is known yet, so that ShowDistanceUnit can fill the label later.
        mapKMLabels[i] = keeper.totalDriftKMLabel;
        // A list built while miles are shown must not say KM until the next unit refresh.
        if (!TheManager::player.currentDistanceUnit.empty())
            SetText(keeper.totalDriftKMLabel, TheManager::player.currentDistanceUnit);

        // A tile is locked only if both tests hold: no saved 1 and not the free map. Map "010"
        // therefore opens without ever having a purchase saved.
        if (Prefs::GetInt(MapKey(keeper.mapID)) != 1 && keeper.mapID != freeMapID) {
            Show(keeper.lockedParent);
            Hide(keeper.unlockedParent);
            keeper.unlocked = false;
        } else {
            Show(keeper.unlockedParent);
            FillMapRecords(keeper);
            keeper.unlocked = true;
        }

        // Momentum is stopped so that the strip does not drift while the last driven map is being
        // centred; UiCenterMapCo sets it back to 6. If no ID matches, currentMapArrayNo keeps its
        // value and no centring is started.
        if (lastMap == keeper.mapID) {
            mapScroll->momentumAmount = 0;
            mapScroll->StopMomentum();
            currentMapArrayNo = static_cast<int>(i);
            UiCenterMap();
        }
    }
    // Removing the pivot is also what marks the list as built, since OpenMapsCo tests it before
    // calling here.
    world.Destroy(mapMenuPivot.Get());
}

// Expects keeper.mapID to be set. The stored drift is scaled by the garage's mileMultiplier for
// display only: 1500 with a multiplier of 0.5 shows as 750, and the saved number stays untouched.
void MapList::FillMapRecords(MapKeeper& keeper) {
    SetText(keeper.bestScoreLabel, eng::FormatN0(Prefs::GetInt(MapKey(keeper.mapID) + "BestScore")));
    const double drift =
        static_cast<double>(Prefs::GetFloat(MapKey(keeper.mapID) + "TotalDrift")) * garage->mileMultiplier;
    SetText(keeper.totalDriftLabel, eng::FormatN0(drift));
}

void MapList::UiCenterMap() { StartRoutine(UiCenterMapCo(currentMapArrayNo)); }

eng::Routine MapList::UiCenterMapCo(int tile) {
    // One frame, so the new tiles are laid out before the strip measures them. The tile is taken
    // now: by then the size setter has already named the tile nearest the middle.
    co_await eng::NextFrame{};
    mapScroll->CenterOn(&*eng::At(mapParents, tile));
    co_await eng::WaitRealSeconds{0.1f};
    // Gives the strip its momentum back after the 0.1 seconds allowed for centring; BuildMapList
    // had set it to 0.
    mapScroll->momentumAmount = 6;
}

// Only asks the strip to move. currentMapArrayNo is not advanced here but in CentreMap, which also
// refreshes the arrows for the new tile. At the last tile nothing moves.
void MapList::ClickedMapArrowRight() {
    if (currentMapArrayNo + 1 < static_cast<int>(mapParents.size()))
        mapScroll->CenterOn(&*eng::At(mapParents, currentMapArrayNo + 1));
    SetActiveMapArrows();
}

void MapList::ClickedMapArrowLeft() {
    if (currentMapArrayNo > 0) mapScroll->CenterOn(&*eng::At(mapParents, currentMapArrayNo - 1));
    SetActiveMapArrows();
}

// With three tiles and tile 2 centred, right is 3 < 3, so false, and left is true. An empty list
// turns both off. Each button is touched only when its state differs from the wanted one.
void MapList::SetActiveMapArrows() {
    const bool right = currentMapArrayNo + 1 < static_cast<int>(mapParents.size());
    const bool left = currentMapArrayNo > 0;
    if (rightMapArrow->isEnabled != right) SetButtonEnabled(*rightMapArrow, right);
    if (leftMapArrow->isEnabled != left) SetButtonEnabled(*leftMapArrow, left);
}

// First step of a purchase: it changes no cash and no lock state. A map already bought returns
// early, so it cannot be offered twice. AskMapPurchase then compares the cash with
// garage->currentPrice, which must be set before this call.
void MapList::UnlockMap() {
    MapKeeper& keeper = *eng::At(mapKeepers, currentMapArrayNo);
    if (Prefs::GetInt(MapKey(keeper.mapID)) == 1 || currentMapArrayNo == 0) return;
    AskMapPurchase(Prefs::GetInt(TheManager::player.currentPlayerName + "Cash"));
}

// Completes the purchase once the player has confirmed. It does not check the cash again, as
// AskMapPurchase did that before asking.
void MapList::UnlockMapYes() {
    MapKeeper& keeper = *eng::At(mapKeepers, currentMapArrayNo);
    Prefs::AddInt(TheManager::player.currentPlayerName + "Cash", -keeper.mapPrice);
    // Saves the 1 that BuildMapList and UnlockMap look for; keeper.unlocked below is the copy
    // SelectMap and CentreMap use while the garage runs.
    Prefs::SetInt(MapKey(keeper.mapID), 1);
    keeper.unlocked = true;
    Show(keeper.unlockedParent);
    Hide(keeper.lockedParent);
    // CentreMap switched this button off when the locked tile was centred, so it has to be
    // switched on here for the map to be chosen.
    SetButtonEnabled(*nextMapButton, true);
    FillMapRecords(keeper);

    FadeIn(mapUnlockedParent);
    RestartTween(mapUnlockedPivot, "TweenScale");
    RestartTween(mapUnlockedBackground, "TweenColor");
    RestartTween(mapUnlockedVortex, "TweenAlpha");
    RestartTween(mapUnlockedVortex, "TweenScale");
    RestartTween(mapUnlockedVortex, "TweenRotation");
}

void MapList::SelectMap() {
    MapKeeper& keeper = *eng::At(mapKeepers, currentMapArrayNo);
    // The choose button is off on a locked tile; a call that gets here anyway drives nowhere.
    if (!keeper.unlocked) return;
    // BuildMapList reads this the next time the list is built, to start on the same map.
    Prefs::SetString("LastMap", keeper.mapID);
    TheManager::player.currentMapID = keeper.mapID;
    garage->ChangeTitle("START");
    StartRoutine(SelectMapCoroutine(keeper.mapSceneName));
}

eng::Routine MapList::SelectMapCoroutine(std::string sceneName) {
    RestartTween(garage->fadeClose, "TweenAlpha");
    Show(garage->fadeClose);
    co_await eng::WaitSeconds{0.3f};
    SceneLoaderManager::Open(sceneName);
}

void MapList::ClickedMapSelectButton() {}

void MapList::BackToCarsButton() { StartRoutine(BackCars()); }

// Reverses OpenMapsCo: the cars and the main camera return 0.35 seconds after the fade starts.
// Both map arrows are off meanwhile, so the strip cannot be moved with them during the change.
eng::Routine MapList::BackCars() {
    FadeIn(nextFade);
    SetButtonEnabled(*leftMapArrow, false);
    SetButtonEnabled(*rightMapArrow, false);
    garage->ChangeTitle("GARAGE");
    garage->currentMenu = GarageMenu::Garage;
    co_await eng::WaitSeconds{0.35f};
    // Restores the arrows to match the centred tile. The list is not rebuilt on the next opening,
    // so they would otherwise still be off.
    SetActiveMapArrows();
    Show(garage->carsMenuParent);
    Hide(garage->mapsMenuParent);
    Show(garage->carPosition);
    garage->mainCamera->SetEnabled(true);
}

// The one place that moves currentMapArrayNo after the build. The choose button and the arrows are
// updated with it, so all three describe the same tile. The tile must be a valid index into
// mapKeepers.
void MapList::CentreMap(int tile) {
    currentMapArrayNo = tile;
    nextMapButton->SetIsEnabled(eng::At(mapKeepers, tile)->unlocked);
    SetActiveMapArrows();
}

// The price has to be stored before UnlockMap runs, because AskMapPurchase reads it from the
// garage: with a price of 5000 and 4000 in cash it goes to NotEnoughCash.
void MapList::AskUnlock(int price) {
    garage->currentPrice = price;
    UnlockMap();
}

void MapList::ShowDistanceUnit() {
    // The tiles' labels exist once the list was built.
    for (auto& label : mapKMLabels)
        if (label) SetText(label, TheManager::player.currentDistanceUnit);
}

// The quoted names are separate from the member pointers beside them, so renaming a member does
// not change the name it is registered under.
CARSHOP_COMPONENT(MapList) {
    t.Field("mapObjects", &MapList::mapObjects)
        .Field("mapKMLabels", &MapList::mapKMLabels)
        .Field("mapParents", &MapList::mapParents)
        .Field("mapKeepers", &MapList::mapKeepers)
        .Field("currentMapArrayNo", &MapList::currentMapArrayNo)
        .Field("mapScroll", &MapList::mapScroll)
        .Field("mapMenuObject", &MapList::mapMenuObject)
        .Field("mapMenuPivot", &MapList::mapMenuPivot)
        .Field("leftMapArrow", &MapList::leftMapArrow)
        .Field("rightMapArrow", &MapList::rightMapArrow)
        .Field("nextMapButton", &MapList::nextMapButton)
        .Field("nextFade", &MapList::nextFade)
        .Field("mapUnlockedParent", &MapList::mapUnlockedParent)
        .Field("mapUnlockedPivot", &MapList::mapUnlockedPivot)
        .Field("mapUnlockedBackground", &MapList::mapUnlockedBackground)
        .Field("mapUnlockedVortex", &MapList::mapUnlockedVortex)
        .Method("OpenMaps", &MapList::OpenMaps)
        .Method("UiCenterMap", &MapList::UiCenterMap)
        .Method("ClickedMapArrowRight", &MapList::ClickedMapArrowRight)
        .Method("ClickedMapArrowLeft", &MapList::ClickedMapArrowLeft)
        .Method("SetActiveMapArrows", &MapList::SetActiveMapArrows)
        .Method("UnlockMap", &MapList::UnlockMap)
        .Method("UnlockMapYes", &MapList::UnlockMapYes)
        .Method("SelectMap", &MapList::SelectMap)
        .Method("ClickedMapSelectButton", &MapList::ClickedMapSelectButton)
        .Method("BackToCarsButton", &MapList::BackToCarsButton);
}
