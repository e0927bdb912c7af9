#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChallengeFixture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/Ghost.h"
#include "game/freeroam/MenuController.h"

using eng::Quat;
using eng::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

class GhostTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetGameStateForTests(); }
    void TearDown() override { ResetGameStateForTests(); }

    eng::World world;
};

// Moves the car along x at 10 m/s, turning it about y at 90 degrees a second, as time trials
// record it: the pose of the frame's end.
class DrivenCar : public eng::Component {
   public:
    float clock = 0;
    void Update() override {
        clock += eng::Time::DeltaTime();
        GetObject().SetPosition({10 * clock, 0.5f, 0});
        GetObject().SetRotation(Quat::Euler(0, 90 * clock, 0));
    }
};

TEST_F(GhostTest, ARecordingTakesTheCarsPoseEveryTwentiethOfASecond) {
    eng::Object* car = world.CreateObject("Car");
    car->AddComponent<DrivenCar>();
    TheManager::rig.carObject = car;
    // The recorder comes after the car, so it reads the pose the car took this frame.
    GhostRecorder* recorder = world.CreateObject("Recorder")->AddComponent<GhostRecorder>();
    world.RunFrames(60, kFrame);

    const auto& poses = recorder->run.poses;
    ASSERT_GE(poses.size(), 19u);
    EXPECT_LE(poses.size(), 21u);
    EXPECT_NEAR(poses.back().t, 1.0f, 0.05f + 1e-4f) << "the last second's poses are all there";
    for (size_t i = 1; i < poses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(poses[i].t - poses[i - 1].t, 0.05f, 1e-3f);
    }
    // Each pose is where the car was at its time.
    for (const auto& p : poses) {
        SCOPED_TRACE(p.t);
        EXPECT_NEAR(p.position.x, 10 * p.t, 1e-3f);
        EXPECT_LT(eng::Angle(p.rotation, Quat::Euler(0, 90 * p.t, 0)), 0.1f);
    }
}

// Two poses a second apart, 10 m and a quarter turn between them: played back, the ghost car
// goes between them in proportion to the time, never jumping from one to the other.
TEST_F(GhostTest, AGhostPlayedBetweenTwoPosesIsBetweenThem) {
    GhostRun run;
    run.time = 1;
    run.poses = {{0, {0, 0.5f, 0}, Quat::Identity()}, {1, {10, 0.5f, 4}, Quat::Euler(0, 90, 0)}};

    struct Case {
        float t;
        Vec3 position;
        float angle;  // about y, degrees
    };
    for (Case c :
         {Case{0.25f, {2.5f, 0.5f, 1}, 22.5f}, Case{0.5f, {5, 0.5f, 2}, 45}, Case{0.75f, {7.5f, 0.5f, 3}, 67.5f}}) {
        SCOPED_TRACE(c.t);
        GhostRun::Pose p = run.At(c.t);
        EXPECT_LT(eng::Distance(p.position, c.position), 1e-3f);
        EXPECT_LT(eng::Angle(p.rotation, Quat::Euler(0, c.angle, 0)), 0.1f);
    }
    // Before the first pose and after the last it stands at them.
    EXPECT_LT(eng::Distance(run.At(-1).position, Vec3{0, 0.5f, 0}), 1e-4f);
    EXPECT_LT(eng::Distance(run.At(5).position, Vec3{10, 0.5f, 4}), 1e-4f);

    // The ghost car in the world drives it frame by frame.
    eng::Object* car = world.CreateObject("Car");
    GhostCar* ghost = GhostCar::Create(world, *car, run);
    ASSERT_NE(ghost, nullptr);
    eng::Object& shown = ghost->GetObject();
    EXPECT_LT(eng::Distance(shown.Position(), Vec3{0, 0.5f, 0}), 1e-4f) << "it starts at the first pose";
    float lastX = 0;
    for (int frame = 1; frame < 60; ++frame) {
        world.RunFrames(1, kFrame);
        SCOPED_TRACE(ghost->clock);
        ASSERT_GT(ghost->clock, 0);
        ASSERT_LT(ghost->clock, 1);
        Vec3 at = shown.Position();
        EXPECT_NEAR(at.x, 10 * ghost->clock, 1e-3f);
        EXPECT_NEAR(at.z, 4 * ghost->clock, 1e-3f);
        EXPECT_GT(at.x, lastX) << "it moves on every frame";
        EXPECT_LT(eng::Angle(shown.Rotation(), Quat::Euler(0, 90 * ghost->clock, 0)), 0.1f);
        lastX = at.x;
    }
}

