#include "game/race/RaceGarageCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/WheelCollider.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarPerformance.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/race/CarEngine.h"

using namespace eng;

CARSHOP_COMPONENT(RaceGarageCar) {
    t.Field("standIn", &RaceGarageCar::standIn)
        .Field("wheels", &RaceGarageCar::wheels)
        .Field("wheelModels", &RaceGarageCar::wheelModels)
        .Field("driverEye", &RaceGarageCar::driverEye)
        .Field("eyeBehindWheel", &RaceGarageCar::eyeBehindWheel)
        .Field("engine", &RaceGarageCar::engine)
        .Field("referenceTorque", &RaceGarageCar::referenceTorque)
        .Field("built", &RaceGarageCar::built)
        .Field("carClass", &RaceGarageCar::carClass)
        .Field("torqueScale", &RaceGarageCar::torqueScale)
        .Field("grip", &RaceGarageCar::grip);
}

float RaceGarageCar::TorqueScale(float garageTorque, float reference) {
    if (reference <= 0 || garageTorque <= 0) return 1;
    // The square root: the garage's figures span a van to a supercar, and the race chassis
    // would spin its wheels or roll with four times the pull.
    return std::clamp(std::sqrt(garageTorque / reference), 0.8f, 1.6f);
}

float RaceGarageCar::Grip(int tireLevel) { return 1.0f + std::clamp(tireLevel, 0, 20) / 100.0f; }

void RaceGarageCar::Awake() {
    if (Prefs::GetString("CurrentCarID").empty()) return;
    Object& car = GetObject();
    World& world = GetWorld();
    Object* anchor = world.CreateObject("GarageCarAnchor");
    anchor->SetPosition(car.Position());
    TheManager::rig.carPartsSimple = Ref<Object>();
    CarAssembly::CreateCarForMenu(anchor, true);
    world.Destroy(anchor);
    Object* model = TheManager::rig.carPartsSimple.Get();
    if (!model) return;
    // Built unrotated, so it joins the chassis in the chassis's own frame.
    model->SetParent(&car, false);
    model->SetLocalPosition({0, 0, 0});
    model->SetLocalRotation(Quat::Identity());
    FitWheels(*model);
    FitCockpit(*model);
    for (auto& o : standIn)
        if (Object* p = o.Get()) p->SetActive(false);

    CarPerformance::GetStockPerformanceValues();
    CarPerformance::GetPerformanceValues();
    torqueScale = TorqueScale(TheManager::performance.engineTorqueToSet, referenceTorque);
    grip = Grip(TheManager::car.currentTireLevel);
    if (!TheManager::car.carType.empty()) carClass = TheManager::car.carType;
    if (CarEngine* e = engine.Get()) {
        for (Vec2& k : e->_engineTorqueCurve) k.y *= torqueScale;
        e->_slipfactor *= grip;
        e->_topSpeed = TheManager::performance.maxSpeedToSet;
    }
    built = true;
}

void RaceGarageCar::FitWheels(Object& model) {
    Object& car = GetObject();
    const auto anchors = TheManager::rig.currentWheelPositions;
    const size_t n = std::min({anchors.size(), wheels.size(), wheelModels.size()});
    if (n == 0) return;
    // The model stands so its wheel centres meet the chassis's wheels at rest; the colliders move
    // under the model's wheel arches, so the car's track and wheelbase are its own.
    float anchorY = 0, wheelY = 0;
    for (size_t k = 0; k < n; ++k) {
        if (!anchors[k] || !wheels[k] || !wheelModels[k]) return;
        anchorY += car.InverseTransformPoint(anchors[k]->Position()).y;
        wheelY += car.InverseTransformPoint(wheelModels[k]->Position()).y;
    }
    model.SetLocalPosition({0, (wheelY - anchorY) / static_cast<float>(n), 0});
    for (size_t k = 0; k < n; ++k) {
        Object& a = *anchors[k];
        Object& w = wheels[k]->GetObject();
        Object& m = *wheelModels[k];
        const Vec3 at = car.InverseTransformPoint(a.Position());
        const Vec3 wl = car.InverseTransformPoint(w.Position());
        const Vec3 ml = car.InverseTransformPoint(m.Position());
        w.SetPosition(car.TransformPoint({at.x, wl.y, at.z}));
        m.SetPosition(car.TransformPoint({at.x, ml.y, at.z}));
        // On the spinning, steering model, where the chassis turns it.
        a.SetParent(&m, false);
        a.SetLocalPosition({0, 0, 0});
        a.SetLocalRotation(Quat::Identity());
    }
}

void RaceGarageCar::FitCockpit(Object& model) {
    Object* wheel = model.FindChild("Parts/Body/SteeringWheel");
    if (!wheel) return;
    Object& car = GetObject();
    // The driver's view is from this car's seat, and its own wheel turns with the steering.
    if (Object* eye = driverEye.Get())
        eye->SetPosition(car.TransformPoint(car.InverseTransformPoint(wheel->Position()) + eyeBehindWheel));
    if (CarEngine* e = engine.Get()) e->_steeringWheel = wheel;
}
