#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RenderFixtures.h"
#include "RenderHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/SceneReader.h"
#include "engine/math/Mat4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/GltfFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

using namespace eng;
using namespace rendertest;

namespace {

// How many of 64 coarse colour bins hold a fair share of the frame: a drawn scene uses many.
int ColourVariety(const Texture& f) {
    int histogram[64] = {};
    for (int y = 0; y < f.height; y += 2)
        for (int x = 0; x < f.width; x += 2) {
            Rgb c = At(f, x, y);
            histogram[(c.r >> 6) * 16 + (c.g >> 6) * 4 + (c.b >> 6)]++;
        }
    return static_cast<int>(std::count_if(std::begin(histogram), std::end(histogram), [](int n) { return n > 50; }));
}

Object* AddUiRoot(World& world) {
    Object* o = world.CreateObject("UIRoot");
    o->AddComponent<UIRoot>();
    return o;
}

// A widget stretched over its parent with `inset` virtual pixels of margin.
template <class T>
T* AddFilling(World& world, const std::string& name, Object* parent, float inset = 0) {
    Object* o = world.CreateObject(name, parent);
    T* w = o->AddComponent<T>();
    w->anchorMin = {0, 0};
    w->anchorMax = {1, 1};
    w->size = {-2 * inset, -2 * inset};
    return w;
}

// Where an object's mesh bounds fall on screen, for the camera as drawn.
Box ScreenBox(const Camera& cam, const MeshRenderer& r, int w, int h) {
    Object& o = r.GetObject();
    Mat4 model = Mat4::TRS(o.Position(), o.Rotation(), o.LossyScale());
    Mat4 vp = Mat4::Perspective(cam.fieldOfView, float(w) / h, cam.nearClip, cam.farClip) *
              Mat4::ViewFromPose(cam.GetObject().Position(), cam.GetObject().Rotation());
    Box b{w, h, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vec3 lo = r.mesh->boundsMin, hi = r.mesh->boundsMax;
        Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vec3 ndc = (vp * model).TransformPoint(c);
        int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * w), y = static_cast<int>((0.5f - ndc.y * 0.5f) * h);
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    }
    b = {std::max(0, b.x0), std::max(0, b.y0), std::min(w, b.x1), std::min(h, b.y1)};
    return b;
}

}  // namespace

