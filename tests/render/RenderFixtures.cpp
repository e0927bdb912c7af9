/*
 * Builds small test scenes by adding objects and components straight to the World the caller
 * passes in. BuildShowroom goes through all the other builders; AddGround and AddCar place their
 * meshes through AddShape, with surfaces from MakeMaterial. The raw pointers handed back refer to
 * things inside that World and must not outlive it. Materials are shared pointers, so shapes given
 * the same one change together when it is recoloured.
 */
#include "RenderFixtures.h"

#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/render/Mesh.h"

namespace rendertest {

using namespace eng;

std::shared_ptr<Material> MakeMaterial(ShaderKind kind, Color color, float gloss, float metallic) {
    auto m = std::make_shared<Material>();
    m->shader = kind;
    m->SetMainColor(color);
    m->SetFloat("_Glossiness", gloss);
    m->SetFloat("_Metallic", metallic);
    // Only these two kinds move to queue 3000; any other, Projector included, keeps the queue a
    // new Material starts with.
    if (kind == ShaderKind::Glass || kind == ShaderKind::UnlitTransparent) m->renderQueue = 3000;
    return m;
}

Camera* AddCamera(World& world, Vec3 position, Vec3 euler, CameraClear clear, Color background) {
    Object* o = world.CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->SetPosition(position);
    o->SetEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = 40;
    c->clearFlags = clear;
    c->backgroundColor = background;
    c->farClip = 300;
    return c;
}

Light* AddSun(World& world, Vec3 euler, ShadowKind shadows) {
    Object* o = world.CreateObject("Sun");
    o->SetEulerAngles(euler);
    auto* l = o->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = {1, 0.96f, 0.9f, 1};
    l->intensity = 1.1f;
    l->shadows = shadows;
    return l;
}

Sky* AddSky(World& world, float hour, Light* sun) {
    Object* o = world.CreateObject("Sky");
    auto* s = o->AddComponent<Sky>();
    if (sun) s->sun = Ref<Light>(sun);
    s->SetHour(hour);
    return s;
}

MeshRenderer* AddShape(World& world, const std::string& name, const std::string& primitive, Vec3 position, Vec3 scale,
                       std::shared_ptr<Material> material, Object* parent, Vec3 euler) {
    Object* o = world.CreateObject(name, parent);
    // These are local values, so moving or turning a parent carries its shapes along.
    o->SetLocalPosition(position);
    o->SetLocalScale(scale);
    o->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = world.GetResources().Load<Mesh>("Primitives/" + primitive);
    r->SetMaterial(std::move(material));
    return r;
}

MeshRenderer* AddGround(World& world, Color color) {
    auto* g =
        AddShape(world, "Ground", "Plane", {0, 0, 0}, {8, 1, 8}, MakeMaterial(ShaderKind::Standard, color, 0.25f));
    g->castShadows = false;
    return g;
}

// Each call makes its own materials, so repainting one car leaves the others alone. Within a car,
// Body, Hood, Roof and Pillars hold the same `paint` pointer, and one SetMainColor on it recolours
// all four.
FixtureCar AddCar(World& world, Vec3 position, Color paintColor, float yaw) {
    FixtureCar car;
    car.root = world.CreateObject("Car");
    car.root->SetPosition(position);
    car.root->SetEulerAngles({0, yaw, 0});
    Object* root = car.root;
    car.paint = MakeMaterial(ShaderKind::CarPaint, paintColor, 0.9f, 0.0f);
    car.paint->SetFloat("_ReflectionGlossiness", 0.97f);
    auto glass = MakeMaterial(ShaderKind::Glass, {0.04f, 0.05f, 0.06f, 0.55f}, 0.95f);
    auto rubber = MakeMaterial(ShaderKind::Standard, {0.06f, 0.06f, 0.065f, 1}, 0.15f);
    auto rim = MakeMaterial(ShaderKind::Standard, {0.8f, 0.81f, 0.83f, 1}, 0.8f, 0.9f);
    auto trim = MakeMaterial(ShaderKind::Standard, {0.05f, 0.05f, 0.05f, 1}, 0.4f);
    auto headLamp = MakeMaterial(ShaderKind::Emissive, {1, 0.97f, 0.9f, 1}, 0.9f);
    auto brake = MakeMaterial(ShaderKind::Emissive, {0.9f, 0.05f, 0.03f, 1}, 0.9f);
    brake->SetFloat("_Intensity", 1.0f);

    car.body = AddShape(world, "Body", "Box", {0, 0.62f, 0}, {1.78f, 0.5f, 4.1f}, car.paint, root);
    AddShape(world, "Hood", "Wedge", {0, 0.93f, 1.45f}, {1.74f, 0.12f, 1.1f}, car.paint, root, {0, 180, 0});
    AddShape(world, "Cabin", "Box", {0, 1.1f, -0.25f}, {1.56f, 0.5f, 1.9f}, glass, root);
    AddShape(world, "Roof", "Box", {0, 1.37f, -0.3f}, {1.5f, 0.06f, 1.6f}, car.paint, root);
    // At 1.6 wide against the cabin's 1.56, the same box mesh sticks out a little through the
    // glass on both sides.
    AddShape(world, "Pillars", "Box", {0, 1.1f, -0.25f}, {1.6f, 0.46f, 0.12f}, car.paint, root);
    AddShape(world, "Bumper", "Box", {0, 0.42f, 2.07f}, {1.8f, 0.2f, 0.12f}, trim, root);
    AddShape(world, "RearBumper", "Box", {0, 0.42f, -2.07f}, {1.8f, 0.2f, 0.12f}, trim, root);
    AddShape(world, "SkirtL", "Box", {-0.9f, 0.4f, 0}, {0.04f, 0.12f, 2.2f}, trim, root);
    AddShape(world, "SkirtR", "Box", {0.9f, 0.4f, 0}, {0.04f, 0.12f, 2.2f}, trim, root);
    AddShape(world, "HeadLampL", "Box", {-0.62f, 0.72f, 2.05f}, {0.38f, 0.12f, 0.04f}, headLamp, root);
    AddShape(world, "HeadLampR", "Box", {0.62f, 0.72f, 2.05f}, {0.38f, 0.12f, 0.04f}, headLamp, root);
    AddShape(world, "BrakeLampL", "Box", {-0.66f, 0.76f, -2.05f}, {0.34f, 0.12f, 0.04f}, brake, root);
    AddShape(world, "BrakeLampR", "Box", {0.66f, 0.76f, -2.05f}, {0.34f, 0.12f, 0.04f}, brake, root);
    for (int i = 0; i < 4; ++i) {
        // Odd wheels sit at +x and the first two at the front: i = 2 gives x -0.8, z -1.3. The
        // rim's factor 1.02 moves it outwards to 0.816, because it is narrower than the tire and
        // would otherwise be hidden inside it.
        float x = (i % 2 ? 0.8f : -0.8f), z = (i < 2 ? 1.32f : -1.3f);
        AddShape(world, "Tire" + std::to_string(i), "Wheel", {x, 0.34f, z}, {0.24f, 0.68f, 0.68f}, rubber, root);
        AddShape(world, "Rim" + std::to_string(i), "Wheel", {x * 1.02f, 0.34f, z}, {0.22f, 0.46f, 0.46f}, rim, root);
    }

    Object* p = world.CreateObject("ShadowProjector", root);
    // Pitched 90 degrees, the projector looks straight down from 2.5 above the root. Its clip
    // range of 0.1 to 2.9 covers heights from 2.4 to -0.4, so ground level at 0 stays inside with
    // 0.4 to spare.
    p->SetLocalPosition({0, 2.5f, 0});
    p->SetLocalEulerAngles({90, 0, 0});
    car.shadow = p->AddComponent<Projector>();
    car.shadow->material = MakeMaterial(ShaderKind::Projector, {0, 0, 0, 0.75f});
    car.shadow->orthographicSize = 2.5f;
    car.shadow->aspectRatio = 0.5f;
    car.shadow->nearClip = 0.1f;
    car.shadow->farClip = 2.9f;
    return car;
}

Showroom BuildShowroom(World& world, float hour, ShadowKind shadows) {
    Showroom s;
    // Yaw 222 turns the view back towards the origin, where the car stands. That is about 7.6 away
    // along the ground, and a 15 degree pitch drops about 2.05 over it, so the view centre passes
    // roughly 0.25 above the ground there.
    s.camera = AddCamera(world, {5.2f, 2.3f, 5.6f}, {15, 222, 0});
    s.sun = AddSun(world, {50, -35, 0}, shadows);
    AddSky(world, hour, s.sun);
    AddGround(world);
    s.car = AddCar(world, {0, 0, 0}, {0.8f, 0.06f, 0.05f, 1}, 0);
    return s;
}

}  // namespace rendertest
