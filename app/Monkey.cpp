// A random player for soak runs, driven from scenario scripts:
//   {"call": "Monkey.Seed", "arg": 7}      fixes its draws (a run replays from its seed)
//   {"call": "Monkey.Tap"}                 taps a button the player can see and reach, through the
//                                          pointer and the UI's hit testing like a finger
//   {"call": "Monkey.TapNamed", "arg": "MarketButton"}   the same among buttons of that name
//   {"call": "Monkey.Poke"}                presses and lets go anywhere on the screen
//   {"call": "Monkey.Drag"}                a press that moves before it lets go
//   {"call": "Monkey.DoubleTap"}           an impatient player: the same button twice in one frame
//   {"call": "Monkey.Challenge"}           the bet screen of a random challenge, as driving into its
//                                          marker opens it (the soak would rarely find one by driving)
//   {"call": "Monkey.Check"}               the checks below, now
// Buttons that quit the game are left alone.
// From its seed on, a watch checks every frame that the player has a way on (some visible,
// reachable button; a screen without one for kDeadEndSeconds is a dead end) and that money adds
// up (cash and diamonds never negative, one stake per attempt, one win paid per attempt). A fault
// is an engine error line naming the seed, the frame and the screen, so the soak fails on it.
// Its draws are its own, so the game's own random numbers stay as they would be.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/StaticTargets.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "game/core/TheManager.h"
#include "game/freeroam/ChallengeFlow.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/MenuController.h"