TEST(RenderUi, PanelAlphaGatesItsWholeBranch) {
    REQUIRE_DISPLAY(h);
    // Alpha 0 draws nothing; 1 draws the red sheet, so the check can see a drawn panel.
    for (float alpha : {0.0f, 1.0f}) {
        World world;
        LogCapture log;
        AddCamera(world, {0, 1, -5}, {0, 0, 0}, CameraClear::SolidColor, {0, 0, 0, 1});
        Object* root = AddUiRoot(world);
        Object* panelObject = world.CreateObject("Menu", root);
        auto* panel = panelObject->AddComponent<Panel>();
        panel->alpha = alpha;
        auto* sheet = AddFilling<Sprite>(world, "Sheet", panelObject, 40);
        sheet->color = {1, 0, 0, 1};
        auto* caption = AddFilling<Label>(world, "Caption", panelObject, 100);
        caption->text = "PAUSED";
        caption->fontSize = 60;
        auto frame = h->Frame(world);
        Keep(*frame, alpha == 0 ? "panel_alpha0" : "panel_alpha1");
        int lit = 0;
        for (int y = 0; y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x)
                if (Difference(At(*frame, x, y), {0, 0, 0}) > 8) ++lit;
        if (alpha == 0)
            EXPECT_EQ(lit, 0) << "a panel at alpha 0 drew " << lit << " pixels";
        else
            EXPECT_GT(lit, frame->width * frame->height / 2);
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST(RenderUi, ChineseLabelDrawsItsGlyphs) {
    REQUIRE_DISPLAY(h);
    // Two different titles: real glyphs differ where missing-glyph boxes would look alike.
    std::shared_ptr<Texture> frames[2];
    const char* titles[2] = {"车库升级", "自由驾驶"};
    for (int i = 0; i < 2; ++i) {
        World world;
        AddCamera(world, {0, 1, -5}, {0, 0, 0}, CameraClear::SolidColor, {0, 0, 0, 1});
        Object* root = AddUiRoot(world);
        Object* o = world.CreateObject("Title", root);
        auto* label = o->AddComponent<Label>();
        label->size = {600, 140};
        label->text = titles[i];
        label->fontSize = 96;
        label->color = {1, 1, 1, 1};
        frames[i] = h->Frame(world);
        Keep(*frames[i], std::string("chinese_title_") + std::to_string(i));
    }
    // The label sits in the middle: 600 x 140 virtual pixels of a 1280 x 720 reference.
    int w = frames[0]->width, hgt = frames[0]->height;
    float s = w / 1280.0f;
    Box inside{int(w / 2 - 300 * s), int(hgt / 2 - 70 * s), int(w / 2 + 300 * s), int(hgt / 2 + 70 * s)};
    int ink[2] = {0, 0}, outside = 0, differing = 0;
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            for (int i = 0; i < 2; ++i) {
                bool on = Difference(At(*frames[i], x, y), {0, 0, 0}) > 60;
                if (on && inside.Contains(x, y)) ++ink[i];
                if (on && !inside.Contains(x, y)) ++outside;
            }
            if (Difference(At(*frames[0], x, y), At(*frames[1], x, y)) > 60) ++differing;
        }
    int area = (inside.x1 - inside.x0) * (inside.y1 - inside.y0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(ink[i], area / 40) << titles[i] << " drew too little";
        EXPECT_LT(ink[i], area / 2) << titles[i] << " looks like filled boxes";
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(differing, area / 40) << "both titles drew the same shapes: no Chinese glyphs";
}

TEST(RenderUi, WidgetsDrawAsModelled) {
    REQUIRE_DISPLAY(h);
    World world;
    LogCapture log;
    AddCamera(world, {0, 1, -5}, {0, 0, 0}, CameraClear::SolidColor, {0, 0, 0, 1});
    Object* root = AddUiRoot(world);
    // Left quarter: a bar filled to half its width from the left.
    Object* barObject = world.CreateObject("Bar", root);
    auto* bar = barObject->AddComponent<Sprite>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {0.25f, 1};
    bar->size = {0, 0};
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    // Second quarter: a pie a quarter full, swept clockwise from the top.
    Object* pieObject = world.CreateObject("Pie", root);
    auto* pie = pieObject->AddComponent<Sprite>();
    pie->anchorMin = {0.25f, 0};
    pie->anchorMax = {0.5f, 1};
    pie->size = {0, 0};
    pie->color = {0, 1, 0, 1};
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2;
    pie->fillAmount = 0.25f;
    // Third quarter: a scroll view 100 pixels high whose content is far larger; it shows only inside.
    Object* viewObject = world.CreateObject("View", root);
    auto* view = viewObject->AddComponent<Widget>();
    view->anchorMin = {0.5f, 0.5f};
    view->anchorMax = {0.75f, 0.5f};
    view->size = {0, 100};
    Object* content = world.CreateObject("Content", viewObject);
    auto* sheet = content->AddComponent<Sprite>();
    sheet->size = {2000, 2000};
    sheet->color = {1, 0, 0, 1};
    auto* scroll = viewObject->AddComponent<ScrollView>();
    scroll->content = Ref<Object>(content);
    // Last quarter: a disabled white button shows its disabled colour.
    Object* buttonObject = world.CreateObject("Button", root);
    auto* face = buttonObject->AddComponent<Sprite>();
    face->anchorMin = {0.75f, 0};
    face->anchorMax = {1, 1};
    face->size = {0, 0};
    auto* button = buttonObject->AddComponent<Button>();
    button->disabledColor = {0.5f, 0.5f, 0.5f, 1};
    button->SetIsEnabled(false);

    auto f = h->Frame(world, 2);
    Keep(*f, "widgets");
    int w = f->width, hh = f->height;
    auto px = [&](float fx, float fy) { return At(*f, static_cast<int>(fx * w), static_cast<int>(fy * hh)); };
    EXPECT_GT(px(0.05f, 0.5f).r, 240);   // the filled half of the bar
    EXPECT_LT(px(0.2f, 0.5f).r, 10);     // its empty half
    EXPECT_GT(px(0.42f, 0.25f).g, 240);  // the pie's top-right quarter
    EXPECT_LT(px(0.33f, 0.25f).g, 10);   // not its top-left
    EXPECT_LT(px(0.42f, 0.75f).g, 10);   // nor below the centre
    EXPECT_GT(px(0.62f, 0.5f).r, 240);   // the scroll view's content inside it
    EXPECT_LT(px(0.62f, 0.2f).r, 10);    // cut off above it
    EXPECT_EQ(px(0.87f, 0.5f).r, 128);   // the disabled button's grey
    // A UI that holds still is put into a cache on the next frame and drawn from it after that:
    // the picture stays the same in both.
    for (int frame = 0; frame < 2; ++frame) {
        auto cached = h->Frame(world);
        int worst = 0;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x) worst = std::max(worst, Difference(At(*f, x, y), At(*cached, x, y)));
        EXPECT_LE(worst, 2) << "frame " << frame << " after the UI held still";
    }
    // And a change shows at once.
    bar->fillAmount = 1;
    auto changed = h->Frame(world);
    EXPECT_GT(At(*changed, static_cast<int>(0.2f * w), hh / 2).r, 240);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(RenderScene, RepaintingTheBodyChangesOnlyTheBody) {
    REQUIRE_DISPLAY(h);
    World world;
    LogCapture log;
    Showroom room = BuildShowroom(world);
    room.car.paint->SetMainColor({0.85f, 0.05f, 0.04f, 1});
    auto red = h->Frame(world);
    room.car.paint->SetMainColor({0.05f, 0.12f, 0.9f, 1});
    auto blue = h->Frame(world);
    Keep(*red, "repaint_red");
    Keep(*blue, "repaint_blue");

    // Every part painted with the body material counts as body.
    std::vector<Box> painted;
    for (MeshRenderer* r : world.FindComponents<MeshRenderer>())
        if (r->material() == room.car.paint) painted.push_back(ScreenBox(*room.camera, *r, red->width, red->height));
    ASSERT_GE(painted.size(), 2u);
    auto onBody = [&](int x, int y) {
        return std::any_of(painted.begin(), painted.end(), [&](const Box& b) { return b.Contains(x, y); });
    };
    int bodyArea = 0;
    for (int y = 0; y < red->height; ++y)
        for (int x = 0; x < red->width; ++x) bodyArea += onBody(x, y);
    int changed = 0, turnedBlue = 0, changedOutside = 0, outsidePixels = 0;
    for (int y = 0; y < red->height; ++y)
        for (int x = 0; x < red->width; ++x) {
            Rgb a = At(*red, x, y), b = At(*blue, x, y);
            int d = Difference(a, b);
            if (!onBody(x, y)) {
                ++outsidePixels;
                if (d > 12) ++changedOutside;
                continue;
            }
            if (d > 30) {
                ++changed;
                if (a.r > a.b && b.b > b.r) ++turnedBlue;
            }
        }
    EXPECT_GT(changed, bodyArea / 5) << "the body barely changed";
    EXPECT_GT(turnedBlue, changed * 9 / 10) << "changed pixels did not go from red to blue";
    EXPECT_LT(changedOutside, outsidePixels / 200) << "the repaint changed the frame outside the body";
    EXPECT_TRUE(log.Errors().empty());
}

TEST(RenderScene, RenderTextureKeepsTheCapturedFrame) {
    REQUIRE_DISPLAY(h);
    World world;
    // A camera draws a green box on blue into a texture; the screen shows it through the UI,
    // as a menu shows the frozen garage.
    Camera* cam = AddCamera(world, {0, 0, -4}, {0, 0, 0}, CameraClear::SolidColor, {0.1f, 0.2f, 0.9f, 1});
    auto target = Texture::RenderTarget(320, 180);
    cam->targetTexture = target;
    auto paint = MakeMaterial(ShaderKind::Unlit, {0.1f, 0.9f, 0.15f, 1});
    AddShape(world, "Box", "Box", {0, 0, 0}, {1.5f, 1.5f, 1.5f}, paint);
    Object* root = AddUiRoot(world);
    auto* view = AddFilling<TextureView>(world, "Frozen", root);
    view->texture = target;

    auto live = h->Frame(world);
    // The camera stops; the picture in the texture must stay although the scene changes.
    cam->SetEnabled(false);
    paint->SetMainColor({0.9f, 0.1f, 0.1f, 1});
    auto frozen = h->Frame(world);
    Keep(*live, "render_texture_live");
    Keep(*frozen, "render_texture_frozen");
    for (auto* f : {live.get(), frozen.get()}) {
        Rgb centre = At(*f, f->width / 2, f->height / 2), corner = At(*f, 10, 10);
        EXPECT_GT(centre.g, 150);
        EXPECT_LT(centre.r, 90);
        EXPECT_GT(corner.b, 150);
        EXPECT_LT(corner.g, 90);
    }
}

TEST(RenderScene, SunShadowsFollowTheLight) {
    REQUIRE_DISPLAY(h);
    // The same view with each kind of sun shadow: the ground beside the car darkens with shadows on.
    double shade[3];
    ShadowKind kinds[3] = {ShadowKind::None, ShadowKind::Hard, ShadowKind::Soft};
    for (int i = 0; i < 3; ++i) {
        World world;
        Showroom room = BuildShowroom(world, 12.0f, kinds[i]);
        room.car.shadow->GetObject().SetActive(false);  // the blob shadow would hide the difference
        // A low sun from the side throws the car's shadow onto open ground.
        room.camera->GetObject().SetPosition({0, 14, -1});
        room.camera->GetObject().SetEulerAngles({88, 0, 0});
        world.FindComponent<Sky>()->GetObject().SetActive(false);
        room.sun->GetObject().SetEulerAngles({40, 90, 0});
        auto f = h->Frame(world);
        Keep(*f, std::string("shadows_") + std::to_string(i));
        // The car is at the centre, the sun shines towards +x: its shadow falls on the right.
        int w = f->width, hh = f->height;
        shade[i] = MeanLuminance(*f, {w * 57 / 100, hh * 45 / 100, w * 61 / 100, hh * 55 / 100});
    }
    EXPECT_LT(shade[1], shade[0] * 0.8) << "hard shadows did not darken the ground";
    EXPECT_LT(shade[2], shade[0] * 0.8) << "soft shadows did not darken the ground";
}

TEST(RenderScene, SkyFollowsTheHour) {
    REQUIRE_DISPLAY(h);
    double top[2];
    float hours[2] = {12.5f, 23.5f};
    for (int i = 0; i < 2; ++i) {
        World world;
        Showroom room = BuildShowroom(world, hours[i]);
        room.camera->GetObject().SetEulerAngles({-10, 222, 0});
        auto f = h->Frame(world);
        Keep(*f, std::string("sky_hour_") + std::to_string(static_cast<int>(hours[i])));
        top[i] = MeanLuminance(*f, {0, 0, f->width, f->height / 5});
    }
    EXPECT_GT(top[0], 110) << "the midday sky is dark";
    EXPECT_LT(top[1], 40) << "the night sky is bright";
}

TEST(RenderScene, LedProjectorColoursTheGroundUnderTheCar) {
    REQUIRE_DISPLAY(h);
    double blueness[2];
    for (int led = 0; led < 2; ++led) {
        World world;
        Showroom room = BuildShowroom(world, 22.0f, ShadowKind::None);  // at night the glow shows best
        if (led) {
            room.car.shadow->material = MakeMaterial(ShaderKind::Projector, {0.1f, 0.4f, 1.0f, 1});
            room.car.shadow->material->SetFloat("_Intensity", 2);
            room.car.shadow->orthographicSize *= 1.15f;
        }
        room.camera->GetObject().SetPosition({0, 9, -0.5f});
        room.camera->GetObject().SetEulerAngles({88, 0, 0});
        auto f = h->Frame(world);
        Keep(*f, led ? "led_on" : "led_off");
        // Ground just beside the body, where the glow spills out.
        int w = f->width, hh = f->height;
        Box side{w * 59 / 100, hh * 35 / 100, w * 61 / 100, hh * 65 / 100};
        double s = 0;
        int n = 0;
        for (int y = side.y0; y < side.y1; ++y)
            for (int x = side.x0; x < side.x1; ++x) {
                Rgb c = At(*f, x, y);
                s += c.b - (c.r + c.g) / 2.0;
                ++n;
            }
        blueness[led] = s / n;
    }
    EXPECT_GT(blueness[1], blueness[0] + 25) << "the blue under-glow does not show on the ground";
}

TEST(RenderScene, GarageDraws) {
    REQUIRE_DISPLAY(h);
    World world;
    if (!world.SceneExists("MainGarage")) GTEST_SKIP() << "there is no MainGarage scene yet";
    auto store = SettingsStore::OpenMemory();
    world.SetStore(store.get());
    LogCapture log;
    std::string reason;
    world.onSceneLoadFailed = [&](const std::string&, const std::string& why) { reason = why; };
    ASSERT_TRUE(world.LoadSceneNow("MainGarage")) << reason;
    auto f = h->Frame(world, 30);
    Keep(*f, "garage");
    // A drawn garage has many colours over the frame, not a cleared screen.
    EXPECT_GE(ColourVariety(*f), 4);
    EXPECT_GT(h->Renderer().LastFrame().drawCalls, 10);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(RenderScene, LensFlaresShowByBrightnessUnlessHidden) {
    REQUIRE_DISPLAY(h);
    struct Case {
        const char* name;
        float brightness;
        bool wall;
        bool shows;
    };
    const Case cases[] = {
        {"dark", 0.0f, false, false}, {"bright", 1.0f, false, true}, {"behind a wall", 1.0f, true, false}};
    for (const Case& c : cases) {
        World world;
        AddCamera(world, {0, 1, -6}, {0, 0, 0}, CameraClear::SolidColor, {0.05f, 0.05f, 0.08f, 1});
        Object* lamp = world.CreateObject("Lamp");
        lamp->SetPosition({0, 1, 2});
        auto* flare = lamp->AddComponent<LensFlare>();
        flare->brightness = c.brightness;
        flare->color = {1, 0.3f, 0.2f, 1};
        if (c.wall)
            AddShape(world, "Wall", "Box", {0, 1, 0}, {3, 3, 0.2f},
                     MakeMaterial(ShaderKind::Unlit, {0.05f, 0.05f, 0.08f, 1}));
        auto f = h->Frame(world);
        Keep(*f, std::string("flare_") + c.name);
        Rgb centre = At(*f, f->width / 2, f->height / 2);
        if (c.shows)
            EXPECT_GT(centre.r, 200) << c.name;
        else
            EXPECT_LT(Difference(centre, {13, 13, 20}), 8) << c.name;
    }
}

TEST(RenderScene, BlurSoftensEdgesBySize) {
    REQUIRE_DISPLAY(h);
    // A white bar on black: its edge is a step without blur and a ramp with it.
    auto edgeWidth = [&](float blurSize, bool enabled) {
        World world;
        Camera* cam = AddCamera(world, {0, 0, -5}, {0, 0, 0}, CameraClear::SolidColor, {0, 0, 0, 1});
        auto* blur = cam->GetObject().AddComponent<BlurEffect>();
        blur->blurSize = blurSize;
        blur->SetEnabled(enabled);
        AddShape(world, "Bar", "Box", {-2, 0, 0}, {4, 10, 0.1f}, MakeMaterial(ShaderKind::Unlit, {1, 1, 1, 1}));
        auto f = h->Frame(world);
        Keep(*f, "blur_" + std::to_string(static_cast<int>(blurSize)) + (enabled ? "_on" : "_off"));
        int grey = 0;
        for (int x = 0; x < f->width; ++x) {
            int v = At(*f, x, f->height / 2).r;
            if (v > 20 && v < 235) ++grey;
        }
        return grey;
    };
    int sharp = edgeWidth(6, false), none = edgeWidth(0, true), soft = edgeWidth(3, true), softer = edgeWidth(6, true);
    EXPECT_LE(sharp, 2);
    EXPECT_LE(none, 2);
    EXPECT_GT(soft, 6);
    EXPECT_GT(softer, soft);
}

TEST(RenderScene, ParticlesDrawWhileAlive) {
    REQUIRE_DISPLAY(h);
    World world;
    AddCamera(world, {0, 1, -6}, {0, 0, 0}, CameraClear::SolidColor, {0, 0, 0, 1});
    Object* o = world.CreateObject("Smoke");
    o->SetPosition({0, 1, 0});
    auto* smoke = o->AddComponent<ParticleSystem>();
    smoke->startColor = {0.9f, 0.9f, 0.9f, 0.8f};
    smoke->endColor = {0.9f, 0.9f, 0.9f, 0};
    smoke->startSpeed = 0.5f;
    smoke->startSize = 1.0f;
    smoke->rateOverTime = 60;
    auto lit = [](const Texture& f) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) n += At(f, x, y).r > 40;
        return n;
    };
    auto puffing = h->Frame(world, 20);
    Keep(*puffing, "particles");
    EXPECT_GT(lit(*puffing), 500);
    smoke->Stop();
    auto gone = h->Frame(world, 120);
    EXPECT_EQ(lit(*gone), 0);
}

TEST(RenderScene, HeadLightReachesAsFarAsItsRange) {
    REQUIRE_DISPLAY(h);
    // At night, a lamp 3 m over the road shines ahead and down: the road 8 m ahead (8.5 m from the
    // lamp) is lit only when the range reaches it, the road 2 m ahead either way.
    double nearLit[2], farLit[2];
    float ranges[2] = {6, 25};
    for (int i = 0; i < 2; ++i) {
        World world;
        AddCamera(world, {0, 9, -6}, {45, 0, 0});
        AddSky(world, 0.5f, nullptr);
        AddGround(world);
        Object* lamp = world.CreateObject("HeadLight");
        lamp->SetPosition({0, 3, 0});
        lamp->SetEulerAngles({40, 0, 0});
        auto* l = lamp->AddComponent<Light>();
        l->type = LightType::Spot;
        l->spotAngle = 90;
        l->range = ranges[i];
        l->intensity = 6;
        auto f = h->Frame(world);
        Keep(*f, "headlight_range_" + std::to_string(static_cast<int>(ranges[i])));
        // Where the road 3 m and 12 m ahead of the lamp falls on screen.
        Camera* cam = world.FindComponent<Camera>();
        Mat4 vp = Mat4::Perspective(cam->fieldOfView, float(f->width) / f->height, cam->nearClip, cam->farClip) *
                  Mat4::ViewFromPose(cam->GetObject().Position(), cam->GetObject().Rotation());
        auto spot = [&](Vec3 p) {
            Vec3 ndc = vp.TransformPoint(p);
            int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * f->width),
                y = static_cast<int>((0.5f - ndc.y * 0.5f) * f->height);
            return MeanLuminance(*f, {x - 3, y - 3, x + 3, y + 3});
        };
        nearLit[i] = spot({0, 0, 2});
        farLit[i] = spot({0, 0, 8});
    }
    EXPECT_GT(nearLit[0], 60);
    EXPECT_GT(nearLit[1], 60);
    EXPECT_LT(farLit[0], 25) << "light reached past its range";
    EXPECT_GT(farLit[1], farLit[0] + 20) << "a long range did not light the far road";
}

