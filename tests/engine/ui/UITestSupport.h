#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

// Takes what bindings and messages deliver in the UI tests.
class Receiver : public eng::Component {
   public:
    int total = 0;
    int calls = 0;
    float lastValue = -1;
    void Add(int n) {
        total += n;
        ++calls;
    }
    void Take(float v) {
        lastValue = v;
        ++calls;
    }
    void Bump() { ++calls; }
};

// A world with one UI root at the default 1280x720 screen (one virtual pixel per pixel, the
// root's centre at screen (640, 360)).
class UIFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        ui = &eng::UISystem::Ensure(world);
        rootObject = world.CreateObject("UI");
        root = rootObject->AddComponent<eng::UIRoot>();
    }
    void TearDown() override { EXPECT_EQ(capture.Errors(), std::vector<std::string>{}); }

    template <class T = eng::Widget>
    T* Make(const std::string& name, eng::Object* parent, eng::Vec2 position, eng::Vec2 size) {
        eng::Object* o = world.CreateObject(name, parent ? parent : rootObject);
        T* w = o->AddComponent<T>();
        w->position = position;
        w->size = size;
        return w;
    }
    // Screen point of a UI point of the default root.
    static eng::Vec2 Screen(float x, float y) { return {640 + x, 360 - y}; }
    void Tap(eng::Vec2 screen) {
        ui->PointerDown(screen);
        ui->PointerUp(screen);
    }
    Receiver* MakeReceiver() { return world.CreateObject("Receiver")->AddComponent<Receiver>(); }

    eng::LogCapture capture;
    eng::World world;
    eng::UISystem* ui = nullptr;
    eng::Object* rootObject = nullptr;
    eng::UIRoot* root = nullptr;
};
