/*
 * Checks how saved paint, picker previews, lens flares, car sounds and tween restarts change what
 * the game shows. The tests put input into preferences, into TheManager's globals or straight onto
 * components, call the function under test, and read the result back from the shared materials or
 * scene objects. Because those globals outlive a test, the fixture resets them before and after
 * it. Tests that look at paint materials call CarPaint::GetMaterials before they touch one. The
 * picker tests also listen for messages through a probe component.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarPaint.h"
#include "game/car/LensFlares.h"
#include "game/car/TuningColorSetter.h"
#include "game/car/WindowTransparencySetter.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

using eng::Color;
using eng::Material;

namespace {

// Records the colour messages the paint preview sends to its picker controls.
class ColorMessageProbe : public eng::Component {
   public:
    std::vector<std::pair<std::string, Color>> received;
    // Stored under its own name because ApplyColor is expected to send this message and
    // SetThumpPositions the other one; the colour alone would not tell them apart.
    void OnColorChange(Color c) { received.emplace_back("OnColorChange", c); }
    void SetColor(Color c) { received.emplace_back("SetColor", c); }
};

// Gives a test its own in-memory settings and world, and turns an error left in the log into a
// failure. A test that provokes an error on purpose must clear the log before it ends.
class CarPaintTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetGameStateForTests();
        world.SetStore(store.get());
        // The flare test points these two at objects in its own world. Clearing them here and in
        // TearDown keeps a later test from starting with a pivot whose world is gone.
        TheManager::rig.frontLensPivot.Reset();
        TheManager::rig.rearLensPivot.Reset();
    }
    void TearDown() override {
        ResetGameStateForTests();
        TheManager::rig.frontLensPivot.Reset();
        TheManager::rig.rearLensPivot.Reset();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }

    // Members are destroyed in reverse order, so the store outlives the world, which was given a
    // plain pointer to it. Swapping the two declarations would break that.
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
    eng::LogCapture log;
};

void ExpectColor(Color expected, Color actual, const std::string& what) {
    EXPECT_NEAR(expected.r, actual.r, 1e-5f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-5f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-5f) << what;
    EXPECT_NEAR(expected.a, actual.a, 1e-5f) << what;
}

}  // namespace

// The setter cannot name a type from this test's unnamed namespace, so its messages have to find
// these methods by their registered string names.
CARSHOP_COMPONENT(ColorMessageProbe) {
    t.Method("OnColorChange", &ColorMessageProbe::OnColorChange).Method("SetColor", &ColorMessageProbe::SetColor);
}

TEST_F(CarPaintTest, SavedPaintGoesOntoTheSharedMaterials) {
    const std::string c = "090";
    Prefs::SetString("CurrentCarID", c);
    struct Part {
        const char* key;
        // A getter instead of a pointer, because the table is built before CarPaint::GetMaterials
        // runs and the material is looked up when the checks need it.
        Material* (*material)();
        Color color;
        float softness, metallic;
        // True where the saved softness also becomes _ReflectionGlossiness. The caliper is the
        // exception and keeps the value its material came with.
        bool reflection;
    };
    const Part parts[] = {
        {"Body", [] { return TheManager::materials.carMainMaterial.get(); }, {0.9f, 0.1f, 0.1f, 1}, 0.5f, 0.25f, true},
        {"Hood", [] { return TheManager::materials.hoodMat.get(); }, {0.1f, 0.9f, 0.1f, 1}, 0.6f, 0.35f, true},
        {"Roof", [] { return TheManager::materials.roofMat.get(); }, {0.1f, 0.1f, 0.9f, 1}, 0.7f, 0.45f, true},
        {"Spoiler", [] { return TheManager::materials.spoilerMat.get(); }, {0.5f, 0.5f, 0.1f, 1}, 0.8f, 0.55f, true},
        {"Caliper", [] { return TheManager::materials.caliperMat.get(); }, {0.2f, 0.3f, 0.4f, 1}, 0.9f, 0.65f, false},
    };
    // The keys join car id, part and property, for example 090CurrentBodyColor, and a saved look
    // is found by exactly these strings.
    for (const Part& p : parts) {
        Prefs::SetColor(c + "Current" + p.key + "Color", p.color);
        Prefs::SetFloat(c + "Current" + p.key + "Softness", p.softness);
        Prefs::SetFloat(c + "Current" + p.key + "Metallic", p.metallic);
    }
    Prefs::SetColor(c + "CurrentVinylColor", {1, 1, 0, 0.5f});
    Prefs::SetColor(c + "CurrentWindowColor", {0, 0, 0.1f, 0.6f});
    Prefs::SetColor(c + "CurrentRimColor", {0.3f, 0.3f, 0.3f, 1});
    Prefs::SetFloat(c + "CurrentRimSoftness", 0.4f);
    Prefs::SetFloat(c + "CurrentRimMetallic", 0.8f);
    Prefs::SetInt(c + "CarLedEnabled", 1);
    Prefs::SetColor(c + "CurrentCarLedColor", {0, 1, 1, 1});

    // At this point the car id is in the CurrentCarID preference but not yet in TheManager::car,
    // which is filled in below before SetPartColors runs.
    CarPaint::GetMaterials();
    ASSERT_TRUE(TheManager::materials.brakeLightMat) << "one brake-light material per car";
    TheManager::car.currentCarID = c;
    TheManager::car.currentVinylType = "Plain";
    TheManager::car.currentVinylID = "000";
    // A paint preview left the caliper's reflection changed: the saved look puts the
    // material's own value back, not a saved softness.
    const float ownReflection = TheManager::materials.caliperMat->GetFloat("_ReflectionGlossiness");
    TheManager::materials.caliperMat->SetFloat("_ReflectionGlossiness", 0.123f);
    CarPaint::SetPartColors();

    for (const Part& p : parts) {
        Material& m = *p.material();
        ExpectColor(p.color, m.color(), p.key);
        // Gloss is the saved softness scaled by 0.92, while the reflection takes it unscaled: the
        // body's 0.5 becomes 0.46 in _Glossiness and 0.5 in _ReflectionGlossiness.
        EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), p.softness * 0.92f) << p.key;
        EXPECT_FLOAT_EQ(m.GetFloat("_ReflectionGlossiness"), p.reflection ? p.softness : ownReflection) << p.key;
        EXPECT_FLOAT_EQ(m.GetFloat("_Metallic"), p.metallic) << p.key;
    }
    auto vinyl = world.GetResources().Load<eng::Texture>("Vinyls/Plain/000");
    ASSERT_TRUE(vinyl);
    for (Material* m : {TheManager::materials.carMainMaterial.get(), TheManager::materials.hoodMat.get(),
                        TheManager::materials.roofMat.get()}) {
        EXPECT_EQ(m->GetTexture("_OverlayMainTex"), vinyl);
        ExpectColor({1, 1, 0, 0.5f}, m->GetColor("_OverlayColor"), "vinyl tint");
    }
    EXPECT_FALSE(TheManager::materials.spoilerMat->GetTexture("_OverlayMainTex"))
        << "the spoiler never carries a vinyl";
    ExpectColor({0, 0, 0.1f, 0.6f}, TheManager::materials.windowMat->color(), "windows");
    ExpectColor({0, 0, 0.1f, 0.6f}, TheManager::materials.sideBackWindowMat->color(), "side windows");
    ExpectColor({0.3f, 0.3f, 0.3f, 1}, TheManager::materials.rimMat->color(), "rims");
    // Rims skip the 0.92 factor used for the parts above, so a saved 0.4 arrives as 0.4.
    EXPECT_FLOAT_EQ(TheManager::materials.rimMat->GetFloat("_Glossiness"), 0.4f);
    EXPECT_FLOAT_EQ(TheManager::materials.rimMat->GetFloat("_Metallic"), 0.8f);
    ExpectColor({0, 1, 1, 1}, TheManager::materials.carLedMat->color(), "LEDs");
}

// Nothing is saved for car 070 in the empty store, so colours fall back to Color::Clear() and
// softness and metallic to 0, instead of keeping whatever the shared materials held.
TEST_F(CarPaintTest, AnUnpaintedCarShowsTransparentBlackAndKeepsTheLastLedColour) {
    CarPaint::GetMaterials();
    // Magenta plays the colour left by an earlier car. With no CarLedEnabled saved, SetPartColors
    // must leave the LED material alone.
    TheManager::materials.carLedMat->SetMainColor({1, 0, 1, 1});
    TheManager::car.currentCarID = "070";
    CarPaint::SetPartColors();
    for (Material* m : {TheManager::materials.carMainMaterial.get(), TheManager::materials.hoodMat.get(),
                        TheManager::materials.roofMat.get(), TheManager::materials.spoilerMat.get(),
                        TheManager::materials.caliperMat.get(), TheManager::materials.rimMat.get()}) {
        ExpectColor(Color::Clear(), m->color(), "unpainted");
        EXPECT_EQ(m->GetFloat("_Glossiness"), 0.0f);
        EXPECT_EQ(m->GetFloat("_Metallic"), 0.0f);
    }
    ExpectColor(Color::Clear(), TheManager::materials.windowMat->color(), "untinted windows");
    ExpectColor({1, 0, 1, 1}, TheManager::materials.carLedMat->color(), "LED colour without LEDs fitted");
}

TEST_F(CarPaintTest, BrakeLightGlowIsTwiceTheValue) {
    Prefs::SetString("CurrentCarID", "040");
    CarPaint::GetMaterials();
    CarPaint::SetBrakeMaterial(0.5f);
    EXPECT_FLOAT_EQ(TheManager::materials.brakeLightMat->GetFloat("_Intensity"), 1.0f);
    // A value above 1 is doubled as well, so neither the input nor the intensity is limited to 1.
    CarPaint::SetBrakeMaterial(1.5f);
    EXPECT_FLOAT_EQ(TheManager::materials.brakeLightMat->GetFloat("_Intensity"), 3.0f);
}

// Runs ApplyColor once per painting type and checks the materials that type paints, a few it must
// leave alone, and the single message to the picker, which is due even for a type that paints
// nothing.
TEST_F(CarPaintTest, PaintPreviewByPaintingTypeTellsThePickerEveryTime) {
    CarPaint::GetMaterials();
    eng::Object* picker = world.CreateObject("Picker");
    // Setter and probe sit on separate children of the picker, so a message that stayed on the
    // setter's own object would not be recorded.
    eng::Object* setterObject = world.CreateObject("Setter", picker);
    eng::Object* thumbs = world.CreateObject("Thumbs", picker);
    auto* setter = setterObject->AddComponent<TuningColorSetter>();
    auto* probe = thumbs->AddComponent<ColorMessageProbe>();

    // Red comes from the picker's hue and gold from colorToSet. The marker matches neither in any
    // channel, so a result shows where its colour came from.
    const Color red{1, 0, 0, 1}, gold{0.8f, 0.6f, 0.1f, 1}, marker{0.11f, 0.22f, 0.33f, 0.44f};
    auto body = [] {
        return std::vector<Material*>{TheManager::materials.carMainMaterial.get(), TheManager::materials.hoodMat.get(),
                                      TheManager::materials.roofMat.get(), TheManager::materials.spoilerMat.get()};
    };
    struct Case {
        const char* type;
        std::function<std::vector<Material*>()> painted;
        const char* property;
        Color expected;
        bool surface;
    };
    // The two metallic types expect colorToSet's gold, the other painting types the picker's red.
    // Windows and vinyl take the transparency of 0.4 as alpha, and vinyl changes _OverlayColor
    // instead of the main colour. The unknown type has an empty list, which leaves the untouched
    // check and the message to test.
    const Case cases[] = {
        {"fullBody", body, "_Color", red, true},
        {"singlePart", [] { return std::vector<Material*>{TheManager::materials.caliperMat.get()}; }, "_Color", red,
         true},
        {"windows",
         [] {
             return std::vector<Material*>{TheManager::materials.windowMat.get(),
                                           TheManager::materials.sideBackWindowMat.get()};
         },
         "_Color",
         {1, 0, 0, 0.4f},
         false},
        {"vinyl",
         [] {
             return std::vector<Material*>{TheManager::materials.carMainMaterial.get(),
                                           TheManager::materials.hoodMat.get(), TheManager::materials.roofMat.get()};
         },
         "_OverlayColor",
         {1, 0, 0, 0.4f},
         false},
        {"metallicFull", body, "_Color", gold, true},
        {"metallicSingle", [] { return std::vector<Material*>{TheManager::materials.caliperMat.get()}; }, "_Color",
         gold, true},
        {"carLed", [] { return std::vector<Material*>{TheManager::materials.carLedMat.get()}; }, "_Color", red, false},
        {"nothingKnown", [] { return std::vector<Material*>{}; }, "_Color", red, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // Every material starts from a marker so that an untouched one can be told apart.
        for (Material* m : {TheManager::materials.carMainMaterial.get(), TheManager::materials.hoodMat.get(),
                            TheManager::materials.roofMat.get(), TheManager::materials.spoilerMat.get(),
                            TheManager::materials.caliperMat.get(), TheManager::materials.windowMat.get(),
                            TheManager::materials.sideBackWindowMat.get(), TheManager::materials.carLedMat.get()}) {
            m->SetMainColor(marker);
            m->SetColor("_OverlayColor", marker);
            m->SetFloat("_Glossiness", -1);
        }
        probe->received.clear();
        setter->paintingType = k.type;
        // Building a std::string compares the text of k.type instead of its address. The caliper
        // is the target that singlePart and metallicSingle are expected to paint.
        setter->materialToSet =
            k.type == std::string("carLed") ? TheManager::materials.carLedMat : TheManager::materials.caliperMat;
        setter->color = {0, 1, 1, 1};  // red in hue, saturation, brightness
        setter->colorToSet = gold;
        setter->transparency = 0.4f;
        setter->softness = 0.5f;
        setter->metallic = 0.3f;
        setter->ApplyColor();

        auto painted = k.painted();
        for (Material* m : painted) {
            ExpectColor(k.expected, m->GetColor(k.property), k.property);
            if (k.surface) {
                // Softness 0.5 times 0.92, as for a saved look. The reflection below is 0.5 even
                // on the caliper, where the saved look restores the material's own value.
                EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.46f);
                EXPECT_FLOAT_EQ(m->GetFloat("_ReflectionGlossiness"), 0.5f);
                EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.3f);
            }
        }
        // What the type does not paint keeps its marker.
        for (Material* m : {TheManager::materials.spoilerMat.get(), TheManager::materials.windowMat.get(),
                            TheManager::materials.carLedMat.get()})
            if (std::find(painted.begin(), painted.end(), m) == painted.end())
                ExpectColor(marker, m->color(), "untouched");

        ASSERT_EQ(probe->received.size(), 1u);
        EXPECT_EQ(probe->received[0].first, "OnColorChange");
        // The message carries the picker's packed hue, saturation and brightness, not the RGB
        // paint, even for the gold metallic types.
        ExpectColor(TuningColorSetter::PackHSB(setter->color), probe->received[0].second, "message colour");
    }
}

// Covers both directions: the thumb setters change the HSB value and must repaint without a call
// to ApplyColor, while SetThumpPositions turns an RGB colour back into HSB and tells the thumbs.
TEST_F(CarPaintTest, PickerThumbsAndSlidersFeedThePreview) {
    CarPaint::GetMaterials();
    eng::Object* picker = world.CreateObject("Picker");
    auto* setter = world.CreateObject("Setter", picker)->AddComponent<TuningColorSetter>();
    auto* probe = world.CreateObject("Thumbs", picker)->AddComponent<ColorMessageProbe>();
    setter->paintingType = "fullBody";
    setter->color = {0, 1, 1, 1};

    setter->SetHue(1.0f / 3.0f);  // green
    ExpectColor({0, 1, 0, 1}, TheManager::materials.carMainMaterial->color(), "after the hue");
    setter->SetSaturationBrightness({0, 0.5f});  // mid grey
    ExpectColor({0.5f, 0.5f, 0.5f, 1}, TheManager::materials.carMainMaterial->color(),
                "after saturation and brightness");

    probe->received.clear();
    setter->colorToSet = {0, 0, 1, 1};
    setter->SetThumpPositions();
    EXPECT_FLOAT_EQ(setter->color.h, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(setter->color.s, 1.0f);
    EXPECT_FLOAT_EQ(setter->color.b, 1.0f);
    ASSERT_EQ(probe->received.size(), 1u);
    EXPECT_EQ(probe->received[0].first, "SetColor");
    // The channels of this Color hold hue, saturation, brightness and alpha, so blue is sent as
    // 2/3, 1, 1, 1 and not as 0, 0, 1, 1.
    ExpectColor({2.0f / 3.0f, 1, 1, 1}, probe->received[0].second, "thumb colour");

    auto* tint = world.CreateObject("Tint")->AddComponent<WindowTransparencySetter>();
    auto* slider = tint->GetObject().AddComponent<eng::Slider>();
    tint->slider = slider;
    tint->tcs = setter;
    slider->value = 1;
    tint->UpdateTransparencyValue();
    EXPECT_FLOAT_EQ(setter->transparency, 1.0f / 1.1f);
}

// Both flares fade with the square of the camera distance d, but in different ways: the head flare
// is multiplied by 1 - d*d/70, while the rear one has d*d/70 subtracted and so goes dark at a
// shorter distance.
TEST_F(CarPaintTest, LensFlaresFadeWithTheCameraDistance) {
    eng::Object* camera = world.CreateObject("Camera");
    TheManager::rig.cameraPosition = camera;
    eng::Object* headPivot = world.CreateObject("HeadPivot");
    eng::Object* rearPivot = world.CreateObject("RearPivot");
    TheManager::rig.frontLensPivot = headPivot;
    TheManager::rig.rearLensPivot = rearPivot;
    TheManager::materials.currentHeadLensFlareStrenght = 0.8f;

    eng::Object* head = world.CreateObject("Head");
    auto* headFlare = head->AddComponent<eng::LensFlare>();
    auto* front = head->AddComponent<FrontLens>();
    front->lf = headFlare;
    front->sb = 1;
    eng::Object* rear = world.CreateObject("Rear");
    auto* rearFlare = rear->AddComponent<eng::LensFlare>();
    auto* back = rear->AddComponent<RearLensFlare>();
    back->lf = rearFlare;
    back->sb = 0.6f;

    struct Case {
        float distance, head, rear;
    };
    // Distance 7 separates the two: 49/70 is 0.7, which leaves the head flare 0.3 * 0.8 = 0.24 but
    // would take the rear one below zero, so it is held at 0. Just past the root of 70 the head
    // factor turns negative and is held at 0 too.
    for (Case k : {Case{0, 0.8f, 0.6f}, Case{2, (1 - 4 / 70.0f) * 0.8f, 0.6f - 4 / 70.0f},
                   Case{6, (1 - 36 / 70.0f) * 0.8f, 0.6f - 36 / 70.0f}, Case{7, (1 - 49 / 70.0f) * 0.8f, 0},
                   Case{std::sqrt(70.0f) + 0.01f, 0, 0}}) {
        SCOPED_TRACE(k.distance);
        camera->SetPosition({0, 0, k.distance});
        world.Step(1 / 60.0f);
        EXPECT_NEAR(headFlare->brightness, k.head, 1e-5f);
        EXPECT_NEAR(rearFlare->brightness, k.rear, 1e-5f);
    }
}

TEST_F(CarPaintTest, BrakeOrReverseFlaresByDrivingDirection) {
    auto* controller = world.CreateObject("Car")->AddComponent<eng::VehicleController>();
    eng::Object* brake = world.CreateObject("Brake");
    eng::Object* reverse = world.CreateObject("Reverse");
    TheManager::rig.vehicleController = controller;
    TheManager::rig.brakeLensFlares = brake;
    TheManager::rig.reverseLensFlares = reverse;
    struct Case {
        int direction;
        bool pressed, brakeShown, reverseShown;
    };
    for (Case k : {Case{1, true, true, false}, Case{1, false, false, false}, Case{-1, true, false, true},
                   Case{-1, false, false, false}}) {
        SCOPED_TRACE(k.direction * (k.pressed ? 2 : 1));
        // Both objects start in the opposite of the expected state, so a call that forgets one of
        // them fails the check.
        brake->SetActive(!k.brakeShown);
        reverse->SetActive(!k.reverseShown);
        controller->direction = k.direction;
        CarPaint::SetActiveLensFlares(k.pressed);
        EXPECT_EQ(brake->ActiveSelf(), k.brakeShown);
        EXPECT_EQ(reverse->ActiveSelf(), k.reverseShown);
    }
}

// The sounds sit on the car itself, on an active child and on an inactive child; the search must
// cover the first two and pass over the third.
TEST_F(CarPaintTest, CarSoundsSwitchOnlyOnActiveParts) {
    eng::Object* car = world.CreateObject("Car");
    auto* engine = car->AddComponent<eng::AudioSource>();
    auto* skid = world.CreateObject("Wheel", car)->AddComponent<eng::AudioSource>();
    eng::Object* offroad = world.CreateObject("Offroad", car);
    auto* rolling = offroad->AddComponent<eng::AudioSource>();
    offroad->SetActive(false);
    TheManager::rig.carObject = car;

    CarPaint::EnableCarSounds(false);
    EXPECT_FALSE(engine->Enabled());
    EXPECT_FALSE(skid->Enabled());
    EXPECT_TRUE(rolling->Enabled()) << "an inactive part is not found and keeps its state";
    CarPaint::EnableCarSounds(true);
    EXPECT_TRUE(engine->Enabled());
    EXPECT_TRUE(skid->Enabled());
}

TEST_F(CarPaintTest, TweenHelpersReplayTheObjectsOwnTweenFromTheStart) {
    eng::Object* o = world.CreateObject("Panel");
    auto* alpha = o->AddComponent<eng::TweenAlpha>();
    auto* position = o->AddComponent<eng::TweenPosition>();
    auto* scale = o->AddComponent<eng::TweenScale>();
    auto* rotation = o->AddComponent<eng::TweenRotation>();
    auto* color = o->AddComponent<eng::TweenColor>();
    struct Case {
        eng::UITween* tween;
        void (*restart)(eng::Object*);
    };
    for (Case k : {Case{alpha, TheManager::AlphaTweener}, Case{position, TheManager::PositionTweener},
                   Case{scale, TheManager::ScaleTweener}, Case{rotation, TheManager::RotationTweener},
                   Case{color, TheManager::ColorTweener}}) {
        // Puts the tween into a finished state, disabled and at its end, so a helper that merely
        // enabled it would be caught by the factor still being 1.
        k.tween->SetEnabled(false);
        k.tween->playing = false;
        k.tween->factor = 1;
        k.restart(o);
        EXPECT_TRUE(k.tween->Enabled());
        EXPECT_TRUE(k.tween->IsPlaying());
        EXPECT_EQ(k.tween->factor, 0.0f);
        EXPECT_EQ(k.tween->direction, 1);
    }
    // An object without that kind of tween stops the helper with one line.
    eng::Object* bare = world.CreateObject("Bare");
    eng::Guard("test", "AlphaTweener", [&] { TheManager::AlphaTweener(bare); });
    EXPECT_EQ(log.Errors().size(), 1u);
    // The error was expected, but left in the log it would fail the check in TearDown.
    log.Clear();
}
