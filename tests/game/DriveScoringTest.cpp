/*
 * Checks how jumps, drifts and smash hits are counted, praised, saved and paid. The tests put the
 * car at chosen points and run single frames, so the distance in metres is known exactly and
 * becomes the score. Where the car is moved it is held first, which keeps physics and the ground
 * watch from changing its place or the flags set by the test. Money arrives about a second after a
 * jump or drift has been closed, so time is stepped past that delay before the cash is compared.
 * Labels show the praise, while Prefs holds the cash and the best results.
 */
#include <cmath>

#include "DriveFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"

using eng::Vec3;

namespace {

// Adds a scripted flight: TakeOff, then FlyTo as often as needed, then Land. FlyTo measures from
// the point that TakeOff stored, so distances are totals and not steps: FlyTo(22) followed by
// FlyTo(30) ends at 30 m.
class DriveScoringTest : public DriveFixture {
   protected:
    // A flight from the car's place: take-off there, then the car at each distance along x.
    void TakeOff() {
        // Must come first: the collision handler's FixedUpdate sets grounded from the wheels and,
        // if left running, could overwrite the flag written below.
        HoldCar();
        start = car->Position();
        cc->firstTimeGrounded = true;
        cc->grounded = false;
        // A touch ends the counting, so one left from an earlier flight in the same test must not
        // carry over.
        cc->touched = false;
        // The flight's length is measured from here. The ground watch stores this point when the
        // last wheel leaves the road, but it is switched off for a held car.
        mc->scoring->jumpedPoint = start;
    }
    void FlyTo(float metres) { MoveCar(start + Vec3{metres, 0, 0}); }
    // Setting the flag changes no score by itself; the frame after it lets the scoring see the
    // landing and close the jump.
    void Land() {
        cc->grounded = true;
        Frames(1);
    }
    Vec3 start{};
};

TEST_F(DriveScoringTest, TwelveMetreJumpPraisesPaysAndRefills) {
    struct Case {
        bool chinese;
        bool tankFull;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "chinese " << c.chinese << " full tank " << c.tankFull);
        // Every case expects a new best jump, so the 12 m saved by the case before must be gone.
        // StartDrive then loads the scenes again and renews the fixture's pointers, which is why
        // the car is held after it.
        ResetRun();
        // Set between the reset and the loading, so that the scenes already load in this language.
        if (c.chinese) LanguageManager::SetLaunchLanguage("zh");
        StartDrive();
        TakeOff();
        const int cash = Prefs::GetInt("Cash");
        vc->NoS = c.tankFull ? TheManager::performance.maxNosTank : 0;
        // The jump is expected to add 6 to an empty tank, so the tank must be large enough for the
        // refill not to be cut at its limit.
        ASSERT_GT(TheManager::performance.maxNosTank, 10);
        const float km = mc->jumpKM;

        FlyTo(6);
        EXPECT_EQ(Text(mc->scoring->scoreTypeLabel), c.chinese ? "跳跃!" : "JUMP");
        EXPECT_TRUE(mc->scorePopupParent->ActiveInHierarchy());  // past 5 m
        EXPECT_FALSE(mc->scoring->cashBonusActive);
        FlyTo(10.5f);
        EXPECT_EQ(Text(mc->scoring->scoreTypeLabel), c.chinese ? "跳得好!" : "GOOD JUMP!");
        EXPECT_TRUE(mc->scoring->cashBonusActive);  // the first frame above 10 m
        // A jump pays 10 per metre over its whole length: 10.5 m shows 105 here, and the final 12
        // m pays 120.
        EXPECT_EQ(mc->scoring->bonusCashTemp, 105);
        FlyTo(12);
        EXPECT_EQ(Text(mc->scoring->scoreLabel), "12 m");
        EXPECT_EQ(eng::EnumName(mc->scoring->scoreType), "jump");  // whatever the language

        Land();
        EXPECT_FALSE(mc->scoring->jumpActivated);
        EXPECT_EQ(mc->scoreToShow, 0);
        // 12 m is 0.012 km, added to the total at the landing.
        EXPECT_NEAR(mc->jumpKM - km, 0.012f, 1e-5f);
        EXPECT_NEAR(vc->NoS, c.tankFull ? TheManager::performance.maxNosTank : 6, 1e-4f);
        // The refill label stays hidden when the tank was already full and nothing could be added.
        EXPECT_EQ(mc->scoring->extraNosLabel->GetObject().ActiveSelf(), !c.tankFull);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("090BestJump"), 12);
        EXPECT_EQ(Text(mc->scoring->bestScoreTextLabel), c.chinese ? "最佳跳跃!" : "BEST JUMP!");
        // Paid one second later.
        Seconds(0.9f);
        EXPECT_EQ(Prefs::GetInt("Cash"), cash);
        Seconds(0.2f);
        EXPECT_EQ(Prefs::GetInt("Cash"), cash + 120);
        EXPECT_FALSE(mc->scoring->cashBonusParent->ActiveSelf());
        // The language lives in shared state, so it goes back to the default of a new FlowState
        // before the next case or test.
        TheManager::flow.language = FlowState{}.language;
    }
}

