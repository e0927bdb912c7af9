#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"

namespace eng {
class VehicleController;
}
class MenuController;

// Sets the drive up when the scene opens (the car, markers, cash, graphics level, traffic) and
// switches the city between its day and night looks while the scene runs.
class GamePlayManager : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetActiveAllDetailAreas(bool active);
    void ApplyDaySet();
    void ApplyNightSet();

    // The challenge slots placed at start, in order: kind and count.
    struct EventSlots {
        const char* kind;
        int count;
    };
    static const std::vector<EventSlots>& EventKinds();

    eng::Ref<MenuController> menuController;
    ObjRef carStartPositionMain;
    eng::Ref<eng::VehicleController> vehicleController;
    ObjRef eventsParent;
    ObjRef cashParent;
    std::vector<ObjRef> detailAreas;
    ObjRef detailAreasParent;
    ObjRef allGatesLockedParent;
    eng::Ref<eng::Light> directionalLight;
    eng::Ref<eng::LensFlare> directinalLightLensFlare;
    eng::Ref<eng::Sky> sky;
    std::shared_ptr<eng::Material> mainBuildingMaterial;
    std::shared_ptr<eng::Texture> mainBuildingAtlasDay, mainBuildingAtlasNight;
    std::vector<ObjRef> nightObjects;
    bool nightTime = false;
    ObjRef cityParent, portParent, airportParent, offroadParent;
    ObjRef cityAirportConnection, cityOffroadConnection, airportOffroadConnection, portCityConnection;
    ObjRef cityDetailsParent;
    ObjRef trafficSpawnerObject;
    ObjRef trafficManager;
    // The traffic cars' parent: shown and hidden with the city in traffic mode.
    ObjRef trafficCarsParent;
    // Real minutes of a whole day on the sky's clock; 0 keeps the hour still.
    float dayLengthMinutes = 0;
    // A map with a light of its own starts at this hour; below 0 the drive takes the game's hour.
    float ownHour = -1;
    // The game's hour as this drive last carried it from the sky: a different value was set from
    // outside (a script, a menu), and the sky takes it instead of overwriting it.
    float carriedHour = -1;
    // Where the cash layouts and the challenge markers are loaded from; a map scene has its own
    // cash on its own roads, and an empty marker path places none.
    std::string cashParentsPath = "CashParents/";
    std::string eventStartersPath = "Events/EventStarters/";
    // A map's own courses and its own level keys: the city keeps the bare keys its saves carry,
    // a map's keys begin with its name, so a win there never moves a city marker.
    std::string coursesPath = "Events/";
    std::string challengeKeyPrefix;
    std::string LevelKey(const std::string& kind, const std::string& no) const {
        return challengeKeyPrefix + kind + "Level" + no;
    }
};
