#pragma once
#include "game/core/TheManager.h"

// The current car's performance: read from the save and the stock record into
// TheManager::performance, applied to the driving car, normalised for the showroom's bars.
class CarPerformance {
   public:
    CarPerformance() = delete;

    static void GetCurrentCarValues(bool getRealCarValues);
    // A saved current car without a template is replaced by an owned one (else "090"), with one line.
    static void KeepCurrentCarKnown();
    static void GetCurrentPerformanceValues();
    static void GetStockPerformanceValues();
    static void GetPerformanceValues();
    static void SetCarPerformance();
    static void GetNormalizedPerformanceValues(bool getRealStockValues);
    static void SetSuspension(float camberValue, float heightValue);
    static void RefillNOSTank();
    static void RepairCarBody();
    static float stockCarViewDistance();
};