namespace {

struct Monkey {
    static std::mt19937_64& Draws() {
        static std::mt19937_64 draws(1);
        return draws;
    }
    static float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Draws()); }

    static inline int seed = 1;
    static void Seed(int s) {
        seed = s;
        Draws().seed(static_cast<uint64_t>(s));
        StartWatch();
    }
    static void StartWatch();
    static void Check();

    // With CARSHOP_MONKEY_LOG set, each action is printed: the trail of a failing soak.
    static void Say(const std::string& what) {
        static const bool on = std::getenv("CARSHOP_MONKEY_LOG") != nullptr;
        eng::World* world = eng::World::CurrentPtr();
        if (on)
            std::fprintf(stderr, "monkey: %s (frame %lld, %s)\n", what.c_str(),
                         world ? (long long)world->Clock().frameCount : -1LL,
                         world ? world->ActiveSceneName().c_str() : "");
    }

    static void Collect(eng::Object& o, const std::string& name, std::vector<eng::Object*>& out,
                        bool withQuit = false) {
        if (!o.ActiveInHierarchy()) return;
        // Quitting ends the run: the soak goes on instead (a run is ended by its script).
        bool quits = !withQuit && o.name.find("Quit") != std::string::npos;
        if (eng::Button* b = o.GetComponent<eng::Button>(); b && b->Enabled() && b->isEnabled &&
                                                            o.GetComponent<eng::Widget>() && !quits &&
                                                            (name.empty() || o.name == name))
            out.push_back(&o);
        for (auto& c : o.Children()) Collect(*c, name, out, withQuit);
    }

    // The buttons a player could press now: shown, enabled, and not covered at their centre.
    static size_t WaysOn(eng::World& world) {
        auto& ui = eng::UISystem::Ensure(world);
        std::vector<eng::Object*> all;
        for (auto& r : world.Roots()) Collect(*r, "", all, true);
        size_t n = 0;
        for (eng::Object* o : all)
            if (Reachable(ui, *o, o->GetComponent<eng::Widget>()->ScreenCenter())) ++n;
        return n;
    }

    // Whether a pointer at the button's centre reaches it (nothing covers it, no hidden panel).
    static bool Reachable(eng::UISystem& ui, eng::Object& button, eng::Vec2 at) {
        eng::Widget* hit = ui.HitTest(at);
        for (eng::Object* o = hit ? &hit->GetObject() : nullptr; o; o = o->Parent())
            if (o == &button) return true;
        return false;
    }

    static void TapAmong(const std::string& name) {
        eng::World* world = eng::World::CurrentPtr();
        if (!world) return;
        auto& ui = eng::UISystem::Ensure(*world);
        std::vector<eng::Object*> all;
        for (auto& r : world->Roots()) Collect(*r, name, all);
        std::vector<std::pair<eng::Object*, eng::Vec2>> reachable;
        for (eng::Object* o : all) {
            eng::Vec2 at = o->GetComponent<eng::Widget>()->ScreenCenter();
            if (Reachable(ui, *o, at)) reachable.push_back({o, at});
        }
        if (reachable.empty()) {
            if (name.empty()) Poke();
            return;
        }
        auto [o, at] = reachable[std::uniform_int_distribution<size_t>(0, reachable.size() - 1)(Draws())];
        Say("tap " + o->Path());
        ui.PointerDown(at);
        ui.PointerUp(at);
    }

    // Whether a pointer there would reach a button that quits.
    static bool QuitsAt(eng::UISystem& ui, eng::Vec2 at) {
        eng::Widget* hit = ui.HitTest(at);
        for (eng::Object* o = hit ? &hit->GetObject() : nullptr; o; o = o->Parent())
            if (o->name.find("Quit") != std::string::npos) return true;
        return false;
    }

    static void Tap() { TapAmong(""); }

    static void DoubleTap() {
        eng::World* world = eng::World::CurrentPtr();
        if (!world) return;
        auto& ui = eng::UISystem::Ensure(*world);
        std::vector<eng::Object*> all;
        for (auto& r : world->Roots()) Collect(*r, "", all);
        std::vector<eng::Vec2> reachable;
        for (eng::Object* o : all) {
            eng::Vec2 at = o->GetComponent<eng::Widget>()->ScreenCenter();
            if (Reachable(ui, *o, at)) reachable.push_back(at);
        }
        if (reachable.empty()) return;
        eng::Vec2 at = reachable[std::uniform_int_distribution<size_t>(0, reachable.size() - 1)(Draws())];
        Say("double tap " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        for (int i = 0; i < 2; ++i) {
            if (QuitsAt(ui, at)) return;
            ui.PointerDown(at);
            ui.PointerUp(at);
        }
    }

    static void Challenge() {
        eng::World* world = eng::World::CurrentPtr();
        MenuController* mc = world ? world->FindComponent<MenuController>() : nullptr;
        ChallengeFlow* flow = world ? world->FindComponent<ChallengeFlow>() : nullptr;
        // Only from free driving: a marker is not entered from a menu or during another challenge.
        if (!mc || !flow || mc->eventMenu || mc->eventProperties || eng::Time::TimeScale() == 0) return;
        std::vector<EventProperties*> markers = world->FindComponents<EventProperties>();
        if (markers.empty()) return;
        EventProperties* e = markers[std::uniform_int_distribution<size_t>(0, markers.size() - 1)(Draws())];
        Say("challenge " + e->GetObject().Path());
        mc->eventProperties = e;
        eng::Guard(flow, "ActivateEventTriggerParent", [flow] { flow->ActivateEventTriggerParent(); });
    }
    static void TapNamed(std::string name) { TapAmong(name); }

    static void Poke() {
        eng::World* world = eng::World::CurrentPtr();
        if (!world) return;
        auto& ui = eng::UISystem::Ensure(*world);
        eng::Vec2 size = ui.ScreenSize();
        eng::Vec2 at{Uniform(0, size.x), Uniform(0, size.y)};
        if (QuitsAt(ui, at)) return;
        Say("poke " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        ui.PointerDown(at);
        ui.PointerUp(at);
    }

    static void Drag() {
        eng::World* world = eng::World::CurrentPtr();
        if (!world) return;
        auto& ui = eng::UISystem::Ensure(*world);
        eng::Vec2 size = ui.ScreenSize();
        eng::Vec2 at{Uniform(0, size.x), Uniform(0, size.y)};
        eng::Vec2 to{Uniform(0, size.x), Uniform(0, size.y)};
        if (QuitsAt(ui, at) || QuitsAt(ui, to)) return;
        Say("drag " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " to " + std::to_string(int(to.x)) +
            "," + std::to_string(int(to.y)));
        ui.PointerDown(at);
        for (int i = 1; i <= 4; ++i) ui.PointerMove(at + (to - at) * (i / 4.0f));
        ui.PointerUp(to);
    }
};

// Watches every frame from the monkey's seed on, across scene loads.
class MonkeyWatch : public eng::Component {
   public:
    static constexpr float kDeadEndSeconds = 12;
    long long stuckFrames = 0;
    bool reported = false;
    // The challenge attempt the player is in: started by a stake, ended by its result.
    bool inAttempt = false;
    int winsInAttempt = 0;
    int attempts = -1, wins = -1;
    std::string scene;

    void Update() override {
        eng::World& world = GetWorld();
        eng::SettingsStore* store = world.Store();
        if (!store) return;
        // A way on: counted only while nothing moves on its own for a long time is a dead end.
        if (Monkey::WaysOn(world) > 0) {
            stuckFrames = 0;
            reported = false;
        } else if (++stuckFrames > static_cast<long long>(kDeadEndSeconds * 60) && !reported) {
            reported = true;
            Fault("dead end: no visible, reachable control for " + std::to_string(int(kDeadEndSeconds)) +
                  " s; on screen: " + ShownTexts(world));
        }
        const std::string player = TheManager::player.currentPlayerName;
        const int cash = store->GetInt("Cash"), diamonds = store->GetInt(player + "Diamond");
        if (cash < 0) Fault("cash is negative: " + std::to_string(cash));
        if (diamonds < 0) Fault("diamonds are negative: " + std::to_string(diamonds));
        // Each start of a challenge counts one loss, turned into a win when it is won: their sum
        // counts the stakes taken, TotalWin the wins paid.
        const int a = store->GetInt(player + "TotalLose") + store->GetInt(player + "TotalWin");
        const int w = store->GetInt(player + "TotalWin");
        ChallengeFlow* flow = world.FindComponent<ChallengeFlow>();
        if (world.ActiveSceneName() != scene || !flow) {
            scene = world.ActiveSceneName();
            inAttempt = false;
        }
        if (attempts >= 0 && a > attempts) {
            if (inAttempt || a > attempts + 1)
                Fault("a stake was taken twice in one attempt (" + std::to_string(a - attempts) + " now)");
            inAttempt = true;
            winsInAttempt = 0;
        }
        if (wins >= 0 && w > wins) {
            winsInAttempt += w - wins;
            if (!inAttempt) Fault("a win was paid outside a challenge attempt");
            if (winsInAttempt > 1) Fault("a win was paid twice in one attempt");
        }
        attempts = a;
        wins = w;
        // The result screen or a new offer ends the attempt.
        if (flow && ((flow->finishedParent && flow->finishedParent->ActiveInHierarchy()) ||
                     (flow->acceptBetParent && flow->acceptBetParent->ActiveInHierarchy())))
            inAttempt = false;
    }

    void Fault(const std::string& what) {
        eng::Log::Error("monkey: " + what + " (seed " + std::to_string(Monkey::seed) + ", frame " +
                        std::to_string(GetWorld().Clock().frameCount) + ", scene " + GetWorld().ActiveSceneName() +
                        ")");
    }

    // The captions the player sees, to say which screen the run is stuck on.
    static std::string ShownTexts(eng::World& world) {
        std::string out;
        for (eng::Label* l : world.FindComponents<eng::Label>())
            if (!l->text.empty() && l->GetObject().ActiveInHierarchy() && out.size() < 200)
                out += (out.empty() ? "\"" : ", \"") + l->text + "\"";
        return out.empty() ? "nothing" : out;
    }
};

void Monkey::StartWatch() {
    eng::World* world = eng::World::CurrentPtr();
    if (!world || world->FindComponent<MonkeyWatch>()) return;
    eng::Object* o = world->CreateObject("MonkeyWatch");
    world->DontDestroyOnLoad(o);
    o->AddComponent<MonkeyWatch>();
}

void Monkey::Check() {
    eng::World* world = eng::World::CurrentPtr();
    if (MonkeyWatch* watch = world ? world->FindComponent<MonkeyWatch>() : nullptr) watch->Update();
}

}  // namespace

CARSHOP_COMPONENT(MonkeyWatch) {}

CARSHOP_STATIC_TARGET(Monkey) {
    t.Method("Seed", &Monkey::Seed)
        .Method("Tap", &Monkey::Tap)
        .Method("TapNamed", &Monkey::TapNamed)
        .Method("Poke", &Monkey::Poke)
        .Method("Drag", &Monkey::Drag)
        .Method("DoubleTap", &Monkey::DoubleTap)
        .Method("Challenge", &Monkey::Challenge)
        .Method("Check", &Monkey::Check);
}