TEST(RenderScene, StreetSceneDraws) {
    REQUIRE_DISPLAY(h);
    // A street of the test track's materials with its starter car, in the afternoon sun.
    std::ifstream in(std::string(CARSHOP_DATA_DIR) + "/../tests/render/StreetFixture.json");
    ASSERT_TRUE(in) << "tests/render/StreetFixture.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    World world;
    LogCapture log;
    std::string error;
    auto objects = ReadObjectsFromText(world, text.str(), "tests/render/StreetFixture.json", &error);
    ASSERT_TRUE(error.empty()) << error;
    world.AdoptAll(std::move(objects));
    auto f = h->Frame(world, 20);
    Keep(*f, "street");
    EXPECT_GE(ColourVariety(*f), 6);
    EXPECT_GT(h->Renderer().LastFrame().shadowCasters, 20);
    // Some sky shows above the street: bright, blue pixels in the top rows.
    int skyPixels = 0;
    for (int y = 0; y < f->height / 4; ++y)
        for (int x = 0; x < f->width; ++x) {
            Rgb c = At(*f, x, y);
            skyPixels += c.b > c.r + 15 && c.b > 150;
        }
    EXPECT_GT(skyPixels, 500);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(RenderScene, MergedStillGeometryLooksAsItsPartsDid) {
    REQUIRE_DISPLAY(h);
    World world;
    AddCamera(world, {0, 9, -14}, {30, 0, 0});
    AddSun(world, {50, 30, 0}, ShadowKind::Hard);
    Object* street = world.CreateObject("Street");
    auto stone = MakeMaterial(ShaderKind::Standard, {0.8f, 0.3f, 0.2f, 1});
    std::vector<MeshRenderer*> blocks;
    for (int i = 0; i < 12; ++i)
        blocks.push_back(AddShape(world, "Block" + std::to_string(i), "Box",
                                  {-7.5f + (i % 6) * 3.0f, 0.5f, (i / 6) * 3.0f}, {1.5f, 1, 1.5f}, stone, street));
    auto alone = h->Frame(world);
    int drawsAlone = h->Renderer().LastFrame().drawCalls;
    std::shared_ptr<Texture> merged;
    for (int i = 0; i < 5; ++i) merged = h->Frame(world);
    int drawsMerged = h->Renderer().LastFrame().drawCalls;
    Keep(*alone, "batches_alone");
    Keep(*merged, "batches_merged");
    EXPECT_LE(drawsMerged, drawsAlone - 10) << "twelve blocks of one material should draw as one";
    int worst = 0;
    for (int y = 0; y < alone->height; y += 4)
        for (int x = 0; x < alone->width; x += 4)
            worst = std::max(worst, Difference(At(*alone, x, y), At(*merged, x, y)));
    EXPECT_LE(worst, 6) << "the merged blocks look different";
    // A block lifted shows at once where it went, and not where it was.
    blocks[0]->GetObject().SetPosition({-7.5f, 4.5f, 0});
    auto moved = h->Frame(world);
    Keep(*moved, "batches_moved");
    EXPECT_GT(h->Renderer().LastFrame().drawCalls, drawsMerged);
    int changed = 0;
    for (int y = 0; y < moved->height; y += 4)
        for (int x = 0; x < moved->width; x += 4) changed += Difference(At(*merged, x, y), At(*moved, x, y)) > 30;
    EXPECT_GT(changed, 20) << "the lifted block did not move on screen";
}

// Traffic cars' parts merged per material each frame look as they did drawn part by part, pose
// after pose, in fewer draws.
TEST(RenderScene, MovingCarsMergedLookAsTheirPartsDid) {
    REQUIRE_DISPLAY(h);
    World world;
    LogCapture log;
    AddCamera(world, {0, 6, -16}, {18, 0, 0});
    Light* sun = AddSun(world, {50, 30, 0}, ShadowKind::Soft);
    AddSky(world, 15, sun);
    AddGround(world);
    std::vector<FixtureCar> cars;
    for (int i = 0; i < 3; ++i)
        cars.push_back(AddCar(world, {-4.0f + i * 4.0f, 0, i * 3.0f}, {0.2f + 0.3f * i, 0.3f, 0.8f - 0.3f * i, 1}));
    auto merge = [&](bool on) {
        for (auto& car : cars)
            for (MeshRenderer* r : car.root->GetComponentsInChildren<MeshRenderer>()) r->mergeWhileMoving = on;
    };
    for (int pose = 0; pose < 3; ++pose) {
        for (size_t i = 0; i < cars.size(); ++i) {
            cars[i].root->SetPosition({-4.0f + i * 4.0f + pose * 0.7f, 0, i * 3.0f - pose * 1.3f});
            cars[i].root->SetEulerAngles({0, pose * 25.0f + i * 10.0f, 0});
        }
        merge(false);
        auto apart = h->Frame(world);
        int drawsApart = h->Renderer().LastFrame().drawCalls;
        merge(true);
        auto merged = h->Frame(world);
        const auto& stats = h->Renderer().LastFrame();
        Keep(*apart, "moving_apart_" + std::to_string(pose));
        Keep(*merged, "moving_merged_" + std::to_string(pose));
        EXPECT_GT(stats.movingParts, 40) << "pose " << pose;
        EXPECT_LE(stats.drawCalls, drawsApart - 20) << "pose " << pose;
        // Vertices moved on the CPU land a rounding away from the GPU's: a few texels at grazing
        // shadow edges may flip, nothing more.
        int worst = 0, differing = 0, samples = 0;
        for (int y = 0; y < apart->height; y += 2)
            for (int x = 0; x < apart->width; x += 2, ++samples) {
                int d = Difference(At(*apart, x, y), At(*merged, x, y));
                worst = std::max(worst, d);
                differing += d > 6;
            }
        EXPECT_LE(differing, samples / 500)
            << "pose " << pose << ": the merged cars look different (worst " << worst << ")";
    }
    EXPECT_TRUE(log.Errors().empty());
}

namespace {

// A car body as a mesh file: two panels side by side facing up, the left one in the shared body
// paint (named by its material path), the right one in a dark trim of the file's own. In glTF's
// coordinates the left panel spans x 0 to 2, the right x 3 to 5; our x is mirrored.
nlohmann::json PanelBody() {
    std::vector<float> pos;
    for (float x0 : {0.0f, 3.0f})
        for (auto [x, z] : {std::pair{x0, 0.0f}, {x0, 2.0f}, {x0 + 2, 2.0f}, {x0 + 2, 0.0f}})
            pos.insert(pos.end(), {x, 0.0f, z});
    std::vector<uint16_t> idx = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    nlohmann::json j = gltf_fixture::TwoSquares("Body", "CarMaterials/carpaint_main");
    j["accessors"][0]["max"] = {5, 0, 2};
    j["materials"][1] = {
        {"name", "Trim"},
        {"pbrMetallicRoughness",
         {{"baseColorFactor", {0.05, 0.05, 0.05, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 0.8}}}};
    auto bytes = [](const auto& v) {
        auto* p = reinterpret_cast<const uint8_t*>(v.data());
        return nlohmann::json::binary_t(std::vector<uint8_t>(p, p + v.size() * sizeof(v[0])));
    };
    j["extras"] = {{"bin", bytes(pos)}, {"bin2", bytes(idx)}};
    j["nodes"][0]["translation"] = {0, 0, 0};
    return j;
}

}  // namespace

// A car template may name a mesh file for its body instead of boxes: the file's parts in the
// shared car paint take the paint, and a repaint shows on them.
TEST(RenderScene, CarBodyFromAMeshFileTakesTheSharedPaint) {
    REQUIRE_DISPLAY(h);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("carshop-body-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources/CarMaterials");
    std::ofstream(dir / "Resources/CarMaterials/carpaint_main.mat")
        << R"({"shader": "CarPaint", "colors": {"_Color": [0.85, 0.05, 0.04, 1]},
              "floats": {"_Glossiness": 0.9, "_ReflectionGlossiness": 0.97}})";
    gltf_fixture::Write(dir / "Resources/CarPrefabs/Bodies", "Body", PanelBody());
    std::ofstream(dir / "Resources/CarPrefabs/MeshBodyCar.json") << R"({"name": "MeshBodyCar", "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "CarPrefabs/Bodies/Body"}]}]})";

    World world;
    world.dataDirectory = dir.string();
    LogCapture log;
    AddCamera(world, {-2.5f, 7, 1}, {90, 0, 0});
    Light* sun = AddSun(world, {60, 30, 0}, ShadowKind::None);
    AddSky(world, 14, sun);
    auto car = world.GetResources().Load<Template>("CarPrefabs/MeshBodyCar");
    ASSERT_TRUE(car) << (log.Errors().empty() ? "" : log.Errors().front());
    Object* o = world.Instantiate(*car->Root(), Vec3{0, 0, 0}, Quat::Identity());
    auto* body = o->FindChild("Body")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(body && body->mesh);
    auto paint = world.GetResources().Load<Material>("CarMaterials/carpaint_main");
    ASSERT_EQ(body->mesh->SubMeshCount(), 2);
    ASSERT_EQ(body->mesh->materials.size(), 2u);
    EXPECT_EQ(body->mesh->materials[0], paint) << "the body's paint is not the shared material";

    auto red = h->Frame(world);
    paint->SetMainColor({0.05f, 0.12f, 0.9f, 1});
    auto blue = h->Frame(world);
    Keep(*red, "mesh_body_red");
    Keep(*blue, "mesh_body_blue");
    // Our x is glTF's mirrored: the painted panel lies at x -2..0, the trim at -5..-3; the camera
    // over x -2.5 looking down sees the painted one right of the middle of the frame.
    int w = red->width, hgt = red->height;
    Rgb paintedRed = At(*red, w * 60 / 100, hgt / 2), paintedBlue = At(*blue, w * 60 / 100, hgt / 2);
    Rgb trimRed = At(*red, w * 40 / 100, hgt / 2), trimBlue = At(*blue, w * 40 / 100, hgt / 2);
    EXPECT_GT(paintedRed.r, paintedRed.b + 60) << "the painted panel is not red";
    EXPECT_GT(paintedBlue.b, paintedBlue.r + 60) << "the repaint did not reach the panel";
    EXPECT_LT(trimRed.r, 60);
    EXPECT_LE(Difference(trimRed, trimBlue), 4) << "the trim changed with the paint";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    fs::remove_all(dir);
}

