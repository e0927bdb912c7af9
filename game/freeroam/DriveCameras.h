#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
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

// The view the driving camera shows; scene data and scripts read it by name.
enum class CameraView { TPS, Hood, Inside, Cinematic };
CARSHOP_ENUM_NAMES(CameraView, "TPS", "Hood", "Inside", "Cinematic");

// The gameplay views: chase, hood, inside and the cinematic camera.
class DriveCameras : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;
    using SpriteRef = eng::Ref<eng::Sprite>;
    using SliderRef = eng::Ref<eng::Slider>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    eng::RoutineHandle cinematicCo;
    void UseTPSCamera();
    void DisableRenderTexture();
    void UseHoodCamera();
    void UseInsideCamera();
    void ChangeCamera();
    void UseCinematicCamera();
    void ChangeCinematicCameraPosition();
    void DisableCinematicFade();
    void DisableMainCamera(float time);
    CameraView currentCameraMode = CameraView::TPS;
    int currentCameraModeNumber = 0;
    bool usingCinematicCamera = false;
    int previousCinematicRandom = 0;
    ObjRef cinematicFade;
    eng::Ref<eng::AudioSource> clickSource;

   private:
    void UseCarAnchor(eng::Object* anchor, eng::Object* other, CameraView mode);
    void ParentRigTo(eng::Object& spot);
    eng::Routine ChangeCinematicCameraPositionCo();
    eng::Routine DisableMainCameraCo(float time);
};
