#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

class World;
class Object;
class Resources;

// Something loaded by path from data/Resources and shared through one cache.
class Resource {
   public:
    virtual ~Resource() = default;
    std::string path;  // "CarPrefabs/090_Car"
    std::string Name() const { return path.substr(path.find_last_of('/') + 1); }
    static const char* ResourceTypeName() { return "Resource"; }
};

// A template ("prefab"): an object tree that is never in a scene itself; Instantiate copies it.
class Template : public Resource {
   public:
    static const char* ResourceTypeName() { return "Template"; }
    std::unique_ptr<Object> root;
    ~Template() override;
    Object* Root() const { return root.get(); }
};

using ResourceLoader = std::function<std::shared_ptr<Resource>(Resources& resources, const std::string& file,
                                                               const std::string& path, std::string* error)>;

class Resources {
   public:
    explicit Resources(World& world);
    ~Resources();

    // Files live at <directory>/<path>.<extension of the type>.
    std::string Directory() const;
    World& GetWorld() const { return world; }

    // A missing resource gives null, not an error. A broken file gives null and one error line,
    // once: later loads of it give null quietly until Clear().
    std::shared_ptr<Resource> Load(const std::string& path, const std::string& type);
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path, T::ResourceTypeName()));
    }
    // Every resource of the type directly in `folder`, sorted by name.
    std::vector<std::shared_ptr<Resource>> LoadAll(const std::string& folder, const std::string& type);
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& r : LoadAll(folder, T::ResourceTypeName()))
            if (auto t = std::dynamic_pointer_cast<T>(r)) out.push_back(t);
        return out;
    }
    bool Exists(const std::string& path, const std::string& type) const;

    // Content made at run time (generated textures, test fixtures) under a path.
    void Add(const std::string& path, const std::string& type, std::shared_ptr<Resource> resource);
    // Drops cached resources nobody holds any more; returns how many.
    int UnloadUnused();
    void Clear();

    static void RegisterType(const std::string& type, std::vector<std::string> extensions, ResourceLoader loader);
    static std::vector<std::string> ExtensionsOf(const std::string& type);
    // Content the engine makes in code (the primitive meshes), found by path like a file.
    static void RegisterBuiltin(const std::string& type, const std::string& path,
                                std::function<std::shared_ptr<Resource>()> make);

   private:
    std::string FileFor(const std::string& path, const std::string& type) const;
    World& world;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Resource>> cache;
    std::vector<std::string> loading;                      // guards against a template that includes itself
    std::set<std::pair<std::string, std::string>> pinned;  // added at run time: kept by UnloadUnused
    std::set<std::pair<std::string, std::string>> failed;  // broken files: said once, not retried on every use
};

// Shorthands on the current world's resources.
template <class T>
std::shared_ptr<T> LoadResource(const std::string& path);
template <class T>
std::vector<std::shared_ptr<T>> LoadAllResources(const std::string& folder);

}  // namespace eng

#include "engine/core/World.h"

namespace eng {
template <class T>
std::shared_ptr<T> LoadResource(const std::string& path) {
    return World::Current().GetResources().Load<T>(path);
}
template <class T>
std::vector<std::shared_ptr<T>> LoadAllResources(const std::string& folder) {
    return World::Current().GetResources().LoadAll<T>(folder);
}
}  // namespace eng