// A texture of one-texel black and white squares, far enough away that a dozen texels fall in a
// pixel, shows as an even grey: its smaller levels exist and hold the average. A missing level
// draws black, and sampling the full-size level alone draws a speckle of black and white.
TEST(RenderScene, AFineTextureFarAwayShowsItsAverage) {
    REQUIRE_DISPLAY(h);
    World world;
    Camera* cam = AddCamera(world, {0, 1, 0}, {0, 0, 0}, CameraClear::SolidColor, {0, 0, 0, 1});
    cam->farClip = 200;
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* p = &px[static_cast<size_t>(y * 256 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    auto material = MakeMaterial(ShaderKind::Unlit, Color::White());
    material->SetTexture("_MainTex", Texture::FromPixels(256, 256, std::move(px)));
    MeshRenderer* board = AddShape(world, "Board", "Cube", {0, 1, 60}, {5, 5, 0.1f}, material);
    auto f = h->Frame(world);
    Keep(*f, "fine_texture_far");
    Box b = ScreenBox(*cam, *board, f->width, f->height);
    b = {b.x0 + 3, b.y0 + 3, b.x1 - 3, b.y1 - 3};
    ASSERT_GT(b.x1 - b.x0, 10);
    ASSERT_GT(b.y1 - b.y0, 10);
    int lo = 255, hi = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            int g = At(*f, x, y).g;
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    double mean = MeanLuminance(*f, b);
    // Half of the linear light the shader reads from the squared texel values comes back as
    // about 128 once the output takes the square root again.
    EXPECT_NEAR(mean, 128, 28);
    EXPECT_LT(hi - lo, 40) << "speckled from " << lo << " to " << hi;
}

// Every traffic car: a body within the low-detail budget that fits its collider (so it drives as
// the boxes did), its shell in one material that is the template's own paint, and a repaint of
// that paint showing on the door seen from the side.
TEST(RenderScene, TrafficCarsAreLowDetailBodiesInTheirPaint) {
    REQUIRE_DISPLAY(h);
    for (int i = 0; i < 16; ++i) {
        const std::string name = "Traffic/Car" + std::to_string(i);
        SCOPED_TRACE(name);
        World world;
        LogCapture log;
        Camera* cam = AddCamera(world, {-9, 0.7f, 0}, {0, 90, 0});
        Light* sun = AddSun(world, {50, 60, 0}, ShadowKind::None);
        AddSky(world, 14, sun);
        auto car = world.GetResources().Load<Template>(name);
        ASSERT_TRUE(car);
        Object* o = world.Instantiate(*car->Root(), Vec3{0, 0, 0}, Quat::Identity());
        size_t triangles = 0;
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true)) {
            ASSERT_TRUE(r->mesh) << r->GetObject().name;
            triangles += r->mesh->indices.size() / 3;
        }
        EXPECT_LE(triangles, 3000u);
        EXPECT_GT(triangles, 1000u) << "not a lofted body";

        Object* bodyObject = o->FindChild("Body/Body");
        ASSERT_TRUE(bodyObject);
        auto* body = bodyObject->GetComponent<MeshRenderer>();
        ASSERT_TRUE(body && body->mesh && body->material());
        EXPECT_EQ(body->mesh->SubMeshCount(), 1) << "the paint would cover more than the shell";
        EXPECT_EQ(body->material()->path.rfind("Traffic/Materials/Paint", 0), 0u) << body->material()->path;
        auto* box = o->GetComponent<BoxCollider>();
        ASSERT_TRUE(box);
        Vec3 lo = body->mesh->boundsMin, hi = body->mesh->boundsMax;
        EXPECT_LE(std::max(-lo.x, hi.x), box->size.x / 2 + 0.03f);
        EXPECT_LE(std::max(-lo.z, hi.z), box->size.z / 2 + 0.03f);
        EXPECT_GT(hi.z - lo.z, box->size.z - 0.1f) << "the body is shorter than its collider";
        EXPECT_LE(hi.y, box->center.y + box->size.y / 2 + 0.02f) << "the roof stands out of the collider";

        auto before = h->Frame(world);
        Color was = body->material()->color();
        body->material()->SetMainColor({0.05f, 0.9f, 0.1f, 1});
        auto after = h->Frame(world);
        body->material()->SetMainColor(was);
        Keep(*before, "traffic_car_" + std::to_string(i));
        // The door, half way up the side facing the camera.
        int w = before->width, hgt = before->height;
        Mat4 vp = Mat4::Perspective(cam->fieldOfView, float(w) / hgt, cam->nearClip, cam->farClip) *
                  Mat4::ViewFromPose(cam->GetObject().Position(), cam->GetObject().Rotation());
        Vec3 ndc = vp.TransformPoint({-box->size.x / 2, 0.6f, 0});
        int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * w), y = static_cast<int>((0.5f - ndc.y * 0.5f) * hgt);
        Rgb door = At(*after, x, y);
        EXPECT_GT(door.g, door.r + 40) << "the repaint did not show on the door";
        EXPECT_GT(door.g, door.b + 40) << "the repaint did not show on the door";
        EXPECT_GT(Difference(At(*before, x, y), door), 30);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}
