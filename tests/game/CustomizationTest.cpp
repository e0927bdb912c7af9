// The customisation screen on the real garage scene: paint, metal, vinyls, LEDs, window tint,
// rims, rim size and stance, each previewed, bought through the shared confirmation or left.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "GarageFixture.h"
#include "engine/math/ColorHSB.h"
#include "engine/math/Rounding.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarKeeper.h"
#include "game/car/CarPaint.h"
#include "game/car/CarPerformance.h"
#include "game/car/CarTemplates.h"
#include "game/car/TuningColorSetter.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/customize/ColorSoftnessSetter.h"
#include "game/customize/MetallicButton.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/Customization.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/PartProperties.h"
#include "game/garage/Showroom.h"
#include "game/garage/Wheels.h"

namespace {

using Save = std::map<std::string, std::string>;

// Most tests follow one path: StartOn opens the screen on a chosen car, Call opens a list or an
// editor, a pointer press changes something, and then the test either buys or steps back.
// Purchases are judged by comparing the save before and after, previews by comparing the shared
// materials.
class Customization : public GarageFixture {
   protected:
    // Null until StartOn. StartOn replaces it when it starts the garage a second time, so a
    // pointer taken from an earlier garage must not be kept.
    MainGarageManager* mg = nullptr;
    // The car's ID, which is also the prefix of its save keys: "030" gives "030CurrentHoodColor".
    std::string car;

    // The log is checked before the base class takes the garage down.
    void TearDown() override {
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        GarageFixture::TearDown();
    }

    // Every saved entry as text, to see exactly which keys a step wrote.
    Save Saved() const {
        // The leading letter keeps the types apart: an integer 1 becomes "i1" and a string 1
        // becomes "s1". A caller that needs the number back must drop that letter first. Floats
        // are written with six decimals, so a smaller change than that does not show.
        Save out;
        for (const eng::StoreEntry& e : store->Entries()) {
            if (e.type == eng::StoreValueType::Int) out[e.key] = "i" + std::to_string(e.intValue);
            if (e.type == eng::StoreValueType::Float) out[e.key] = "f" + std::to_string(e.floatValue);
            if (e.type == eng::StoreValueType::String) out[e.key] = "s" + e.stringValue;
        }
        return out;
    }
    // The first loop finds keys that are new or hold another value, the second finds keys that
    // were removed. A key written again with its old value cannot be seen here, which is why
    // purchases are preceded by Poison.
    static std::set<std::string> Changed(const Save& before, const Save& after) {
        std::set<std::string> keys;
        for (auto& [k, v] : after)
            if (!before.count(k) || before.at(k) != v) keys.insert(k);
        for (auto& [k, v] : before)
            if (!after.count(k)) keys.insert(k);
        return keys;
    }

    // A fresh game, then car `id` owned and current with the first car's look and its own stock
    // wheels, the garage restarted on it and the customisation screen open.
    void StartOn(const std::string& id, int cash) {
        car = id;
        // The first start creates the save that the copying below reads from, so it is needed even
        // when another car is wanted.
        mg = &StartGarage();
        world->RunSeconds(0.2f);
        if (id != "090") {
            for (const eng::StoreEntry& e : store->Entries()) {
                // rfind with position 0 is a prefix test. The bare key "090" is the flag that the
                // car is owned, not part of its look, so it is passed over and set for the new car
                // further down.
                if (e.key.rfind("090", 0) != 0 || e.key == "090") continue;
                // The first three characters are swapped for the new ID: with "030",
                // "090CurrentHoodColor" becomes "030CurrentHoodColor".
                const std::string key = id + e.key.substr(3);
                if (e.type == eng::StoreValueType::Int) store->SetInt(key, e.intValue);
                if (e.type == eng::StoreValueType::Float) store->SetFloat(key, e.floatValue);
                if (e.type == eng::StoreValueType::String) store->SetString(key, e.stringValue);
            }
            // This has to come after the copying, which has just given the car the first car's
            // rim, tyre size, camber and height.
            const StockCarProperties& stock = StockRecordOf(id);
            store->SetString(id + "CurrentRimID", stock.stockRimID);
            store->SetString(id + "CurrentTireSizeID", stock.stockTireSizeID);
            store->SetFloat(id + "CurrentCamberValue", stock.stockCamber);
            store->SetFloat(id + "CurrentSuspensionHeightValue", stock.stockSuspensionHeight);
            store->SetInt(id, 1);
            store->SetString("CurrentCarID", id);
            // The save now names another car, and the garage is started again so that it builds
            // that one.
            mg = &StartGarage();
            world->RunSeconds(0.2f);
        }
        store->SetInt("Cash", cash);
        mg->customization->OpenVisual();
        world->RunSeconds(1.2f);
    }

    // Simulated time, not real waiting. It lets whatever an opening, a purchase or a back step has
    // set moving come to its end before anything is checked.
    void Settle() { world->RunSeconds(1.2f); }
    void Click(eng::Object* o) {
        PlayerClick(o);
        world->RunFrames(1);
    }
    void Click(const eng::Ref<eng::Object>& o) { Click(o.Get()); }
    // The customisation screen is asked first, and the wheels screen is asked when that one
    // returns false, so one call never runs an operation on both. A failed ASSERT returns from
    // this helper alone; the test that called it goes on.
    void Call(const std::string& operation) {
        // The editors are the customisation screen's, the rims and stance the wheels screen's.
        ASSERT_TRUE(mg->customization->CallMethod(operation) || mg->wheels->CallMethod(operation)) << operation;
        world->RunFrames(1);
    }
    // Asks about the whole chain of parents, so an object that is itself switched on still counts
    // as hidden under a switched-off panel.
    static bool Shown(const eng::Ref<eng::Object>& o) { return o->ActiveInHierarchy(); }
    TuningColorSetter& Setter() { return *mg->customization->tuningColorSetter; }
    eng::Slider& SliderOn(const eng::Ref<eng::Object>& o) { return *o->GetComponent<eng::Slider>(); }
    eng::Object& ConfirmationYes() {
        return *mg->showroom->buyConfirmationParent->FindChild("BuyConfirmationPivot/Frame/YesButton");
    }

