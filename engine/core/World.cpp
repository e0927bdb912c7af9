/*
 * Runs the game world: it owns the object trees and drives their components through creation,
 * frames, scene changes and destruction. New trees enter through Adopt or AdoptAll, which register
 * the components and then send Awake and OnEnable; Start follows from a queue at the beginning of
 * a later frame. Step is the heart of it, advancing the clock and running starts, fixed steps,
 * updates, timed calls, routines, systems and queued destroys in a set order. Calls into game code
 * may create or destroy things at almost any point, so the loops work on weak references, indexes
 * or swapped-out lists, and removal is mostly marked first and carried out later.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneReader.h"
#include "engine/store/SettingsStore.h"

namespace eng {

namespace {
// The world that the static lookups reach. Each world remembers the one it replaced, so worlds can
// nest.
World* gCurrent = nullptr;

std::string DefaultDataDirectory() {
    // A variable that is set but empty counts as unset, so the built-in directory is used.
    if (const char* d = std::getenv("CARSHOP_DATA"); d && *d) return d;
    return CARSHOP_DATA_DIR;
}

// Visits a parent before its children, in child order. The same fn object serves the whole tree,
// so it can gather state.
template <class Fn>
void ForTree(Object* o, Fn&& fn) {
    fn(o);
    // Index loop: fn may add children.
    for (size_t i = 0; i < o->Children().size(); ++i) ForTree(o->Children()[i].get(), fn);
}
}  // namespace

// ---------------- Time ----------------
float Time::DeltaTime() { return World::Current().Clock().deltaTime; }
float Time::UnscaledDeltaTime() { return World::Current().Clock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return World::Current().Clock().fixedDeltaTime; }
double Time::GameTime() { return World::Current().Clock().time; }
double Time::RealTime() { return World::Current().Clock().realtimeSinceStartup; }
float Time::TimeScale() { return World::Current().Clock().timeScale; }
// Negative scales become 0. At 0 the game clock stands still, and with it fixed steps, timed calls
// and scaled waits.
void Time::SetTimeScale(float s) { World::Current().Clock().timeScale = s < 0 ? 0 : s; }
long long Time::FrameCount() { return World::Current().Clock().frameCount; }

// ---------------- World ----------------
World::World() : dataDirectory(DefaultDataDirectory()), resources(std::make_unique<Resources>(*this)) {
    previousCurrent = gCurrent;
    gCurrent = this;
}

World::~World() {
    // Tear down while this world is still current: destructors of game code may look it up.
    World* saved = gCurrent;
    gCurrent = this;
    // Routines go first, while the objects their frames may refer to still exist.
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
    // OnDestroy reaches all the trees, newest root first, before the first of them is freed.
    // Systems and resources outlive the objects, so destructors can still use them.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) NotifyDestroy(it->get());
    roots.clear();
    systems.clear();
    resources.reset();
    // If another world was current when this one died, that one stays current; otherwise the one
    // before this returns.
    gCurrent = saved == this ? previousCurrent : saved;
}

World& World::Current() {
    // Code that may run without a world should use CurrentPtr, which returns null instead.
    if (!gCurrent) ThrowMissing("no world is running");
    return *gCurrent;
}
World* World::CurrentPtr() { return gCurrent; }

Object* World::CreateObject(const std::string& name, Object* parent) {
    auto o = std::make_unique<Object>(name);
    return Adopt(std::move(o), parent);
}

// Takes ownership of a tree and brings it to life. The order matters: link it, set its world,
// register its components, work out what is active, then run the lifecycle, which skips inactive
// objects.
Object* World::Adopt(std::unique_ptr<Object> tree, Object* parent) {
    Object* raw = tree.get();
    raw->parent = nullptr;
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(tree));
    } else {
        roots.push_back(std::move(tree));
    }
    bool asTemplate = parent && parent->isTemplate;
    raw->SetWorldRecursive(this, asTemplate);
    // Under a template parent the tree stays dormant: its components are neither registered nor
    // sent any lifecycle call.
    if (asTemplate) return raw;
    // While this is set, OnComponentAttached only registers. Awake then waits until the whole tree
    // is registered and its active state is known.
    adopting = true;
    ForTree(raw, [this](Object* o) {
        for (auto& c : o->components) OnComponentAttached(c.get());
    });
    adopting = false;
    raw->RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
    LifecycleCreate(raw);
    return raw;
}

// Places all the trees before waking the first, so an Awake in the first root can already find
// objects in the last one.
void World::AdoptAll(std::vector<std::unique_ptr<Object>> trees) {
    std::vector<Object*> placed;
    for (auto& t : trees) {
        Object* raw = t.get();
        raw->parent = nullptr;
        roots.push_back(std::move(t));
        raw->SetWorldRecursive(this, false);
        adopting = true;
        ForTree(raw, [this](Object* o) {
            for (auto& c : o->components) OnComponentAttached(c.get());
        });
        adopting = false;
        raw->RefreshActiveInHierarchy(true);
        placed.push_back(raw);
    }
    // Weak references, because waking one tree may remove another.
    std::vector<Ref<Object>> refs(placed.begin(), placed.end());
    for (auto& r : refs)
        if (Object* o = r.Get()) LifecycleCreate(o);
}

// Hands ownership to the caller, or returns null if the object is not a root of this world.
std::unique_ptr<Object> World::DetachRoot(Object* o) {
    auto it = std::find_if(roots.begin(), roots.end(), [o](auto& p) { return p.get() == o; });
    if (it == roots.end()) return nullptr;
    auto p = std::move(*it);
    roots.erase(it);
    return p;
}

// Links a child without registering its components or running its lifecycle; Adopt is the way to
// do both.
void World::AttachUnplaced(Object& parent, std::unique_ptr<Object> child) {
    child->parent = &parent;
    child->SetWorldRecursive(parent.world, true);
    parent.children.push_back(std::move(child));
}

void World::AttachRoot(std::unique_ptr<Object> o) { roots.push_back(std::move(o)); }

void World::OnComponentAttached(Component* c) {
    // A negative index means not registered, so attaching twice does nothing.
    if (c->worldIndex >= 0) return;
    c->worldIndex = static_cast<int>(components.size());
    components.push_back(c);
    // Components with frame calls also join a second list, the one ForEachComponent walks.
    if (c->frameCalls) {
        c->frameIndex = static_cast<int>(frameComponents.size());
        frameComponents.push_back(c);
    }
    Object* o = c->owner;
    // A component added to a live object joins at once; during a load the load runs it.
    if (o->activeInHierarchy && !adopting) {
        auto& st = c->state;
        if (!st.awoken) {
            st.awoken = true;
            Guard(c, "Awake", [c] { c->Awake(); });
        }
        // Awake may have switched the object or the component off, so both are checked again.
        if (c->enabledSelf && !st.onEnableSent && c->owner->activeInHierarchy) SendEnable(c);
    }
}

void World::OnComponentDetaching(Component* c) {
    if (c->worldIndex >= 0 && c->worldIndex < static_cast<int>(components.size()) && components[c->worldIndex] == c) {
        // The slot is emptied, not erased: other components keep their indexes, and a loop in
        // progress can step over the gap. CompactComponents closes it later.
        components[c->worldIndex] = nullptr;
        componentsDirty = true;
    }
    if (c->frameIndex >= 0 && c->frameIndex < static_cast<int>(frameComponents.size()) &&
        frameComponents[c->frameIndex] == c)
        frameComponents[c->frameIndex] = nullptr;
    c->worldIndex = -1;
    c->frameIndex = -1;
}

// Closes the gaps in both lists while keeping their order, and rewrites the stored indexes. With
// slots A, empty, C, the write position is 1 when C is read at 2, so C moves to slot 1 and its
// index becomes 1.
void World::CompactComponents() {
    if (!componentsDirty) return;
    size_t w = 0;
    for (size_t r = 0; r < components.size(); ++r) {
        if (!components[r]) continue;
        components[r]->worldIndex = static_cast<int>(w);
        components[w++] = components[r];
    }
    components.resize(w);
    w = 0;
    for (size_t r = 0; r < frameComponents.size(); ++r) {
        if (!frameComponents[r]) continue;
        frameComponents[r]->frameIndex = static_cast<int>(w);
        frameComponents[w++] = frameComponents[r];
    }
    frameComponents.resize(w);
    componentsDirty = false;
}

void World::LifecycleCreate(Object* root) {
    // Created then enabled, component by component, objects in tree (file) order.
    std::vector<Ref<Object>> order;
    // The order is fixed up front with weak references, since Awake and OnEnable may add or remove
    // objects. Objects created on the way get their own pass through Adopt.
    ForTree(root, [&](Object* o) { order.emplace_back(o); });
    for (auto& r : order) {
        Object* o = r.Get();
        if (!o || !o->activeInHierarchy) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c || c->state.destroyed) continue;
            // Awake depends on the object being active, not on the component being enabled; a
            // disabled component is awoken here but gets no OnEnable.
            if (!c->state.awoken) {
                c->state.awoken = true;
                Guard(c, "Awake", [c] { c->Awake(); });
            }
            if (c->owner->activeInHierarchy && c->enabledSelf && !c->state.onEnableSent) SendEnable(c);
        }
    }
}

// The state flags make the same pass fit for showing a tree again: components already awake only
// get OnEnable.
void World::ActivateTree(Object* root) { LifecycleCreate(root); }

// Must run while activeInHierarchy still holds the old state, since that picks the objects to
// notify.
void World::DeactivateTree(Object* root) {
    std::vector<Ref<Object>> order;
    ForTree(root, [&](Object* o) {
        if (o->activeInHierarchy) order.emplace_back(o);
    });
    for (auto& r : order) {
        Object* o = r.Get();
        if (!o) continue;
        for (auto& c : o->components) {
            // Hiding an object ends its routines for good, whereas its timed calls wait until it
            // is shown again.
            StopRoutinesOf(c.get());
            if (c->state.onEnableSent) SendDisable(c.get());
        }
    }
}

void World::SendEnable(Component* c) {
    if (!c->state.awoken) {
        c->state.awoken = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    if (c->state.onEnableSent || c->state.destroyed) return;
    // Set before the call, so that a nested enable from inside OnEnable does not send it twice.
    // The flag also pairs each OnDisable with an earlier OnEnable.
    c->state.onEnableSent = true;
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
    QueueStart(c);
}

void World::SendDisable(Component* c) {
    if (!c->state.onEnableSent) return;
    c->state.onEnableSent = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::QueueStart(Component* c) {
    // Start comes once in a component's life, so enabling it again after that queues nothing.
    if (c->state.started || c->state.startQueued) return;
    c->state.startQueued = true;
    pendingStarts.emplace_back(c);
}

// ---------------- clone ----------------

std::unique_ptr<Object> World::CloneTree(const Object& original) {
    // Leads from each original object or component to its copy.
    std::unordered_map<const Handled*, Handled*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<std::unique_ptr<Object>(const Object&)> copy = [&](const Object& src) {
        auto o = std::make_unique<Object>(src.name);
        map[&src] = o.get();
        o->tag = src.tag;
        o->layer = src.layer;
        o->activeSelf = src.activeSelf;
        o->localPosition = src.localPosition;
        o->localRotation = src.localRotation;
        o->localScale = src.localScale;
        o->world = this;
        for (auto& c : src.components) {
            if (c->state.destroyed) continue;
            const TypeInfo* t = c->Type();
            // A component whose type cannot be created is left out of the copy. References to it
            // find no entry in the map and keep pointing at the original.
            if (!t || !t->create) {
                Log::Error("cannot copy component " + c->TypeName() + " of " + src.Path() + ": it is not registered");
                continue;
            }
            auto nc = t->create();
            nc->enabledSelf = c->enabledSelf;
            nc->owner = o.get();
            map[c.get()] = nc.get();
            pairs.emplace_back(c.get(), nc.get());
            o->components.push_back(std::move(nc));
        }
        for (auto& ch : src.children) {
            auto k = copy(*ch);
            k->parent = o.get();
            o->children.push_back(std::move(k));
        }
        return o;
    };
    auto root = copy(original);
    // References inside the tree move to the copy, and those to objects elsewhere stay as they
    // are. A field naming the original's own child ends up naming the copy's child.
    std::function<void(Value&)> remap = [&](Value& v) {
        if (auto r = v.As<Ref<Object>>()) {
            auto it = map.find(r->Get());
            if (it != map.end()) v = Value(static_cast<Object*>(it->second));
        } else if (auto rc = v.As<Ref<Component>>()) {
            auto it = map.find(rc->Get());
            if (it != map.end()) v = Value(static_cast<Component*>(it->second));
        } else if (auto l = std::get_if<ValueList>(&v)) {
            // Lists may hold references at any depth.
            for (auto& e : *l) remap(e);
        }
    };
    // Needs the complete map: a field of the first component may refer to the last object of the
    // tree.
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->Type()->AllFields()) {
            Value v = f->get(*src);
            remap(v);
            f->set(*dst, v);
        }
        // Comes after the reflected fields, when they already hold their remapped values.
        dst->CopyFrom(*src);
    }
    root->SetWorldRecursive(this, true);
    return root;
}

Object* World::Instantiate(const Object& original, Object* parent) {
    // The copy keeps the original's local pose, now under `parent`.
    return Adopt(CloneTree(original), parent);
}

Object* World::Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
    auto copy = CloneTree(original);
    Object* raw = copy.get();
    // Pose in world space, then placed: lifecycle sees the final pose.
    raw->localPosition = position;
    raw->localRotation = rotation.Normalized();
    if (parent) {
        // Local poses are relative to the parent, so the world pose is converted. If the parent
        // already has the requested rotation, the local one comes out as identity.
        raw->localPosition = parent->InverseTransformPoint(position);
        raw->localRotation = (parent->Rotation().Inverse() * rotation).Normalized();
    }
    return Adopt(std::move(copy), parent);
}

// ---------------- destroy ----------------

void World::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        delayedDestroys.push_back({Ref<Object>(o), time.time + delay});
        return;
    }
    // Keeps an object from entering the queue twice.
    if (o->destroyPending) return;
    o->destroyPending = true;
    destroyQueue.emplace_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->state.destroyed) return;
    // The same component may be queued more than once; FlushDestroys skips the later entries.
    componentDestroyQueue.emplace_back(c);
}

void World::DontDestroyOnLoad(Object* o) {
    // The mark goes on the root because a scene load decides root by root; the whole tree
    // survives.
    if (o) o->Root()->keepAlive = true;
}

// Sends the farewell calls to a whole tree without freeing anything: OnDisable throughout the tree
// first, then OnDestroy, parents before children. Game code can thus still reach the rest of the
// tree.
void World::NotifyDestroy(Object* o) {
    if (o->activeInHierarchy) DeactivateTree(o);
    ForTree(o, [this](Object* x) {
        for (auto& c : x->components) {
            // The destroyed mark makes a second pass over the same tree harmless.
            if (c->state.destroyed) continue;
            StopRoutinesOf(c.get());
            CancelInvoke(c.get(), nullptr);
            // OnDestroy pairs with Awake; a component that was never awoken goes silently.
            if (c->state.awoken) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            c->state.destroyed = true;
        }
        x->activeInHierarchy = false;
    });
}

// Notifies first and unlinks after, since taking the owning pointer out of its list frees the
// tree.
void World::DestroyNow(Object* o) {
    NotifyDestroy(o);
    if (o->parent) {
        auto& v = o->parent->children;
        auto it = std::find_if(v.begin(), v.end(), [o](auto& p) { return p.get() == o; });
        if (it != v.end()) v.erase(it);  // destructors run here
    } else {
        DetachRoot(o).reset();
    }
}

void World::FlushDestroys() {
    // The size is read again each round, so components queued by these OnDestroy calls go in the
    // same flush.
    for (size_t i = 0; i < componentDestroyQueue.size(); ++i) {
        Component* c = componentDestroyQueue[i].Get();
        if (!c || c->state.destroyed) continue;
        StopRoutinesOf(c);
        CancelInvoke(c, nullptr);
        if (c->state.onEnableSent) SendDisable(c);
        if (c->state.awoken) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        c->state.destroyed = true;
        Object* o = c->owner;
        auto& v = o->components;
        auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
        if (it != v.end()) {
            // The registry holds raw pointers, so it must let go before the component is freed.
            OnComponentDetaching(c);
            v.erase(it);
        }
    }
    componentDestroyQueue.clear();
    // Index loop: OnDestroy may destroy more.
    for (size_t i = 0; i < destroyQueue.size(); ++i)
        if (Object* o = destroyQueue[i].Get()) DestroyNow(o);
    destroyQueue.clear();
}

// ---------------- routines ----------------

// A routine's body threw at its last step: reported through the same boundary as every call.
void World::ReportRoutineError(Component* owner, Routine::promise_type& p) {
    // Taken out of the promise first, so one error is reported once.
    std::exception_ptr error = p.error;
    p.error = nullptr;
    Guard(owner, "routine", [&] { std::rethrow_exception(error); });
}

// Takes over the coroutine frame from the routine. A routine that finishes before its first wait
// is freed here, and the id returned then reads as not running.
uint64_t World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    uint64_t id = nextRoutineId++;
    // Listed before the first resume, so the routine can already be stopped by its owner while it
    // runs.
    routines.push_back({id, Ref<Component>(owner), h, time.frameCount, {}});
    // Run to the first wait now.
    auto* saved = resumingPromise;
    // Marks the routine now running, which must not be destroyed under its own feet. The old value
    // is restored because a routine may start another.
    resumingPromise = &h.promise();
    h.resume();
    resumingPromise = saved;
    // The promise is still readable after the body has ended, because final_suspend keeps the
    // frame until destroy is called.
    auto& p = h.promise();
    if (p.error) ReportRoutineError(owner, p);
    if (h.done()) {
        // Looked up again by id, since the body may have started routines and so moved the
        // entries.
        for (auto& r : routines)
            if (r.id == id) {
                h.destroy();
                r.handle = {};
            }
        return id;
    }
    return id;
}

void World::StopRoutine(uint64_t id) {
    for (auto& r : routines)
        if (r.id == id && r.handle) {
            if (resumingPromise == &r.handle.promise()) {
                r.owner.Reset();  // the running routine stops itself: ended after this step
            } else {
                r.handle.destroy();
                // The empty entry stays in the list, so indexes hold for a pass in progress;
                // ResumeRoutines removes it at its end.
                r.handle = {};
            }
        }
}

void World::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines) {
        if (!r.handle || r.owner.Get() != owner) continue;
        // A coroutine may only be destroyed while suspended. The running one loses its owner
        // instead, which ends it at the next check.
        if (resumingPromise == &r.handle.promise()) {
            r.owner.Reset();
        } else {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

bool World::RoutineRunning(uint64_t id) const {
    for (auto& r : routines)
        if (r.id == id) return r.handle && !r.handle.done() && r.owner.Get();
    return false;
}

void World::ResumeRoutines() {
    // Routines started during this pass lie beyond the count and wait for the next one.
    size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        auto& e = routines[i];
        if (!e.handle) continue;
        Component* owner = e.owner.Get();
        // A routine does not outlast its owner's activity: if the object is hidden, it is ended,
        // not paused.
        if (!owner || owner->state.destroyed || !owner->owner->activeInHierarchy) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::Frame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = time.time >= p.wakeAt;
                break;
            case WaitKind::RealSeconds:
                ready = time.realtimeSinceStartup >= p.wakeAt;
                break;
            case WaitKind::Until: {
                bool ok = false;
                Guard(owner, "routine", [&] { ok = p.until(); });
                ready = ok;
                break;
            }
            default:
                ready = true;
                break;
        }
        // Never twice in the frame it waited in.
        if (!ready || e.startedFrame == time.frameCount) continue;
        // The resume may move the entries, so the handle is copied. The promise lives in the
        // coroutine frame, not in the list, and p stays valid.
        Routine::Handle h = e.handle;
        auto* saved = resumingPromise;
        resumingPromise = &p;
        h.resume();
        resumingPromise = saved;
        auto& entry = routines[i];  // the vector may have grown
        entry.startedFrame = time.frameCount;
        if (p.error) {
            ReportRoutineError(owner, p);
            h.destroy();
            entry.handle = {};
            continue;
        }
        // A missing owner means the routine stopped itself, or lost its component, during this
        // step.
        if (h.done() || !entry.owner.Get()) {
            h.destroy();
            entry.handle = {};
        }
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](auto& r) { return !r.handle; }), routines.end());
}

static Routine::promise_type& PromiseOf(Routine::Handle h) { return h.promise(); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::Seconds;
    // Counted from the frame's clock, so a wait ends on a frame boundary: with frames of 0.1 s, a
    // wait of 0.25 s ends in the third frame.
    p.wakeAt = World::Current().Clock().time + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::RealSeconds;
    p.wakeAt = World::Current().Clock().realtimeSinceStartup + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const { PromiseOf(h).wait = WaitKind::Frame; }
// Reached only if the condition was false when awaited, since await_ready tests it first.
// ResumeRoutines then polls the stored copy.
void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::Until;
    p.until = condition;
}

void RoutineHandle::Stop() {
    // The handle holds just an id, so it may outlive the world. Clearing the id makes a second
    // Stop do nothing.
    if (id && World::CurrentPtr()) World::Current().StopRoutine(id);
    id = 0;
}
bool RoutineHandle::Running() const { return id && World::CurrentPtr() && World::Current().RoutineRunning(id); }

// ---------------- timed calls ----------------

void World::AddInvoke(Component* c, const std::string& method, float delay, float rate) {
    // A negative delay counts as none. A negative rate means a single call, while 0 or more
    // repeats.
    invokes.push_back({Ref<Component>(c), method, time.time + std::max(0.0f, delay), rate, time.frameCount, false});
}

// Without a method name, all timed calls of the component are cancelled. Entries are only marked,
// because RunInvokes may be walking the list.
void World::CancelInvoke(const Component* c, const std::string* method) {
    for (auto& i : invokes)
        if (i.target.Get() == c && (!method || i.method == *method)) i.cancelled = true;
}

bool World::IsInvoking(const Component* c, const std::string& method) const {
    for (auto& i : invokes)
        if (!i.cancelled && i.target.Get() == c && i.method == method) return true;
    return false;
}

void World::RunInvokes() {
    // Calls added by the methods run here wait for a later frame, as does one queued earlier in
    // this same frame.
    size_t count = invokes.size();
    for (size_t i = 0; i < count; ++i) {
        auto& e = invokes[i];
        if (e.cancelled) continue;
        Component* c = e.target.Get();
        if (!c || c->state.destroyed) {
            e.cancelled = true;
            continue;
        }
        if (e.queuedFrame == time.frameCount || time.time < e.due) continue;
        // A hidden object keeps its timed calls: they wait, due, until it is shown again.
        if (!c->owner->activeInHierarchy) continue;
        // The name is copied and the entry updated before the call, because the method may add
        // timed calls and move the entries.
        std::string method = e.method;
        // The next time builds on the last due time, not on now, so delays do not add up: due 2.0
        // with rate 0.5 becomes 2.5 even if the frame is at 2.1. The small minimum keeps a rate of
        // 0 moving, and there is at most one call per frame.
        if (e.rate >= 0)
            e.due += std::max(e.rate, 1e-4f);
        else
            e.cancelled = true;
        Guard(c, method.c_str(), [&] { CallByName(*c, method, {}); });
    }
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [](auto& e) { return e.cancelled; }), invokes.end());
}

// ---------------- frame ----------------

void World::RunPendingStarts() {
    // Index loop: a Start may create objects whose Start waits for the next frame.
    std::vector<Ref<Component>> batch;
    // Starts queued by these calls land in the emptied list and so wait for the next frame.
    batch.swap(pendingStarts);
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c || c->state.started || c->state.destroyed) continue;
        if (!c->IsActiveAndEnabled()) {
            c->state.startQueued = false;  // queued again when enabled
            continue;
        }
        // Set before the call. Frame calls require this mark, so a component gets no Update before
        // its Start.
        c->state.started = true;
        c->state.startQueued = false;
        Guard(c, "Start", [c] { c->Start(); });
    }
}

void World::ForEachComponent(const char* op, void (Component::*fn)()) {
    // Components added during the loop wait for the next call of this kind. Removed ones leave an
    // empty slot, which is skipped.
    size_t n = frameComponents.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameComponents[i];
        if (!c || !c->state.started || !c->enabledSelf || !c->owner->activeInHierarchy || c->state.destroyed) continue;
        Guard(c, op, [c, fn] { (c->*fn)(); });
    }
}

// Catches the fixed clock up with the game clock in equal steps and carries the rest over. With
// steps of 0.02, a frame of 0.05 from zero runs 2 steps and leaves 0.01; the next such frame runs
// 3.
void World::RunFixedSteps() {
    // The tiny margin stops rounding from pushing a step that is just due into the next frame.
    while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
        time.fixedTime += time.fixedDeltaTime;
        ForEachComponent("FixedUpdate", &Component::FixedUpdate);
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep(time.fixedDeltaTime);
    }
}

void World::Step(float unscaledDt) {
    inFrame = true;
    // Caps a long stall, which also limits the fixed steps one frame can demand. The real-time
    // clock advances by this capped value too.
    float dt = std::clamp(unscaledDt, 0.0f, time.maximumDeltaTime);
    // Raised before anything runs, as routines and timed calls compare it with the frame they were
    // queued in.
    time.frameCount++;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    time.realtimeSinceStartup += dt;

    // The order is a contract for game code: starts come before updates, timed calls before
    // routines, and LateUpdate sees the results of all of them before systems render.
    RunPendingStarts();
    RunFixedSteps();
    ForEachComponent("Update", &Component::Update);
    RunInvokes();
    ResumeRoutines();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterRoutines(time.deltaTime, time.unscaledDeltaTime);
    ForEachComponent("LateUpdate", &Component::LateUpdate);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Render();

    for (size_t i = 0; i < delayedDestroys.size();) {
        if (time.time >= delayedDestroys[i].due) {
            // Only queues the object; the flush below removes it in this same frame. The index
            // stays put after an erase, since the next entry has moved into its place.
            if (Object* o = delayedDestroys[i].object.Get()) Destroy(o);
            delayedDestroys.erase(delayedDestroys.begin() + i);
        } else {
            ++i;
        }
    }
    FlushDestroys();
    if (scenePending) {
        // Cleared before the load, so a request made while the new scene wakes up stays pending
        // for the next frame.
        scenePending = false;
        PerformSceneLoad(pendingScene);
    }
    // Left until the frame's loops over the components are finished, since it moves their slots.
    CompactComponents();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->EndFrame();
    // The frame's saved-game writes commit together.
    if (store) store->EndFrame();
    inFrame = false;
}

void World::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quitRequested; ++i) Step(dt);
}

void World::RunSeconds(float seconds, float dt) {
    // Rounds up, so 1 second in frames of 0.3 takes 4 frames. The small subtraction keeps a
    // quotient just above a whole number from costing an extra frame. The frame length must be
    // above zero.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    RunFrames(frames, dt);
}

// ---------------- scenes ----------------

void World::LoadScene(const std::string& name) {
    pendingScene = name;
    scenePending = true;
}

// Loads on the spot and reports success, so the caller's own object may be gone on return unless
// its root is kept alive.
bool World::LoadSceneNow(const std::string& name) {
    bool saved = inFrame;
    inFrame = true;
    bool ok = PerformSceneLoad(name);
    inFrame = saved;
    return ok;
}

bool World::SceneExists(const std::string& name) const { return SceneFileExists(*this, name); }

bool World::PerformSceneLoad(const std::string& name) {
    std::string error;
    // Read in full before anything is unloaded, so a scene that fails to load leaves the current
    // one running.
    auto trees = ReadScene(*this, name, &error);
    if (!error.empty()) {
        Log::Error("scene \"" + name + "\" was not loaded: " + error);
        if (onSceneLoadFailed) onSceneLoadFailed(name, error);
        return false;
    }
    // Systems hear of the change while the old objects still exist.
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnSceneUnloading();
    // Everything not kept alive goes, newest first.
    std::vector<Ref<Object>> doomed;
    for (auto& r : roots)
        if (!r->keepAlive) doomed.emplace_back(r.get());
    // Each reference is resolved again, since an OnDestroy may have removed other objects.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (Object* o = it->Get()) NotifyDestroy(o);
    // One pass over the roots, not a search per root: a scene of many roots unloads in linear time.
    std::unordered_set<Object*> leaving;
    for (auto& d : doomed)
        if (Object* o = d.Get()) leaving.insert(o);
    std::vector<std::unique_ptr<Object>> gone;
    gone.reserve(leaving.size());
    // The kept roots hold their order, which decides what Find returns first.
    auto kept = std::stable_partition(roots.begin(), roots.end(), [&](auto& r) { return !leaving.count(r.get()); });
    std::move(kept, roots.end(), std::back_inserter(gone));
    // The leaving roots are out of the list before their destructors run, so a search from there
    // no longer meets them.
    roots.erase(kept, roots.end());
    gone.clear();  // destructors run here, oldest first
    pendingStarts.erase(std::remove_if(pendingStarts.begin(), pendingStarts.end(), [](auto& r) { return !r.Get(); }),
                        pendingStarts.end());
    // Set before the new trees wake, so their Awake already sees the new scene name.
    activeScene = name;
    if (firstScene.empty()) firstScene = name;
    AdoptAll(std::move(trees));
    // Works on a copy, so a handler may add or remove handlers. They run after the new scene's
    // Awake and OnEnable calls, but before its queued Starts.
    auto handlers = sceneLoadedHandlers;
    for (auto& entry : handlers) Guard("World", "SceneLoaded", [&] { entry.second(name); });
    return true;
}

int World::AddSceneLoadedHandler(std::function<void(const std::string&)> h) {
    int id = nextHandlerId++;
    sceneLoadedHandlers[id] = std::move(h);
    return id;
}
void World::RemoveSceneLoadedHandler(int id) { sceneLoadedHandlers.erase(id); }

// ---------------- search ----------------

static Object* FindActive(Object* o, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!o->ActiveInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (auto& c : o->Children())
        if (auto f = FindActive(c.get(), name)) return f;
    return nullptr;
}

// With a slash, the first part must name a root and the rest is looked up below it; without one,
// all the trees are searched depth first. So "/Car/Door" looks for Door under the root Car, and
// "/Car" matches a root alone, while "Car" may be found at any depth.
Object* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view p = nameOrPath;
        if (p.front() == '/') p.remove_prefix(1);
        size_t slash = p.find('/');
        std::string_view rootName = p.substr(0, slash);
        for (auto& r : roots) {
            if (r->name != rootName) continue;
            Object* o = slash == std::string_view::npos ? r.get() : r->FindChild(p.substr(slash + 1));
            // Roots may share a name, so an inactive or missing match moves on to the next one.
            if (o && o->ActiveInHierarchy()) return o;
        }
        return nullptr;
    }
    for (auto& r : roots)
        if (auto f = FindActive(r.get(), nameOrPath)) return f;
    return nullptr;
}

static void CollectTag(Object* o, std::string_view tag, std::vector<Object*>& out) {
    if (!o->ActiveInHierarchy()) return;
    if (o->tag == tag) out.push_back(o);
    for (auto& c : o->Children()) CollectTag(c.get(), tag, out);
}

Object* World::FindWithTag(std::string_view tag) const {
    std::vector<Object*> v;
    for (auto& r : roots) {
        CollectTag(r.get(), tag, v);
        // Objects are gathered in tree order, so the first is the same one that heads
        // FindObjectsWithTag.
        if (!v.empty()) return v.front();
    }
    return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> v;
    for (auto& r : roots) CollectTag(r.get(), tag, v);
    return v;
}

Component* World::FindComponentByName(std::string_view typeName, bool includeInactive) const {
    for (Component* c : components) {
        if (!c || c->state.destroyed) continue;
        if (!includeInactive && !c->owner->activeInHierarchy) continue;
        // Walks up the base types, so asking for a base name also finds components of derived
        // types.
        for (const TypeInfo* t = c->Type(); t; t = t->Base())
            if (t->name == typeName) return c;
    }
    return nullptr;
}

// The order of adding is the order in which systems are called in each phase of a frame.
void World::AddSystem(std::shared_ptr<System> s) { systems.push_back(std::move(s)); }

void World::ObjectMoved(Object& o) {
    for (auto& s : systems) s->ObjectMoved(o);
}

}  // namespace eng
