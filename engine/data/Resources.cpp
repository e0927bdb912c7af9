/*
 * Turns a type name and a relative path into a shared resource, taken from the cache, from code or
 * from a file under the resource folder. Two process-wide tables, filled through the static
 * Register functions, say which extensions and loader a type has and which paths are made in code.
 * Each Resources object keeps its own cache, failure list and stack of loads in progress. A loader
 * receives the Resources object and may call Load again, which is how one template pulls in
 * another.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/SceneReader.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
struct TypeEntry {
    std::vector<std::string> extensions;
    ResourceLoader loader;
};
// Function-local, so the table exists as soon as a static initializer in any source file registers
// something, whatever order those run in.
std::map<std::pair<std::string, std::string>, std::function<std::shared_ptr<Resource>()>>& Builtins() {
    static std::map<std::pair<std::string, std::string>, std::function<std::shared_ptr<Resource>()>> b;
    return b;
}
std::map<std::string, TypeEntry>& Types() {
    static std::map<std::string, TypeEntry> t;
    return t;
}

// Registers templates during static initialization. A null root from the reader becomes a null
// resource, and the reader's message reaches Load through error.
[[maybe_unused]] const bool templateType = [] {
    Resources::RegisterType("Template", {".json"},
                            [](Resources& res, const std::string& file, const std::string& path,
                               std::string* error) -> std::shared_ptr<Resource> {
                                auto root = ReadTemplateFile(res.GetWorld(), file, path, error);
                                if (!root) return nullptr;
                                auto t = std::make_shared<Template>();
                                t->root = std::move(root);
                                return t;
                            });
    return true;
}();
}  // namespace

Template::~Template() = default;

Resources::Resources(World& w) : world(w) {}
Resources::~Resources() = default;

std::string Resources::Directory() const { return world.dataDirectory + "/Resources"; }

// Stores the function without running it; Load does that on first use. The same type and path
// registered again replaces the earlier function.
void Resources::RegisterBuiltin(const std::string& type, const std::string& path,
                                std::function<std::shared_ptr<Resource>()> make) {
    Builtins()[{type, path}] = std::move(make);
}

void Resources::RegisterType(const std::string& type, std::vector<std::string> extensions, ResourceLoader loader) {
    Types()[type] = {std::move(extensions), std::move(loader)};
}

std::vector<std::string> Resources::ExtensionsOf(const std::string& type) {
    auto it = Types().find(type);
    return it == Types().end() ? std::vector<std::string>{} : it->second.extensions;
}

static bool SafeRelative(const std::string& path) {
    // Paths come from data; never let one climb out of the resource folder.
    if (path.empty() || path.front() == '/') return false;
    // Two dots are refused anywhere in the path, so a name such as "a..b" is turned down too.
    return path.find("..") == std::string::npos;
}

// The first extension, in registration order, whose file exists wins. Empty means a refused path,
// an unregistered type or no such file.
std::string Resources::FileFor(const std::string& path, const std::string& type) const {
    if (!SafeRelative(path)) return {};
    for (auto& ext : ExtensionsOf(type)) {
        std::string f = Directory() + "/" + path + ext;
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

// Tells that something is there, not that it loads: a broken file that Load has given up on still
// counts.
bool Resources::Exists(const std::string& path, const std::string& type) const {
    if (cache.count({type, path}) || Builtins().count({type, path})) return true;
    return !FileFor(path, type).empty();
}

std::shared_ptr<Resource> Resources::Load(const std::string& path, const std::string& type) {
    auto key = std::make_pair(type, path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Comes after the cache and before the disk, so content made in code hides a file of the same
    // type and path, while Add can replace either. A null from the function is not cached, and the
    // next Load runs it again.
    if (auto b = Builtins().find(key); b != Builtins().end()) {
        auto r = b->second();
        if (r) {
            r->path = path;
            cache[key] = r;
        }
        return r;
    }
    auto entry = Types().find(type);
    if (entry == Types().end()) {
        Log::Error("no loader for resources of type " + type + " (" + path + ")");
        return nullptr;
    }
    if (failed.count(key)) return nullptr;
    std::string file = FileFor(path, type);
    // Not recorded in failed, so a file that appears later is found by the next Load.
    if (file.empty()) return nullptr;
    std::string marker = type + ":" + path;
    // Nested loads run inside the loader, so a marker already on this stack means a cycle. If
    // template A uses B and B uses A, the inner load of A gives null, B fails on it, and then A
    // fails as well.
    if (std::find(loading.begin(), loading.end(), marker) != loading.end()) {
        Log::Error("resource " + path + " includes itself");
        return nullptr;
    }
    loading.push_back(marker);
    std::string error;
    std::shared_ptr<Resource> r;
    // A std::exception from the loader becomes an ordinary failure, so the marker pushed above is
    // still popped.
    try {
        r = entry->second.loader(*this, file, path, &error);
    } catch (const std::exception& e) {
        error = e.what();
        r = nullptr;
    }
    loading.pop_back();
    if (!r) {
        failed.insert(key);
        Log::Error("resource " + path + " could not be loaded: " + (error.empty() ? "unreadable file " + file : error));
        return nullptr;
    }
    r->path = path;
    cache[key] = r;
    return r;
}

std::vector<std::shared_ptr<Resource>> Resources::LoadAll(const std::string& folderIn, const std::string& type) {
    std::string folder = folderIn;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    std::vector<std::string> names;
    auto exts = ExtensionsOf(type);
    std::error_code ec;
    std::string dir = Directory() + "/" + folder;
    // An empty folder means the resource folder itself; "." stands in for it because SafeRelative
    // refuses an empty path.
    if (SafeRelative(folder.empty() ? "." : folder) && fs::is_directory(dir, ec)) {
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            std::string fn = e.path().filename().string();
            for (auto& ext : exts) {
                if (fn.size() > ext.size() && fn.compare(fn.size() - ext.size(), ext.size(), ext) == 0) {
                    std::string stem = fn.substr(0, fn.size() - ext.size());
                    // A longer extension of another type ("x.mat.json") is not ours.
                    if (stem.find('.') == std::string::npos) names.push_back(stem);
                    break;
                }
            }
        }
    }
    std::string prefix = folder.empty() ? "" : folder + "/";
    // Adds cached names that may have no file. With folder "Cars", "Cars/Red" gives "Red" and
    // "Cars/Old/Red" is left out. Content made in code but not loaded yet is not listed.
    for (auto& [k, r] : cache)
        if (k.first == type && k.second.rfind(prefix, 0) == 0 && k.second.find('/', prefix.size()) == std::string::npos)
            names.push_back(k.second.substr(prefix.size()));
    std::sort(names.begin(), names.end());
    // A file that is already loaded was collected twice, from the disk and from the cache.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::shared_ptr<Resource>> out;
    for (auto& n : names)
        if (auto r = Load(prefix + n, type)) out.push_back(r);
    return out;
}

void Resources::Add(const std::string& path, const std::string& type, std::shared_ptr<Resource> r) {
    if (!r) return;
    r->path = path;
    cache[{type, path}] = std::move(r);
    pinned.insert({type, path});
}

int Resources::UnloadUnused() {
    int n = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of one means the cache is the only holder. A resource held by another one that
        // is erased later in this pass stays until the next call.
        if (it->second.use_count() == 1 && !pinned.count(it->first)) {
            it = cache.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

// Holders keep their resources alive through their own pointers, but the next Load builds a new
// one, and broken files are tried again.
void Resources::Clear() {
    cache.clear();
    pinned.clear();
    failed.clear();
}

}  // namespace eng
