// The garage's settings panel on the real scene: every choice is saved the moment it is made and
// read back by the next scene start; the unit labels; the rating and follow prompts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "GarageFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/host/HostActivity.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/core/TheManager.h"
#include "game/freeroam/DrivePause.h"
#include "game/garage/GarageSettings.h"

namespace {

// Works the settings panel through clicks, slider values and direct calls, and compares what
// reaches the settings store, the manager's fields and the widgets. Nearly all tests begin with
// OpenPanel, which starts a garage on a saved game and leaves the settings menu open. They share
// the fixture's world, store and log. A test that checks what a later start reads calls
// StartGarage again, with ResetRun before it where class-wide state has to go too. Widgets are
// found by scene path under this prefix, so a renamed object in the scene breaks the lookups here.
const std::string kPanel = "/UIRoot/Settings/Frame/";

class SettingsTest : public GarageFixture {
   public:
    // The save is written before the garage starts, so that the start finds it. The menu check is
    // an EXPECT because a fatal ASSERT needs a void function; on a wrong menu the failure is
    // recorded and the test runs on.
    MainGarageManager& OpenPanel() {
        SavedGame("090");
        MainGarageManager& mg = StartGarage();
        world->RunFrames(2);
        Click("/UIRoot/TopBar/TopLeftButtons/SettingsButton");
        world->RunSeconds(0.4f);
        EXPECT_EQ(eng::EnumName(mg.currentAltMenu), "SettingsMenu");
        return mg;
    }
    void Click(const std::string& path) {
        // Puts the path into the message of a failure raised further down, where only the object
        // would be known.
        SCOPED_TRACE(path);
        PlayerClick(world->Find(path));
    }
    // Returns a reference, so there is nothing to hand back when the row or its Slider is missing.
    // The exception ends the test, and its text names the row.
    eng::Slider& SliderAt(const std::string& row) {
        eng::Object* o = world->Find(kPanel + row + "/Slider");
        if (!o || !o->GetComponent<eng::Slider>()) throw std::runtime_error("no slider in " + row);
        return *o->GetComponent<eng::Slider>();
    }
    // Looks at the colour the button is drawn with, not at the saved setting, so it catches a
    // choice that was stored but not shown.
    static bool Active(const MainGarageManager::ButtonRef& b, const MainGarageManager& mg) {
        return b->defaultColor == mg.activeButtonColor;
    }
};

}  // namespace

// Each expected value differs from the one before it in its group, so that a click which writes
// nothing cannot pass on an older value.
TEST_F(SettingsTest, EveryChoiceIsInTheStoreTheMomentItIsMade) {
    MainGarageManager& mg = OpenPanel();
    struct IntCase {
        const char* button;
        const char* key;
        int value;
    };
    // No frame runs between a click and the check: the write is immediate.
    const IntCase ints[] = {{"Graphics/LowGraphicsButton", "CurrentGraphicsLevel", 0},
                            {"Graphics/HighGraphicsButton", "CurrentGraphicsLevel", 2},
                            {"Graphics/MediumGraphicsButton", "CurrentGraphicsLevel", 1},
                            {"Controls/TiltButton", "CurrentControllerType", 2},
                            {"Controls/SteeringButton", "CurrentControllerType", 1},
                            {"Controls/ArrowsButton", "CurrentControllerType", 0}};
    // A garage starts at graphics level 1, so Medium comes last in its group: it has to bring 2
    // back to 1. In the same way Arrows has to bring 1 back to 0.
    for (auto c : ints) {
        SCOPED_TRACE(c.button);
        Click(kPanel + c.button);
        EXPECT_EQ(store->GetInt(c.key), c.value);
        // An absent key reads as 0 as well, so the value alone would say little for the zero rows;
        // the entry must also be of integer type.
        EXPECT_EQ(store->KeyType(c.key), eng::StoreValueType::Int);
    }
    // Mile goes first so that the click on KM has a different value to replace.
    Click(kPanel + "Units/MileButton");
    EXPECT_EQ(store->GetString("DistanceUnit"), "Mile");
    Click(kPanel + "Units/KmButton");
    EXPECT_EQ(store->GetString("DistanceUnit"), "KM");

    // `value` is the slider's position from 0 to 1, `saved` the number the store must hold
    // afterwards.
    struct SliderCase {
        const char* row;
        float value;
        const char* key;
        float saved;
    };
    // The camera slider is saved as 0.87 + 0.5 * position: 0 gives 0.87, 1 gives 1.37, and 0.26
    // gives 0.87 + 0.13 = 1.0. The volume is saved as the position itself.
    const SliderCase sliders[] = {{"ViewDistance", 0, "CarViewDistanceMultiplier", 0.87f},
                                  {"ViewDistance", 1, "CarViewDistanceMultiplier", 1.37f},
                                  {"ViewDistance", 0.26f, "CarViewDistanceMultiplier", 1.0f},
                                  {"Volume", 0.35f, "AudioVolume", 0.35f},
                                  {"Volume", 0, "AudioVolume", 0}};
    for (auto c : sliders) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.value));
        SliderAt(c.row).SetValue(c.value);
        EXPECT_FLOAT_EQ(store->GetFloat(c.key), c.saved);
    }
    // The volume rows ran after the last camera row, and must have left the camera slider at 0.26.
    EXPECT_FLOAT_EQ(mg.settings->cameraViewDistanceSlider->value, 0.26f);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// One stored camera distance stands at one place on the garage's slider and on the pause menu's.
