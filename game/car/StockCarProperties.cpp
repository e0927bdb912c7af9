/*
 * Sets up a car's factory record and registers its fields by name for reflection. The starting
 * values come from the member initialisers in the header, so a record nobody fills in has level 1,
 * price 0 and weight 1200. The constructor adds only the wheel slots.
 */
#include "game/car/StockCarProperties.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

// Both lists start with four empty references, so a fitted wheel can be stored at index 0 to 3
// without growing them.
StockCarProperties::StockCarProperties() : tiresFirst(4), rimsFirst(4) {}

CARSHOP_COMPONENT(StockCarProperties) {
    using S = StockCarProperties;
    // Each string is a separate key that the compiler does not check against the member, so
    // renaming a member leaves its key as it was. The spelling of a key counts, including
    // "headLensStrenght". The wheel positions and the two wheel lists are registered beside the
    // authored values, although they are filled at run time.
    t.Field("carID", &S::carID)
        .Field("requiredLevel", &S::requiredLevel)
        .Field("price", &S::price)
        .Field("diamondPrice", &S::diamondPrice)
        .Field("stockColor", &S::stockColor)
        .Field("stockBodySoftness", &S::stockBodySoftness)
        .Field("stockRimColor", &S::stockRimColor)
        .Field("stockTireSizeID", &S::stockTireSizeID)
        .Field("stockTireType", &S::stockTireType)
        .Field("stockRimID", &S::stockRimID)
        .Field("stockTorque", &S::stockTorque)
        .Field("stockTopSpeed", &S::stockTopSpeed)
        .Field("stockHandling", &S::stockHandling)
        .Field("stockTireTime", &S::stockTireTime)
        .Field("stockDurability", &S::stockDurability)
        .Field("stockTransmissionType", &S::stockTransmissionType)
        .Field("stockGearDelay", &S::stockGearDelay)
        .Field("stockAccelerationMenu", &S::stockAccelerationMenu)
        .Field("stockTopSpeedMenu", &S::stockTopSpeedMenu)
        .Field("stockHandlingMenu", &S::stockHandlingMenu)
        .Field("electricLevel", &S::electricLevel)
        .Field("stockRimMetallic", &S::stockRimMetallic)
        .Field("stockRimSoftness", &S::stockRimSoftness)
        .Field("stockWindowColor", &S::stockWindowColor)
        .Field("stockBuildType", &S::stockBuildType)
        .Field("stockCamber", &S::stockCamber)
        .Field("stockSuspensionHeight", &S::stockSuspensionHeight)
        .Field("stockCarAttraction", &S::stockCarAttraction)
        .Field("stockLevelPointMultiplier", &S::stockLevelPointMultiplier)
        .Field("stockFrontLightColor", &S::stockFrontLightColor)
        .Field("stockRearLightColor", &S::stockRearLightColor)
        .Field("stockCarViewDistance", &S::stockCarViewDistance)
        .Field("stockCaliperColor", &S::stockCaliperColor)
        .Field("stockOffroadAbility", &S::stockOffroadAbility)
        .Field("aerodynamicMultiplier", &S::aerodynamicMultiplier)
        .Field("carType", &S::carType)
        .Field("fuelType", &S::fuelType)
        .Field("weight", &S::weight)
        .Field("stockFrontPositionX", &S::stockFrontPositionX)
        .Field("stockRearPositionX", &S::stockRearPositionX)
        .Field("tiresFirst", &S::tiresFirst)
        .Field("rimsFirst", &S::rimsFirst)
        .Field("headLensStrenght", &S::headLensStrenght);
}
