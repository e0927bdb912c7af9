/*
 * Checks the props that create, play or edit other things: templates placed in a scene, exhaust
 * smoke, music, and shadow and layer edits, then runs the generated props together. Components
 * name their resources by path, so a test first registers them in the world's store, or writes
 * them as files under a data directory, and only then loads the scene that refers to them. The
 * smoke test also goes through the static rig in TheManager, which it resets after each case.
 */
#include <filesystem>
#include <fstream>

#include "PropsFixture.h"
#include "engine/audio/Audio.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/TheManager.h"
#include "game/freeroam/WorldPickups.h"
#include "game/props/MeshTools.h"
#include "game/props/Spawners.h"

namespace fs = std::filesystem;
using eng::Vec3;

namespace {

class PropsSpawnTest : public PropsFixture {
   protected:
    // Registers an in-memory template whose root is named after the last part of the path and
    // holds one child: "Test/Lamp" gives a root called "Lamp". A path without a slash is used
    // whole, since npos + 1 wraps to 0. The root owns the child and the template owns the root.
    void AddTemplate(const std::string& path, const std::string& childName) {
        auto t = std::make_shared<eng::Template>();
        t->root = std::make_unique<eng::Object>(path.substr(path.find_last_of('/') + 1));
        auto child = std::make_unique<eng::Object>(childName);
        eng::World::AttachUnplaced(*t->root, std::move(child));
        world.GetResources().Add(path, "Template", t);
    }
};

TEST_F(PropsSpawnTest, InstantiatorPutsItsTemplateUnderItselfAndMenuMakesItsMenuOnce) {
    AddTemplate("Test/Lamp", "Bulb");
    AddTemplate("Test/PauseMenu", "ResumeButton");
    Load(R"([{"name": "Post", "position": [5, 0, 7], "rotation": [0, 45, 0],
               "components": [{"type": "InstantiatorAwake", "template": "Test/Lamp"}]},
             {"name": "Empty", "components": [{"type": "InstantiatorAwake"}]},
             {"name": "Menus", "components": [{"type": "Menu", "menuTemplate": "Test/PauseMenu"}]},
             {"name": "Kept", "components": [{"type": "Menu", "menuTemplate": "Test/PauseMenu", "instMenuUI": "@/Post"}]}])");
    eng::Object* lamp = Obj("Post").FindChild("Lamp");
    ASSERT_NE(lamp, nullptr);
    // The lamp takes over both the position and the yaw of the post, so it sits unshifted and
    // unturned in the post's own space.
    EXPECT_LT((lamp->Position() - Vec3{5, 0, 7}).Length(), 1e-4f);
    EXPECT_NEAR(lamp->EulerAngles().y, 45, 1e-3f);
    // Without a template nothing is created and nothing fails.
    EXPECT_EQ(Obj("Empty").ChildCount(), 0);

    eng::Object* menu = Obj("Menus").GetComponent<Menu>()->instMenuUI.Get();
    ASSERT_NE(menu, nullptr);
    // Unlike the lamp, the menu becomes a root of the world and not a child of the object that
    // made it.
    EXPECT_EQ(menu->Parent(), nullptr);
    EXPECT_NE(menu->FindChild("ResumeButton"), nullptr);
    // A menu object already set in the scene is kept, so this component makes none of its own.
    EXPECT_EQ(Obj("Kept").GetComponent<Menu>()->instMenuUI.Get(), &Obj("Post"));
    int menus = 0;
    // Adds 1 for each root with that name. Two components name the template, but only the one
    // without a preset object may have made an instance.
    for (auto& r : world.Roots()) menus += r->name == "PauseMenu";
    EXPECT_EQ(menus, 1);
}

