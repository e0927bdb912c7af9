#pragma once
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"

namespace rendertest {

// Small scenes built in code: a camera, a sun, a sky, a ground and a car made of boxes.
std::shared_ptr<eng::Material> MakeMaterial(eng::ShaderKind kind, eng::Color color, float gloss = 0.3f,
                                            float metallic = 0);

eng::Camera* AddCamera(eng::World& world, eng::Vec3 position, eng::Vec3 euler,
                       eng::CameraClear clear = eng::CameraClear::Sky, eng::Color background = {0.1f, 0.1f, 0.12f, 1});
eng::Light* AddSun(eng::World& world, eng::Vec3 euler, eng::ShadowKind shadows);
eng::Sky* AddSky(eng::World& world, float hour, eng::Light* sun);
eng::MeshRenderer* AddShape(eng::World& world, const std::string& name, const std::string& primitive,
                            eng::Vec3 position, eng::Vec3 scale, std::shared_ptr<eng::Material> material,
                            eng::Object* parent = nullptr, eng::Vec3 euler = {});
eng::MeshRenderer* AddGround(eng::World& world, eng::Color color = {0.42f, 0.43f, 0.45f, 1});

// A car-like object: a CarPaint body and roof sharing `paint`, tinted glass, wheels, lamps and a
// shadow projector under it. Its root is at `position`, facing +z.
struct FixtureCar {
    eng::Object* root = nullptr;
    eng::MeshRenderer* body = nullptr;
    std::shared_ptr<eng::Material> paint;
    eng::Projector* shadow = nullptr;
};
FixtureCar AddCar(eng::World& world, eng::Vec3 position, eng::Color paintColor, float yaw = 0);

// The garage's kind of view of the car: camera in front and to the side, sun, sky at `hour`.
struct Showroom {
    FixtureCar car;
    eng::Camera* camera = nullptr;
    eng::Light* sun = nullptr;
};
Showroom BuildShowroom(eng::World& world, float hour = 15.5f, eng::ShadowKind shadows = eng::ShadowKind::Soft);

}  // namespace rendertest
