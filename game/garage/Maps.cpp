// The map list: a strip of map tiles built once from "MapObjects/", centred one at a time; a
// locked map is bought with cash through the shared confirmation, an unlocked one is driven.
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/MainGarageManager.h"
#include "game/maps/MapButton.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapParentSizeSetter.h"

namespace {

// The first map is always open and is never for sale.
constexpr const char* freeMapID = "010";
// Tiles stand this many strip units apart.
constexpr float tileSpacing = 1.35f;

// Gives the stem of a map's saved entries: ID "030" becomes "Map030" for the purchase mark, and
// "Map030BestScore" and "Map030TotalDrift" for its records. Every reader and writer in these
// methods goes through it, which keeps them on the same entries.
std::string MapKey(const std::string& mapID) { return "Map" + mapID; }

}  // namespace

void MainGarageManager::OpenMaps() { StartRoutine(OpenMapsCo()); }

// Opens the list in two stages. Menu state, fade and car arrows change at once; the panels, the
// car and the camera change after 0.25 seconds, once the tiles exist.
eng::Routine MainGarageManager::OpenMapsCo() {
    currentMenu = "Maps";
    FadeIn(nextFade);
    // Both car arrows go off before the wait, so they cannot be used to change cars while the list
    // is opening.
    SetButtonEnabled(*rightArrowCars, false);
    SetButtonEnabled(*leftArrowCars, false);
    co_await eng::WaitSeconds{0.25f};
    // Built the first time only; later openings show the list as it was left.
    if (mapMenuPivot) BuildMapList();
    SetActiveArrows();
    Hide(carsMenuParent);
    Show(mapsMenuParent);
    Hide(carPosition);
    mainCamera->SetEnabled(false);
}

// Creates one tile per valid map template, fills it from that template and from Prefs, then
// removes mapMenuPivot so that OpenMapsCo does not build again. Any code that uses the tile lists
// needs this to have run.
void MainGarageManager::BuildMapList() {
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
    // Sized before the loop and filled by index, so position i names one map across templates,
    // tiles, keepers and unit labels. Adding to or removing from just one of these lists would
    // pair tiles with the wrong maps.
    mapParents.assign(count, {});
    mapKeepers.assign(count, {});
    mapKMLabels.assign(count, {});
    eng::Object& strip = *mapScroll->content;
    const float pivotY = mapMenuPivot->Position().y;
    const std::string lastMap = Prefs::GetString("LastMap");

    for (size_t i = 0; i < count; ++i) {
        const eng::Template& source = *mapObjects[i];
        // This is the template's keeper, the source of the map's data; the keeper below belongs to
        // the new tile and receives the copies. The filter above guarantees that this one exists.
        const MapKeeper& map = *source.Root()->GetComponent<MapKeeper>();
        // Spacing grows from the left edge of the list: index 0 gives 0, index 4 gives 4 * 1.35 =
        // 5.4 strip units.
        const float x = static_cast<float>(i) * tileSpacing * MapParentSizeSetter::stripUnit;
        eng::Object* tile = world.Instantiate(*mapMenuObject->Root(), {x, pivotY, 0}, eng::Quat{}, &strip);
        MapKeeper& keeper = eng::Need(tile->GetComponent<MapKeeper>(), "map keeper on the map tile");
        tile->name = "Map" + source.Name();  // a path per tile for scripts
        mapParents[i] = tile;
        mapKeepers[i] = &keeper;

        // The ID comes from the template's name, not from a field in it. The texture path, the
        // lock test and the records below depend on it, so it must be assigned before them.
        keeper.mapID = source.Name();
        keeper.mapTitle = map.mapTitle;
        keeper.mapPrice = map.mapPrice;
        keeper.mapSceneName = map.mapSceneName;
        SetText(keeper.titleLabel, keeper.mapTitle);
        SetText(keeper.costLabel, eng::FormatN0(keeper.mapPrice));
        keeper.mapTexture->texture = eng::LoadResource<eng::Texture>("MapTextures/" + keeper.mapID);
        // Stored whether or not the unit text is set just below, so the label can still be reached
        // when the unit changes.
        mapKMLabels[i] = keeper.totalDriftKMLabel;
        // A list built while miles are shown must not say KM until the next unit refresh.
        if (!TheManager::player.currentDistanceUnit.empty())
            SetText(keeper.totalDriftKMLabel, TheManager::player.currentDistanceUnit);
        // Links the tile's button back to this manager. It has to be done per tile, since each one
        // is a fresh instance.
        eng::Need(tile->GetComponent<MapButton>(), "map button on the map tile").mgm = this;

        // The purchase mark alone does not decide: the free map passes through its ID, with or
        // without a saved 1. Any other map needs the 1, and the result is kept in keeper.unlocked
        // for SelectMap.
        if (Prefs::GetInt(MapKey(keeper.mapID)) != 1 && keeper.mapID != freeMapID) {
            Show(keeper.lockedParent);
            Hide(keeper.unlockedParent);
            keeper.unlocked = false;
        } else {
            Show(keeper.unlockedParent);
            FillMapRecords(keeper);
            keeper.unlocked = true;
        }

        // Brings back the map chosen last time. The strip is halted first so that leftover
        // movement does not work against the centring, which happens a frame later in
        // UiCenterMapCo.
        if (lastMap == keeper.mapID) {
            mapScroll->momentumAmount = 0;
            mapScroll->StopMomentum();
            currentMapArrayNo = static_cast<int>(i);
            UiCenterMap();
        }
    }
    // Must stay last: pivotY was taken from this object, and its absence tells OpenMapsCo that the
    // list is ready.
    world.Destroy(mapMenuPivot.Get());
}

