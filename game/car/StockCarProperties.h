#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Object;
}

// The factory record on every car template: what the car costs, how it looks and drives from the
// factory. The showroom, the upgrade prices and the performance model all read it.
class StockCarProperties : public eng::Component {
   public:
    StockCarProperties();

    std::string carID;
    int requiredLevel = 1;
    int price = 0;
    bool diamondPrice = false;
    eng::Color stockColor{1, 1, 1, 1};
    float stockBodySoftness = 0.97f;
    eng::Color stockRimColor{0.8f, 0.8f, 0.8f, 1};
    std::string stockTireSizeID = "040";
    std::string stockTireType = "Standard";
    std::string stockRimID = "010";
    float stockTorque = 0;
    float stockTopSpeed = 0;
    float stockHandling = 0;
    float stockTireTime = 0;
    float stockDurability = 0;
    std::string stockTransmissionType;
    float stockGearDelay = 0;
    float stockAccelerationMenu = 0;
    float stockTopSpeedMenu = 0;
    float stockHandlingMenu = 0;
    int electricLevel = 0;
    float stockRimMetallic = 0;
    float stockRimSoftness = 0;
    eng::Color stockWindowColor{0, 0, 0, 0.5f};
    std::string stockBuildType;
    float stockCamber = 0;
    float stockSuspensionHeight = 0.1f;
    float stockCarAttraction = 0;
    float stockLevelPointMultiplier = 1;
    eng::Color stockFrontLightColor{1, 1, 1, 1};
    eng::Color stockRearLightColor{1, 0, 0, 1};
    float stockCarViewDistance = 6;
    eng::Color stockCaliperColor{0.8f, 0.1f, 0.1f, 1};
    float stockOffroadAbility = 1;
    float aerodynamicMultiplier = 1;
    std::string carType;
    std::string fuelType;
    float weight = 1200;
    // Filled at run time by the garage from the template's wheel colliders, not authored.
    float stockFrontPositionX = 0;
    float stockRearPositionX = 0;
    // The tyres and rims the garage fitted to this car, in wheel order.
    std::vector<eng::Ref<eng::Object>> tiresFirst;
    std::vector<eng::Ref<eng::Object>> rimsFirst;
    float headLensStrenght = 1;
};
