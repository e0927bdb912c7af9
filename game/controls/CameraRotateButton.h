#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CameraRotateAroundObject;

// The invisible area over the world that turns the orbit camera while dragged.
class CameraRotateButton : public eng::Component {
   public:
    eng::Ref<CameraRotateAroundObject> pivot;
    void OnPress(bool down);
};