    // The player touches the colour controls: a press on the hue strip, then on the area.
    void PickColor(float hue, float saturation, float brightness) {
        // x and y are fractions of the widget, with y counted from the bottom. Screen y grows
        // downwards, hence 1 - y: a brightness of 0.7 on an area 200 high is pressed 60 below its
        // top edge.
        auto pressAt = [&](const char* name, float x, float y) {
            eng::Object* o = mg->customization->colorSetterParent->FindChild(name);
            ASSERT_TRUE(o) << name;
            const eng::UIRect r = o->GetComponent<eng::Widget>()->ScreenRect();
            const eng::Vec2 at{r.x + x * r.width, r.y + (1 - y) * r.height};
            Ui().PointerDown(at);
            world->RunFrames(2);
            Ui().PointerUp(at);
            world->RunFrames(1);
        };
        // Hue runs along the strip, so the height of this press does not matter and the middle is
        // used. On the area, saturation runs across and brightness runs up.
        pressAt("HueStrip", hue, 0.5f);
        pressAt("SVArea", saturation, brightness);
    }
    // Every colour, number and switch of the car's look set to values no editor writes, so that
    // the save shows each key a purchase writes, even one it writes with its old value.
    void Poison() {
        // A new value each time: an editor opened after one poisoning reads and writes that one.
        const float f = 0.0123f + 0.001f * float(++poisonings);
        // The values go into the save and not onto the car or into the editor, so what the player
        // sees stays as it was. A purchase has to replace them with the editor's values.
        for (const char* p : {"Body", "Hood", "Roof", "Spoiler", "Rim", "Caliper"}) {
            const std::string key = car + "Current" + p;
            Prefs::SetColor(key + "Color", {0.11f, 0.22f, 0.33f, f});
            store->SetFloat(key + "Softness", f);
            store->SetFloat(key + "Metallic", f);
        }
        for (const char* c : {"CurrentVinylColor", "CurrentWindowColor", "CurrentCarLedColor"})
            Prefs::SetColor(car + c, {0.11f, 0.22f, 0.33f, f});
        // Starts at 8 and rises, so it can never equal the 1 that buying LEDs writes.
        store->SetInt(car + "CarLedEnabled", 7 + poisonings);
        store->SetFloat(car + "CurrentCamberValue", f);
        // Rim, tyre size and vinyl names are left alone here. A test that expects those keys to
        // change has to buy something other than what is installed.
        store->SetFloat(car + "CurrentSuspensionHeightValue", f);
    }
    // Counts the calls so that each one writes a fresh number: the first gives 0.0133, the second
    // 0.0143. With a fixed number, a second poisoning could go unnoticed in the comparison.
    int poisonings = 0;
    // Asks to buy the open editor's change and says yes.
    void Buy() {
        // The install button opens the question and the yes button completes the purchase. The
        // test must have enough cash, because otherwise the market opens in place of the
        // confirmation and the ASSERT below fails.
        Click(mg->customization->installButton);
        ASSERT_TRUE(Shown(mg->showroom->buyConfirmationParent));
        Click(&ConfirmationYes());
        Settle();
    }

    // The shared materials as they look now: every colour, number and texture they carry.
    struct Look {
        // The keys join the material's name and the property's name, such as "hood_Metallic", so
        // that equal properties of different materials do not overwrite each other.
        std::map<std::string, eng::Color> colors;
        std::map<std::string, float> floats;
        // Textures are compared by address, so two looks are equal when they use the very same
        // texture object. The pointers are not owned and serve for comparison alone.
        std::map<std::string, const eng::Texture*> textures;
        bool operator==(const Look&) const = default;
    };
    static Look LookNow() {
        Look l;
        // Pointers to TheManager's own slots, so each call reads the material that sits there now,
        // even if the game has replaced it since the last look. The LED material is not in the
        // list; LED tests check the projector instead.
        const std::pair<const char*, std::shared_ptr<eng::Material>*> mats[] = {
            {"body", &TheManager::materials.carMainMaterial}, {"hood", &TheManager::materials.hoodMat},
            {"roof", &TheManager::materials.roofMat},         {"spoiler", &TheManager::materials.spoilerMat},
            {"rim", &TheManager::materials.rimMat},           {"caliper", &TheManager::materials.caliperMat},
            {"window", &TheManager::materials.windowMat},     {"sideBack", &TheManager::materials.sideBackWindowMat}};
        for (auto& [name, m] : mats) {
            for (auto& [k, v] : (*m)->colors) l.colors[std::string(name) + k] = v;
            for (auto& [k, v] : (*m)->floats) l.floats[std::string(name) + k] = v;
            for (auto& [k, v] : (*m)->textures) l.textures[std::string(name) + k] = v.get();
        }
        return l;
    }
    // Text for a failed comparison: the names of properties that differ between the two looks or
    // are gone from the second, with "(new)" after numbers that the second has gained.
    static std::string Describe(const Look& a, const Look& b) {
        std::string out;
        for (auto& [k, v] : a.colors)
            if (!b.colors.count(k) || !(b.colors.at(k) == v)) out += k + " ";
        for (auto& [k, v] : a.floats)
            if (!b.floats.count(k) || b.floats.at(k) != v) out += k + " ";
        for (auto& [k, v] : a.textures)
            if (!b.textures.count(k) || b.textures.at(k) != v) out += k + " ";
        for (auto& [k, v] : b.floats)
            if (!a.floats.count(k)) out += k + "(new) ";
        return out;
    }
};

// Three keys for each part and the cash that pays for them: one part makes 4 keys, the full set of
// body, hood, roof and spoiler makes 13.
std::set<std::string> PartKeys(const std::string& car, std::initializer_list<const char*> parts) {
    std::set<std::string> keys{"Cash"};
    for (const char* p : parts)
        for (const char* what : {"Color", "Softness", "Metallic"}) keys.insert(car + "Current" + p + what);
    return keys;
}

// ---------------------------------------------------------------- purchases

TEST_F(Customization, PaintAndMetalWriteExactlyTheirPartsKeysAtTheCarsLevelPrice) {
    StartOn("030", 1000000);  // a level 3 car
    // Every price in the table below ends in a factor of 3, which is this level.
    ASSERT_EQ(TheManager::car.currentCarLevel, 3);
    struct Case {
        const char* list;
        const char* opener;
        const char* finish;  // metal editors: the finish button pressed; paint: none
        // The part's base price, times the finish's multiplier for metal, times the car's level.
        // Gold on the full car is 100 * 4 * 3 = 1200, and black chrome on the spoiler is 7 * 5 * 3
        // = 105.
        int price;
        std::initializer_list<const char*> parts;
    };
    // Metal first, so that the paint after it must take the metal finish off.
    const Case cases[] = {
        {"OpenMetal", "OpenFullMetal", "GoldFinish", 100 * 4 * 3, {"Body", "Hood", "Roof", "Spoiler"}},
        {"OpenPaint", "OpenHoodPaint", nullptr, 100 * 3, {"Hood"}},
        {"OpenPaint", "OpenFullPaint", nullptr, 1000 * 3, {"Body", "Hood", "Roof", "Spoiler"}},
        {"OpenPaint", "OpenRimPaint", nullptr, 1000 * 3, {"Rim"}},
        {"OpenPaint", "OpenCaliperPaint", nullptr, 50 * 3, {"Caliper"}},
        {"OpenPaint", "OpenRoofPaint", nullptr, 100 * 3, {"Roof"}},
        {"OpenPaint", "OpenSpoilerPaint", nullptr, 100 * 3, {"Spoiler"}},
        {"OpenMetal", "OpenRimMetal", "ChromeFinish", 30 * 3 * 3, {"Rim"}},
        {"OpenMetal", "OpenHoodMetal", "CopperFinish", 20 * 3 * 3, {"Hood"}},
        {"OpenMetal", "OpenRoofMetal", "GunmetalFinish", 20 * 2 * 3, {"Roof"}},
        {"OpenMetal", "OpenSpoilerMetal", "BlackChromeFinish", 7 * 5 * 3, {"Spoiler"}},
        {"OpenMetal", "OpenCaliperMetal", "RoseGoldFinish", 5 * 4 * 3, {"Caliper"}},
    };
    // Raised by 0.07 before each paint case, so that the six paints run from 0.12 to 0.47 and no
    // case can pass on the colour left by the one before.
    float hue = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        Call(c.list);
        Settle();
        Call(c.opener);
        Settle();
        const MetallicButton* finish = nullptr;
        if (c.finish) {
            EXPECT_FALSE(Shown(mg->customization->installButton));  // nothing to buy before a finish is chosen
            eng::Object* button = mg->customization->metalSelectorParent->FindChild(c.finish);
            ASSERT_TRUE(button);
            finish = button->GetComponent<MetallicButton>();
            Click(button);
        } else {
            PickColor(hue += 0.07f, 0.8f, 0.7f);
        }
        EXPECT_EQ(mg->currentCustomizationPrice, c.price);
        EXPECT_EQ(mg->customization->customizationCostLabel->text, eng::FormatN0(c.price));
        // Softness and colour are copied before the purchase, because buying also closes the
        // editor and the setter need not keep them after that.
        const float softness = Setter().softness;
        const eng::Color picked = Setter().color.ToColor();

        // Done after the editor has been opened and the change made, and right before the
        // snapshot, so the difference holds what the purchase itself wrote.
        Poison();
        const Save before = Saved();
        Buy();
        const Save after = Saved();
        // The sets must match both ways: a missing key means that part was not saved, an extra one
        // means the purchase touched a part the player did not pay for.
        EXPECT_EQ(Changed(before, after), PartKeys(car, c.parts));
        // substr(1) takes off the type letter that Saved puts in front. In the first case
        // "i1000000" gives 1000000, and 1200 less leaves 998800.
        EXPECT_EQ(std::stoi(before.at("Cash").substr(1)) - c.price, store->GetInt("Cash"));
        for (const char* p : c.parts) {
            const std::string key = car + "Current" + p;
            const eng::Color saved = Prefs::GetColor(key + "Color");
            EXPECT_EQ(saved, finish ? finish->metallicColor : picked) << p;
            EXPECT_FLOAT_EQ(Prefs::GetFloat(key + "Softness"), softness) << p;
            // Paint must write a metallic of 0, not leave the key out. Poison has put another
            // number there, so a paint that skipped it would be caught.
            EXPECT_FLOAT_EQ(Prefs::GetFloat(key + "Metallic"), finish ? finish->metallic : 0.0f) << p;
        }
        // The purchase ends with the back step: the list again, the car in its saved look.
        EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu),
                  std::string(c.list) == "OpenPaint" ? "PaintMain" : "MetalMain");
        EXPECT_FALSE(Shown(mg->showroom->buyConfirmationParent));
        // This holds for purchases that leave the hood alone as well. Its saved colour is then the
        // poisoned one, and the hood shows it because the back step paints the car from the save.
        EXPECT_EQ(TheManager::materials.hoodMat->color(), Prefs::GetColor(car + "CurrentHoodColor"));
        EXPECT_EQ(mg->cashLabel->text, eng::FormatN0(store->GetInt("Cash")));
        // From the list back to the main menu, where the next case's list is opened from.
        mg->BackButton();
        Settle();
    }
}