// Called for open maps during the build and again right after a purchase, so the newly opened tile
// shows its records at once. The keeper's mapID must already be set, as both keys are made from
// it.
void MainGarageManager::FillMapRecords(MapKeeper& keeper) {
    SetText(keeper.bestScoreLabel, eng::FormatN0(Prefs::GetInt(MapKey(keeper.mapID) + "BestScore")));
    // Converted to double before scaling, so the product is computed in double. A stored 800 with
    // a multiplier of 0.5 displays 400; Prefs keeps the unscaled figure.
    const double drift = static_cast<double>(Prefs::GetFloat(MapKey(keeper.mapID) + "TotalDrift")) * mileMultiplier;
    SetText(keeper.totalDriftLabel, eng::FormatN0(drift));
}

// Passes the index by value, so a later change of currentMapArrayNo does not redirect a centring
// already requested.
void MainGarageManager::UiCenterMap() { StartRoutine(UiCenterMapCo(currentMapArrayNo)); }

eng::Routine MainGarageManager::UiCenterMapCo(int tile) {
    // One frame, so the new tiles are laid out before the strip measures them. The tile is taken
    // now: by then the size setter has already named the tile nearest the middle.
    co_await eng::NextFrame{};
    mapScroll->CenterOn(&*eng::At(mapParents, tile));
    co_await eng::WaitRealSeconds{0.1f};
    // Ends the standstill begun in BuildMapList; without it the strip would keep a momentum of 0
    // after the last map was centred.
    mapScroll->momentumAmount = 6;
}

// The bound check keeps the index inside mapParents: with four tiles and tile 3 centred, 4 < 4
// fails and the strip stays put. The current index itself is left unchanged.
void MainGarageManager::ClickedMapArrowRight() {
    if (currentMapArrayNo + 1 < static_cast<int>(mapParents.size()))
        mapScroll->CenterOn(&*eng::At(mapParents, currentMapArrayNo + 1));
    SetActiveMapArrows();
}

void MainGarageManager::ClickedMapArrowLeft() {
    if (currentMapArrayNo > 0) mapScroll->CenterOn(&*eng::At(mapParents, currentMapArrayNo - 1));
    SetActiveMapArrows();
}

// Derives both arrows from the centred index and the tile count. With one tile both are off; with
// two and tile 0 centred, only the right one is on. Comparing with isEnabled first avoids setting
// a state the button already has.
void MainGarageManager::SetActiveMapArrows() {
    const bool right = currentMapArrayNo + 1 < static_cast<int>(mapParents.size());
    const bool left = currentMapArrayNo > 0;
    if (rightMapArrow->isEnabled != right) SetButtonEnabled(*rightMapArrow, right);
    if (leftMapArrow->isEnabled != left) SetButtonEnabled(*leftMapArrow, left);
}

// Starts a purchase but takes nothing: an already bought map ends here, otherwise the player's
// cash is read and handed to AskMapPurchase. The cash entry is stored per player, under the
// player's name followed by "Cash".
void MainGarageManager::UnlockMap() {
    MapKeeper& keeper = *eng::At(mapKeepers, currentMapArrayNo);
    if (Prefs::GetInt(MapKey(keeper.mapID)) == 1 || currentMapArrayNo == 0) return;
    AskMapPurchase(Prefs::GetInt(TheManager::player.currentPlayerName + "Cash"));
}

