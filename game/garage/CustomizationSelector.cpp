// The item selector shared by the vinyl and rim editors: a column of dots that slides so the
// shown item sits at the marker, with an arrow above and below.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenService.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarTemplates.h"
#include "game/car/LensFlares.h"
#include "game/car/LensFlaresArray.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/MapList.h"
#include "game/garage/PartProperties.h"
#include "game/garage/Showroom.h"
#include "game/garage/Upgrades.h"
#include "game/garage/Wheels.h"
#include "game/host/AdvertisingSystem.h"
#include "game/host/RewardedAdTimer.h"
#include "game/maps/MapButton.h"
#include "game/maps/MapKeeper.h"
#include "game/maps/MapParentSizeSetter.h"
#include "game/market/ShopManager.h"

using namespace GarageUi;

namespace {
constexpr float K = GarageUi::Keep;
}

void Customization::MakeSelectorDots(int count) {
    eng::Object& dotTemplate = *eng::Need(selectorDot, "selector dot template").Root();
    for (auto& dot : selectorDots) garage->DestroyIfThere(dot);
    selectorDots.assign(size_t(count), ObjRef());
    eng::Object& column = *partSelectorDots;
    for (int i = 0; i < count; ++i) {
        eng::Object* dot = GetWorld().Instantiate(dotTemplate, &column);
        dot->SetLocalPosition({0, float(-i * dotDistance), 0});
        dot->SetLocalScale({1, 1, 1});
        selectorDots[size_t(i)] = dot;
    }
}

void Customization::MoveSelectorDots(float seconds) {
    // The tween service's own ease: the column glides rather than springs.
    MoveTo(partSelectorDots, {K, float(currentArrayNumber * 80), K}, seconds, "linear", true);
}

void Customization::PlayOnce(const eng::Ref<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip,
                             float volume) {
    eng::Need(clip, "sound clip for " + source->GetObject().Path());
    source->PlayOneShot(clip, volume);
}

void Customization::SelectorArrow() {
    currentArrayNumber += garage->currentDirection;
    if (currentTuningType == "Parts") {
        PlayOnce(garage->clickAudioSource, bodyPartsSelectorClip, 0.6f);
        MoveSelectorDots(0.5f);
        garage->wheels->UpdateShowingRim();
        eng::Object& rim = *eng::At(garage->wheels->currentShowingArray, currentArrayNumber)->Root();
        SetCustomizationCost(eng::Need(rim.GetComponent<PartProperties>(), "PartProperties on " + rim.Path()).price);
        Show(installButton);
        Hide(installedSprite);
        Show(customizationCostParent);
    }
    if (currentTuningType == "Visual") {
        PlayOnce(garage->clickAudioSource, visualSelectorClip, 1);
        MoveSelectorDots(0.5f);
        UpdateShowingTexture();
        const bool installed = currentArrayNumber == currentArrayNumberToRemember;
        installButton->SetActive(!installed);
        customizationCostParent->SetActive(!installed);
        installedSprite->SetActive(installed);
    }
    DisableSelectorArrow();
}

void Customization::DisableSelectorArrow() {
    SetButtonEnabled(*selectorUpArrow, true);
    SetButtonEnabled(*selectorDownArrow, true);
    auto ends = [&](size_t length) {
        if (size_t(currentArrayNumber) + 1 == length) SetButtonEnabled(*selectorDownArrow, false);
        if (currentArrayNumber == 0) SetButtonEnabled(*selectorUpArrow, false);
    };
    if (currentTuningType == "Parts") ends(garage->wheels->currentShowingArray.size());
    if (currentTuningType == "Visual" && selectorUpArrow->GetObject().ActiveInHierarchy())
        ends(currentShowingTextures.size());
}

void Customization::UpdateShowingTexture() {
    // The first texture of a family carries its own colours and takes none.
    colorSetterParent->SetActive(currentArrayNumber != 0);
    const auto& texture = eng::At(currentShowingTextures, currentArrayNumber);
    for (auto* m :
         {&TheManager::materials.carMainMaterial, &TheManager::materials.hoodMat, &TheManager::materials.roofMat}) {
        eng::Need(*m, "shared car material loaded").SetTexture("_OverlayMainTex", texture);
    }
    // Every newly shown vinyl starts white.
    TuningColorSetter& tcs = *tuningColorSetter;
    tcs.colorToSet = eng::Color::White();
    tcs.SetThumpPositions();
    tcs.ApplyColor();
}