TEST_F(Customization, VinylLedAndTintPurchasesWriteTheirKeys) {
    StartOn("030", 1000000);
    // A colourful vinyl, three steps down the list, in a colour of the player's.
    Call("OpenVinyls");
    Settle();
    Call("OpenColorfulVinyls");
    Settle();
    // A family that is not installed starts at its first texture, 000, so three steps down reach
    // 003. The pause after each click lets the list finish moving.
    for (int i = 0; i < 3; ++i) {
        Click(mg->customization->selectorDownArrow->OwnerObject());
        world->RunSeconds(0.6f);
    }
    PickColor(0.6f, 0.9f, 0.9f);
    const eng::Color picked = Setter().color.ToColor();
    Poison();
    Save before = Saved();
    EXPECT_EQ(mg->currentCustomizationPrice, 2500 * 3);
    Buy();
    // Vinyls have no gloss or metal of their own, so three keys and the cash are all that may
    // change.
    EXPECT_EQ(Changed(before, Saved()), (std::set<std::string>{"Cash", car + "CurrentVinylType",
                                                               car + "CurrentVinylName", car + "CurrentVinylColor"}));
    EXPECT_EQ(store->GetString(car + "CurrentVinylType"), "Colorful");
    EXPECT_EQ(store->GetString(car + "CurrentVinylName"), "003");
    EXPECT_EQ(Prefs::GetColor(car + "CurrentVinylColor"), picked);
    EXPECT_EQ(TheManager::car.currentVinylType, "Colorful");
    EXPECT_EQ(TheManager::car.currentVinylID, "003");
    // The path is made from the two saved names, the family and then the texture, so both must be
    // right for the car to wear the vinyl.
    EXPECT_EQ(TheManager::materials.carMainMaterial->GetTexture("_OverlayMainTex")->path, "Vinyls/Colorful/003");
    mg->BackButton();
    Settle();

    // LEDs: the colour and the switch.
    Call("OpenLeds");
    Settle();
    EXPECT_TRUE(mg->carKeeper->ledProjector->ActiveSelf());  // the preview
    PickColor(0.3f, 1, 1);
    const eng::Color led = Setter().color.ToColor();
    Poison();
    before = Saved();
    EXPECT_EQ(mg->currentCustomizationPrice, 2000 * 3);
    Buy();
    EXPECT_EQ(Changed(before, Saved()),
              (std::set<std::string>{"Cash", car + "CurrentCarLedColor", car + "CarLedEnabled"}));
    EXPECT_EQ(Prefs::GetColor(car + "CurrentCarLedColor"), led);
    // The second poisoning left 9 here, so a 1 shows that the purchase switched the LEDs on and
    // did not merely save their colour.
    EXPECT_EQ(store->GetInt(car + "CarLedEnabled"), 1);
    EXPECT_TRUE(mg->carKeeper->ledProjector->ActiveSelf());
    EXPECT_EQ(TheManager::materials.carLedMat->color(), led);

    // Window tint: a new colour keeps the saved opacity when the slider is left alone.
    const float opacity = Prefs::GetColor(car + "CurrentWindowColor").a;
    // The poisoning before the LED purchase also wrote the window colour, so the opacity read here
    // is 0.0143. Were it 0, the check that it is kept could not tell it from a lost one.
    ASSERT_GT(opacity, 0.0f);
    Call("OpenWindowTint");
    Settle();
    // The slider shows the saved opacity times 1.1, held at 1: 0.6 would stand at 0.66, and
    // anything above about 0.91 at the right-hand end.
    EXPECT_FLOAT_EQ(SliderOn(mg->customization->tintSlider).value, std::min(1.0f, opacity * 1.1f));
    PickColor(0.9f, 0.6f, 0.5f);
    Poison();
    before = Saved();
    EXPECT_EQ(mg->currentCustomizationPrice, 200 * 3);
    Buy();
    EXPECT_EQ(Changed(before, Saved()), (std::set<std::string>{"Cash", car + "CurrentWindowColor"}));
    const eng::Color tint = Prefs::GetColor(car + "CurrentWindowColor");
    // The poisoning just before the purchase put 0.0153 into the save. Getting 0.0143 back shows
    // that the editor wrote the opacity it had when it opened.
    EXPECT_FLOAT_EQ(tint.a, opacity);
    // The picker supplies hue, saturation and brightness alone; the opacity of the saved tint
    // comes from the slider's side.
    const eng::Color rgb = eng::HSVToRGB(Setter().color.h, Setter().color.s, Setter().color.b);
    EXPECT_FLOAT_EQ(tint.r, rgb.r);
    EXPECT_EQ(TheManager::materials.windowMat->color(), tint);

    // Then the opacity alone: the slider's value over 1.1.
    Call("OpenWindowTint");
    Settle();
    eng::Object& slider = *mg->customization->tintSlider;
    const eng::UIRect r = slider.GetComponent<eng::Widget>()->ScreenRect();
    // Pressed and let go in the middle with no frame between, so the slider must take its value
    // from the press itself. The value becomes 0.5 and the saved opacity 0.5 / 1.1, about 0.45;
    // the tolerance leaves room for where exactly the press lands.
    Ui().PointerDown({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Ui().PointerUp({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    world->RunFrames(1);
    EXPECT_TRUE(Shown(mg->customization->installButton));
    Buy();
    EXPECT_NEAR(Prefs::GetColor(car + "CurrentWindowColor").a, 0.5f / 1.1f, 0.01f);
}

TEST_F(Customization, TheTintEditorStartsFromTheSavedWindowColourWhateverWasOpenBefore) {
    StartOn("090", 100000);
    // A dull green, far from the blue picked below, so that a colour carried over from the LED
    // editor could not pass for it.
    const eng::Color saved{0.2f, 0.3f, 0.25f, 0.6f};
    Prefs::SetColor(car + "CurrentWindowColor", saved);
    Call("OpenVisual");
    Settle();
    // The LED editor leaves the picker on a bright blue.
    Call("OpenLeds");
    Settle();
    // The LED and tint editors share one picker. If opening the tint did not load the window's
    // colour into it, buying would save this blue, with its blue part near 1 where 0.25 is
    // expected.
    PickColor(0.62f, 1.0f, 1.0f);
    mg->BackButton();
    Settle();
    Call("OpenWindowTint");
    Settle();
    // Only the opacity is touched.
    eng::Object& slider = *mg->customization->tintSlider;
    const eng::UIRect r = slider.GetComponent<eng::Widget>()->ScreenRect();
    Ui().PointerDown({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Ui().PointerUp({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    world->RunFrames(1);
    Buy();
    const eng::Color now = Prefs::GetColor(car + "CurrentWindowColor");
    // The colour goes through hue, saturation and brightness and back again on its way to the
    // save, so it is compared with a small tolerance and not for equality.
    EXPECT_NEAR(now.r, saved.r, 1e-4f);
    EXPECT_NEAR(now.g, saved.g, 1e-4f);
    EXPECT_NEAR(now.b, saved.b, 1e-4f);
    // The slider was pressed in the middle, so the old opacity of 0.6 gives way to about 0.45
    // while the colour stays.
    EXPECT_NEAR(now.a, 0.5f / 1.1f, 0.01f);
}

TEST_F(Customization, ShortOfCashOpensTheMarketAndSavesNothing) {
    StartOn("090", 0);
    Call("OpenPaint");
    Settle();
    Call("OpenFullPaint");
    Settle();
    PickColor(0.5f, 0.5f, 0.5f);
    const int price = mg->currentCustomizationPrice;
    ASSERT_EQ(price, 1000);
    // One short of the price, 999 against 1000: the largest sum that must still be refused.
    store->SetInt("Cash", price - 1);
    const Save before = Saved();
    Click(mg->customization->installButton);
    EXPECT_FALSE(Shown(mg->showroom->buyConfirmationParent));
    // An ASSERT, because the next line follows the pointer.
    ASSERT_TRUE(TheManager::rig.marketParent);
    EXPECT_TRUE(TheManager::rig.marketParent->ActiveSelf());
    // Opening the market notes that it was seen; nothing of the paint is written.
    const std::set<std::string> changed = Changed(before, Saved());
    EXPECT_TRUE(changed.empty() || changed == std::set<std::string>{"BankOpened"});
    EXPECT_EQ(store->GetInt("Cash"), price - 1);
    // The market has to be closed again before the install button can be tried with enough cash.
    mg->showroom->CloseMarket();
    world->RunFrames(2);

    // Exactly the price is enough.
    store->SetInt("Cash", price);
    Click(mg->customization->installButton);
    EXPECT_TRUE(Shown(mg->showroom->buyConfirmationParent));
    EXPECT_EQ(mg->showroom->buyPriceLabel->text, "1,000");
    EXPECT_EQ(mg->showroom->buyBankLabel->text, "1,000");
    // The confirmation is shared by purchases in cash and in diamonds, so the right price panel
    // must be on and the other one off.
    EXPECT_TRUE(Shown(mg->showroom->cashPriceConfirmationParent));
    EXPECT_FALSE(Shown(mg->showroom->diamondPriceConfirmationParent));
    Click(&ConfirmationYes());
    // 1000 less 1000. Spending down to exactly nothing is allowed, and the cash is written within
    // the frame of the click.
    EXPECT_EQ(store->GetInt("Cash"), 0);
}

TEST_F(Customization, NoLeavesThePreviewToTheBackStep) {
    StartOn("090", 5000);
    // Taken before any editor is open, this is the look that the back step has to bring back.
    const Look saved = LookNow();
    Call("OpenPaint");
    Settle();
    Call("OpenFullPaint");
    Settle();
    PickColor(0.1f, 1, 1);
    Click(mg->customization->installButton);
    // Taken with the question already open, so the comparison covers the No button alone.
    const Save before = Saved();
    Click(mg->showroom->buyConfirmationParent->FindChild("BuyConfirmationPivot/Frame/NoButton"));
    EXPECT_FALSE(Shown(mg->showroom->buyConfirmationParent));
    EXPECT_TRUE(Changed(before, Saved()).empty());
    // No closes the question and nothing else: the editor stays open with the player's colour
    // still on the car, ready to be changed or bought.
    EXPECT_FALSE(LookNow() == saved);  // still the preview
    mg->BackButton();
    Settle();
    EXPECT_TRUE(LookNow() == saved) << Describe(saved, LookNow());
}

// ---------------------------------------------------------------- leaving without buying

TEST_F(Customization, LeavingAnyEditorWithoutBuyingRestoresTheSavedLook) {
    StartOn("030", 1000000);
    // Look and save are taken once, before the loop. Anything that one editor leaves behind
    // therefore also fails the cases after it.
    const Look saved = LookNow();
    const Save save = Saved();
    struct Case {
        const char* list;  // null: the editor opens from the category buttons
        const char* opener;
        const char* change;  // "color", a finish button's name, "browse" or "tint"
    };
    const Case cases[] = {
        {"OpenPaint", "OpenFullPaint", "color"},
        {"OpenPaint", "OpenRimPaint", "color"},
        {"OpenPaint", "OpenCaliperPaint", "color"},
        {"OpenPaint", "OpenHoodPaint", "color"},
        {"OpenPaint", "OpenRoofPaint", "color"},
        {"OpenPaint", "OpenSpoilerPaint", "color"},
        {"OpenMetal", "OpenFullMetal", "ChromeFinish"},
        {"OpenMetal", "OpenRimMetal", "GoldFinish"},
        {"OpenMetal", "OpenHoodMetal", "GoldFinish"},
        {"OpenMetal", "OpenRoofMetal", "CopperFinish"},
        {"OpenMetal", "OpenSpoilerMetal", "GoldFinish"},
        {"OpenMetal", "OpenCaliperMetal", "GoldFinish"},
        {"OpenVinyls", "OpenPlainVinyls", "browse"},
        {"OpenVinyls", "OpenColorfulVinyls", "browse"},
        {"OpenVinyls", "OpenCamouflageVinyls", "browse"},
        {nullptr, "OpenWindowTint", "tint"},
        {nullptr, "OpenLeds", "color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        if (c.list) {
            Call(c.list);
            Settle();
        }
        Call(c.opener);
        Settle();
        const std::string change = c.change;
        // The word in the table chooses what is touched: the picker, the next vinyl and then the
        // picker, the picker and the opacity slider, or a finish button found by its name.
        if (change == "color") {
            PickColor(0.77f, 0.9f, 0.4f);
        } else if (change == "browse") {
            Click(mg->customization->selectorDownArrow->OwnerObject());
            world->RunSeconds(0.6f);
            PickColor(0.3f, 0.9f, 0.9f);
        } else if (change == "tint") {
            PickColor(0.77f, 0.9f, 0.4f);
            // SetValue tells the slider's listeners, so the preview follows it as it would follow
            // a finger.
            SliderOn(mg->customization->tintSlider).SetValue(0.2f);
        } else {
            Click(mg->customization->metalSelectorParent->FindChild(c.change));
        }
        // The LED colour lies on a material that LookNow does not read, so the lit projector
        // stands as proof of the preview.
        if (std::string(c.opener) == "OpenLeds") {
            EXPECT_TRUE(mg->carKeeper->ledProjector->ActiveSelf());
        } else {
            EXPECT_FALSE(LookNow() == saved) << "the preview did not show";
        }
        mg->BackButton();
        Settle();
        // Editors reached through a list need two steps back, editor to list and list to main
        // menu. Tint and LEDs open straight from the main menu and need one.
        if (c.list) {
            mg->BackButton();
            Settle();
        }
        EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu), "Main");
        EXPECT_TRUE(LookNow() == saved) << Describe(saved, LookNow());
        EXPECT_FALSE(mg->carKeeper->ledProjector->ActiveSelf());  // the LEDs were never bought
        EXPECT_FALSE(Shown(mg->customization->customizationPanel));
        EXPECT_FALSE(Shown(mg->customization->colorSetterParent));
        EXPECT_FALSE(Shown(mg->customization->installButton));
    }
    // Compared with the save from before the first editor, so this covers all the previews of the
    // loop together.
    EXPECT_EQ(Changed(save, Saved()), std::set<std::string>{});
}

// ---------------------------------------------------------------- the editors

TEST_F(Customization, TheSavedFinishBadgeShowsOnlyForAPartWithAFinish) {
    for (float metallic : {0.0f, 0.8f}) {
        SCOPED_TRACE(metallic);
        // The second round needs a fresh game; otherwise it would start on the garage and save of
        // the first.
        ResetRun();
        StartOn("090", 100000);
        store->SetFloat("090CurrentBodyMetallic", metallic);
        Call("OpenMetal");
        Settle();
        Call("OpenFullMetal");
        Settle();
        // A metallic of 0 stands for plain paint, so the badge stays hidden for it; any value
        // above 0 counts as a finish.
        EXPECT_EQ(Shown(mg->customization->paintedSprite), metallic > 0);
    }
}

TEST_F(Customization, MetalEditorOffersNothingUntilAFinishIsChosen) {
    StartOn("090", 100000);
    Call("OpenMetal");
    Settle();
    Call("OpenFullMetal");
    Settle();
    EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu), "Metal");
    EXPECT_TRUE(Shown(mg->customization->metalSelectorParent));
    EXPECT_FALSE(Shown(mg->customization->paintedSprite));  // a body with no finish has no saved-finish badge
    // Opening the editor chooses no finish, so there is no price yet and nothing to install. The
    // gloss slider is hidden until then as well.
    EXPECT_FALSE(Shown(mg->customization->installButton));
    EXPECT_FALSE(Shown(mg->customization->softnessSlider));
    EXPECT_FALSE(Shown(mg->customization->colorSetterParent));
    // Two finishes in a row without buying, so the second must replace the first in both colour
    // and price.
    for (const char* name : {"TitaniumFinish", "BlackChromeFinish"}) {
        eng::Object* button = mg->customization->metalSelectorParent->FindChild(name);
        ASSERT_TRUE(button) << name;
        const MetallicButton& finish = *button->GetComponent<MetallicButton>();
        Click(button);
        EXPECT_TRUE(Shown(mg->customization->installButton));
        EXPECT_TRUE(Shown(mg->customization->softnessSlider));
        EXPECT_FALSE(Shown(mg->customization->paintedSprite));
        EXPECT_EQ(mg->customization->installTextLabel->text, "PLATE");
        // Car 090 pays no more than the base price of 100 times the multiplier. The price is
        // worked out anew for each finish and does not add up over clicks.
        EXPECT_EQ(mg->currentCustomizationPrice, 100 * finish.priceMultiplier);
        // The car shows the finish at once.
        EXPECT_EQ(TheManager::materials.carMainMaterial->color(), finish.metallicColor);
        // The roof is looked at as well as the body, since the full editor must reach more than
        // one material.
        EXPECT_FLOAT_EQ(TheManager::materials.roofMat->GetFloat("_Metallic"), finish.metallic);
    }
}

TEST_F(Customization, PaintEditorStartsFromTheSavedPaintAndGloss) {
    StartOn("090", 100000);
    // Written into the save after the garage was started, so the editor has to fetch the gloss
    // when it opens.
    store->SetFloat("090CurrentHoodSoftness", 0.85f);
    Call("OpenPaint");
    Settle();
    Call("OpenHoodPaint");
    Settle();
    EXPECT_EQ(Setter().paintingType, "singlePart");
    // The setter holds the hood's own shared material and not a copy, which is how its changes
    // appear on the car at once.
    EXPECT_EQ(Setter().materialToSet, TheManager::materials.hoodMat);
    EXPECT_FLOAT_EQ(Setter().softness, 0.85f);
    EXPECT_FLOAT_EQ(Setter().metallic, 0.0f);
    // Softness 0.75 is the slider's left end and 1 its right end: (0.85 - 0.75) / 0.25 = 0.4,
    // which the label shows as "% 40".
    EXPECT_NEAR(SliderOn(mg->customization->softnessSlider).value, 0.4f, 1e-5f);
    EXPECT_EQ(mg->customization->softnessPercentage->label->text, "% 40");
    // The picker shows the hood's colour.
    const eng::ColorHSB hood = eng::ColorHSB::FromColor(TheManager::materials.hoodMat->color());
    EXPECT_NEAR(Setter().color.h, hood.h, 1e-5f);
    EXPECT_TRUE(Shown(mg->customization->installButton));
    EXPECT_EQ(mg->customization->installTextLabel->text, "PAINT");
    EXPECT_EQ(mg->customization->customizationNameLabel->text, "HOOD PAINT");

    // The gloss slider: 0 to 1 is softness 0.75 to 1, shown on the car as it moves.
    SliderOn(mg->customization->softnessSlider).SetValue(1);
    EXPECT_FLOAT_EQ(Setter().softness, 1.0f);
    EXPECT_FLOAT_EQ(TheManager::materials.hoodMat->GetFloat("_ReflectionGlossiness"), 1.0f);
    EXPECT_EQ(mg->customization->softnessPercentage->label->text, "% 100");
}

TEST_F(Customization, VinylSelectorMarksTheInstalledTextureAndStartsOtherFamiliesUncoloured) {
    StartOn("090", 100000);
    store->SetString("090CurrentVinylType", "Camouflage");
    store->SetString("090CurrentVinylName", "002");
    // The save was changed behind the running garage, so the car's values are read from it again
    // first, and the materials are painted afterwards.
    CarPerformance::GetCurrentCarValues(true);
    CarPaint::SetPartColors();

    // The installed family: its texture is selected, nothing to buy yet.
    Call("OpenVinyls");
    Settle();
    Call("OpenCamouflageVinyls");
    Settle();
    // The name "002" puts the selection at index 2. The second number remembers which index is
    // installed, while the first moves with the arrows.
    EXPECT_EQ(mg->customization->currentArrayNumber, 2);
    EXPECT_EQ(mg->customization->currentArrayNumberToRemember, 2);
    EXPECT_EQ(mg->customization->selectorDots.size(), mg->customization->camouflageVinyls.size());
    EXPECT_GE(mg->customization->camouflageVinyls.size(), 7u);
    EXPECT_FALSE(Shown(mg->customization->installButton));
    // The column of dots moves by 80 for each step, so index 2 stands at 160 and index 3 at 240.
    EXPECT_NEAR(mg->customization->partSelectorDots->LocalPosition().y, 2 * 80, 1e-3f);
    // Away and back: each new texture starts white; the installed one shows its marker.
    Click(mg->customization->selectorDownArrow->OwnerObject());
    world->RunSeconds(0.6f);
    EXPECT_TRUE(Shown(mg->customization->installButton));
    EXPECT_FALSE(Shown(mg->customization->installedSprite));
    EXPECT_EQ(TheManager::materials.roofMat->GetColor("_OverlayColor"), eng::Color::White());
    EXPECT_NEAR(mg->customization->partSelectorDots->LocalPosition().y, 3 * 80, 1e-3f);
    // A colour for the texture that was browsed to. It must not follow the player back to the
    // installed one, which is expected white again below.
    PickColor(0.2f, 1, 1);
    Click(mg->customization->selectorUpArrow->OwnerObject());
    world->RunSeconds(0.6f);
    // The installed texture has nothing to sell, so the price and the button go away and the
    // marker takes their place.
    EXPECT_FALSE(Shown(mg->customization->installButton));
    EXPECT_FALSE(Shown(mg->customization->customizationCostParent));
    EXPECT_TRUE(Shown(mg->customization->installedSprite));
    EXPECT_EQ(TheManager::materials.carMainMaterial->GetColor("_OverlayColor"), eng::Color::White());
    mg->BackButton();
    Settle();
    mg->BackButton();
    Settle();

    // Another family: its first texture, which takes no colour.
    Call("OpenVinyls");
    Settle();
    Call("OpenPlainVinyls");
    Settle();
    EXPECT_EQ(mg->customization->currentArrayNumber, 0);
    // The value for a family in which nothing is installed. No index can equal it, so no texture
    // of this family is shown as installed.
    EXPECT_EQ(mg->customization->currentArrayNumberToRemember, -1000);
    EXPECT_FALSE(Shown(mg->customization->colorSetterParent));
    EXPECT_EQ(TheManager::materials.hoodMat->GetTexture("_OverlayMainTex")->path, "Vinyls/Plain/000");
    EXPECT_FALSE(mg->customization->selectorUpArrow->isEnabled);  // the top of the list
    EXPECT_TRUE(mg->customization->selectorDownArrow->isEnabled);
    // The bottom of the list stops the down arrow.
    for (size_t i = 1; i < mg->customization->plainVinyls.size(); ++i) {
        // Starting from index 0, one click fewer than there are textures reaches the last one. The
        // colour controls appear on each of them, as the first texture alone does without.
        Click(mg->customization->selectorDownArrow->OwnerObject());
        world->RunSeconds(0.6f);
        EXPECT_TRUE(Shown(mg->customization->colorSetterParent));
    }
    EXPECT_FALSE(mg->customization->selectorDownArrow->isEnabled);
    EXPECT_TRUE(mg->customization->selectorUpArrow->isEnabled);
}

TEST_F(Customization, ColorControlsDriveThePaintApplier) {
    StartOn("090", 100000);
    Call("OpenPaint");
    Settle();
    Call("OpenFullPaint");
    Settle();
    PickColor(0.25f, 0.75f, 0.5f);
    EXPECT_NEAR(Setter().color.h, 0.25f, 0.01f);
    EXPECT_NEAR(Setter().color.s, 0.75f, 0.01f);
    EXPECT_NEAR(Setter().color.b, 0.5f, 0.01f);
    // Full paint goes to the spoiler too, so a part other than the body is looked at.
    EXPECT_EQ(TheManager::materials.spoilerMat->color(), Setter().color.ToColor());
    EXPECT_TRUE(Shown(mg->customization->customizationCostParent));
    // The picker's own widgets keep their looks: only the area takes the hue.
    eng::Object& strip = *mg->customization->colorSetterParent->FindChild("HueStrip");
    EXPECT_EQ(strip.GetComponent<eng::Widget>()->color, eng::Color::White());
    eng::Object& area = *mg->customization->colorSetterParent->FindChild("SVArea");
    // The area is tinted with the picked hue at full saturation and brightness, whatever the
    // picked colour's own saturation and brightness are.
    EXPECT_EQ(area.GetComponent<eng::Widget>()->color, eng::HSVToRGB(Setter().color.h, 1, 1));

    // Percentages: "% " and the value in hundredths, halves to even.
    SliderPercentage& percent = *mg->customization->softnessPercentage;
    for (auto [value, text] : {std::pair{0.75f, "% 75"}, {0.125f, "% 12"}, {0.0f, "% 0"}, {1.0f, "% 100"}}) {
        // The slider is moved without telling its listeners, so the text can come from the direct
        // UpdateLabel call alone.
        percent.slider->SetValueWithoutNotify(value);
        percent.UpdateLabel();
        EXPECT_EQ(percent.label->text, text);
    }
}

// ---------------------------------------------------------------- rims and rim size

TEST_F(Customization, RimScaleFollowsEveryTyreSizeStep) {
    StartOn("090", 100000);
    Call("OpenRims");
    Settle();
    const StockCarProperties& stock = StockRecordOf("090");
    EXPECT_EQ(mg->wheels->selectedTireSizeID, stock.stockTireSizeID);
    EXPECT_EQ(mg->wheels->currentRimSizeLevel, Wheels::getRimSizeLevel(stock.stockTireSizeID));
    // Down to the smallest step, then up through every step to the largest.
    while (mg->wheels->smallerRimButton->isEnabled) Click(mg->wheels->smallerRimButton->OwnerObject());
    EXPECT_EQ(mg->wheels->currentRimSizeLevel, 0);
    // The IDs run against the steps: level 0, the smallest rim, is "070" and level 6, the largest,
    // is "010".
    const char* ids[7] = {"070", "060", "050", "040", "030", "020", "010"};
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        // Step 0 is where the loop above stopped, so the first round checks without clicking.
        if (step > 0) Click(mg->wheels->largerRimButton->OwnerObject());
        EXPECT_EQ(mg->wheels->currentRimSizeLevel, step);
        EXPECT_EQ(mg->wheels->selectedTireSizeID, ids[step]);
        // The bar is filled by a sixth for each step: step 3 stands at about 0.5 and step 6 at
        // about 1.
        EXPECT_NEAR(mg->wheels->rimSizeBar->value, step * 0.166666f, 1e-5f);
        const float s = CarAssembly::CurrentRimSize(ids[step]);
        // Each rim has one browsing copy at every corner of the car. The lists must be equally
        // long, because one index picks the same rim in all four.
        for (auto* copies : {&mg->wheels->showingRimsFL, &mg->wheels->showingRimsFR, &mg->wheels->showingRimsRL,
                             &mg->wheels->showingRimsRR}) {
            ASSERT_EQ(copies->size(), mg->wheels->showingRims.size());
            // The size scales y and z alone; x keeps its 1. Copies of rims that are not being
            // shown are scaled as well, so browsing to another rim keeps the chosen size.
            for (auto& rim : *copies) EXPECT_EQ(rim->LocalScale(), (eng::Vec3{1, s, s}));
        }
        for (size_t i = 0; i < mg->wheels->tireIDs.size(); ++i)
            for (auto* copies :
                 {&mg->wheels->tiresFL, &mg->wheels->tiresFR, &mg->wheels->tiresRL, &mg->wheels->tiresRR})
                EXPECT_EQ((*copies)[i]->ActiveSelf(), mg->wheels->tireIDs[i] == ids[step]) << mg->wheels->tireIDs[i];
        EXPECT_EQ(mg->wheels->smallerRimButton->isEnabled, step > 0);
        // The buttons switch off at the ends of the range, which is what keeps the level between 0
        // and 6.
        EXPECT_EQ(mg->wheels->largerRimButton->isEnabled, step < 6);
    }
    // Input outside the range falls back to the middle: a level of 7 gives "040", the ID of level
    // 3, and an unknown ID gives level 3.
    EXPECT_EQ(Wheels::getTireSizeID(7), "040");
    EXPECT_EQ(Wheels::getRimSizeLevel("999"), 3);
}

TEST_F(Customization, RimPurchaseSavesTheShownRimAndSizeAtItsPrice) {
    StartOn("090", 100000);
    Call("OpenRims");
    Settle();
    // The installed rim is shown, the car's own wheels stand aside.
    const std::string installed = store->GetString("090CurrentRimID");
    // Reads the part's number and price from the rim's template, and not from a copy standing on
    // the car.
    auto partOf = [&](int i) {
        return eng::At(mg->wheels->currentShowingArray, i)->Root()->GetComponent<PartProperties>();
    };
    EXPECT_EQ(partOf(mg->customization->currentArrayNumber)->partNo, installed);
    EXPECT_EQ(mg->currentCustomizationPrice, partOf(mg->customization->currentArrayNumber)->price);
    // The car's own wheels are switched off and not removed while the copies are browsed, so that
    // two rims do not show in one place.
    for (auto& r : mg->scp->rimsFirst) EXPECT_FALSE(r->ActiveSelf());
    for (auto& t : mg->scp->tiresFirst) EXPECT_FALSE(t->ActiveSelf());
    EXPECT_TRUE(mg->wheels->showingRimsFL[size_t(mg->customization->currentArrayNumber)]->ActiveSelf());

    Click(mg->customization->selectorDownArrow->OwnerObject());
    Click(mg->customization->selectorDownArrow->OwnerObject());
    world->RunSeconds(0.6f);
    const int shown = mg->customization->currentArrayNumber;
    // Still used after the purchase, when the browsing copies are gone; it stays usable because it
    // belongs to the template.
    const PartProperties& rim = *partOf(shown);
    // Poison does not touch the rim's key, so a rim other than the installed one is needed for the
    // key to show as changed. The larger size chosen below does the same for the tyre size.
    ASSERT_NE(rim.partNo, installed);
    for (size_t i = 0; i < mg->wheels->showingRims.size(); ++i)
        EXPECT_EQ(mg->wheels->showingRimsRR[i]->ActiveSelf(), int(i) == shown);
    EXPECT_EQ(mg->customization->customizationCostLabel->text, eng::FormatN0(rim.price));
    Click(mg->wheels->largerRimButton->OwnerObject());
    const std::string size = mg->wheels->selectedTireSizeID;
    EXPECT_EQ(mg->currentCustomizationPrice, rim.price);  // a size goes with the rim's price

    Poison();
    const Save before = Saved();
    Buy();
    EXPECT_EQ(Changed(before, Saved()), (std::set<std::string>{"Cash", "090CurrentRimID", "090CurrentTireSizeID"}));
    EXPECT_EQ(store->GetString("090CurrentRimID"), rim.partNo);
    EXPECT_EQ(store->GetString("090CurrentTireSizeID"), size);
    EXPECT_EQ(store->GetInt("Cash"), 100000 - rim.price);
    // The car wears it: the browsing copies are gone, four new wheels of that rim and size.
    EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu), "Main");
    const float s = CarAssembly::CurrentRimSize(size);
    for (auto& r : mg->scp->rimsFirst) {
        // The references are checked before they are followed, as the purchase has put new wheels
        // in the place of the old ones.
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->ActiveSelf());
        EXPECT_EQ(r->GetComponent<PartProperties>()->partNo, rim.partNo);
        EXPECT_EQ(r->LocalScale(), (eng::Vec3{1, s, s}));
    }
    for (auto& t : mg->scp->tiresFirst) EXPECT_EQ(t->GetComponent<PartProperties>()->partNo, size);
    // A reference to an object that has been removed tests as false, so this shows that the copies
    // are gone and not just hidden.
    for (auto& copy : mg->wheels->showingRimsFL) EXPECT_FALSE(copy);
}