// Damaged ghost files, each as a player's disk or a hand edit may leave one: refused with the file,
// the line and the column of the fault, never an exception.
const char* const kGood =
    R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [1, 2],
        "poses": [[0, 0, 0.5, 0, 0, 0, 0, 1], [1, 1, 0.5, 0, 0, 0, 0, 1]]})";

struct Damage {
    const char* text;
    const char* says;  // a part of the message
};
const Damage kDamaged[] = {
    {R"({"format": 1})", "line 1, column 12: not a ghost of this game"},
    {R"({"format": [0], "version": 1})", "not a ghost of this game"},
    {R"({"format": "carshop ghost", "version": 1.77e89, "time": 3})", "\"version\" must be 1, not"},
    {R"({"format": "carshop ghost", "version": "1"})", "\"version\" must be 1"},
    {R"({"format": "carshop ghost", "version": 18446744073709551615})", "\"version\" must be 1"},
    {R"({"format": "carshop ghost", "version": 1})", "\"time\" is missing"},
    {R"({"format": "carshop ghost", "version": 1, "time": "3", "checkpoints": [], "poses": []})",
     "\"time\" must be a number"},
    {R"({"format": "carshop ghost", "version": 1, "time": 1e300, "checkpoints": [], "poses": []})",
     "\"time\" must be a number"},
    {R"({"format": "carshop ghost", "version": 1, "time": 0, "checkpoints": [], "poses": []})", "more than 0"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": {"a": 1}, "poses": []})",
     "\"checkpoints\" must be a list"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [null], "poses": []})",
     "a checkpoint time must be"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [], "poses": []})",
     "\"poses\" must be a list of poses"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [], "poses": [[0, 0, 0, 0, 0, 0, 1]]})",
     "a list of 8 numbers"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [], "poses": [[0, 1e30, 0, 0, 0, 0, 0, 1]]})",
     "a position must be"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [], "poses": [[0, 0, 0, 0, 0, 0, 0, 0]]})",
     "not a rotation"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3, "checkpoints": [],
         "poses": [[1, 0, 0, 0, 0, 0, 0, 1], [0.5, 0, 0, 0, 0, 0, 0, 1]]})",
     "line 2, column 47: the poses are out of time order"},
    {R"({"format": "carshop ghost", "version": 1, "time": 3)", "line 1"},
    {R"([])", "a ghost must be an object"},
};

TEST_F(GhostTest, ADamagedFileIsRefusedWithWhereAndWhat) {
    GhostRun good;
    std::string error;
    ASSERT_TRUE(good.FromJson(kGood, "good.ghost", &error)) << error;
    EXPECT_EQ(good.poses.size(), 2u);
    for (const Damage& d : kDamaged) {
        SCOPED_TRACE(d.text);
        GhostRun run = good;
        error.clear();
        EXPECT_FALSE(run.FromJson(d.text, "bad.ghost", &error));
        EXPECT_EQ(error.rfind("bad.ghost: line ", 0), 0u) << error;
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
        EXPECT_EQ(run.poses.size(), 2u) << "a refused file leaves the run as it was";
    }
}