TEST_F(DriveScoringTest, PraiseTiersOfJumpsAndDrifts) {
    HoldCar();
    struct Case {
        const char* kind;
        float score;
        const char* before;  // the praise shown before
        const char* expected;
    };
    // The limits themselves belong to no tier. A jump of 9.9 m is still JUMP and 10.01 m is GOOD
    // JUMP!, while exactly 10 m leaves the label as it was. For drifts the gap is wider: 5 and 20
    // m both keep the old text, and 21 m gets the next praise.
    const Case cases[] = {
        {"jump", 9.9f, "?", "JUMP"},
        {"jump", 10, "KEPT", "KEPT"},
        {"jump", 10.01f, "?", "GOOD JUMP!"},
        {"jump", 20.5f, "?", "AWESOME JUMP!"},
        {"jump", 60, "?", "CRAZY JUMP!"},
        {"jump", 101, "?", "INSANE JUMP!"},
        {"jump", 201, "?", "OUTRAGEOUS JUMP!"},
        {"jump", 501, "?", "YOU ARE FLYING!"},
        {"drift", 4, "?", "DRIFT"},
        {"drift", 5, "KEPT", "KEPT"},
        {"drift", 20, "KEPT", "KEPT"},
        {"drift", 21, "?", "GOOD DRIFT!"},
        {"drift", 51, "?", "AWESOME DRIFT!"},
        {"drift", 101, "?", "AMAZING DRIFT!"},
        {"drift", 201, "?", "INSANE DRIFT!"},
        {"drift", 501, "?", "OUTRAGEOUS DRIFT!"},
        {"drift", 1001, "?", "WOW!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.score);
        mc->scoring->scoreTypeLabel->SetText(c.before);
        // Without this the bonus of the 501 m jump would still be active for the 4 m drift that
        // follows, which expects none.
        mc->scoring->cashBonusActive = false;
        mc->scoreToShow = c.score;
        if (std::string(c.kind) == "jump")
            mc->scoring->JumpedScore();
        else
            mc->scoring->DriftingScore();
        EXPECT_EQ(Text(mc->scoring->scoreTypeLabel), c.expected);
        // The bonus starts with the second tier.
        const bool bonus = std::string(c.kind) == "jump" ? c.score > 10 : c.score > 20;
        EXPECT_EQ(mc->scoring->cashBonusActive, bonus);
        // The score at which the bonus began is stored, because a drift is paid from that point
        // on.
        if (bonus) {
            EXPECT_EQ(mc->scoring->bonusStartedScore, c.score);
        }
    }
    mc->scoreToShow = 0;
    mc->scoring->cashBonusActive = false;
}

TEST_F(DriveScoringTest, FlightEndsOnlyWhenAllFourWheelsAreDown) {
    vc->SetEnabled(false);
    body->isKinematic = true;
    std::vector<eng::WheelCollider*> wheels;
    for (eng::VehicleWheel* w : vc->Wheels()) wheels.push_back(w->Collider());
    ASSERT_EQ(wheels.size(), 4u);
    // Puts the first n wheels down and runs one step of the ground watch by hand. No frame runs in
    // this test, so nothing else updates the wheels between the steps.
    auto setDown = [&](int n) {
        for (int i = 0; i < 4; ++i) wheels[i]->isGrounded = i < n;
        cc->FixedUpdate();
    };
    struct Step {
        int wheelsDown;
        bool grounded;
    };
    // Grounded at the start; the last wheel leaving takes off; three wheels are still a flight.
    const Step steps[] = {{4, true}, {3, true}, {1, true}, {0, false}, {3, false}, {2, false}, {4, true}, {0, false}};
    // Three wheels count as grounded in the second step but as flight in the fifth. The state
    // changes at four wheels or at none and holds in between.
    for (const Step& s : steps) {
        setDown(s.wheelsDown);
        EXPECT_EQ(cc->grounded, s.grounded) << s.wheelsDown;
    }
    // The last step took off again, so the take-off point has to be the car's present place.
    EXPECT_LT((mc->scoring->jumpedPoint - car->Position()).Length(), 1e-3f);
    // Set while the car is in the air, so that the next call is a real landing.
    mc->restartingCar = mc->resetingCar = true;
    setDown(4);
    EXPECT_FALSE(mc->restartingCar);  // the landing ends a carry back
    EXPECT_FALSE(mc->resetingCar);
}

TEST_F(DriveScoringTest, AWallStopsTheCountButADestructiblePropDoesNot) {
    struct Case {
        const char* tag;
        float paidMetres;  // the flight goes on to 30 m after a touch at 15 m
    };
    // Both flights reach 30 m. The wall freezes the count at 15 m and pays 150; the prop leaves it
    // running and pays 300.
    for (Case c : {Case{"Untagged", 15}, Case{"destructibleProp", 30}}) {
        SCOPED_TRACE(c.tag);
        TakeOff();
        const int cash = Prefs::GetInt("Cash");
        FlyTo(15);
        eng::Object* thing = world->CreateObject("Thing");
        thing->tag = c.tag;
        eng::Collision hit;
        hit.collider = thing->AddComponent<eng::BoxCollider>();
        // Called by hand, as the held car is moved by position and is not driven into the object.
        cc->OnCollisionEnter(hit);
        FlyTo(22);
        FlyTo(30);
        EXPECT_NEAR(mc->scoreToShow, c.paidMetres, 1e-3f);
        Land();
        // The payment must have arrived before the next case reads its starting cash.
        Seconds(1.1f);
        EXPECT_EQ(Prefs::GetInt("Cash"), cash + static_cast<int>(c.paidMetres * 10));
        world->Destroy(thing);
    }
}

TEST_F(DriveScoringTest, DriftPausesBrieflyAndEndsAfterASecond) {
    HoldCar();
    struct Case {
        float pause;
        bool oneDrift;
    };
    for (Case c : {Case{0.5f, true}, Case{1.2f, false}}) {
        SCOPED_TRACE(c.pause);
        mc->scoring->stopScore = false;
        const Vec3 p0 = car->Position();
        const float km = mc->driftKM;
        vc->drifting = true;
        // Eleven frames give 10 m: the first one only sets the starting sample at p0.
        for (int i = 0; i <= 10; ++i) MoveCar(p0 + Vec3{0, 0, 1.0f * i});  // 10 m of drift
        ASSERT_TRUE(mc->scoring->driftActivated);
        EXPECT_EQ(eng::EnumName(mc->scoring->scoreType), "drift");
        vc->drifting = false;
        Seconds(c.pause);
        vc->drifting = true;
        for (int i = 11; i <= 15; ++i) MoveCar(p0 + Vec3{0, 0, 1.0f * i});
        if (c.oneDrift) {
            EXPECT_NEAR(mc->scoreToShow, 15, 1e-3f);
            // The kilometres are added when a drift ends, so after a short pause the total has not
            // moved yet.
            EXPECT_NEAR(mc->driftKM, km, 1e-6f);
        } else {
            // The first ended at 10 m; the second counts from its first sample, at 11 m.
            EXPECT_NEAR(mc->driftKM - km, 0.010f, 1e-5f);
            // From 11 m to 15 m is 4 m; the metre between the two drifts belongs to neither.
            EXPECT_NEAR(mc->scoreToShow, 4, 1e-3f);
        }
        vc->drifting = false;
        Seconds(1.1f);
        EXPECT_FALSE(mc->scoring->driftActivated);
        EXPECT_EQ(mc->scoreToShow, 0);
        // Lets the delayed work after a drift's end run out before the next case begins.
        Seconds(1.1f);
        car->SetPosition(p0);
    }
}

TEST_F(DriveScoringTest, LongDriftPaysTwicePerMetrePastItsBonusStart) {
    HoldCar();
    const int cash = Prefs::GetInt("Cash");
    const Vec3 p0 = car->Position();
    vc->drifting = true;
    MoveCar(p0);
    // One frame jumps across the 20 m limit, so the bonus starts at 20.3 m, the first score seen
    // above it, and not at 20.
    MoveCar(p0 + Vec3{0, 0, 20.3f});
    EXPECT_TRUE(mc->scoring->cashBonusActive);
    EXPECT_NEAR(mc->scoring->bonusStartedScore, 20.3f, 1e-3f);
    MoveCar(p0 + Vec3{0, 0, 100});
    // The fraction is dropped. Counting from the limit of 20 would give 160, so this value also
    // proves the stored start.
    EXPECT_EQ(mc->scoring->bonusCashTemp, 159);  // (100 - 20.3) x 2 = 159.4
    EXPECT_EQ(Text(mc->scoring->bonusCashLabel), "159");
    vc->drifting = false;
    Seconds(1.05f);  // the finaliser's second
    EXPECT_FLOAT_EQ(Prefs::GetFloat("090BestDrift"), mc->scoring->bestDriftScore);
    EXPECT_NEAR(mc->scoring->bestDriftScore, 100, 1e-3f);
    // The best result is saved when the drift closes, but the money follows a second later, about
    // two seconds after the drifting stopped.
    EXPECT_EQ(Prefs::GetInt("Cash"), cash);
    Seconds(1.05f);
    EXPECT_EQ(Prefs::GetInt("Cash"), cash + 159);
}

TEST_F(DriveScoringTest, SmashHitsWithinTwoSecondsShowOneSum) {
    mc->scoring->SmashPoints(300);
    Seconds(1.5f);
    mc->scoring->SmashPoints(300);
    EXPECT_EQ(Text(mc->scoring->smashPointLabel), "Smash:  600");
    // This is 3.4 s after the first hit but 1.9 s after the second, so the panel is still up
    // because the second hit restarted its time.
    Seconds(1.9f);
    EXPECT_TRUE(mc->scoring->smashPointParent->ActiveSelf());  // 2 s after the last hit, not the first
    Seconds(0.6f);
    EXPECT_FALSE(mc->scoring->smashPointParent->ActiveSelf());
    // The earlier sum ended with the panel: a fresh count gives -300, where a continued one would
    // give 300.
    mc->scoring->SmashPoints(-300);
    EXPECT_EQ(Text(mc->scoring->smashPointLabel), "Smash:  -300");
    EXPECT_EQ(mc->scoring->smashPointLabel->color.r, 1);  // red below zero
}

TEST_F(DriveScoringTest, DoubleDriftCostsADiamondAndLastsTenSeconds) {
    HoldCar();
    Prefs::SetInt("Diamond", 0);
    mc->scoring->DoubleDrift();
    EXPECT_TRUE(TheManager::rig.marketParent->ActiveSelf());  // no diamonds: the market instead
    EXPECT_EQ(mc->driftMultiplier, 1);
    mc->freeroamMarket->CloseMarket();
    HoldCar();  // closing gave the car back to its controller
    // Two diamonds, so that the use is seen to take exactly one.
    Prefs::SetInt("Diamond", 2);
    mc->scoring->DoubleDrift();
    EXPECT_EQ(Prefs::GetInt("Diamond"), 1);
    EXPECT_EQ(mc->driftMultiplier, 2);
    const Vec3 p0 = car->Position();
    vc->drifting = true;
    MoveCar(p0);
    MoveCar(p0 + Vec3{0, 0, 4});
    // 4 m of drift times the multiplier of 2.
    EXPECT_NEAR(mc->scoreToShow, 8, 1e-3f);
    Seconds(5);
    // Five of the ten seconds have passed. The tolerance of 0.03 is 0.3 s and covers the frames
    // run before the wait.
    EXPECT_NEAR(mc->scoring->doubleDriftSlider->value, 0.5f, 0.03f);
    Seconds(5.1f);
    EXPECT_EQ(mc->driftMultiplier, 1);
    EXPECT_TRUE(mc->scoring->doubleDriftButton->ActiveSelf());
    vc->drifting = false;
}

}  // namespace