TEST_F(PropsSpawnTest, ExhaustSmokeOnlyOutsideTheShowrooms) {
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path data = fs::temp_directory_path() / ("props_exhaust_" + std::to_string(::getpid()));
    fs::create_directories(data / "Scenes");
    fs::create_directories(data / "Resources" / "Fx");
    std::ofstream(data / "Resources" / "Fx" / "Smoke.json") << R"({"name": "Smoke"})";
    // The car stands at the origin unturned, so the pipe's local position is also the world
    // position expected of the smoke. The smoke is looked for under the body, which is the car's
    // chassis.
    const char* scene = R"([{"name": "Car", "components": [{"type": "VehicleController", "chassis": "@/Car/Body"}],
        "children": [{"name": "Body"}, {"name": "Pipe", "position": [0.4, 0.3, -2],
          "components": [{"type": "ExhaustParticleSpawner", "exhaustParticle": "Fx/Smoke"}]}]}])";
    struct Case {
        const char* scene;
        bool smoke;
    };
    for (Case c : {Case{"Freeroam", true}, Case{"MainGarage", false}, Case{"CarShop", false}, Case{"TuningShop", false},
                   Case{"Canyon", true}}) {
        SCOPED_TRACE(c.scene);
        // Each case writes the same scene text under another name, so only the name can decide
        // whether smoke appears. The unnamed stream is destroyed at the end of the statement,
        // which closes the file before the scene is loaded from it.
        std::ofstream(data / "Scenes" / (std::string(c.scene) + ".json")) << scene;
        eng::World w;
        w.dataDirectory = data.string();
        ASSERT_TRUE(w.LoadSceneNow(c.scene));
        // The spawner is given its car through the shared rig, so this must precede the message
        // below.
        TheManager::rig.vehicleController = w.FindComponent<eng::VehicleController>();
        w.Find("Car/Pipe")->SendMessage("SpawnParticle");
        eng::Object* smoke = w.Find("Car/Body")->FindChild("Smoke");
        EXPECT_EQ(smoke != nullptr, c.smoke);
        if (smoke) {
            EXPECT_LT((smoke->Position() - Vec3{0.4f, 0.3f, -2}).Length(), 1e-4f);
        }
        // The rig refers to a car of this pass's world, which ends with the pass, so it is cleared
        // first.
        TheManager::ResetForTests();
    }
    fs::remove_all(data);
}

TEST_F(PropsSpawnTest, MusicPlaysItsIntroOnceThenLoops) {
    // Makes a clip of constant level at 1000 samples per second, so that 1.5 s takes 1500 samples.
    auto clip = [](float seconds) {
        auto c = std::make_shared<eng::AudioClip>();
        c->sampleRate = 1000;
        c->samples.assign(static_cast<size_t>(seconds * 1000), 0.1f);
        return c;
    };
    world.GetResources().Add("Audios/TestIntro", "AudioClip", clip(1.5f));
    world.GetResources().Add("Audios/TestLoop", "AudioClip", clip(4));
    Load(R"([{"name": "Music", "components": [{"type": "AudioSource"},
                 {"type": "MusicPlayer", "intro": "Audios/TestIntro", "loop": "Audios/TestLoop"}]},
             {"name": "LoopOnly", "components": [{"type": "AudioSource"}, {"type": "MusicPlayer", "loop": "Audios/TestLoop"}]}])");
    auto* music = Obj("Music").GetComponent<eng::AudioSource>();
    auto* plain = Obj("LoopOnly").GetComponent<eng::AudioSource>();
    // The first frame starts the playing: with an intro, that clip unlooped; without one, the loop
    // directly.
    Frames(1);
    EXPECT_EQ(music->clip->path, "Audios/TestIntro");
    EXPECT_FALSE(music->loop);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(plain->clip->path, "Audios/TestLoop");
    EXPECT_TRUE(plain->loop);
    EXPECT_TRUE(plain->IsPlaying());
    Frames(86);  // 1.45 s
    EXPECT_EQ(music->clip->path, "Audios/TestIntro");
    // 90 frames in all make 1.5 s, the full length of the intro, so the change of clip is pinned
    // to the three frames after 1.45 s.
    Frames(3);  // past 1.48 s
    EXPECT_EQ(music->clip->path, "Audios/TestLoop");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(PropsSpawnTest, EditorsRunByThemselvesOnceUnlessCalledManually) {
    struct Case {
        bool useStart, callManually;
        bool afterCreate, afterFirstFrame;
    };
    // useStart moves the edit from creation to the first frame, and callManually prevents both,
    // whatever useStart says.
    const Case cases[] = {{false, false, true, true},
                          {true, false, false, true},
                          {false, true, false, false},
                          {true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "useStart " << c.useStart << " callManually " << c.callManually);
        eng::World w;
        std::string flags = std::string(R"("useStart": )") + (c.useStart ? "true" : "false") + R"(, "callManually": )" +
                            (c.callManually ? "true" : "false");
        std::string error;
        auto trees = eng::ReadObjectsFromText(w,
                                              R"([{"name": "Car", "components": [{"type": "MeshRenderer"},
              {"type": "MeshShadowEditor", "editCastingShadows": true, "castShadows": false, )" +
                                                  flags + R"(},
              {"type": "LayerEditor", "layerNo": 9, )" +
                                                  flags + R"(}],
            "children": [{"name": "Wheel", "components": [{"type": "MeshRenderer"}],
                          "children": [{"name": "Rim", "active": false, "components": [{"type": "MeshRenderer"}]}]}]}])",
                                              "t.json", &error);
        ASSERT_EQ(error, "");
        w.AdoptAll(std::move(trees));
        eng::Object& car = *w.Find("Car");
        // The rim is inactive and two levels down, so the edits have to reach inactive objects and
        // deeper descendants too.
        eng::Object& rim = *car.FindChild("Wheel/Rim");
        // Reports whether the edit has been made on both the car and the rim. Both editors get the
        // same flags and so must act at the same moment; the check inside fails when only one has,
        // which lets a single result stand for the two.
        auto edited = [&] {
            bool shadows = !car.GetComponent<eng::MeshRenderer>()->castShadows &&
                           !rim.GetComponent<eng::MeshRenderer>()->castShadows;
            bool layers = car.layer == 9 && rim.layer == 9;
            EXPECT_EQ(shadows, layers);
            return shadows;
        };
        // No frame has run in this world yet, so this sees only what creation did.
        EXPECT_EQ(edited(), c.afterCreate);
        w.RunFrames(1);
        EXPECT_EQ(edited(), c.afterFirstFrame);
        // Receiving was not asked to change.
        EXPECT_TRUE(rim.GetComponent<eng::MeshRenderer>()->receiveShadows);
        // The messages work under every combination of flags. Where the edit was already made,
        // this repeats it and must leave the same result.
        car.SendMessage("EditRenderers");
        car.SendMessage("EditLayers");
        EXPECT_TRUE(edited());
    }
}

}  // namespace

