// Paint, materials and lights: the shared car materials and what drives them.
#include "game/car/CarPaint.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

namespace {
// Name of an extra float kept on the material itself. Its presence marks that the original
// reflection gloss is already recorded, so a repeated GetMaterials does not overwrite it with a
// previewed value.
const char* const BaseReflectionKey = "_BaseReflectionGlossiness";
}

// Fills the handles that SetPartColors and SetBrakeMaterial demand through eng::Need, so it has to
// run before either of them.
void CarPaint::GetMaterials() {
    TheManager::materials.carMainMaterial = eng::LoadResource<eng::Material>("CarMaterials/carpaint_main");
    TheManager::materials.hoodMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_hood");
    TheManager::materials.roofMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_roof");
    TheManager::materials.spoilerMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_spoiler");
    TheManager::materials.caliperMat = eng::LoadResource<eng::Material>("CarMaterials/caliper");
    TheManager::materials.windowMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_windows");
    TheManager::materials.sideBackWindowMat =
        eng::LoadResource<eng::Material>("CarMaterials/carpaint_windows_sideback");
    TheManager::materials.rimMat = eng::LoadResource<eng::Material>("CarMaterials/rim");
    // Rims and calipers have no saved reflection gloss; a paint preview may change it, so the
    // material's own value is kept to go back to.
    for (auto* m : {TheManager::materials.rimMat.get(), TheManager::materials.caliperMat.get()})
        if (m && !m->HasProperty(BaseReflectionKey))
            m->SetFloat(BaseReflectionKey, m->GetFloat("_ReflectionGlossiness"));
    TheManager::materials.carLedMat = eng::LoadResource<eng::Material>("CarMaterials/carled");
    // The brake light material is the one picked per car, by the saved ID and not by
    // TheManager::car.currentCarID. After a change of car this handle stays on the old car's
    // material until GetMaterials runs again.
    TheManager::materials.brakeLightMat =
        eng::LoadResource<eng::Material>("BrakeLightMaterials/" + Prefs::GetString("CurrentCarID"));
}

