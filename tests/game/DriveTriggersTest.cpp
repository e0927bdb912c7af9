/*
 * Checks what the road's trigger objects do when the car enters or leaves them: pickups, restart
 * zones, barrels, boost pads, locked maps and the area without gravity. Most cases place a prop or
 * build a tagged volume, fill in its component and hand its collider to the car's collision
 * handler, so the fields must be set before the entry. Immediate results are read straight after
 * the call, and removals after a frame has run. Delayed ones, such as the carry back and the
 * gravity sound, are read after stepping time past them.
 */
#include "DriveFixture.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/WorldPickups.h"

using eng::Vec3;

namespace {

class DriveTriggersTest : public DriveFixture {
   protected:
    // A prop template placed in the drive, as the world's content places it.
    eng::Object* Place(const std::string& templatePath, Vec3 at, const std::string& name = "") {
        auto t = world->GetResources().Load<eng::Template>(templatePath);
        EXPECT_NE(t, nullptr) << templatePath;
        eng::Object* o = world->Instantiate(*t->Root(), at, eng::Quat::Identity());
        // The name lets a test ask the world later whether the object still exists, without
        // touching a pointer to something destroyed.
        if (!name.empty()) o->name = name;
        return o;
    }
    // Calls the handler once and at once, wherever the car stands, so an object does not have to
    // be near it. An object without a collider is a mistake in the test and is reported by Need.
    void Enter(eng::Object& trigger) {
        cc->OnTriggerEnter(&eng::Need(trigger.GetComponent<eng::Collider>(), "collider"));
    }
    void Exit(eng::Object& trigger) {
        cc->OnTriggerExit(&eng::Need(trigger.GetComponent<eng::Collider>(), "collider"));
    }
};

TEST_F(DriveTriggersTest, ADiamondTakenOnceIsGoneInTheNextDrive) {
    // 40 m away from the car, so that the explicit entry is what collects it.
    const Vec3 at = car->Position() + Vec3{0, 0, 40};
    eng::Object* diamond = Place("Props/Diamond", at, "DiamondA");
    // Setting the ID on the placed copy is enough here, because it is first needed when the car
    // enters.
    diamond->GetComponent<DiamondProperties>()->diamondID = "7";
    Prefs::SetInt("Diamond", 3);
    Enter(*diamond);
    // Both written in the same step, before any frame has run.
    EXPECT_EQ(Prefs::GetInt("Diamond"), 4);
    EXPECT_EQ(Prefs::GetInt("DiamondCollected7"), 1);
    EXPECT_TRUE(mc->pickups->diamondCollectParent->ActiveSelf());
    Frames(1);
    EXPECT_EQ(world->Find("DiamondA"), nullptr);

    // The next drive: the diamond with that ID destroys itself; another stays.
    StartDrive();
    // Created with its ID already set, as a scene places it.
    auto t = world->GetResources().Load<eng::Template>("Props/Diamond");
    // The ID goes into the template before the copy is made, since a diamond compares it with the
    // saved ones as it comes to life. On the finished copy it could be too late.
    t->Root()->GetComponent<DiamondProperties>()->diamondID = "7";
    Place("Props/Diamond", at, "DiamondTaken");
    t->Root()->GetComponent<DiamondProperties>()->diamondID = "8";
    Place("Props/Diamond", at, "DiamondNew");
    // The loaded template may be shared with later loads, so the last test ID must not stay in it.
    t->Root()->GetComponent<DiamondProperties>()->diamondID = "0";
    Frames(1);
    EXPECT_EQ(world->Find("DiamondTaken"), nullptr);
    EXPECT_NE(world->Find("DiamondNew"), nullptr);
    // The diamond that removed itself has not been paid a second time.
    EXPECT_EQ(Prefs::GetInt("Diamond"), 4);
}

TEST_F(DriveTriggersTest, CashItemsAndMapPieces) {
    const int cash = Prefs::GetInt("Cash");
    eng::Object* coin = Place("Props/Cash", car->Position() + Vec3{0, 0, 30}, "Coin");
    Enter(*coin);
    EXPECT_EQ(Prefs::GetInt("Cash"), cash + 200);
    EXPECT_EQ(Text(mc->pickups->generalCashLabel), "200");
    struct Case {
        const char* type;
        const char* id;
        bool mapPanel;
    };
    for (Case c : {Case{"Collectible", "3", false}, Case{"CollectibleMap", "1", true}}) {
        SCOPED_TRACE(c.type);
        // Hidden first, so a panel seen afterwards was raised by this item.
        mc->pickups->mapCollectedParent->SetActive(false);
        eng::Object* item = Place("Props/Item", car->Position() + Vec3{0, 0, 50}, "Item");
        auto* props = item->GetComponent<ItemProperties>();
        props->itemType = c.type;
        props->itemID = c.id;
        Enter(*item);
        // The saved key is the type followed by the ID, here Collectible3 and CollectibleMap1.
        EXPECT_EQ(Prefs::GetInt(std::string(c.type) + c.id), 1);
        EXPECT_EQ(mc->pickups->mapCollectedParent->ActiveSelf(), c.mapPanel);
        Frames(1);
        EXPECT_EQ(world->Find("Item"), nullptr);
    }
}

TEST_F(DriveTriggersTest, RestartZonePicksTheNearestPositionEarlierOnTies) {
    HoldCar();
    const Vec3 c0 = car->Position();
    struct Case {
        std::vector<float> offsets;  // x of each position from the car
        int chosen;
    };
    // In the first row places 0 and 1 are both 10 m away and 0 wins. In the second, 1 and 2 tie
    // and 1 wins. In the third the later place is simply nearer, 5 m against 25 m.
    const std::vector<Case> cases = {{{10, -10, 30}, 0}, {{30, -10, 10}, 1}, {{25, 5}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A zone is ignored while a carry back is under way, so the flag from the previous case
        // has to be cleared.
        mc->restartingCar = false;
        eng::Object* zone = world->CreateObject("Zone");
        zone->tag = "restartZone";
        zone->AddComponent<eng::BoxCollider>()->isTrigger = true;
        auto* places = zone->AddComponent<RestartCarPositions>();
        std::vector<eng::Object*> objs;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            eng::Object* p = world->CreateObject("Place" + std::to_string(i), zone);
            p->SetPosition(c0 + Vec3{c.offsets[i], 0, 0});
            // Turned away from zero, so that the check below shows the car taking over the
            // direction as well as the place.
            p->SetEulerAngles({0, 90, 0});
            places->restartPositions.push_back(p);
            objs.push_back(p);
        }
        Enter(*zone);
        EXPECT_TRUE(mc->restartingCar);
        EXPECT_TRUE(cc->touched);
        Enter(*zone);  // already being carried back: nothing more
        Seconds(1.1f);
        // The car is put 3 m above the place. Being held, it does not fall, so the height can be
        // compared exactly.
        EXPECT_LT((car->Position() - (objs[c.chosen]->Position() + Vec3{0, 3, 0})).Length(), 0.05f);
        EXPECT_NEAR(car->EulerAngles().y, 90, 0.1f);
        // The offsets are laid out around c0, so the car has to stand there again before the next
        // zone is measured.
        car->SetPosition(c0);
        world->Destroy(zone);
        Frames(1);
    }
    // A zone without a place to go back to leaves the car where it is.
    eng::LogCapture quiet;
    // With the flag still set the zone would be skipped as already handled, and its message would
    // not appear.
    mc->restartingCar = false;
    eng::Object* empty = world->CreateObject("EmptyZone");
    empty->tag = "restartZone";
    empty->AddComponent<eng::BoxCollider>()->isTrigger = true;
    empty->AddComponent<RestartCarPositions>();
    Enter(*empty);
    EXPECT_FALSE(mc->restartingCar);
    EXPECT_TRUE(quiet.Contains("has no restart position"));
}

// The car is not held in this test, because a kinematic body would not take the push.
TEST_F(DriveTriggersTest, BarrelsExplodeAndBoostPadsPush) {
    struct Case {
        const char* templatePath;
        float force;
    };
    // The speed expected below grows with the force: more than 0.5 for the small barrel and more
    // than 1.5 for the big one. The barrel stands 3 m ahead along z, so the push points to
    // negative z.
    for (Case c : {Case{"Props/Barrel", 1000000}, Case{"Props/BigBarrel", 3000000}}) {
        SCOPED_TRACE(c.templatePath);
        // Any speed left over would mix with the push that is measured.
        body->SetVelocity({0, 0, 0});
        eng::Object* barrel = Place(c.templatePath, car->Position() + Vec3{0, 0, 3}, "Barrel");
        Enter(*barrel);
        Frames(2);
        EXPECT_EQ(world->Find("Barrel"), nullptr);
        EXPECT_NE(world->Find("TntEffect"), nullptr);
        // Pushed away from the barrel, harder by the bigger one.
        EXPECT_LT(body->Velocity().z, -c.force / 1000000 * 0.5f);
        // Gives the car time to come to rest after the blast before it is stopped for the next
        // barrel.
        Seconds(4);
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    eng::VehicleCamera& cam = *TheManager::rig.vehicleCamera;
    // Read before the pad is entered, as it widens both limits by 7 and has to give them back on
    // leaving.
    const float fovMin = cam.minimumFOV, fovMax = cam.maximumFOV;
    eng::Object* pad = Place("Props/BoostPad", car->Position(), "Pad");
    Enter(*pad);
    EXPECT_EQ(cam.minimumFOV, fovMin + 7);
    EXPECT_EQ(cam.maximumFOV, fovMax + 7);
    ASSERT_NE(cc->boosterObject.Get(), nullptr);
    Exit(*pad);
    Frames(1);
    EXPECT_EQ(cc->boosterObject.Get(), nullptr);
    EXPECT_EQ(cam.minimumFOV, fovMin);
}

TEST_F(DriveTriggersTest, LockedMapNoticesInBothLanguages) {
    struct Case {
        bool chinese;
        const char* map;
        const char* info;
    };
    // The last row is a name without a notice of its own: the info text stays as it was, but the
    // title still shows the name and the panel still opens.
    const Case cases[] = {
        {false, "PORT", "  New maps are coming soon! Wait for the next update!"},
        {false, "COUNTRYSIDE", "  New maps are coming soon! Wait for the next update!"},
        {true, "PORT", "新地图即将推出!等待下一次更新!"},
        {false, "BUY A CAR",
         "  You need to buy a car to explore the rest of the world! Complete the available challenges "
         "and drive to the CAR SHOP. Remember, you are driving your TEST car right now!"},
        {false, "ELSEWHERE", "KEPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        TheManager::flow.language = c.chinese ? Language::Chinese : Language::English;
        // A marker text, so that an untouched label can be told from one that was written.
        mc->pickups->lockedMapInfo->SetText("KEPT");
        eng::Object* barrier = world->CreateObject("Barrier");
        barrier->tag = "lockedMap";
        barrier->AddComponent<eng::BoxCollider>()->isTrigger = true;
        barrier->AddComponent<LockedMapKeeper>()->mapName = c.map;
        Enter(*barrier);
        EXPECT_EQ(Text(mc->pickups->lockedMapInfo), c.info);
        EXPECT_EQ(Text(mc->pickups->lockedMapTitle), c.map);
        EXPECT_TRUE(mc->pickups->lockedMapParent->ActiveSelf());
        Exit(*barrier);
        EXPECT_FALSE(mc->pickups->lockedMapParent->ActiveSelf());
        world->Destroy(barrier);
    }
    TheManager::flow.language = Language::English;
}

TEST_F(DriveTriggersTest, ZeroGravityAreaAndItsSound) {
    mc->pickups->EnterNoGravityZone();
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(mc->pickups->gravityEffect->ActiveSelf());
    // The loop sound is made between 0.8 s and 1 s after entering, so the two checks stand on
    // either side of that moment.
    Seconds(0.8f);
    EXPECT_EQ(mc->pickups->gravitySoundObject.Get(), nullptr);
    Seconds(0.2f);
    ASSERT_NE(mc->pickups->gravitySoundObject.Get(), nullptr);
    EXPECT_TRUE(mc->pickups->gravitySoundObject->ActiveSelf());
    Seconds(1);
    EXPECT_TRUE(mc->pickups->gravityEffect->ActiveSelf());  // the tint stays while the car floats
    mc->pickups->ExitNoGravityZone();
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(mc->pickups->gravitySoundObject->ActiveSelf());
    mc->pickups->ExitNoGravityZone();  // twice is once
    // The tint needs time to go: it is checked a second after leaving, not at once.
    Seconds(1);
    EXPECT_FALSE(mc->pickups->gravityEffect->ActiveSelf());
    // Leaving before the loop sound was made only skips hiding it.
    mc->pickups->EnterNoGravityZone();
    mc->pickups->ExitNoGravityZone();
    // Runs past the moment when the second visit's sound would have started. The object made
    // during the first visit must still be hidden then.
    Seconds(1);
    EXPECT_FALSE(mc->pickups->gravitySoundObject->ActiveSelf());
}

}  // namespace