TEST_F(Customization, ABoughtRimSizeStaysWithTheNextRimBought) {
    StartOn("090", 100000);
    Call("OpenRims");
    Settle();
    Click(mg->wheels->largerRimButton->OwnerObject());
    Click(mg->wheels->largerRimButton->OwnerObject());
    const std::string size = mg->wheels->selectedTireSizeID;
    // The size must differ from the stock one; otherwise a second purchase that fell back to stock
    // would look the same as one that kept the size.
    ASSERT_NE(size, mg->scp->stockTireSizeID);
    Buy();
    ASSERT_EQ(store->GetString("090CurrentTireSizeID"), size);

    // Another rim, the size left alone.
    Call("OpenRims");
    Settle();
    // The editor opens on the saved size, and the next purchase writes the size along with the
    // rim, so a wrong start here would be saved unnoticed.
    EXPECT_EQ(mg->wheels->selectedTireSizeID, size);
    const std::string before = store->GetString("090CurrentRimID");
    Click(mg->customization->selectorDownArrow->OwnerObject());
    world->RunSeconds(0.6f);
    Buy();
    EXPECT_NE(store->GetString("090CurrentRimID"), before);
    EXPECT_EQ(store->GetString("090CurrentTireSizeID"), size);
    for (auto& t : mg->scp->tiresFirst) EXPECT_EQ(t->GetComponent<PartProperties>()->partNo, size);
}

