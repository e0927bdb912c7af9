// Wheels and the parts screen: a car's four wheels from the current rim and tyre size.
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/garage/GarageCar.h"
#include "game/garage/MainGarageManager.h"

namespace {
// Front left, front right, rear left, rear right: the right-hand wheels face the other way.
constexpr float kWheelTurn[4] = {0, 180, 0, 180};
}  // namespace

void MainGarageManager::InstantiateCurrentRims(int carNumber, StockCarProperties* record) {
    eng::Need(record, "stock record for the wheels of car " + std::to_string(carNumber));
    eng::Object& car = *eng::At(cars, carNumber);
    PartKeeperSimple& parts = eng::Need(car.GetComponent<PartKeeperSimple>(), "PartKeeperSimple on the car");
    auto fit = [&](const std::string& path, std::vector<ObjRef>& slots, eng::Vec3 scale) {
        auto& part = eng::Need(eng::LoadResource<eng::Template>(path), "template " + path);
        for (int w = 0; w < 4; ++w) {
            eng::Object& anchor = *eng::At(parts.wheelPositions, w);
            const eng::Quat turn = eng::Quat::Euler({0, kWheelTurn[w], 0});
            eng::Object* copy =
                GetWorld().Instantiate(*part.Root(), anchor.Position(), anchor.Rotation() * turn, &anchor);
            eng::At(slots, w) = copy;
            copy->SetLocalScale(scale);
            copy->SetLocalEulerAngles({0, kWheelTurn[w], 0});
        }
    };
    const float s = CarAssembly::CurrentRimSize(TheManager::car.currentTireSizeID);
    fit("Wheels/Rims/" + TheManager::car.currentRimID, record->rimsFirst, {1, s, s});
    fit("Wheels/Tires/Standard/" + TheManager::car.currentTireSizeID + "_Tire", record->tiresFirst, {1, 1, 1});
}

void MainGarageManager::OpenParts() {
    ChangeTitle("PARTS");
    MakeShownCarCurrent();
    currentMenu = "Parts";
    currentCustomizationMenu = "Main";
    MoveTo(cameraCenter, {Keep, 1, Keep}, 1);
    FadeIn(partsParent);
    Hide(selectCarParent);
    Hide(topLeftButtonsParent);
    Show(backButtonObject);
    SetCaption(installButton, "INSTALL");
}
