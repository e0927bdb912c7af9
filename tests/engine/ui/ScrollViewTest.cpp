#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

using namespace eng;

namespace {

// A 400 x 200 viewport at the centre over a strip of five 200 px tiles, the first at the
// viewport's centre.
class ScrollViewTest : public UIFixture {
   protected:
    void SetUp() override {
        UIFixture::SetUp();
        Sprite* viewport = Make<Sprite>("Viewport", nullptr, {}, {400, 200});
        view = viewport->GetObject().AddComponent<ScrollView>();
        view->vertical = false;
        view->restrictWithinPanel = false;
        strip = world.CreateObject("Strip", &viewport->GetObject());
        view->content = strip;
        for (int i = 0; i < 5; ++i)
            tiles.push_back(Make<Sprite>("Tile" + std::to_string(i), strip, {i * 200.0f, 0}, {180, 180}));
        world.Step(1 / 60.f);
    }
    float TileOffset(int i) const { return tiles[i]->ScreenCenter().x - 640; }

    ScrollView* view = nullptr;
    Object* strip = nullptr;
    std::vector<Sprite*> tiles;
};

TEST_F(ScrollViewTest, CenterOnBringsTheChildToTheMiddle) {
    view->CenterOn(&tiles[3]->GetObject());
    world.Step(1 / 60.f);
    EXPECT_LT(TileOffset(3), 590);  // moving, not jumped
    EXPECT_GT(TileOffset(3), 10);
    world.RunFrames(120);
    EXPECT_NEAR(TileOffset(3), 0, 1e-3);
    EXPECT_FALSE(view->IsCentering());
    EXPECT_EQ(view->CenteredChild(), &tiles[3]->GetObject());
    view->CenterOnNow(&tiles[1]->GetObject());
    EXPECT_NEAR(TileOffset(1), 0, 1e-3);
    // Tiles outside the viewport take no hits.
    EXPECT_EQ(ui->HitTest({640 + 400, 360}), nullptr);
    EXPECT_EQ(ui->HitTest({640 + 150, 360}), tiles[2]);
}

TEST_F(ScrollViewTest, DragScrollsAndTheMomentumDiesDown) {
    view->momentumAmount = 50;
    view->dampenStrength = 5;
    ui->PointerDown({640, 360});
    for (int i = 1; i <= 5; ++i) {
        ui->PointerMove({640 - 20.0f * i, 360});
        world.Step(1 / 60.f);
    }
    EXPECT_NEAR(TileOffset(0), -100, 1e-3);  // follows the pointer
    ui->PointerUp({540, 360});
    EXPECT_LT(view->momentum.x, -100);  // about half of 1200 px/s
    world.RunFrames(30);
    float carried = TileOffset(0);
    EXPECT_LT(carried, -150);
    world.RunFrames(300);
    EXPECT_EQ(view->momentum, Vec3{});
    float rest = TileOffset(0);
    world.RunFrames(30);
    EXPECT_EQ(TileOffset(0), rest);
    // Stopped by hand at once.
    ui->PointerDown({640, 360});
    ui->PointerMove({340, 360});
    world.Step(1 / 60.f);
    ui->PointerUp({340, 360});
    view->StopMomentum();
    rest = TileOffset(0);
    world.RunFrames(10);
    EXPECT_EQ(TileOffset(0), rest);
}

TEST_F(ScrollViewTest, RestrictedContentSpringsBackAndDraggedButtonsDoNotClick) {
    view->restrictWithinPanel = true;
    view->momentumAmount = 0;
    Receiver* r = MakeReceiver();
    Button* b = tiles[0]->GetObject().AddComponent<Button>();
    Binding bind;
    bind.target = &r->GetObject();
    bind.call = "Receiver.Bump";
    b->onClick = {bind};
    // The strip runs from -90 to 890 around the viewport's -200..200: too far left of it is a
    // gap, so it springs back to start at the viewport's left edge.
    world.RunFrames(120);
    EXPECT_NEAR(TileOffset(0), -200 + 90, 0.5f);
    float home = TileOffset(0);
    ui->PointerDown({640 + home, 360});
    ui->PointerMove({640 + home - 50, 360});
    EXPECT_FALSE(b->IsPressed());
    ui->PointerUp({640 + home - 50, 360});  // still over the button, which moved along
    EXPECT_EQ(r->calls, 0);                 // a drag, not a click
    EXPECT_NEAR(TileOffset(0), home - 50, 1e-3);
    // Dragged past the start it follows at half pace and comes back.
    ui->PointerDown({640, 360});
    ui->PointerMove({640 + 300, 360});
    ui->PointerUp({640 + 300, 360});
    world.RunFrames(120);
    EXPECT_NEAR(TileOffset(0), home, 0.5f);
    Tap({640 + home, 360});
    EXPECT_EQ(r->calls, 1);
}

}  // namespace
