#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// One challenge's definition, on the trigger object of its marker (or speed camera); the marker
// template of each level carries that level's values.
class EventProperties : public eng::Component {
   public:
    std::string eventType;  // "TimeTrial", "Parkour", "StreetShow", "DriftExtreme", "SpeedCamera"
    std::string eventNo;    // "0", "1", ...
    std::string eventName;
    int cashReward = 0;
    int cupReward = 0;
    float time = 0;
    int requiredPointsToComplete = 0;
    bool freeMode = false;
    bool driftCheckpointMode = false;
    eng::Ref<eng::Object> cursorForMap, cursorForMiniMap;
    int lap = 0;
    int winCash = 0;
    int loseCash = 0;

    // The saved key of this challenge's level: kind + "Level" + number.
    std::string LevelKey() const { return eventType + "Level" + eventNo; }
};

// Puts the marker's icon ("Events/Icons/<name>") on the marker when it is created.
class EventIconSpawner : public eng::Component {
   public:
    std::string iconNameToSpawn;
    void Awake() override;
};

// Keeps an icon facing the driver: copies the rotation of one transform shared by every icon
// (TheManager::rig.eventIconTarget).
class EventIconRotator : public eng::Component {
   public:
    void Update() override;
};

// Holders of scene references for the menus; nothing reads them.
class EventKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> eventObject;
};
class EventMenuKeeper : public eng::Component {
   public:
    eng::Ref<eng::Label> titleLabel;
};
class TriggerEventMenuKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> menu;
};
class StartEventMenuKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> menu;
};

// The ordered checkpoints of a course; a checkpoint's rotation is the heading of a car put back there.
class CheckPointKeeper : public eng::Component {
   public:
    std::vector<eng::Ref<eng::Object>> checkpoints;
};

// The moving checkpoint gate: upright, turned about the vertical to face the camera.
class CheckpointRotator : public eng::Component {
   public:
    eng::Ref<eng::Object> ct;
    eng::Ref<eng::MeshRenderer> mainSprite;  // the gate picture, coloured by state
    eng::Ref<eng::Object> panelObject;       // flashes when passed
    eng::Color color{1, 1, 1, 1};            // the state colour last given
    void Start() override;
    void Update() override;
    // Colours the gate: cyan running, red for the final checkpoint, violet parkour, green drift.
    void SetGateColor(eng::Color c);

   private:
    bool ownMaterial = false;
};

// A guide arrow riding above the car and pointing at a target.
class NavArrow : public eng::Component {
   public:
    eng::Ref<eng::Object> target, carTransform;
    eng::Vec3 above{0, 2, 0};
    void LateUpdate() override;
};

// A speed camera's required speed (km/h), lowered by 10 for each reduction the player bought.
class SpeedCameraKeeper : public eng::Component {
   public:
    float requiredSpeed = 0;
    void Start() override;
};

// A marker icon's labels; a speed camera writes its required speed and reward on them.
class EventIconKeeper : public eng::Component {
   public:
    eng::Ref<eng::Label> eventNameLabel, eventPurposeLabel, eventCashLabel;
    void Start() override;
};