// Writes the paint saved for TheManager::car.currentCarID onto the shared materials, which also
// puts back what a preview changed. The car ID, vinyl type and vinyl ID must be set first, as
// CarPerformance::GetCurrentCarValues does.
void CarPaint::SetPartColors() {
    const std::string& c = TheManager::car.currentCarID;
    eng::Material& body = eng::Need(TheManager::materials.carMainMaterial, "carMainMaterial loaded");
    eng::Material& hood = eng::Need(TheManager::materials.hoodMat, "hoodMat loaded");
    eng::Material& roof = eng::Need(TheManager::materials.roofMat, "roofMat loaded");
    eng::Material& spoiler = eng::Need(TheManager::materials.spoilerMat, "spoilerMat loaded");
    eng::Material& caliper = eng::Need(TheManager::materials.caliperMat, "caliperMat loaded");
    // The name is the middle of the save keys: "Hood" gives the car ID followed by
    // "CurrentHoodColor", "CurrentHoodSoftness" and "CurrentHoodMetallic". Changing a name would
    // cut the part off from its saved values.
    struct Part {
        eng::Material& material;
        const char* name;
        bool reflection;  // the calipers get no reflection gloss
    };
    const Part parts[] = {{body, "Body", true},
                          {hood, "Hood", true},
                          {roof, "Roof", true},
                          {spoiler, "Spoiler", true},
                          {caliper, "Caliper", false}};
    for (const Part& p : parts) p.material.SetMainColor(Prefs::GetColor(c + "Current" + p.name + "Color"));

    // The vinyl goes on body, hood and roof; the spoiler never carries one.
    auto vinyl = eng::LoadResource<eng::Texture>("Vinyls/" + TheManager::car.currentVinylType + "/" +
                                                 TheManager::car.currentVinylID);
    for (eng::Material* m : {&body, &hood, &roof}) m->SetTexture("_OverlayMainTex", vinyl);
    const eng::Color vinylColor = Prefs::GetColor(c + "CurrentVinylColor");
    for (eng::Material* m : {&body, &hood, &roof}) m->SetColor("_OverlayColor", vinylColor);

    // One saved colour serves both window materials, so front and side-back glass always match
    // after this call.
    const eng::Color window = Prefs::GetColor(c + "CurrentWindowColor");
    eng::Need(TheManager::materials.windowMat, "windowMat loaded").SetMainColor(window);
    eng::Need(TheManager::materials.sideBackWindowMat, "sideBackWindowMat loaded").SetMainColor(window);

    eng::Material& rim = eng::Need(TheManager::materials.rimMat, "rimMat loaded");
    rim.SetMainColor(Prefs::GetColor(c + "CurrentRimColor"));
    // Rim softness is used as saved, without the softnessMultiplier that scales the painted parts
    // below.
    rim.SetFloat("_Glossiness", Prefs::GetFloat(c + "CurrentRimSoftness"));
    rim.SetFloat("_Metallic", Prefs::GetFloat(c + "CurrentRimMetallic"));
    // Goes back to the gloss recorded by GetMaterials. The loop below leaves it alone, since the
    // rim is not in the list and the caliper has reflection off.
    for (eng::Material* m : {&rim, &caliper})
        if (m->HasProperty(BaseReflectionKey)) m->SetFloat("_ReflectionGlossiness", m->GetFloat(BaseReflectionKey));

    for (const Part& p : parts) {
        const float softness = Prefs::GetFloat(c + "Current" + p.name + "Softness");
        // Only the gloss is scaled; the reflection takes the raw value. With a multiplier of 0.5,
        // a saved softness of 0.8 gives a gloss of 0.4 and a reflection gloss of 0.8.
        p.material.SetFloat("_Glossiness", softness * TheManager::materials.softnessMultiplier);
        if (p.reflection) p.material.SetFloat("_ReflectionGlossiness", softness);
    }
    for (const Part& p : parts) p.material.SetFloat("_Metallic", Prefs::GetFloat(c + "Current" + p.name + "Metallic"));

    // Without LEDs the shared LED material keeps the colour it had.
    if (Prefs::GetInt(c + "CarLedEnabled") == 1)
        eng::Need(TheManager::materials.carLedMat, "carLedMat loaded")
            .SetMainColor(Prefs::GetColor(c + "CurrentCarLedColor"));
}

// The intensity is twice the argument, with no clamp: 0.5 gives 1 and 1 gives 2.
void CarPaint::SetBrakeMaterial(float emmissive) {
    eng::Need(TheManager::materials.brakeLightMat, "brakeLightMat loaded").SetFloat("_Intensity", 2.0f * emmissive);
}

// The controller's direction picks the group that follows the argument, 1 for the brake flares and
// -1 for the reverse flares. Any other direction leaves both groups as they were.
void CarPaint::SetActiveLensFlares(bool active) {
    const int direction = TheManager::rig.vehicleController->direction;
    if (direction == 1) {
        TheManager::rig.brakeLensFlares->SetActive(active);
        // The opposite group goes off whatever the argument is, so flares lit before a change of
        // direction do not stay on beside the new ones.
        TheManager::rig.reverseLensFlares->SetActive(false);
    } else if (direction == -1) {
        TheManager::rig.reverseLensFlares->SetActive(active);
        TheManager::rig.brakeLensFlares->SetActive(false);
    }
}

// Acts on the sources the live car has at the time of the call; one added later keeps its own
// state until the next call.
void CarPaint::EnableCarSounds(bool enabledSources) {
    // Inactive objects are not searched and keep their sources as they are.
    for (eng::AudioSource* source : TheManager::rig.carObject->GetComponentsInChildren<eng::AudioSource>())
        source->SetEnabled(enabledSources);
}
