// A random player for soak runs, driven from scenario scripts:
//   {"call": "Monkey.Seed", "arg": 7}      fixes its draws (a run replays from its seed)
//   {"call": "Monkey.Tap"}                 taps a button the player can see and reach, through the
//                                          pointer and the UI's hit testing like a finger
//   {"call": "Monkey.TapNamed", "arg": "MarketButton"}   the same among buttons of that name
//   {"call": "Monkey.Poke"}                presses and lets go anywhere on the screen
//   {"call": "Monkey.Drag"}                a press that moves before it lets go
// Buttons that quit the game are left alone.
// Its draws are its own, so the game's own random numbers stay as they would be.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/StaticTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace {

struct Monkey {
    static std::mt19937_64& Draws() {
        static std::mt19937_64 draws(1);
        return draws;
    }
    static float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Draws()); }

    static void Seed(int seed) { Draws().seed(static_cast<uint64_t>(seed)); }

    // With CARSHOP_MONKEY_LOG set, each action is printed: the trail of a failing soak.
    static void Say(const std::string& what) {
        static const bool on = std::getenv("CARSHOP_MONKEY_LOG") != nullptr;
        eng::World* world = eng::World::CurrentPtr();
        if (on)
            std::fprintf(stderr, "monkey: %s (frame %lld, %s)\n", what.c_str(),
                         world ? (long long)world->Clock().frameCount : -1LL,
                         world ? world->ActiveSceneName().c_str() : "");
    }

    static void Collect(eng::Object& o, const std::string& name, std::vector<eng::Object*>& out) {
        if (!o.ActiveInHierarchy()) return;
        // Quitting ends the run: the soak goes on instead (a run is ended by its script).
        bool quits = o.name.find("Quit") != std::string::npos;
        if (eng::Button* b = o.GetComponent<eng::Button>(); b && b->Enabled() && b->isEnabled &&
                                                            o.GetComponent<eng::Widget>() && !quits &&
                                                            (name.empty() || o.name == name))
            out.push_back(&o);
        for (auto& c : o.Children()) Collect(*c, name, out);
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

}  // namespace

CARSHOP_STATIC_TARGET(Monkey) {
    t.Method("Seed", &Monkey::Seed)
        .Method("Tap", &Monkey::Tap)
        .Method("TapNamed", &Monkey::TapNamed)
        .Method("Poke", &Monkey::Poke)
        .Method("Drag", &Monkey::Drag);
}