TEST_F(Customization, LeavingTheRimEditorRefitsTheSavedWheels) {
    StartOn("040", 100000);
    // A saved rim and size other than the car's stock ones, which the editor starts from.
    store->SetString("040CurrentTireSizeID", "010");
    store->SetString("040CurrentRimID", "070");
    // Reads the changed save into the current car's values. The save is copied afterwards, so the
    // two strings set above do not count as changes.
    CarPerformance::GetCurrentCarValues(true);
    const Save save = Saved();
    Call("OpenRims");
    Settle();
    // Both the rim and the size are moved away from the saved ones, from "010" down to "020" for
    // the size, so leaving has two things to undo.
    Click(mg->customization->selectorUpArrow->OwnerObject());
    Click(mg->wheels->smallerRimButton->OwnerObject());
    mg->BackButton();
    Settle();
    EXPECT_EQ(Changed(save, Saved()), std::set<std::string>{});
    const float s = CarAssembly::CurrentRimSize("010");
    for (auto& r : mg->scp->rimsFirst) {
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->ActiveInHierarchy());
        // The saved rim and not the car's stock one: the refit must go by the save.
        EXPECT_EQ(r->GetComponent<PartProperties>()->partNo, "070");
        EXPECT_EQ(r->LocalScale(), (eng::Vec3{1, s, s}));
    }
    for (auto& t : mg->scp->tiresFirst) EXPECT_EQ(t->GetComponent<PartProperties>()->partNo, "010");
    // Two more frames for the removal of the copies to be complete before the references are
    // tested.
    world->RunFrames(2);
    for (auto& copy : mg->wheels->showingRimsFL) EXPECT_FALSE(copy);
    for (auto& copy : mg->wheels->tiresRR) EXPECT_FALSE(copy);
    EXPECT_FALSE(mg->wheels->rimEditing);
}

