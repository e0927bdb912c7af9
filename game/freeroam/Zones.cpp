// The map's zones (city, port, airport, off-road) and the roads between them, switched by the
// zone triggers as the car passes. Only what is near the car is shown, and the view reaches
// farther over the open zones.
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Renderers.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"

using freeroam::Hide;
using freeroam::IsShown;
using freeroam::Show;

void MenuController::DisablePort() {
    GamePlayManager& g = *gpm;
    // Connections are changed only on a real switch from shown to hidden, so a repeated trigger
    // leaves them alone.
    if (!IsShown(g.portParent)) return;
    Hide(g.portParent);
    Show(g.cityOffroadConnection);
    Show(g.cityAirportConnection);
    Show(g.portCityConnection);
}

void MenuController::EnablePort() { Show(gpm->portParent); }

// Picks the roads and view distance by what is still shown around the city. The blocks run in
// order and a later one overrides an earlier: with off-road and airport both shown, the
// city-airport road is hidden and then shown again, and the airport's view distance stands. The
// city itself is hidden last.
void MenuController::DisableCity() {
    GamePlayManager& g = *gpm;
    if (!IsShown(g.cityParent)) return;
    if (IsShown(g.portParent)) {
        Hide(g.airportOffroadConnection);
        Hide(g.cityOffroadConnection);
        Hide(g.cityAirportConnection);
        Show(g.portCityConnection);
    }
    if (IsShown(g.offroadParent)) {
        Show(g.airportOffroadConnection);
        Hide(g.cityAirportConnection);
        Hide(g.portCityConnection);
        TheManager::rig.headLight->range = 150;
        // Away from the city the view reaches farther: with a default of 500 it becomes 1100 here
        // and 1500 in the airport block. EnableCity sets both this and the headlight range back.
        MainCamera()->farClip = defaultCameraFar * 2.2f;
    }
    if (IsShown(g.airportParent)) {
        Show(g.airportOffroadConnection);
        Hide(g.portCityConnection);
        Hide(g.cityOffroadConnection);
        Show(g.cityAirportConnection);
        TheManager::rig.headLight->range = 150;
        MainCamera()->farClip = defaultCameraFar * 3;
    }
    Hide(g.cityParent);
    // Traffic cars follow the city only in traffic mode; otherwise their parent is not touched
    // here or in EnableCity.
    if (TheManager::player.trafficMode) Hide(g.trafficCarsParent);
    Hide(g.cityDetailsParent);
}

void MenuController::EnableCity() {
    GamePlayManager& g = *gpm;
    Show(g.cityParent);
    MainCamera()->farClip = defaultCameraFar;
    if (TheManager::player.trafficMode) Show(g.trafficCarsParent);
    Show(g.cityDetailsParent);
    TheManager::rig.headLight->range = defaultRange;
}

void MenuController::DisableOffroad() {
    GamePlayManager& g = *gpm;
    if (!IsShown(g.offroadParent)) return;
    Hide(g.offroadParent);
    // With both city and airport shown, the airport block below has the last word, so the
    // city-offroad road ends hidden and the airport-offroad road shown.
    if (IsShown(g.cityParent)) {
        Hide(g.airportOffroadConnection);
        Show(g.portCityConnection);
        Show(g.cityOffroadConnection);
        Show(g.cityAirportConnection);
    }
    if (IsShown(g.airportParent)) {
        Show(g.airportOffroadConnection);
        Show(g.cityAirportConnection);
        Hide(g.cityOffroadConnection);
    }
}

void MenuController::EnableOffroad() {
    GamePlayManager& g = *gpm;
    // The hills cost the most to hold; they are made the first time the car comes near.
    if (!g.offroadParent) {
        // A missing template is reported here by name. Once made, the hills are kept in
        // offroadParent and later calls just show them.
        auto& hills =
            eng::Need(eng::LoadResource<eng::Template>("Misc/OffroadParent"), "template \"Misc/OffroadParent\"");
        g.offroadParent = GetWorld().Instantiate(*hills.Root());
    }
    Show(g.offroadParent);
    Hide(g.portCityConnection);
    Hide(g.cityAirportConnection);
    Show(g.cityOffroadConnection);
    Show(g.airportOffroadConnection);
}

void MenuController::DisableAirport() {
    GamePlayManager& g = *gpm;
    if (!IsShown(g.airportParent)) return;
    Hide(g.airportParent);
    if (IsShown(g.cityParent)) {
        Hide(g.airportOffroadConnection);
        Show(g.portCityConnection);
        Show(g.cityOffroadConnection);
    }
    // Runs after the city block and overrides it: while the hills are shown, their road to the
    // airport stays and the city's road to the airport goes.
    if (IsShown(g.offroadParent)) {
        Show(g.airportOffroadConnection);
        Hide(g.cityAirportConnection);
        Show(g.cityOffroadConnection);
    }
}

// Leaves the view distance and headlights alone; DisableCity widens them when the airport is what
// remains.
void MenuController::EnableAirport() {
    GamePlayManager& g = *gpm;
    Show(g.airportParent);
    Hide(g.portCityConnection);
    Hide(g.cityOffroadConnection);
    Show(g.airportOffroadConnection);
    Show(g.cityAirportConnection);
}