namespace {

// Every generated prop and effect builds, runs and goes without an engine error line.
TEST_F(PropsSpawnTest, EveryPropTemplateRunsCleanly) {
    // Set up before the templates are loaded, so errors from loading and building count as well as
    // those from running.
    eng::LogCapture log;
    auto& res = world.GetResources();
    auto templates = res.LoadAll<eng::Template>("Props");
    for (const char* misc : {"Misc/PointBoxRigidbody", "Misc/AntiBoxRigidbody", "Misc/SpeedBooster", "Misc/TntEffect",
                             "Misc/GravitySound"}) {
        auto t = res.Load<eng::Template>(misc);
        ASSERT_NE(t, nullptr) << misc;
        templates.push_back(t);
    }
    // Five of these were named above, so at least eleven must come from the Props folder; an empty
    // folder cannot pass unnoticed.
    ASSERT_GT(templates.size(), 15u);
    float x = 0;
    for (auto& t : templates) {
        // x grows before it is used, so the first prop stands at 30 and the next at 60. That
        // spreads them out and leaves the origin free for the body loaded below.
        world.Instantiate(*t->Root(), Vec3{x += 30, 0, 0}, eng::Quat::Identity());
    }
    // The booster pushes the body the car's trigger handler gives it.
    Load(R"([{"name": "Body", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]}])");
    // No car drives into the booster here, so the body is handed over directly. Its gravity is off
    // and it starts at rest, so its speed along z has to come from a push.
    for (auto* b : world.FindComponents<SpeedBooster>()) b->carRigidbody = Obj("Body").GetComponent<eng::Rigidbody>();
    Frames(120);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_GT(Obj("Body").GetComponent<eng::Rigidbody>()->Velocity().z, 1);
    // The short-lived ones are gone by now: the explosion's flash, the shock sphere.
    EXPECT_EQ(world.Find("TntEffect/Flash"), nullptr);
    EXPECT_EQ(world.Find("Bomsphere"), nullptr);
}

}  // namespace