TEST_F(SettingsTest, TheGarageAndThePauseMenuShowOneCameraDistanceAlike) {
    // Both ends of the saved range and two values between them. The two menus are compared with
    // each other, not with positions worked out here, so a change of range has to be made in both.
    for (float stored : {0.87f, 1.0f, 1.2f, 1.37f}) {
        SCOPED_TRACE(stored);
        // Each pass begins from a reset run. The distance is stored after SavedGame and before
        // StartGarage, so that the start reads it.
        ResetRun();
        SavedGame("090");
        store->SetFloat("CarViewDistanceMultiplier", stored);
        MainGarageManager& mg = StartGarage();
        world->RunFrames(2);
        Click("/UIRoot/TopBar/TopLeftButtons/SettingsButton");
        world->RunSeconds(0.4f);
        // Copied out as a number, because the slider belongs to the garage scene and the next line
        // loads another.
        const float inGarage = mg.settings->cameraViewDistanceSlider->value;
        ASSERT_TRUE(world->LoadSceneNow("Freeroam"));
        world->RunFrames(30);
        auto* pause = world->FindComponent<DrivePause>();
        ASSERT_TRUE(pause);
        pause->PauseGame();
        world->RunFrames(2);
        EXPECT_NEAR(pause->cameraViewDistanceSlider->value, inGarage, 1e-4f);
        // The time scale is class-wide, so it is put back to 1 before the next pass runs a garage
        // after this pause.
        eng::Time::SetTimeScale(1);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(SettingsTest, TheSoundSliderIsHeardAtOnceInTheGarage) {
    MainGarageManager& mg = OpenPanel();
    eng::AudioSource& music = *mg.backgroundMusicSource;
    // Taken before the slider moves: this is the level that each position is multiplied with.
    const float full = music.volume;
    // At a full volume of 0 every product below would be 0 and the checks would prove nothing.
    ASSERT_GT(full, 0.0f);
    // The 1 after the 0 matters: the volume must be worked out from the full level each time.
    // Scaling the current volume instead would stay at 0 once it got there. The last value, 0.25,
    // is the one the next start has to find.
    for (float v : {0.5f, 0.0f, 1.0f, 0.25f}) {
        SliderAt("Volume").SetValue(v);
        EXPECT_FLOAT_EQ(music.volume, full * v) << v;
    }
    // The next garage start plays at the saved level from the first frame.
    MainGarageManager& again = StartGarage();
    world->RunFrames(2);
    EXPECT_FLOAT_EQ(again.backgroundMusicSource->volume, full * 0.25f);
}

TEST_F(SettingsTest, TheChosenButtonOfEachGroupIsDrawnActive) {
    MainGarageManager& mg = OpenPanel();
    // The lists and the operation names below share one order, low, medium, high and arrows,
    // steering, tilt; the comparison of `i` with `chosen` depends on it.
    const std::vector<MainGarageManager::ButtonRef> graphics = {
        mg.settings->lowGraphicsButton, mg.settings->mediumGraphicsButton, mg.settings->highGraphicsButton};
    const std::vector<MainGarageManager::ButtonRef> controls = {
        mg.settings->arrowsActivateButton, mg.settings->steeringactivateButton, mg.settings->tiltActivateButton};
    const char* graphicsOps[] = {"LowGraphics", "MediumGraphics", "HighGraphics"};
    const char* controlOps[] = {"ActivateArrowsController", "ActivateSteeringController", "ActivateTiltController"};
    for (int chosen = 0; chosen < 3; ++chosen) {
        eng::CallByName(*mg.settings, graphicsOps[chosen], {});
        eng::CallByName(*mg.settings, controlOps[chosen], {});
        // All three buttons are looked at after each choice, since the one chosen before must also
        // lose the active colour.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Active(graphics[i], mg), i == chosen) << graphicsOps[chosen] << " " << i;
            EXPECT_EQ(Active(controls[i], mg), i == chosen) << controlOps[chosen] << " " << i;
        }
    }
}

TEST_F(SettingsTest, MilesAndBackRestoreTheKilometreLabels) {
    MainGarageManager& mg = OpenPanel();
    // With an empty list the label loops below would pass without checking anything.
    ASSERT_FALSE(mg.settings->KMLabels.empty());
    mg.settings->UseMile();
    EXPECT_FLOAT_EQ(mg.mileMultiplier, 0.621371f);
    EXPECT_EQ(TheManager::player.currentDistanceUnit, "MI");
    EXPECT_EQ(store->GetString("DistanceUnit"), "Mile");  // saved as "Mile", shown as "MI"
    EXPECT_TRUE(Active(mg.settings->mileButton, mg));
    // The list may hold empty references; those are skipped.
    for (auto& l : mg.settings->KMLabels) {
        if (l) {
            EXPECT_EQ(l->text, "MI");
        }
    }
    mg.settings->UseKM();
    // The factor must be exactly the neutral 1 again, so that distances are shown as stored.
    EXPECT_FLOAT_EQ(mg.mileMultiplier, 1);
    EXPECT_TRUE(Active(mg.settings->kmButton, mg));
    for (auto& l : mg.settings->KMLabels) {
        if (l) {
            EXPECT_EQ(l->text, "KM");
        }
    }
    for (auto& l : mg.settings->KMHLabels) {
        if (l) {
            EXPECT_EQ(l->text, "KMH");
        }
    }
}

TEST_F(SettingsTest, HighGraphicsAfterLowKeepsOcclusionOffUntilTheSceneIsMadeAgain) {
    MainGarageManager& mg = OpenPanel();
    ASSERT_EQ(store->GetInt("CurrentGraphicsLevel"), 1);  // the start-up already switched it off
    // The start at level 1 left the effect off. It is switched on by hand so that the first
    // HighGraphics can show that it leaves a running effect alone.
    mg.myCamera->GetComponent<eng::AmbientOcclusionEffect>()->SetEnabled(true);
    auto* occlusion = mg.myCamera->GetComponent<eng::AmbientOcclusionEffect>();
    ASSERT_NE(occlusion, nullptr);
    mg.settings->HighGraphics();
    EXPECT_TRUE(occlusion->Enabled());
    mg.settings->LowGraphics();
    EXPECT_FALSE(occlusion->Enabled());
    // High after Low does not switch the effect back on in this scene. Only the level is saved, as
    // 2, and the next garage start goes by it.
    mg.settings->HighGraphics();
    EXPECT_FALSE(occlusion->Enabled());
    EXPECT_EQ(store->GetInt("CurrentGraphicsLevel"), 2);

    MainGarageManager& again = StartGarage();
    EXPECT_TRUE(again.myCamera->GetComponent<eng::AmbientOcclusionEffect>()->Enabled());
}

// The choices survive the process: a new world on the reopened save file starts with them.
TEST_F(SettingsTest, ANewStartOnTheSavedFileReadsTheChoices) {
    // The process id in the name keeps test processes that run side by side off each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + ".db");
    // Clears what an earlier process with the same id may have left, which would otherwise be read
    // as saved choices.
    std::filesystem::remove(file);
    {
        store = eng::SettingsStore::OpenFile(file.string(), nullptr, nullptr);
        ASSERT_TRUE(store);
        // The world keeps a plain pointer, so it has to be given the new store before anything
        // runs on it.
        world->SetStore(store.get());
        MainGarageManager& mg = OpenPanel();
        Click(kPanel + "Units/MileButton");
        Click(kPanel + "Graphics/LowGraphicsButton");
        Click(kPanel + "Controls/TiltButton");
        SliderAt("ViewDistance").SetValue(1);
        SliderAt("Volume").SetValue(0.25f);
        (void)mg;
    }
    // A new run: class-wide state reset, the store reopened from its file.
    ResetRun();
    store = eng::SettingsStore::OpenFile(file.string(), nullptr, nullptr);
    ASSERT_TRUE(store);
    world->SetStore(store.get());
    // The store is read before a garage starts, so that a start which fills in defaults cannot
    // hide a value missing from the file.
    EXPECT_EQ(store->GetString("DistanceUnit"), "Mile");
    EXPECT_EQ(store->GetInt("CurrentGraphicsLevel"), 0);
    EXPECT_EQ(store->GetInt("CurrentControllerType"), 2);
    // Position 1 was saved as 0.87 + 0.5 = 1.37.
    EXPECT_FLOAT_EQ(store->GetFloat("CarViewDistanceMultiplier"), 1.37f);
    EXPECT_FLOAT_EQ(store->GetFloat("AudioVolume"), 0.25f);

    MainGarageManager& mg = StartGarage();
    EXPECT_FLOAT_EQ(mg.mileMultiplier, 0.621371f);
    EXPECT_EQ(TheManager::player.currentDistanceUnit, "MI");
    EXPECT_TRUE(Active(mg.settings->mileButton, mg));
    EXPECT_TRUE(Active(mg.settings->lowGraphicsButton, mg));
    EXPECT_FALSE(Active(mg.settings->mediumGraphicsButton, mg));
    EXPECT_TRUE(Active(mg.settings->tiltActivateButton, mg));
    EXPECT_FALSE(mg.myCamera->GetComponent<eng::AmbientOcclusionEffect>()->Enabled());
    for (auto& l : mg.settings->KMLabels) {
        if (l) {
            EXPECT_EQ(l->text, "MI");
        }
    }
    // The sliders open where the save stands, and opening them writes nothing.
    const size_t entries = store->Entries().size();
    mg.settings->OpenSettings();
    world->RunFrames(2);
    EXPECT_FLOAT_EQ(mg.settings->cameraViewDistanceSlider->value, 1);
    EXPECT_FLOAT_EQ(mg.settings->audioVolumeSlider->value, 0.25f);
    EXPECT_EQ(store->Entries().size(), entries);
    EXPECT_FLOAT_EQ(store->GetFloat("CarViewDistanceMultiplier"), 1.37f);

    // The order matters: the world points to the store, so it goes first, and the store then
    // closes the file before it is removed. The last two names are SQLite's side files; remove
    // does nothing where one is absent.
    world.reset();
    store.reset();
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

TEST_F(SettingsTest, TheRatingAndFollowPromptsStepThroughTheirPanels) {
    MainGarageManager& mg = OpenPanel();
    // The desktop has no rating or social page to open: the host hears nothing of the prompts.
    eng::RecordingHostActivity host;
    // Declared after `host`, so it is destroyed first and never refers to a host that is gone.
    eng::ScopedHostActivity scopedHost(&host);
    const size_t entries = store->Entries().size();
    // Pointers to members let the table name the panels without an object; the loop applies them
    // to the live settings.
    struct Step {
        const char* operation;
        GarageSettings::ObjRef GarageSettings::*shows;
        GarageSettings::ObjRef GarageSettings::*hides;
    };
    using M = GarageSettings;
    const Step steps[] = {{"EnyingButton", &M::enyingPivot, &M::askForEnyingPivot},
                          {"NotEnyingButton", &M::notEnyingPivot, &M::askForEnyingPivot},
                          {"ReviewButton", &M::enyingFollowPivot, &M::enyingPivot},
                          {"NoReviewButton", &M::enyingFollowPivot, &M::enyingPivot},
                          {"OpenFacebookFromWindow", &M::thanksForEnyingPivot, &M::enyingFollowPivot},
                          {"OpenTwitterFromWindow", &M::thanksForEnyingPivot, &M::enyingFollowPivot},
                          {"OpenFacebookFromWindowAsk", &M::thanksForFollowingPivot, &M::askForFollowingPivot},
                          {"OpenTwitterFromWindowAsk", &M::thanksForFollowingPivot, &M::askForFollowingPivot}};
    // The rows do not depend on each other: each pass sets up its own starting state, so their
    // order is free.
    for (auto s : steps) {
        SCOPED_TRACE(s.operation);
        eng::Object& shown = *((*mg.settings).*s.shows);
        eng::Object& hidden = *((*mg.settings).*s.hides);
        shown.Parent()->SetActive(true);  // the prompt is open
        // Both panels start in the opposite of the expected state, so the operation has to change
        // each of them.
        shown.SetActive(false);
        hidden.SetActive(true);
        ASSERT_TRUE(eng::CallByName(*mg.settings, s.operation, {}));
        EXPECT_TRUE(shown.ActiveSelf());
        EXPECT_FALSE(hidden.ActiveSelf());
        // It fades in from nothing and slides in.
        EXPECT_LT(eng::PanelAlpha(shown), 0.01f);
        // Long enough for both movements to end: full alpha, and a height within half a unit of 0.
        world->RunSeconds(0.6f);
        EXPECT_FLOAT_EQ(eng::PanelAlpha(shown), 1);
        EXPECT_NEAR(shown.LocalPosition().y, 0, 0.5f);
    }

    mg.settings->AskForFollowing();
    EXPECT_TRUE(mg.settings->askForFollowingParent->ActiveSelf());
    // Closing this prompt must also take away the blur behind it.
    mg.settings->DisableFollowAsk();
    EXPECT_FALSE(mg.settings->askForFollowingParent->ActiveSelf());
    EXPECT_FALSE(mg.blurEffect->Enabled());
    mg.settings->askForEnyingParent->SetActive(true);
    mg.settings->DisableEnyingAsk();
    EXPECT_FALSE(mg.settings->askForEnyingParent->ActiveSelf());
    // None of the answers is saved.
    EXPECT_EQ(store->Entries().size(), entries);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

namespace {

// The thumb at either end of each slider leaves the end's word readable.
TEST_F(SettingsTest, TheSliderThumbsStayClearOfTheirEndWords) {
    OpenPanel();
    // The comparisons are strict, so two rectangles that only share an edge do not overlap.
    auto overlap = [](const eng::UIRect& a, const eng::UIRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const char* row : {"ViewDistance", "Volume"}) {
        SCOPED_TRACE(row);
        eng::Slider& slider = SliderAt(row);
        for (float end : {0.0f, 1.0f}) {
            slider.SetValue(end);
            // The rectangles are read after a frame has run with the new value.
            world->RunFrames(1);
            eng::Label& word = *world->Find(kPanel + row + (end == 0 ? "/Low" : "/High"))->GetComponent<eng::Label>();
            // The word's ink, not its whole box: its text sits at the side facing the bar.
            eng::UIRect ink = word.ScreenRect();
            // The box is taken as 30 units high, so a box 60 high on screen gives a scale of 2.
            const float scale = ink.height / 30;
            // An estimate from the number of letters, at 0.62 of the font size each: four letters
            // at size 20 and scale 1 come to 49.6.
            const float inkWidth = float(word.text.size()) * word.fontSize * 0.62f * scale;
            // The low word ends at the right of its box, next to the bar, so the left edge moves
            // in by the unused width: 60 for a box of 100 with 40 of ink. This needs the old
            // width, so it comes before the next line.
            if (end == 0) ink.x += ink.width - inkWidth;
            ink.width = inkWidth;
            EXPECT_FALSE(overlap(slider.thumb->ScreenRect(), ink)) << word.text << " under the thumb";
        }
    }
}

}  // namespace
