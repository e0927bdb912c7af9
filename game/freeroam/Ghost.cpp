#include "game/freeroam/Ghost.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/freeroam/MenuController.h"

CARSHOP_COMPONENT(GhostRecorder) {}
CARSHOP_COMPONENT(GhostCar) {}

namespace {
constexpr float kPoseStep = 0.05f;  // seconds between recorded poses
}  // namespace

// ---------------------------------------------------------------- the file

std::string GhostRun::Folder() {
    if (!folderForTests.empty()) return folderForTests;
    eng::World* world = eng::World::CurrentPtr();
    eng::SettingsStore* store = world ? world->Store() : nullptr;
    if (!store || store->Path().empty()) return "";
    return (std::filesystem::path(store->Path()).parent_path() / "ghosts").string();
}

std::string GhostRun::FileFor(const std::string& eventNo, int level, const std::string& map) {
    const std::string folder = Folder();
    if (folder.empty()) return "";
    return folder + "/" + map + "TimeTrial" + eventNo + "-level" + std::to_string(level) + ".ghost";
}

namespace {

// The stored run, if there is a readable one; false with `error` set for a damaged file.
bool ReadGhost(const std::string& file, GhostRun& out, std::string* error) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return false;
    std::string text;
    return eng::ReadTextFile(file, file, text, error) && out.FromJson(text, file, error);
}

// The whole text into `path`, flushed to the disk; false with the system's reason.
bool WriteWhole(const std::string& path, const std::string& text, std::string* why) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *why = std::strerror(errno);
        return false;
    }
    bool ok =
        std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    if (!ok) *why = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *why = std::strerror(errno);
    }
    return ok;
}

// A ghost that could not be written is counted, and the player told of the first one.
void LoseGhost(const std::string& file, const std::string& why) {
    eng::Log::Warning("the ghost " + file + " could not be written: " + why);
    GhostRun::lost.writes++;
    GhostRun::lost.reason = why;
    GhostRun::lost.folder = std::filesystem::path(file).parent_path().string();
    if (GhostRun::lost.writes != 1) return;
    eng::World* world = eng::World::CurrentPtr();
    if (MenuController* mc = world ? world->FindComponent<MenuController>() : nullptr)
        eng::Guard(mc, "OpenMessage", [mc] { mc->OpenMessage(Localized("THE GHOST COULD NOT BE SAVED")); });
}

}  // namespace

bool GhostRun::Load(const std::string& file, GhostRun& out) {
    std::string error;
    if (ReadGhost(file, out, &error)) return true;
    if (!error.empty()) eng::Log::Warning("ghost skipped: " + error);
    return false;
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

bool GhostRun::SaveIfBetter(const std::string& file, const GhostRun& run) {
    // A run that never left the line has nothing to show.
    if (file.empty() || run.poses.empty() || !(run.time > 0)) return false;
    // A damaged stored ghost was reported when the attempt began: the new run replaces it quietly.
    GhostRun stored;
    std::string damaged;
    if (ReadGhost(file, stored, &damaged) && !run.BetterThan(stored)) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) {
        LoseGhost(file, "its folder cannot be made: " + ec.message());
        return false;
    }
    // Written whole beside the old one and then put in its place, so a crash keeps one of the two.
    const std::string part = file + ".part";
    std::string why;
    if (!WriteWhole(part, run.ToJson(), &why)) {
        std::filesystem::remove(part, ec);
        LoseGhost(file, why);
        return false;
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        why = ec.message();
        std::filesystem::remove(part, ec);
        LoseGhost(file, why);
        return false;
    }
    return true;
}

void GhostRun::ClearLeftovers() {
    const std::string folder = Folder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
    // A run killed while writing leaves its half-written file; the ghost it was replacing is intact.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string tail = ".ghost.part";
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
            std::error_code gone;
            std::filesystem::remove(it->path(), gone);
        }
    }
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
    // Past the end of the run At keeps returning the last pose, so the ghost stays standing there.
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
        // World offset turned back into the car's own frame. The shapes hang directly under the
        // root, without the car's inner hierarchy, so the whole accumulated scale goes on each
        // one. They are placed once, so wheels do not turn on the ghost.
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
    // Posed at once, so the copy does not stand at the origin until its first Update.
    GhostRun::Pose first = ghost->run.At(0);
    root->SetPosition(first.position);
    root->SetRotation(first.rotation);
    return ghost;
}