// ---------------------------------------------------------------- stance

TEST_F(Customization, StancePurchaseWritesCamberAndRideHeightOverTheSlidersRange) {
    StartOn("090", 1000000);
    struct Case {
        float camber, height;  // slider values
        float savedCamber, savedHeight;
    };
    // Camber runs from 0 to 15 and height from 0.02 to 0.22 over the slider. In the last case 0.5
    // * 15 = 7.5, and 0.02 + 0.25 * 0.2 = 0.07.
    for (Case c : {Case{1, 1, 15, 0.22f}, Case{0, 0, 0, 0.02f}, Case{0.5f, 0.25f, 7.5f, 0.07f}}) {
        SCOPED_TRACE(c.camber);
        Call("OpenTuningStance");
        Settle();
        EXPECT_EQ(mg->currentCustomizationPrice, 500 * 4 * 1 * 1);
        TuningStanceSetter& stance = *mg->wheels->tuningStanceSetter;
        stance.camberSlider->SetValue(c.camber);
        stance.heightSlider->SetValue(c.height);
        // The click lands on the slider and can move it, so the height is set once more below
        // before anything is bought.
        Click(stance.heightSlider->OwnerObject());  // touching a slider offers the change
        world->RunFrames(1);
        stance.heightSlider->SetValue(c.height);
        world->RunFrames(2);
        // Camber and height are among the poisoned keys, so both have to be written again from the
        // sliders, even in a case that would save the value already there.
        Poison();
        const Save before = Saved();
        Buy();
        EXPECT_EQ(Changed(before, Saved()),
                  (std::set<std::string>{"Cash", "090CurrentCamberValue", "090CurrentSuspensionHeightValue"}));
        EXPECT_NEAR(store->GetFloat("090CurrentCamberValue"), c.savedCamber, 1e-5f);
        EXPECT_NEAR(store->GetFloat("090CurrentSuspensionHeightValue"), c.savedHeight, 1e-5f);
        EXPECT_EQ(eng::EnumName(mg->currentCustomizationMenu), "Main");
        // The car keeps the bought stance.
        eng::WheelCollider& frontLeft = CarTemplates::Collider(*TheManager::rig.vehicleController, 0);
        // Read from the wheel after the editor has closed, so this also shows that the back step
        // did not return the car to an older stance.
        EXPECT_NEAR(frontLeft.camber, c.savedCamber, 1e-5f);
        EXPECT_NEAR(frontLeft.suspensionDistance, c.savedHeight, 1e-5f);
    }
}

