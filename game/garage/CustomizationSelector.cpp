// The item selector shared by the vinyl and rim editors: a column of dots that slides so the
// shown item sits at the marker, with an arrow above and below.
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/TheManager.h"
#include "game/garage/Customization.h"
#include "game/garage/GarageUi.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Wheels.h"

using namespace GarageUi;

namespace {
// Stands for an axis the tween must leave alone; MoveTo drops such an axis from the move.
constexpr float K = GarageUi::Keep;
}

// Rebuilds the column from nothing. The old dots are destroyed before assign clears the list,
// because after that no reference here would lead to them.
void Customization::MakeSelectorDots(int count) {
    eng::Object& dotTemplate = *eng::Need(selectorDot, "selector dot template").Root();
    for (auto& dot : selectorDots) garage->DestroyIfThere(dot);
    selectorDots.assign(size_t(count), ObjRef());
    eng::Object& column = *partSelectorDots;
    for (int i = 0; i < count; ++i) {
        eng::Object* dot = GetWorld().Instantiate(dotTemplate, &column);
        // Item i sits i * dotDistance below the column's origin. MoveSelectorDots shifts the
        // column by 80 per item, so the shown dot meets the origin's old height when dotDistance
        // is 80: item 2 at -160, column at +160.
        dot->SetLocalPosition({0, float(-i * dotDistance), 0});
        dot->SetLocalScale({1, 1, 1});
        selectorDots[size_t(i)] = dot;
    }
}

// The target is worked out from currentArrayNumber, not from where the column is now, so the index
// must be set first. Item 3 gives y = 240, and a slide cut short by the next one still ends in the
// right place.
void Customization::MoveSelectorDots(float seconds) {
    // The tween service's own ease: the column glides rather than springs.
    MoveTo(partSelectorDots, {K, float(currentArrayNumber * 80), K}, seconds, "linear", true);
}

void Customization::PlayOnce(const eng::Ref<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip,
                             float volume) {
    eng::Need(clip, "sound clip for " + source->GetObject().Path());
    source->PlayOneShot(clip, volume);
}

// Steps by garage->currentDirection, which must be set before the call. The index is not clamped
// here: it relies on DisableSelectorArrow having switched off the arrow that would step past an
// end.
void Customization::SelectorArrow() {
    currentArrayNumber += garage->currentDirection;
    if (currentTuningType == TuningType::Parts) {
        PlayOnce(garage->clickAudioSource, bodyPartsSelectorClip, 0.6f);
        MoveSelectorDots(0.5f);
        garage->wheels->UpdateShowingRim();
        SetCustomizationCost(garage->wheels->RimPrice(currentArrayNumber));
        Show(installButton);
        Hide(installedSprite);
        Show(customizationCostParent);
    }
    if (currentTuningType == TuningType::Visual) {
        PlayOnce(garage->clickAudioSource, visualSelectorClip, 1);
        MoveSelectorDots(0.5f);
        UpdateShowingTexture();
        // The remembered index counts as the installed vinyl. With 2 remembered, stepping from 1
        // to 2 swaps the price and install button for the installed mark.
        const bool installed = currentArrayNumber == currentArrayNumberToRemember;
        installButton->SetActive(!installed);
        customizationCostParent->SetActive(!installed);
        installedSprite->SetActive(installed);
    }
    // Comes last because it judges the ends by the index just changed.
    DisableSelectorArrow();
}

// Both arrows are switched on first, so one turned off at an end comes back after a step away from
// it. A list of one item loses both, as index 0 is its first and its last.
void Customization::DisableSelectorArrow() {
    SetButtonEnabled(*selectorUpArrow, true);
    SetButtonEnabled(*selectorDownArrow, true);
    auto ends = [&](size_t length) {
        if (size_t(currentArrayNumber) + 1 == length) SetButtonEnabled(*selectorDownArrow, false);
        if (currentArrayNumber == 0) SetButtonEnabled(*selectorUpArrow, false);
    };
    if (currentTuningType == TuningType::Parts) ends(garage->wheels->RimCount());
    if (currentTuningType == TuningType::Visual && selectorUpArrow->GetObject().ActiveInHierarchy())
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
    // The two calls below take no argument, so the colour has to be in the setter before them.
    tcs.colorToSet = eng::Color::White();
    tcs.SetThumpPositions();
    tcs.ApplyColor();
}
