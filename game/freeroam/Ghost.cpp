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
    return j.dump() + "\n";
}

namespace {

// A run is a minute or two; anything beyond a day, or a car farther out than any world, is damage.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxCoordinate = 1e5;
constexpr size_t kMaxCheckpoints = 10000;

// Reads a ghost's fields with their types and ranges checked; a fault names the file, the line
// and the column of the value, so a damaged ghost is one clear line, never an exception.
class GhostFields {
   public:
    GhostFields(const std::string& text, const std::string& label, std::string* error)
        : text(text), label(label), error(error) {}

    bool Fail(const std::string& at, const std::string& what) {
        *error = eng::JsonWhere(text, label, at) + ": " + what;
        return false;
    }
    static const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    // A number in [lo, hi], as a float.
    bool Number(const nlohmann::json& v, const std::string& at, const std::string& what, double lo, double hi,
                float& out) {
        if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
            return Fail(at, what + " must be a number from " + eng::JsonSnippet(nlohmann::json(lo)) + " to " +
                                eng::JsonSnippet(nlohmann::json(hi)) + ", not " + eng::JsonSnippet(v));
        out = static_cast<float>(v.get<double>());
        return true;
    }
    const nlohmann::json* Need(const nlohmann::json& object, const char* key) {
        const nlohmann::json* v = Member(object, key);
        if (!v) Fail("", std::string("\"") + key + "\" is missing");
        return v;
    }

   private:
    const std::string& text;
    const std::string& label;
    std::string* error;
};

}  // namespace

bool GhostRun::FromJson(const std::string& text, const std::string& label, std::string* error) {
    nlohmann::json j;
    if (!eng::ParseJson(text, label, j, error)) return false;
    GhostFields f(text, label, error);
    if (!j.is_object()) return f.Fail("", "a ghost must be an object {...}, not " + eng::JsonSnippet(j));
    const nlohmann::json* format = GhostFields::Member(j, "format");
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != "carshop ghost")
        return f.Fail(format ? "/format" : "", "not a ghost of this game: \"format\" must be \"carshop ghost\"");
    const nlohmann::json* version = GhostFields::Member(j, "version");
    const bool one = version && version->is_number_integer() &&
                     (version->is_number_unsigned() ? version->get<uint64_t>() == uint64_t(kFormat)
                                                    : version->get<int64_t>() == kFormat);
    if (!one)
        return f.Fail(version ? "/version" : "", "\"version\" must be " + std::to_string(kFormat) +
                                                     (version ? ", not " + eng::JsonSnippet(*version) : ""));
    GhostRun r;
    const nlohmann::json* time = f.Need(j, "time");
    if (!time || !f.Number(*time, "/time", "\"time\"", 0, kMaxSeconds, r.time)) return false;
    if (!(r.time > 0)) return f.Fail("/time", "\"time\" must be more than 0");
    const nlohmann::json* checkpoints = f.Need(j, "checkpoints");
    if (!checkpoints) return false;
    if (!checkpoints->is_array() || checkpoints->size() > kMaxCheckpoints)
        return f.Fail("/checkpoints", "\"checkpoints\" must be a list of at most " + std::to_string(kMaxCheckpoints) +
                                          " times, not " + eng::JsonSnippet(*checkpoints));
    for (size_t i = 0; i < checkpoints->size(); ++i) {
        float t = 0;
        if (!f.Number((*checkpoints)[i], "/checkpoints/" + std::to_string(i), "a checkpoint time", 0, kMaxSeconds, t))
            return false;
        r.checkpointTimes.push_back(t);
    }
    const nlohmann::json* poses = f.Need(j, "poses");
    if (!poses) return false;
    if (!poses->is_array() || poses->empty())
        return f.Fail("/poses", "\"poses\" must be a list of poses, not " + eng::JsonSnippet(*poses));
    r.poses.reserve(poses->size());
    for (size_t i = 0; i < poses->size(); ++i) {
        const std::string at = "/poses/" + std::to_string(i);
        const nlohmann::json& p = (*poses)[i];
        if (!p.is_array() || p.size() != 8)
            return f.Fail(at,
                          "a pose must be a list of 8 numbers (time, position, rotation), not " + eng::JsonSnippet(p));
        float v[8];
        if (!f.Number(p[0], at + "/0", "a pose's time", 0, kMaxSeconds, v[0])) return false;
        for (int k = 1; k < 4; ++k)
            if (!f.Number(p[k], at + "/" + std::to_string(k), "a position", -kMaxCoordinate, kMaxCoordinate, v[k]))
                return false;
        for (int k = 4; k < 8; ++k)
            if (!f.Number(p[k], at + "/" + std::to_string(k), "a rotation", -1.5, 1.5, v[k])) return false;
        eng::Quat q{v[4], v[5], v[6], v[7]};
        const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (!(norm > 0.5f && norm < 1.5f)) return f.Fail(at + "/4", "a pose's rotation is not a rotation");
        // Playback looks poses up by time: they must come in order.
        if (!r.poses.empty() && v[0] < r.poses.back().t) return f.Fail(at + "/0", "the poses are out of time order");
        r.poses.push_back({v[0], {v[1], v[2], v[3]}, q});
    }
    *this = std::move(r);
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

bool GhostRun::SaveIfFaster(const std::string& file, const GhostRun& run) {
    if (file.empty()) return false;
    // A damaged stored ghost was reported when the attempt began: the new run replaces it quietly.
    GhostRun stored;
    std::string damaged;
    if (ReadGhost(file, stored, &damaged) && stored.time <= run.time) return false;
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