TEST_F(Customization, StanceEditorPreviewsLiveAndLeavingRestoresTheSave) {
    StartOn("060", 1000000);  // a car with stock camber
    const float camber = store->GetFloat("060CurrentCamberValue");
    const float height = store->GetFloat("060CurrentSuspensionHeightValue");
    // With a stock camber of 0, a restored value could not be told from one that was simply
    // cleared.
    ASSERT_GT(camber, 0.0f);
    eng::VehicleController& controller = *TheManager::rig.vehicleController;
    eng::WheelCollider& rearRight = CarTemplates::Collider(controller, 3);
    // The wheel's sideways place, which must be the same after the editor has opened and again
    // after it has been left.
    const float rearX = rearRight.GetObject().LocalPosition().x;

    Call("OpenTuningStance");
    Settle();
    // Opening moves nothing but the steering, which straightens.
    EXPECT_NEAR(rearRight.camber, camber, 1e-5f);
    EXPECT_NEAR(rearRight.suspensionDistance, height, 1e-5f);
    EXPECT_NEAR(rearRight.GetObject().LocalPosition().x, rearX, 1e-5f);
    EXPECT_FLOAT_EQ(controller.steerInput, 0.0f);
    // Opening the editor changes nothing, so there is nothing to buy until a slider is touched.
    EXPECT_FALSE(Shown(mg->customization->installButton));

    TuningStanceSetter& stance = *mg->wheels->tuningStanceSetter;
    stance.camberSlider->SetValue(1);
    stance.heightSlider->SetValue(0);
    world->RunFrames(2);
    // Camber at the top of its range and height at the bottom, both on the wheel itself after two
    // frames and without a purchase.
    EXPECT_NEAR(rearRight.camber, 15, 1e-5f);
    EXPECT_NEAR(rearRight.suspensionDistance, 0.02f, 1e-5f);
    EXPECT_EQ(mg->wheels->camberPercentage->label->text, "% 100");

    // Taken with the preview on the car, so the comparison shows that stepping back writes
    // nothing.
    const Save save = Saved();
    mg->BackButton();
    Settle();
    EXPECT_EQ(Changed(save, Saved()), std::set<std::string>{});
    EXPECT_NEAR(rearRight.camber, camber, 1e-5f);
    EXPECT_NEAR(rearRight.suspensionDistance, height, 1e-5f);
    EXPECT_NEAR(rearRight.GetObject().LocalPosition().x, rearX, 1e-5f);
    // Leaving turns the front wheels again, to half lock, the garage's pose that the editor had
    // straightened.
    EXPECT_FLOAT_EQ(controller.steerInput, -0.5f);
}

}  // namespace

namespace {

TEST_F(Customization, PartsScreenLeadsBackToTheGarage) {
    StartOn("090", 0);
    // StartOn leaves the customisation screen open, so one step back to the garage comes before
    // the parts screen.
    mg->BackButton();
    Settle();
    mg->wheels->OpenParts();
    Settle();
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Parts");
    EXPECT_TRUE(Shown(mg->partsParent));
    EXPECT_FALSE(Shown(mg->selectCarParent));
    // Done is pressed on the screen as the player would, not called by name, so the button's own
    // link back to the garage is covered.
    Click(mg->partsParent->FindChild("Frame/DoneButton"));
    Settle();
    EXPECT_EQ(eng::EnumName(mg->currentMenu), "Garage");
    EXPECT_FALSE(Shown(mg->partsParent));
    EXPECT_TRUE(Shown(mg->selectCarParent));
    EXPECT_TRUE(Shown(mg->topLeftButtonsParent));
    // The parts screen is left completely: the car selection and the top buttons are back, and the
    // garage itself offers no back button.
    EXPECT_FALSE(Shown(mg->backButtonObject));
    EXPECT_EQ(mg->mainTitleLabel->text, "GARAGE");
}

}  // namespace
