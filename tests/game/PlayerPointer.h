#pragma once
// A click as the player makes it: waits up to a second of real frames for the target to come into
// reach (a panel fading or growing in), then presses and releases at its centre through hit testing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

inline void PlayerClickIn(eng::World& world, eng::Object* o) {
    ASSERT_NE(o, nullptr) << "nothing to click";
    eng::UISystem& ui = eng::UISystem::Ensure(world);
    std::string problem;
    for (int frame = 0; frame < 60 && !ui.Aim(o, std::nullopt, nullptr, &problem); ++frame) world.Step(1.0f / 60.0f);
    ASSERT_TRUE(ui.Click(o)) << o->Path() << ": " << problem;
}
