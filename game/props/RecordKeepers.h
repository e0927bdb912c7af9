#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Texture;
class Sprite;
}  // namespace eng

// Data the scenes carry for their own use; nothing acts on it here.

class ImpossibleKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> finishTransform;
    std::vector<eng::Ref<eng::Object>> starTransforms;
};

class CursorProperties : public eng::Component {
   public:
    eng::Ref<eng::Object> eventProperties;
    std::string cursorEventName;
    eng::Ref<eng::Object> cursorIcon;
    std::vector<eng::Ref<eng::Object>> heatBars;
    eng::Ref<eng::Object> fullHeatGlow;
};

class SpeedometerKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> speedArrow;
    eng::Ref<eng::Object> rpmArrow;
};

class UIRootPartKeeper : public eng::Component {
   public:
    eng::Ref<eng::Object> gamePlayParent;
    eng::Ref<eng::Object> pauseParent;
    eng::Ref<eng::Object> shopEnterParent;
    eng::Ref<eng::Object> controllerArrows;
    eng::Ref<eng::Object> controllerSteering;
    eng::Ref<eng::Object> controllerAccelerometer;
};

// Marks fences whose meshes the scene load merges with the other static geometry.
class FenceMeshMerge : public eng::Component {};
