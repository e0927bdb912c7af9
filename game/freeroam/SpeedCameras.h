#pragma once
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/ui/Label.h"

class MenuController;

// Speed cameras: the info banner of a challenge marker and the capture of the car's speed.
class SpeedCameras : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    // Speed cameras (SpeedCameras.cpp).
    void EventInfo(eng::Object* eventPropertiesObject);
    void SpeedCamera();
    void DisableCapturedSpeed();
    void DisableFlash();
    void DisableTooSlow();
    // Speed cameras.
    float requiredSpeed = 0, currentSpeed = 0;
    eng::Quat speedCameraRot{};
    ObjRef fastEventObject;
    ObjRef fastEventInfoParent, speedCapturedParent, tooSlowParent, flash;
    LabelRef fastEventNameLabel, fastEventPurposeLabel, fastEventCashLabel, speedCamCapturedCashLabel,
        speedCapturedSpeedLabel, tooSlowRequiredSpeedLabel, tooSlowCapturedSpeedLabel, lowerSpeedDiamondLabel;
    ObjRef tooSlowBackground, tooSlowCapturedPivot, tooSlowRequiredPivot, tooSlowText, tooSlowBackEffect;
    std::shared_ptr<eng::AudioClip> speedCapturedClip;
};
