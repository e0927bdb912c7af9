#include "game/freeroam/Ghost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "game/core/TheManager.h"

CARSHOP_COMPONENT(GhostRecorder) {}
CARSHOP_COMPONENT(GhostCar) {}

namespace {
constexpr float kPoseStep = 0.05f;  // seconds between recorded poses
constexpr int kFormat = 1;
}  // namespace

// ---------------------------------------------------------------- the file

std::string GhostRun::ToJson() const {
    nlohmann::json j;
    j["format"] = "carshop ghost";
    j["version"] = kFormat;
    j["time"] = time;
    j["checkpoints"] = checkpointTimes;
    nlohmann::json poses_ = nlohmann::json::array();
    for (const Pose& p : poses)
        poses_.push_back(
            {p.t, p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w});
    j["poses"] = poses_;
    nlohmann::json route_ = nlohmann::json::array();
    for (const eng::Vec3& p : route) route_.push_back({p.x, p.y, p.z});
    j["route"] = route_;
    return j.dump() + "\n";
}

bool GhostRun::FromJson(const std::string& text, const std::string& label, std::string* error) {
    nlohmann::json j;
    if (!eng::ParseJson(text, label, j, error)) return false;
    auto bad = [&](const char* what) {
        *error = label + ": " + what;
        return false;
    };
    if (!j.is_object() || j.value("format", std::string()) != "carshop ghost" || j.value("version", 0) != kFormat)
        return bad("not a ghost of this game");
    if (!j.contains("time") || !j["time"].is_number() || !j.contains("checkpoints") || !j["checkpoints"].is_array() ||
        !j.contains("poses") || !j["poses"].is_array())
        return bad("the run is incomplete");
    GhostRun r;
    r.time = j["time"].get<float>();
    for (auto& c : j["checkpoints"]) {
        if (!c.is_number()) return bad("a checkpoint time is not a number");
        r.checkpointTimes.push_back(c.get<float>());
    }
    for (auto& p : j["poses"]) {
        if (!p.is_array() || p.size() != 8) return bad("a pose is damaged");
        for (auto& x : p)
            if (!x.is_number()) return bad("a pose is damaged");
        r.poses.push_back({p[0].get<float>(),
                           {p[1].get<float>(), p[2].get<float>(), p[3].get<float>()},
                           {p[4].get<float>(), p[5].get<float>(), p[6].get<float>(), p[7].get<float>()}});
    }
    // Older ghosts carry no route: they show on their own level's course only.
    if (j.contains("route")) {
        if (!j["route"].is_array()) return bad("the route is damaged");
        for (auto& p : j["route"]) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                return bad("the route is damaged");
            r.route.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
    }
    if (r.poses.empty() || !(r.time > 0)) return bad("the run is empty");
    *this = std::move(r);
    return true;
}

bool GhostRun::BetterThan(const GhostRun& other) const {
    if (checkpointTimes.size() != other.checkpointTimes.size())
        return checkpointTimes.size() > other.checkpointTimes.size();
    return time < other.time;
}

bool GhostRun::SameRoute(const std::vector<eng::Vec3>& other) const {
    if (route.size() != other.size()) return false;
    for (size_t i = 0; i < route.size(); ++i)
        if (eng::Distance(route[i], other[i]) > 1) return false;
    return true;
}

GhostRun::Pose GhostRun::At(float t) const {
    if (poses.empty()) return {};
    if (t <= poses.front().t) return poses.front();
    if (t >= poses.back().t) return poses.back();
    auto next = std::upper_bound(poses.begin(), poses.end(), t, [](float v, const Pose& p) { return v < p.t; });
    const Pose& b = *next;
    const Pose& a = *(next - 1);
    const float k = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
    return {t, eng::Lerp(a.position, b.position, k), eng::Quat::Slerp(a.rotation, b.rotation, k)};
}

std::string GhostRun::Folder() {
    if (!folderForTests.empty()) return folderForTests;
    eng::World* world = eng::World::CurrentPtr();
    eng::SettingsStore* store = world ? world->Store() : nullptr;
    if (!store || store->Path().empty()) return "";
    return (std::filesystem::path(store->Path()).parent_path() / "ghosts").string();
}

std::string GhostRun::FileFor(const std::string& eventNo, int level) {
    const std::string folder = Folder();
    if (folder.empty()) return "";
    return folder + "/TimeTrial" + eventNo + "-level" + std::to_string(level) + ".ghost";
}

bool GhostRun::Load(const std::string& file, GhostRun& out) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return false;
    std::string text, error;
    if (!eng::ReadTextFile(file, file, text, &error) || !out.FromJson(text, file, &error)) {
        eng::Log::Warning("ghost skipped: " + error);
        return false;
    }
    return true;
}

bool GhostRun::SaveIfBetter(const std::string& file, const GhostRun& run) {
    // A run that never left the line has nothing to show.
    if (file.empty() || run.poses.empty() || !(run.time > 0)) return false;
    GhostRun stored;
    if (Load(file, stored) && !run.BetterThan(stored)) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Written whole beside the old one and then put in its place, so a crash keeps one of the two.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << run.ToJson();
        if (!out.flush()) {
            eng::Log::Warning("the ghost " + file + " could not be written");
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        eng::Log::Warning("the ghost " + file + " could not be written: " + ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- recording and playback

void GhostRecorder::Update() {
    eng::Object* car = TheManager::rig.carObject.Get();
    if (!car) return;
    clock += eng::Time::DeltaTime();
    if (run.poses.empty() || clock - run.poses.back().t >= kPoseStep - 1e-4f)
        run.poses.push_back({clock, car->Position(), car->Rotation()});
}

void GhostCar::Update() {
    clock += eng::Time::DeltaTime();
    GhostRun::Pose p = run.At(clock);
    GetObject().SetPosition(p.position);
    GetObject().SetRotation(p.rotation);
}

GhostCar* GhostCar::Create(eng::World& world, eng::Object& car, GhostRun run) {
    eng::Object* root = world.CreateObject("GhostCar");
    auto glass = std::make_shared<eng::Material>();
    glass->shader = eng::ShaderKind::UnlitTransparent;
    glass->SetMainColor({0.45f, 0.85f, 1.0f, 0.32f});
    // A copy of every shape of the car, placed as on the car, in one see-through colour.
    const eng::Quat toCar = car.Rotation().Inverse();
    int i = 0;
    for (auto* r : car.GetComponentsInChildren<eng::MeshRenderer>(false)) {
        if (!r->mesh || !r->Enabled()) continue;
        eng::Object& part = r->GetObject();
        eng::Object* shape = world.CreateObject("Shape" + std::to_string(i++), root);
        shape->SetLocalPosition(toCar * (part.Position() - car.Position()));
        shape->SetLocalRotation(toCar * part.Rotation());
        shape->SetLocalScale(part.LossyScale());
        auto* copy = shape->AddComponent<eng::MeshRenderer>();
        copy->mesh = r->mesh;
        copy->materials = {glass};
        copy->castShadows = false;
        copy->receiveShadows = false;
    }
    auto* ghost = root->AddComponent<GhostCar>();
    ghost->run = std::move(run);
    GhostRun::Pose first = ghost->run.At(0);
    root->SetPosition(first.position);
    root->SetRotation(first.rotation);
    return ghost;
}