// Carries out a confirmed purchase on the centred tile. Cash and purchase mark are saved first,
// then the tile is brought in line, and the unlock animation comes last. No funds check is made
// here, so it must follow the confirmation.
void MainGarageManager::UnlockMapYes() {
    MapKeeper& keeper = *eng::At(mapKeepers, currentMapArrayNo);
    // Adds the negative price: a map costing 3000 changes 10000 in cash to 7000.
    Prefs::AddInt(TheManager::player.currentPlayerName + "Cash", -keeper.mapPrice);
    Prefs::SetInt(MapKey(keeper.mapID), 1);
    // SelectMap checks this flag rather than Prefs, so without it the map just bought could not be
    // driven until the list was built anew.
    keeper.unlocked = true;
    Show(keeper.unlockedParent);
    Hide(keeper.lockedParent);
    SetButtonEnabled(*nextMapButton, true);
    FillMapRecords(keeper);

    FadeIn(mapUnlockedParent);
    RestartTween(mapUnlockedPivot, "TweenScale");
    RestartTween(mapUnlockedBackground, "TweenColor");
    RestartTween(mapUnlockedVortex, "TweenAlpha");
    RestartTween(mapUnlockedVortex, "TweenScale");
    RestartTween(mapUnlockedVortex, "TweenRotation");
}

void MainGarageManager::SelectMap() {
    MapKeeper& keeper = *eng::At(mapKeepers, currentMapArrayNo);
    // The choose button is off on a locked tile; a call that gets here anyway drives nowhere.
    if (!keeper.unlocked) return;
    // Saved for the next time the list is built, whereas currentMapID below holds the choice in
    // the running game.
    Prefs::SetString("LastMap", keeper.mapID);
    TheManager::player.currentMapID = keeper.mapID;
    ChangeTitle("START");
    StartRoutine(SelectMapCoroutine(keeper.mapSceneName));
}

// The name is a by-value parameter because the routine outlives the call that started it. The wait
// gives the closing fade 0.3 seconds before the scene is opened.
eng::Routine MainGarageManager::SelectMapCoroutine(std::string sceneName) {
    RestartTween(fadeClose, "TweenAlpha");
    Show(fadeClose);
    co_await eng::WaitSeconds{0.3f};
    SceneLoaderManager::Open(sceneName);
}

void MainGarageManager::ClickedMapSelectButton() {}

void MainGarageManager::BackToCarsButton() { StartRoutine(BackCars()); }

// The way back from the list. currentMenu and the title change at once, the panels and camera only
// after 0.35 seconds, and the map arrows are held off for that time.
eng::Routine MainGarageManager::BackCars() {
    FadeIn(nextFade);
    SetButtonEnabled(*leftMapArrow, false);
    SetButtonEnabled(*rightMapArrow, false);
    ChangeTitle("GARAGE");
    currentMenu = "Garage";
    co_await eng::WaitSeconds{0.35f};
    // Undoes the temporary switch-off while the list is about to be hidden, so the arrows are
    // right when the same tiles are shown again.
    SetActiveMapArrows();
    Show(carsMenuParent);
    Hide(mapsMenuParent);
    Show(carPosition);
    mainCamera->SetEnabled(true);
}

// Each entry pairs a text name with a member pointer. The compiler checks the pointer but not the
// text, so a renamed member needs its text looked at separately.
CARSHOP_COMPONENT(MainGarageManager) {
    t.Field("mapObjects", &MainGarageManager::mapObjects)
        .Field("mapParents", &MainGarageManager::mapParents)
        .Field("mapKeepers", &MainGarageManager::mapKeepers)
        .Field("currentMapArrayNo", &MainGarageManager::currentMapArrayNo)
        .Field("mapScroll", &MainGarageManager::mapScroll)
        .Field("mapMenuObject", &MainGarageManager::mapMenuObject)
        .Field("mapMenuPivot", &MainGarageManager::mapMenuPivot)
        .Field("leftMapArrow", &MainGarageManager::leftMapArrow)
        .Field("rightMapArrow", &MainGarageManager::rightMapArrow)
        .Field("nextMapButton", &MainGarageManager::nextMapButton)
        .Field("nextFade", &MainGarageManager::nextFade)
        .Field("mapUnlockedParent", &MainGarageManager::mapUnlockedParent)
        .Field("mapUnlockedPivot", &MainGarageManager::mapUnlockedPivot)
        .Field("mapUnlockedBackground", &MainGarageManager::mapUnlockedBackground)
        .Field("mapUnlockedVortex", &MainGarageManager::mapUnlockedVortex)
        .Method("OpenMaps", &MainGarageManager::OpenMaps)
        .Method("UiCenterMap", &MainGarageManager::UiCenterMap)
        .Method("ClickedMapArrowRight", &MainGarageManager::ClickedMapArrowRight)
        .Method("ClickedMapArrowLeft", &MainGarageManager::ClickedMapArrowLeft)
        .Method("SetActiveMapArrows", &MainGarageManager::SetActiveMapArrows)
        .Method("UnlockMap", &MainGarageManager::UnlockMap)
        .Method("UnlockMapYes", &MainGarageManager::UnlockMapYes)
        .Method("SelectMap", &MainGarageManager::SelectMap)
        .Method("ClickedMapSelectButton", &MainGarageManager::ClickedMapSelectButton)
        .Method("BackToCarsButton", &MainGarageManager::BackToCarsButton);
}