// A ghost that cannot be written: the reason in the line, counted for the report at exit.
TEST_F(GhostTest, AGhostThatCannotBeWrittenSaysWhyAndIsCounted) {
    const auto folder = std::filesystem::temp_directory_path() / ("carshop-ghostwrite-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    GhostRun run;
    std::string error;
    ASSERT_TRUE(run.FromJson(kGood, "good.ghost", &error)) << error;
    eng::LogCapture log;
    GhostRun::lost = {};

    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    // A file where the folder should be; a disk that is full (the half-written file is /dev/full).
    { std::ofstream(folder / "in-the-way") << "x"; }
    std::filesystem::create_symlink("/dev/full", folder / "full.ghost.part");
    const Case cases[] = {
        {"a file in the way", (folder / "in-the-way" / "a.ghost").string(), "its folder cannot be made"},
        {"a full disk", (folder / "full.ghost").string(), "No space left on device"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(GhostRun::SaveIfBetter(c.file, run));
        ++n;
        EXPECT_EQ(log.Count("the ghost " + c.file + " could not be written: "), 1);
        EXPECT_EQ(log.Count(c.reason), 1);
        EXPECT_EQ(GhostRun::lost.writes, n);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "full.ghost"));
    // Where it can be written, it is, and nothing is counted.
    EXPECT_TRUE(GhostRun::SaveIfBetter((folder / "ok.ghost").string(), run));
    EXPECT_EQ(GhostRun::lost.writes, n);
    EXPECT_FALSE(std::filesystem::exists(folder / "ok.ghost.part"));
    GhostRun::lost = {};

    // What a killed run left half-written goes at the next start; the ghosts stay.
    GhostRun::folderForTests = folder.string();
    { std::ofstream(folder / "TimeTrial0-level0.ghost.part") << "{\"form"; }
    GhostRun::ClearLeftovers();
    GhostRun::folderForTests.clear();
    EXPECT_FALSE(std::filesystem::exists(folder / "TimeTrial0-level0.ghost.part"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "full.ghost.part"));
    EXPECT_TRUE(std::filesystem::exists(folder / "ok.ghost"));
    EXPECT_TRUE(std::filesystem::exists(folder / "in-the-way"));
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Time trial 0 on the real free-roam scene, with a ghosts folder of its own.
class GhostTrial : public Challenges {
   protected:
    std::filesystem::path folder;
    void SetUp() override {
        Challenges::SetUp();
        folder = std::filesystem::temp_directory_path() / ("carshop-ghosttrial-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GhostRun::folderForTests = folder.string();
        GhostRun::lost = {};
    }
    void TearDown() override {
        GhostRun::folderForTests.clear();
        GhostRun::lost = {};
        std::filesystem::remove_all(folder);
        Challenges::TearDown();
    }
    // Through every checkpoint with time to spare.
    void DriveToTheFinish() {
        const size_t count = mc->checkpointCourses->checkpoints.size();
        for (size_t i = 0; i < count; ++i) {
            mc->checkpointCourses->ghostRecorder->clock = 2.0f * static_cast<float>(i + 1);
            PassCheckpoint();
        }
    }
};

// A damaged ghost must not cost the trial: it is skipped with one line, the run is won and paid,
// and the new run takes the damaged file's place.
TEST_F(GhostTrial, ADamagedGhostIsSkippedOnceAndTheTrialIsStillWonAndPaid) {
    Open();
    for (const Damage& d : kDamaged) {
        SCOPED_TRACE(d.text);
        store->SetInt("Cash", 100000);
        store->SetInt("TimeTrialLevel0", 0);
        const std::string file = GhostRun::FileFor("0", 0);
        { std::ofstream(file) << d.text; }
        const int before = log.Count("ghost skipped");
        Accept("TimeTrial0");
        const EventProperties& e = *mc->eventProperties;
        const int afterStake = 100000 - e.loseCash;
        const int winCash = e.winCash;
        RunToGo();
        EXPECT_EQ(mc->checkpointCourses->ghostCar.Get(), nullptr);
        ASSERT_NE(mc->checkpointCourses->ghostRecorder.Get(), nullptr);
        DriveToTheFinish();
        EXPECT_EQ(store->GetInt("TimeTrialLevel0"), 1) << "won";
        EXPECT_EQ(Cash(), afterStake + winCash) << "and paid";
        EXPECT_EQ(log.Count("ghost skipped"), before + 1) << "one line, at the start, not again at the finish";
        EXPECT_EQ(log.Count("ghost skipped: " + file), before + 1) << "naming the file";
        GhostRun stored;
        EXPECT_TRUE(GhostRun::Load(file, stored)) << "the won run replaced the damaged file";
        Seconds(8);
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
}

// A won run whose ghost cannot be written: the player is told once, and the loss is counted.
TEST_F(GhostTrial, AGhostThatCannotBeWrittenIsShownToThePlayerOnce) {
    Open();
    std::filesystem::remove_all(folder);
    { std::ofstream(folder) << "a file where the ghosts folder should be"; }
    GhostRun::folderForTests = (folder / "ghosts").string();
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        store->SetInt("Cash", 100000);
        store->SetInt("TimeTrialLevel0", 0);
        Accept("TimeTrial0");
        RunToGo();
        mc->messageLabel->SetText("");
        DriveToTheFinish();
        EXPECT_EQ(store->GetInt("TimeTrialLevel0"), 1) << "the win counts all the same";
        EXPECT_EQ(GhostRun::lost.writes, win);
        EXPECT_EQ(mc->messageLabel->text, win == 1 ? "THE GHOST COULD NOT BE SAVED" : "") << "told once";
        Seconds(8);
        mc->challengeFlow->FinishedContinue();
        Seconds(1);
    }
    std::filesystem::remove(folder);
}

}  // namespace
