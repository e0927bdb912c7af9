#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/Widget.h"

namespace eng {
class VehicleController;
}
class GamePlayManager;
class SceneOpenerButton;
class SliderDecreaseValueOverTime;
class EventProperties;
class TimerObject;
class CheckpointRotator;
class GhostRecorder;
class GhostCar;
class SteeringWheel;
class MenuController;

// Speed cameras: the info banner of a challenge marker and the capture of the car's speed.
class SpeedCameras : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;
    using SpriteRef = eng::Ref<eng::Sprite>;
    using SliderRef = eng::Ref<eng::Slider>;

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
