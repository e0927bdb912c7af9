/*
 * Registers the fields of the challenge components by name and gives the moving ones their
 * behaviour. A marker's EventProperties is the shared record: the speed camera and its sign look
 * it up on their own object or the parent. Icons, gates and the guide arrow are turned from
 * transforms held elsewhere, partly in TheManager::rig. Speed cameras first lower their required
 * speed from the saved reductions, and the sign then writes out the result.
 */
#include "game/freeroam/EventProperties.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Quat.h"
#include "engine/math/Rounding.h"
#include "engine/render/Renderers.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/freeroam/GamePlayManager.h"

// The quoted names are plain strings, so renaming a C++ member leaves its registered name as it
// was.
CARSHOP_COMPONENT(EventProperties) {
    t.Field("eventType", &EventProperties::eventType)
        .Field("eventNo", &EventProperties::eventNo)
        .Field("eventName", &EventProperties::eventName)
        .Field("cashReward", &EventProperties::cashReward)
        .Field("cupReward", &EventProperties::cupReward)
        .Field("time", &EventProperties::time)
        .Field("requiredPointsToComplete", &EventProperties::requiredPointsToComplete)
        .Field("freeMode", &EventProperties::freeMode)
        .Field("driftCheckpointMode", &EventProperties::driftCheckpointMode)
        .Field("cursorForMap", &EventProperties::cursorForMap)
        .Field("cursorForMiniMap", &EventProperties::cursorForMiniMap)
        .Field("lap", &EventProperties::lap)
        .Field("winCash", &EventProperties::winCash)
        .Field("loseCash", &EventProperties::loseCash);
}
CARSHOP_COMPONENT(EventIconSpawner) { t.Field("iconNameToSpawn", &EventIconSpawner::iconNameToSpawn); }
CARSHOP_COMPONENT(EventIconRotator) {}
CARSHOP_COMPONENT(EventKeeper) { t.Field("eventObject", &EventKeeper::eventObject); }
CARSHOP_COMPONENT(EventMenuKeeper) { t.Field("titleLabel", &EventMenuKeeper::titleLabel); }
CARSHOP_COMPONENT(TriggerEventMenuKeeper) { t.Field("menu", &TriggerEventMenuKeeper::menu); }
CARSHOP_COMPONENT(StartEventMenuKeeper) { t.Field("menu", &StartEventMenuKeeper::menu); }
CARSHOP_COMPONENT(CheckPointKeeper) { t.Field("checkpoints", &CheckPointKeeper::checkpoints); }
CARSHOP_COMPONENT(CheckpointRotator) {
    t.Field("ct", &CheckpointRotator::ct)
        .Field("mainSprite", &CheckpointRotator::mainSprite)
        .Field("panelObject", &CheckpointRotator::panelObject);
}
CARSHOP_COMPONENT(NavArrow) {
    t.Field("target", &NavArrow::target)
        .Field("carTransform", &NavArrow::carTransform)
        .Field("above", &NavArrow::above);
}
CARSHOP_COMPONENT(SpeedCameraKeeper) { t.Field("requiredSpeed", &SpeedCameraKeeper::requiredSpeed); }
CARSHOP_COMPONENT(EventIconKeeper) {
    t.Field("eventNameLabel", &EventIconKeeper::eventNameLabel)
        .Field("eventPurposeLabel", &EventIconKeeper::eventPurposeLabel)
        .Field("eventCashLabel", &EventIconKeeper::eventCashLabel);
}

// EventIconKeeper::Start looks for the challenge record on its object's parent, which is why the
// marker itself is handed to Instantiate. If no template is found under the name, the marker
// simply gets no icon.
void EventIconSpawner::Awake() {
    auto icon = eng::LoadResource<eng::Template>("Events/Icons/" + iconNameToSpawn);
    if (!icon) return;
    eng::Object& self = GetObject();
    GetWorld().Instantiate(eng::Need(icon->Root(), "icon template root"), self.Position(), eng::Quat(), &self);
}

// Copies the whole rotation, tilt included, unlike the gate below. While there is no target the
// icon keeps its last rotation.
void EventIconRotator::Update() {
    if (eng::Object* t = TheManager::rig.eventIconTarget.Get()) GetObject().SetRotation(t->Rotation());
}

