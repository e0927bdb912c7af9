// Paint, materials and lights: the shared car materials and what drives them.
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

namespace {

// Restarts the tween of type T on the object; kind only words the error messages. The object is
// checked first because the second message needs its path.
template <class T>
void RestartTween(eng::Object* object, const char* kind) {
    eng::Object& o = eng::Need(object, std::string("object for the ") + kind + " tween");
    eng::Need(o.GetComponent<T>(), std::string(kind) + " tween on " + o.Path()).Restart();
}

}  // namespace

namespace {
// Extra float on the rim and caliper materials that holds their own gloss. GetMaterials writes it
// only where it is absent, so a gloss changed by a preview is not taken for the original.
const char* const BaseReflectionKey = "_BaseReflectionGlossiness";
}

// Fills the shared material fields that SetPartColors and SetBrakeMaterial need, so it has to run
// before either. A null result passes here and is reported by eng::Need only when those methods
// use the material.
void TheManager::GetMaterials() {
    carMainMaterial = eng::LoadResource<eng::Material>("CarMaterials/carpaint_main");
    hoodMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_hood");
    roofMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_roof");
    spoilerMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_spoiler");
    caliperMat = eng::LoadResource<eng::Material>("CarMaterials/caliper");
    windowMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_windows");
    sideBackWindowMat = eng::LoadResource<eng::Material>("CarMaterials/carpaint_windows_sideback");
    rimMat = eng::LoadResource<eng::Material>("CarMaterials/rim");
    // Rims and calipers have no saved reflection gloss; a paint preview may change it, so the
    // material's own value is kept to go back to.
    for (auto* m : {rimMat.get(), caliperMat.get()})
        if (m && !m->HasProperty(BaseReflectionKey))
            m->SetFloat(BaseReflectionKey, m->GetFloat("_ReflectionGlossiness"));
    carLedMat = eng::LoadResource<eng::Material>("CarMaterials/carled");
    // Chosen by the saved car ID, not by currentCarID, which GetCurrentCarValues(false) leaves as
    // it was; the two can name different cars.
    brakeLightMat = eng::LoadResource<eng::Material>("BrakeLightMaterials/" + Prefs::GetString("CurrentCarID"));
}

// Copies the saved paint of currentCarID onto the shared materials. The car ID and the vinyl type
// and ID must already be current, as GetCurrentCarValues leaves them. The five part materials are
// checked before the first write, so a missing one stops the call with nothing changed.
void TheManager::SetPartColors() {
    const std::string& c = currentCarID;
    eng::Material& body = eng::Need(carMainMaterial, "carMainMaterial loaded");
    eng::Material& hood = eng::Need(hoodMat, "hoodMat loaded");
    eng::Material& roof = eng::Need(roofMat, "roofMat loaded");
    eng::Material& spoiler = eng::Need(spoilerMat, "spoilerMat loaded");
    eng::Material& caliper = eng::Need(caliperMat, "caliperMat loaded");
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
    // The part name completes the preference key: for "Hood" it is the car ID followed by
    // "CurrentHoodColor". The softness and metallic loops below build their keys the same way, so
    // these names must match the saved keys.
    for (const Part& p : parts) p.material.SetMainColor(Prefs::GetColor(c + "Current" + p.name + "Color"));

    // The vinyl goes on body, hood and roof; the spoiler never carries one.
    auto vinyl = eng::LoadResource<eng::Texture>("Vinyls/" + currentVinylType + "/" + currentVinylID);
    for (eng::Material* m : {&body, &hood, &roof}) m->SetTexture("_OverlayMainTex", vinyl);
    const eng::Color vinylColor = Prefs::GetColor(c + "CurrentVinylColor");
    for (eng::Material* m : {&body, &hood, &roof}) m->SetColor("_OverlayColor", vinylColor);

    const eng::Color window = Prefs::GetColor(c + "CurrentWindowColor");
    eng::Need(windowMat, "windowMat loaded").SetMainColor(window);
    eng::Need(sideBackWindowMat, "sideBackWindowMat loaded").SetMainColor(window);

    eng::Material& rim = eng::Need(rimMat, "rimMat loaded");
    rim.SetMainColor(Prefs::GetColor(c + "CurrentRimColor"));
    // Unlike the parts in the table, the rim takes its softness without softnessMultiplier.
    rim.SetFloat("_Glossiness", Prefs::GetFloat(c + "CurrentRimSoftness"));
    rim.SetFloat("_Metallic", Prefs::GetFloat(c + "CurrentRimMetallic"));
    // Puts back the gloss stored by GetMaterials, undoing what a preview left. A material without
    // the stored value keeps its present gloss.
    for (eng::Material* m : {&rim, &caliper})
        if (m->HasProperty(BaseReflectionKey)) m->SetFloat("_ReflectionGlossiness", m->GetFloat(BaseReflectionKey));

    for (const Part& p : parts) {
        const float softness = Prefs::GetFloat(c + "Current" + p.name + "Softness");
        // Only the main gloss is scaled: a softness of 0.8 with a multiplier of 0.5 gives
        // _Glossiness 0.4, while _ReflectionGlossiness below gets the full 0.8.
        p.material.SetFloat("_Glossiness", softness * softnessMultiplier);
        if (p.reflection) p.material.SetFloat("_ReflectionGlossiness", softness);
    }
    for (const Part& p : parts) p.material.SetFloat("_Metallic", Prefs::GetFloat(c + "Current" + p.name + "Metallic"));

    // Without LEDs the shared LED material keeps the colour it had.
    if (Prefs::GetInt(c + "CarLedEnabled") == 1)
        eng::Need(carLedMat, "carLedMat loaded").SetMainColor(Prefs::GetColor(c + "CurrentCarLedColor"));
}

// Doubles the given strength, so 0.5 sets _Intensity to 1.
void TheManager::SetBrakeMaterial(float emmissive) {
    eng::Need(brakeLightMat, "brakeLightMat loaded").SetFloat("_Intensity", 2.0f * emmissive);
}

// Direction 1 lets the brake flares follow active and puts the reverse flares out; direction -1
// does the opposite. Any other direction changes neither group, so flares already lit stay lit
// even when active is false.
void TheManager::SetActiveLensFlares(bool active) {
    const int direction = vehicleController->direction;
    if (direction == 1) {
        brakeLensFlares->SetActive(active);
        reverseLensFlares->SetActive(false);
    } else if (direction == -1) {
        reverseLensFlares->SetActive(active);
        brakeLensFlares->SetActive(false);
    }
}

void TheManager::EnableCarSounds(bool enabledSources) {
    // Inactive objects are not searched and keep their sources as they are.
    for (eng::AudioSource* source : carObject->GetComponentsInChildren<eng::AudioSource>())
        source->SetEnabled(enabledSources);
}

void TheManager::AlphaTweener(eng::Object* object) { RestartTween<eng::TweenAlpha>(object, "alpha"); }
void TheManager::PositionTweener(eng::Object* object) { RestartTween<eng::TweenPosition>(object, "position"); }
void TheManager::ScaleTweener(eng::Object* object) { RestartTween<eng::TweenScale>(object, "scale"); }
void TheManager::RotationTweener(eng::Object* object) { RestartTween<eng::TweenRotation>(object, "rotation"); }
void TheManager::ColorTweener(eng::Object* object) { RestartTween<eng::TweenColor>(object, "colour"); }
