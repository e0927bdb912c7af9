#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class MenuController;

// The view the driving camera shows; scene data and scripts read it by name.
enum class CameraView { TPS, Hood, Inside, Cinematic };
CARSHOP_ENUM_NAMES(CameraView, "TPS", "Hood", "Inside", "Cinematic");

// The gameplay views: chase, hood, inside and the cinematic camera.
class DriveCameras : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;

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