// The camera is looked up once; if there is none yet, whatever ct already held stays in use.
void CheckpointRotator::Start() {
    if (eng::Camera* cam = TheManager::rig.mainGamePlayCam.Get()) ct = &cam->GetObject();
}

void CheckpointRotator::Update() {
    eng::Object* camera = ct.Get();
    if (!camera) return;
    // Only the heading is taken: a camera at (20, 135, 0) turns the gate to (0, 135, 0), so it
    // stays upright.
    GetObject().SetEulerAngles({0, camera->EulerAngles().y, 0});
}

// Needs mainSprite to be set. The first call that finds a material clones it, and later calls
// recolour that clone.
void CheckpointRotator::SetGateColor(eng::Color c) {
    color = c;
    eng::MeshRenderer& gate = *mainSprite;
    // The gate's own copy of its material, so one gate's colour never shows on another.
    if (!ownMaterial && gate.material()) {
        gate.SetMaterial(gate.material()->Clone());
        ownMaterial = true;
    }
    // Alpha is raised to at least 0.35 on the material, so 0.1 becomes 0.35 while 0.8 is kept; the
    // color field still holds the value as given.
    if (auto m = gate.material()) m->SetMainColor({c.r, c.g, c.b, std::max(c.a, 0.35f)});
}

void NavArrow::LateUpdate() {
    eng::Object& car = *carTransform;
    eng::Object& aim = *target;
    eng::Object& self = GetObject();
    self.SetPosition(car.Position() + above);
    // Measured from the raised position, so a target level with the car makes the arrow dip
    // slightly.
    eng::Vec3 to = aim.Position() - self.Position();
    // The limit is a squared length, about 0.0001 units of distance. Closer than that there is no
    // usable direction, and the arrow keeps its rotation.
    if (to.x * to.x + to.y * to.y + to.z * to.z > 1e-8f) self.SetRotation(eng::Quat::LookRotation(to));
}

void SpeedCameraKeeper::Start() {
    auto* record = GetObject().GetComponent<EventProperties>();
    std::string no = record ? record->eventNo : "";
    // A map's cameras keep their own reductions, as they keep their own levels.
    const GamePlayManager* gpm = GetWorld().FindComponent<GamePlayManager>();
    // For player "Ann", level 2, an empty prefix and camera "1" the key is
    // "Ann2SpeedCamera1LowerSpeed".
    std::string key = TheManager::player.currentPlayerName + std::to_string(TheManager::currentEventLevel()) +
                      (gpm ? gpm->challengeKeyPrefix : std::string()) + "SpeedCamera" + no + "LowerSpeed";
    // Changes the field in place, so running it twice would subtract twice. A saved count of 3
    // turns 120 into 90.
    requiredSpeed -= 10.0f * static_cast<float>(Prefs::GetInt(key));
}

// The sign shows the lowered speed only if SpeedCameraKeeper::Start has already run, since the
// text is written once, here. Icons of other challenge types are left untouched.
void EventIconKeeper::Start() {
    eng::Object* parent = GetObject().Parent();
    auto* record = parent ? parent->GetComponent<EventProperties>() : nullptr;
    if (!record || record->eventType != "SpeedCamera") return;
    auto* keeper = parent->GetComponentInChildren<SpeedCameraKeeper>(true);
    float required = keeper ? keeper->requiredSpeed : 0;
    // A sign may carry any of the three texts.
    if (eng::Label* name = eventNameLabel.Get()) name->SetText("SPEED CAMERA");
    // Rounded up after conversion, so the sign never shows less than is required: 90 with a
    // multiplier of 0.62 is 55.8 and reads 56.
    if (eng::Label* purpose = eventPurposeLabel.Get())
        purpose->SetText(std::to_string(static_cast<int>(std::ceil(required * TheManager::player.mileMultiplier))) +
                         " " + TheManager::player.currentSpeedUnit);
    if (eng::Label* cash = eventCashLabel.Get()) cash->SetText(eng::FormatN0(record->cashReward));
}
