#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class SettingsStore;
class Resources;

// Engine services that take part in the frame (physics, UI tweens, drawing, audio).
class System {
   public:
    virtual ~System() = default;
    virtual void FixedStep(float /*dt*/) {}                            // after every component's FixedUpdate of a step
    virtual void AfterRoutines(float /*dt*/, float /*unscaledDt*/) {}  // UI tweens, tween service
    virtual void Render() {}                                           // after LateUpdate
    virtual void EndFrame() {}                                         // after deferred destroys and scene loads
    virtual void OnSceneUnloading() {}                                 // the old scene is about to be destroyed
    virtual void ObjectMoved(Object& /*o*/) {}                         // a watched object's transform was written
};

struct TimeState {
    float deltaTime = 0;  // scaled; 0 while the time scale is 0
    float unscaledDeltaTime = 0;
    double time = 0;  // scaled game clock since start
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's length
    long long frameCount = 0;
    double fixedTime = 0;
};

// Static access to the current world's clock, as game code reads it.
struct Time {
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();
    static double RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long long FrameCount();
};

// The running game: objects of the open scene and the kept ones, the frame loop, time,
// routines, timed calls, deferred destroys and scene loading.
class World {
   public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to; the last one constructed and not yet destroyed.
    static World& Current();
    static World* CurrentPtr();

    // --- objects ---
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // Copies the whole tree with its components and field values; references inside the tree
    // point at the copies. Lifecycle runs for the copy at once.
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    Object* Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(Object* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(Object* object);

    // Takes a tree built outside the world (a loaded scene, a new object) as a root or under
    // `parent`, then runs its lifecycle.
    Object* Adopt(std::unique_ptr<Object> tree, Object* parent = nullptr);
    // Adopts several trees and then runs their creation steps in order, as one load.
    void AdoptAll(std::vector<std::unique_ptr<Object>> trees);

    // Active objects only.
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto& r : roots)
            if (auto p = r->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots) {
            auto v = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    Component* FindComponentByName(std::string_view typeName, bool includeInactive = true) const;
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots; }

    // --- frame ---
    // One frame of `unscaledDt` real seconds (capped).
    void Step(float unscaledDt);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
    TimeState& Clock() { return time; }
    const TimeState& Clock() const { return time; }
    float TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(float fps) { targetFrameRate = fps; }

    // --- scenes ---
    // Loads at the end of the frame. The scene is read first: broken data keeps the old scene.
    void LoadScene(const std::string& name);
    // Loads now (tests, the runner's first scene). False with a logged reason when it failed.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    // A scene load is asked for and happens at the end of this frame.
    bool SceneLoadPending() const { return scenePending; }
    // The first scene loaded in this world's life.
    const std::string& FirstSceneName() const { return firstScene; }
    bool SceneExists(const std::string& name) const;
    int AddSceneLoadedHandler(std::function<void(const std::string&)> handler);
    void RemoveSceneLoadedHandler(int id);
    // Called when a requested scene could not be loaded (missing or broken).
    std::function<void(const std::string& scene, const std::string& reason)> onSceneLoadFailed;
    std::string dataDirectory;  // holds Scenes/ and Resources/

    // --- services ---
    void AddSystem(std::shared_ptr<System> system);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems)
            if (auto p = dynamic_cast<T*>(s.get())) return p;
        return nullptr;
    }
    Resources& GetResources() { return *resources; }
    SettingsStore* Store() const { return store; }
    void SetStore(SettingsStore* s) { store = s; }
    bool quitRequested = false;

    // --- building unplaced trees (scene and template readers, hand-made templates) ---
    // Copies a tree without placing it: the copy is a template until adopted.
    std::unique_ptr<Object> CloneTree(const Object& original);
    // Hangs an unplaced tree under an unplaced parent.
    static void AttachUnplaced(Object& parent, std::unique_ptr<Object> child);

   private:
    // Objects, components and routine handles tell the world what happened to them; nothing else may.
    friend class Object;
    friend class Component;
    friend class RoutineHandle;
    void OnComponentAttached(Component* c);
    void OnComponentDetaching(Component* c);
    void ActivateTree(Object* root);    // components of newly active objects: created, enabled
    void DeactivateTree(Object* root);  // disabled; routines end
    void ObjectMoved(Object& o);        // tells the services (Object::WatchMoves)
    void SendEnable(Component* c);
    void SendDisable(Component* c);
    uint64_t StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Component* owner);
    bool RoutineRunning(uint64_t id) const;
    void AddInvoke(Component* c, const std::string& method, float delay, float rate);
    void CancelInvoke(const Component* c, const std::string* method);
    bool IsInvoking(const Component* c, const std::string& method) const;
    void QueueStart(Component* c);
    std::unique_ptr<Object> DetachRoot(Object* o);
    void AttachRoot(std::unique_ptr<Object> o);
    // The routine being resumed: where its awaitables record their waits.
    Routine::promise_type* resumingPromise = nullptr;
    bool inFrame = false;
    bool adopting = false;  // components of a tree being placed wait for its load's lifecycle

    void RunPendingStarts();
    void RunFixedSteps();
    void ForEachComponent(const char* op, void (Component::*fn)());
    void ResumeRoutines();
    void ReportRoutineError(Component* owner, Routine::promise_type& p);
    void RunInvokes();
    void FlushDestroys();
    void DestroyNow(Object* o);
    void NotifyDestroy(Object* o);
    void CompactComponents();
    bool PerformSceneLoad(const std::string& name);
    void LifecycleCreate(Object* root);

    std::vector<std::unique_ptr<Object>> roots;
    std::vector<Component*> components;       // creation order; null where destroyed
    std::vector<Component*> frameComponents;  // those of them with frame calls, the same way
    bool componentsDirty = false;
    std::vector<Ref<Component>> pendingStarts;

    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Routine::Handle handle;
        long long startedFrame;
        std::string ownerName;
    };
    std::vector<RoutineEntry> routines;
    uint64_t nextRoutineId = 1;

    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        double due;
        float rate;  // < 0: once
        long long queuedFrame;
        bool cancelled;
    };
    std::vector<InvokeEntry> invokes;

    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;

    std::string pendingScene;
    bool scenePending = false;
    std::string activeScene;
    std::string firstScene;
    std::map<int, std::function<void(const std::string&)>> sceneLoadedHandlers;
    int nextHandlerId = 1;

    std::vector<std::shared_ptr<System>> systems;
    std::unique_ptr<Resources> resources;
    SettingsStore* store = nullptr;
    TimeState time;
    float targetFrameRate = 60;
    World* previousCurrent = nullptr;
};

}  // namespace eng
