/*
 * Declares the component that carries out what pickups and zones do to the drive: it saves
 * rewards, shows notices, moves the car and switches its gravity. Show methods are paired with
 * Disable methods that hide the same panel later. The scene objects are held as references, and mc
 * must be set before a restart or a double-score pickup is handled.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"

class MenuController;

// Trigger zones and pickups: cash, items, maps, diamonds, locked maps, restart and gravity zones.
class Pickups : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    // The latest delayed start of the zone sound; ExitNoGravityZone stops it.
    eng::RoutineHandle gravityCo;
    void GeneralCash(int cash);
    void DisableGeneralCash();
    void GeneralItem(const std::string& itemType, const std::string& itemID);
    void MapCollected();
    void DisableMapCollected();
    void DiamondCollect(std::string diamondID);
    void DisableDiamond();
    void LockedMapInfo(std::string mapName);
    void DisableLockedMapInfo();
    void RestartZone(eng::Object* restartTransform);
    eng::Routine RestartZoneCar(eng::Ref<eng::Object> restartTransformCar);
    void EnterNoGravityZone();
    void ExitNoGravityZone();
    eng::Routine GravityEffect();
    void StartGravityEffect();
    void DisableGravityEffect();
    void AudioReverbZoneEnter();
    void AudioReverbZoneExit();
    void DoubleScoreTrigger(eng::Object* trigger);
    void DisableEffects();
    LabelRef generalCashLabel, lockedMapInfo, lockedMapTitle;
    ObjRef generalCashParent, generalCashPivot, mapCollectedParent, mapCollectedBackground, diamondCollectParent,
        diamondCollectPivot, diamondVortex, lockedMapParent, gravityEffect, gravitySoundObject, audioReverbZone,
        doubleScoreEffect;
    eng::Ref<eng::AudioSource> effectSoundSource;
    // The two gravity clips are loaded by the first entry and exit that need them, then reused.
    std::shared_ptr<eng::AudioClip> boxImpactClip, gravityLoopUpClip, gravityDownClip;
};
