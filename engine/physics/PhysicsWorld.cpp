/*
 * Mirrors colliders, rigid bodies and wheels into Bullet objects and steps them for a world.
 * Registering or changing a component only marks its proxy dirty; Flush later builds the shapes,
 * standalone objects and compound bodies. A fixed step compares component fields and poses with
 * what was last applied, runs the wheels, lets Bullet simulate, writes the poses back to the
 * objects, then diffs the touching pairs against those of the step before to send enter and exit
 * calls. Between steps, interpolated bodies are shown at a blend of their last two poses, which
 * the next step undoes before it simulates. Proxies are owned here, while components hold plain
 * pointers to them, so both sides must be cleared together when either leaves.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Mesh.h"

namespace eng {

using namespace physics_detail;

// Bullet pairs two objects only if each one's group is in the other's mask, so the table must stay
// symmetrical. Static lists GroupBodyTrigger and GroupBodyTrigger lists static, for example;
// dropping one of the two entries ends the pairing altogether.
int physics_detail::MaskFor(int group) {
    switch (group) {
        case GroupDynamic:
            return GroupDynamic | GroupStatic | GroupKinematic | GroupTrigger | GroupBodyTrigger;
        case GroupStatic:
            return GroupDynamic | GroupBodyTrigger;
        case GroupKinematic:
            return GroupDynamic | GroupTrigger | GroupBodyTrigger;
        case GroupTrigger:
            return GroupDynamic | GroupKinematic;
        case GroupBodyTrigger:
            return GroupDynamic | GroupStatic | GroupKinematic;
        default:
            return 0;
    }
}

// A standalone object names its collider directly. For a body, childIndex picks from `children`,
// which works because RebuildBody keeps that list in compound order with shapeless colliders at
// the end. An index out of range, such as -1, falls back to the first child.
ColliderProxy* physics_detail::ResolveContact(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body || tag->body->children.empty()) return nullptr;
    auto& ch = tag->body->children;
    if (childIndex >= 0 && childIndex < static_cast<int>(ch.size())) return ch[childIndex];
    return ch.front();
}

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Compares squared lengths, so no square root is needed.
bool Near(Vec3 a, Vec3 b, float eps = 1e-5f) { return (a - b).SqrLength() <= eps * eps; }
bool Near(Quat a, Quat b, float eps = 1e-6f) { return std::fabs(std::fabs(Dot(a, b)) - 1.0f) <= eps; }

// The parameters a collider's shape is built from: a change means a new shape.
std::array<float, 16> ShapeKeyOf(const Collider& c) {
    // Slots 0 to 3 hold scale and trigger flag, 4 to 11 belong to ShapeParams and 12 to 14 hold
    // the centre. Starting from zeros makes the slots a collider type leaves alone compare equal
    // from step to step.
    std::array<float, 16> k{};
    Vec3 s = Abs(c.GetObject().LossyScale());
    k[0] = s.x;
    k[1] = s.y;
    k[2] = s.z;
    k[3] = c.isTrigger ? 1.0f : 0.0f;
    c.ShapeParams(k);
    k[12] = c.center.x;
    k[13] = c.center.y;
    k[14] = c.center.z;
    return k;
}

// The shape key holds no vertices, so a mesh is compared by address and version with what
// BuildShape recorded. Colliders of other types give false.
bool MeshSwapped(const ColliderProxy& p) {
    auto* m = dynamic_cast<const MeshCollider*>(p.collider);
    if (!m) return false;
    auto mesh = m->SharedMesh();
    return mesh.get() != p.meshKey || (mesh && mesh->version != p.meshVersion);
}

// Candidates whose bounds the ray crosses.
struct RayCandidates : btBroadphaseRayCallback {
    // Fills in the fields Bullet's tree walk reads. A zero component gets a huge inverse instead
    // of a division by zero. A ray from the origin to (0, -10, 0) has direction (0, -1, 0), sign 1
    // on y only, and m_lambda_max 10. The two ends must differ, which Raycast ensures by refusing
    // zero directions and distances.
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out) : found(out) {
        found.clear();
        btVector3 d = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = d.dot(to - from);
    }
    // Only gathers; the exact shape tests run over the list afterwards in Raycast.
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& found;  // reused between rays
};

// `fraction` runs from 0 at the ray's start to 1 at its end. A childIndex of -1 means the shape
// hit was not part of a compound.
struct RayResult {
    float fraction = 1;
    btVector3 normal{0, 1, 0};
    int childIndex = -1;
    const btCollisionObject* object = nullptr;
};

// Exact slab test: Bullet's general ray cast loses centimetres on boxes hundreds of metres long,
// and the ground under a wheel is often such a box.
bool RayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& to, float* fraction,
            btVector3* normal) {
    // The ray is moved into the box's own space, where the faces are axis-aligned. A rigid
    // transform keeps fractions along the ray unchanged, so the result holds in world space and
    // only the normal has to be turned back.
    btTransform inv = t.inverse();
    btVector3 a = inv * from, b = inv * to, d = b - a;
    btVector3 h = box.getHalfExtentsWithMargin();
    // t0 and t1 bound the part of the ray inside all slabs tested so far. The box is missed as
    // soon as that part is empty.
    float t0 = 0, t1 = 1;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray lies between them for its whole length or misses
        // the box, and dividing by d would blow up.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        // e0 is taken as the entry through the low face, whose normal is -1. With half extent 1,
        // start 5 and d -10, e0 is 0.6 and e1 is 0.4, so they swap: the ray enters through the
        // high face at 0.4, where the coordinate is 5 - 4 = 1, and the normal is +1.
        float e0 = (-h[i] - a[i]) / d[i], e1 = (h[i] - a[i]) / d[i];
        float s = -1;
        if (e0 > e1) {
            std::swap(e0, e1);
            s = 1;
        }
        if (e0 > t0) {
            t0 = e0;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, e1);
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;  // starts inside: not a hit from outside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    *fraction = t0;
    *normal = t.getBasis() * n;
    return true;
}

// Solves A f^2 + 2 B f + C = 0 for the nearer root. With radius 1, a start 5 away and a ray of
// length 10 through the centre, A = 100, B = -50 and C = 24, so disc is 100 and f = (50 - 10) /
// 100 = 0.4. A negative C means the ray starts inside, which is no hit, as with boxes.
bool RaySphere(float r, const btTransform& t, const btVector3& from, const btVector3& to, float* fraction,
               btVector3* normal) {
    btVector3 c = t.getOrigin(), d = to - from, m = from - c;
    float A = d.dot(d), B = m.dot(d), C = m.dot(m) - r * r;
    if (C < 0 || A < 1e-12f) return false;
    float disc = B * B - A * C;
    if (disc < 0) return false;
    float f = (-B - std::sqrt(disc)) / A;
    if (f < 0 || f > 1) return false;
    *fraction = f;
    *normal = (from + d * f - c).normalized();
    return true;
}

// Keeps the nearest hit in `best` across all calls for one ray. A compound recurses into its
// children with their transforms composed and passes each child's index on, which ResolveContact
// later turns into a collider.
void RayShape(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& t, const btVector3& from,
              const btVector3& to, int child, RayResult* best) {
    float f;
    btVector3 n;
    bool hit = false;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        hit = RayBox(*static_cast<const btBoxShape*>(shape), t, from, to, &f, &n);
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        hit = RaySphere(static_cast<const btSphereShape*>(shape)->getRadius(), t, from, to, &f, &n);
    } else if (shape->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            RayShape(obj, c->getChildShape(i), t * c->getChildTransform(i), from, to, i, best);
        // The recursive calls have already updated `best`, and f and n were not set here.
        return;
    } else {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        // Starting from the best fraction so far lets Bullet drop farther triangles and hulls
        // early.
        cb.m_closestHitFraction = best->fraction;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, t, cb);
        if (cb.hasHit()) {
            hit = true;
            f = cb.m_closestHitFraction;
            n = cb.m_hitNormalWorld.normalized();
        }
    }
    // Strictly less, so of two equally near hits the one tested first stays.
    if (hit && f < best->fraction) {
        best->fraction = f;
        best->normal = n;
        best->childIndex = child;
        best->object = obj;
    }
}

// Gathers one new pair's contact over all its manifolds. `a` and `b` come from the first usable
// point, and impulses and normals are kept from A's side, then negated for B.
struct ContactAccum {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    Vec3 impulseOnA{};
    Vec3 firstPoint{};
    bool hasPoint = false;
    std::vector<ContactPoint> points;  // normals toward A
};

// Velocity of the body's material at p, with the values SyncIn saved, because the solver has
// already changed the live ones by the time events are built. A spin of 2 rad/s about y with p 3
// units from the centre along x adds a speed of 6. Static geometry gives zero.
Vec3 PreStepPointVelocity(const ColliderProxy* c, Vec3 p) {
    const BodyProxy* b = c->body;
    if (!b || !b->body) return {};
    Vec3 com = FromBt(b->body->getCenterOfMassPosition());
    return b->preStepVelocity + Cross(b->preStepAngularVelocity, p - com);
}

}  // namespace

// Member order matters. The world holds pointers to the dispatcher, broadphase, solver and
// configuration, so it is declared after them and destroyed before them. The proxies are declared
// after the world and go first, which is why the destructor takes their objects out of it.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Entries can be null after something leaves, so loops over these two lists test each one. The
    // proxies sit on the heap because components, tags and other proxies point at them while the
    // vectors grow.
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<WheelCollider*> wheels;
    std::vector<const btCollisionObject*> rayScratch;
    std::vector<std::pair<Rigidbody*, std::vector<WheelCollider*>>> wheelGroups;  // reused each step
    // Colliders and bodies draw from the same counter, so an id in a pair key can stand for either
    // without a clash.
    uint64_t nextId = 1;
    // Says that some proxy needs Flush; the proxies' own flags say which.
    bool dirty = false;
    PhysicsWorld* owner = nullptr;
    std::vector<Ref<Object>> moved;  // watched objects written since the last step
    std::vector<Object*> movedScratch;
    std::vector<std::pair<Object*, size_t>> movedOrder;
    std::vector<ColliderProxy*> carried;  // triggers that ride on a body: synced every step

    using Key = std::pair<uint64_t, uint64_t>;
    // Handles rather than pointers, since either side may be gone by the next step. DiffTriggers
    // and Deliver test them before use.
    struct TriggerPair {
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    // Touching pairs of the last step, sorted by key: (trigger, entering body or collider) and
    // (key, key) with the smaller first.
    std::vector<std::pair<Key, TriggerPair>> triggerPairs;
    std::vector<Key> contactPairs;
    // This step's pairs as collected from the manifolds, reused from step to step.
    struct TriggerTouch {
        Key key;
        ColliderProxy* trigger;
        ColliderProxy* other;
    };
    struct ContactTouch {
        Key key;
        // Index into the dispatcher's manifold list, good only until Bullet changes that list, so
        // NewContact reads it within the same Events call.
        int manifold;
        bool swapped;  // the manifold's first body is the pair's second
    };
    std::vector<TriggerTouch> triggerTouches;
    std::vector<ContactTouch> contactTouches;
    std::vector<std::pair<Key, TriggerPair>> triggerScratch;
    std::vector<Key> contactScratch;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only moving objects need their bounds refreshed; moved static ones are refreshed by hand.
        world.setForceUpdateAllAabbs(false);
    }
    // Nothing will step again, so nothing is woken. The objects must leave the world here because
    // the proxies that own them are destroyed before the world is.
    ~Impl() {
        for (auto& c : colliders)
            if (c) RemoveStandalone(*c, false);
        for (auto& b : bodies)
            if (b && b->body && b->inWorld) world.removeRigidBody(b->body.get());
    }

    // Call this while c.body still names the old body and before the shape is replaced: the wake
    // test reads both, and the Bullet object points at the shape. The world keeps a bare pointer,
    // so the object is removed from it before being freed.
    void RemoveStandalone(ColliderProxy& c, bool wake = true) {
        Unwatch(c);
        if (c.object) {
            if (wake && !c.body) WakeAround(*c.object);
            world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
    }

    // Wakes the sleeping bodies whose broadphase bounds touch the object's: static geometry that
    // moves or goes must not leave a sleeping body hanging in the air. The sleepers are few and
    // listed once a step, so a scene's thousands of colliders leaving do not each search the
    // broadphase tree; the test is the tree's own, on the same bounds.
    void WakeAround(const btCollisionObject& o) {
        if (!sleepersListed) ListSleepers();
        if (sleepers.empty()) return;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        // Bounds grow by 0.1 on each side so that a body resting with a small gap still counts: a
        // floor whose top is at 2.0 wakes sleepers whose bounds start at up to 2.1.
        btVector3 m(0.1f, 0.1f, 0.1f);
        btDbvtVolume box = btDbvtVolume::FromMM(lo - m, hi + m);
        for (btRigidBody* rb : sleepers) {
            auto* proxy = static_cast<btDbvtProxy*>(rb->getBroadphaseHandle());
            // The list may be older than the last wake-up, so each body is asked again whether it
            // still sleeps.
            if (!rb->isActive() && proxy && proxy->leaf && Intersect(box, proxy->leaf->volume)) rb->activate(true);
        }
    }
    void ListSleepers() {
        sleepersListed = true;
        sleepers.clear();
        for (auto& b : bodies)
            if (b && b->body && b->inWorld && !b->body->isStaticOrKinematicObject() && !b->body->isActive())
                sleepers.push_back(b->body.get());
    }
    // Bodies fall asleep only in a step; a body rebuilt or gone drops the list.
    std::vector<btRigidBody*> sleepers;
    bool sleepersListed = false;

    // Static colliders hear of moves of their object and its parents instead of being polled.
    static void Watch(ColliderProxy& p) {
        // Stored from the object upward, the order ChainChanged compares in. Each WatchMoves here
        // is matched by an UnwatchMoves in Unwatch, so a collider must be unwatched before it is
        // watched again.
        for (Object* o = &p.collider->GetObject(); o; o = o->Parent()) {
            o->WatchMoves();
            p.watching.emplace_back(o);
        }
    }
    static void Unwatch(ColliderProxy& p) {
        for (auto& r : p.watching)
            if (Object* o = r.Get()) o->UnwatchMoves();
        p.watching.clear();
    }
    // True after the object or one of its parents was given another parent. The size test at the
    // end catches a chain that got shorter: with three objects stored and two found, i ends at 2
    // and differs from 3.
    static bool ChainChanged(const ColliderProxy& p) {
        size_t i = 0;
        for (Object* o = &p.collider->GetObject(); o; o = o->Parent(), ++i)
            if (i >= p.watching.size() || p.watching[i].Get() != o) return true;
        return i != p.watching.size();
    }

    // Leaving empties a slot; a list closes up once half of it is empty, so a scene's teardown
    // costs what it removes, and the rest keep the order they joined in (Bullet sees that order).
    template <class P>
    static void Vacate(std::vector<std::unique_ptr<P>>& v, size_t slot, size_t& vacant) {
        // In a list of 4, the first two departures leave holes, as 2 and 4 are not above 4; the
        // third makes 6 and closes the list up to its one survivor. This can move entries, so it
        // must not run inside a loop over the same list.
        v[slot].reset();
        if (++vacant * 2 <= v.size()) return;
        std::erase_if(v, [](const auto& u) { return !u; });
        // Slots are positions in the list, so they are renumbered after closing up; a stale one
        // would make the next departure free another proxy.
        for (size_t i = 0; i < v.size(); ++i) v[i]->slot = i;
        vacant = 0;
    }
    size_t vacantColliders = 0, vacantBodies = 0;

    // Keeps p.body and the body's `members` in step. `children` and the compound are left to the
    // caller.
    static void SetBody(ColliderProxy& p, BodyProxy* b) {
        if (p.body == b) return;
        if (p.body) std::erase(p.body->members, &p);
        p.body = b;
        if (b) b->members.push_back(&p);
    }

    // A collider on a body appears in trigger keys under the body's id, so its own id would not
    // find it; the handles are compared as well. Pairs dropped here give no exit call at the next
    // step.
    void PurgePairs(uint64_t id, const Collider* c) {
        if (triggerPairs.empty() && contactPairs.empty()) return;
        std::erase_if(triggerPairs, [&](const auto& e) {
            return e.first.first == id || e.first.second == id || e.second.trigger.Get() == c ||
                   e.second.other.Get() == c;
        });
        std::erase_if(contactPairs, [&](const Key& k) { return k.first == id || k.second == id; });
    }

    // --- shapes ---
    void BuildShape(ColliderProxy& p) {
        // Clears the shape first, then the mesh interface, then the arrays, since each points into
        // the next. An early return leaves the shape null: the collider stays registered but has
        // no part in collisions until a later build succeeds.
        Collider& c = *p.collider;
        p.shape.reset();
        p.meshInterface.reset();
        p.vertexData.clear();
        p.indexData.clear();
        p.heightData.clear();
        p.shapeOffset = {};
        // Recorded before any early return, so a collider that cannot get a shape is not marked as
        // changed at every comparison.
        p.shapeKey = ShapeKeyOf(c);
        Vec3 s = Abs(c.GetObject().LossyScale());
        if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
            // Bullet takes half extents. The floor of 0.001 keeps flat boxes solid: size (2, 0, 4)
            // at scale 1 gives (1, 0.001, 2).
            Vec3 h = Scale(Abs(b->size), s) * 0.5f;
            p.shape = std::make_unique<btBoxShape>(
                btVector3(std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)));
        } else if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
            // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at
            // scale (1, 2, 1) gives 1.
            float r = std::fabs(sp->radius) * std::max({s.x, s.y, s.z});
            p.shape = std::make_unique<btSphereShape>(std::max(r, 1e-3f));
        } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
            auto mesh = m->SharedMesh();
            p.meshKey = mesh.get();
            p.meshVersion = mesh ? mesh->version : 0;
            if (!mesh || mesh->vertices.empty()) return;
            // Bullet's triangle mesh shape is meant for geometry that does not move, so a mesh on
            // a body becomes a hull. The choice is made here, so a collider has to be rebuilt when
            // it gains or loses a body.
            bool hull = m->convex || c.AttachedRigidbody();
            if (hull) {
                auto shape = std::make_unique<btConvexHullShape>();
                // `false` puts off the bounds update for each point; recalcLocalAabb then does it
                // once for all of them.
                for (auto& v : mesh->vertices) shape->addPoint(ToBt(Scale(v.position, s)), false);
                shape->recalcLocalAabb();
                p.shape = std::move(shape);
            } else {
                if (mesh->indices.size() < 3) return;
                for (auto& v : mesh->vertices) {
                    Vec3 q = Scale(v.position, s);
                    p.vertexData.insert(p.vertexData.end(), {q.x, q.y, q.z});
                }
                // A trailing incomplete triangle is dropped: 7 indices give the triangles starting
                // at 0 and 3.
                for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
                    for (int k = 0; k < 3; ++k) p.indexData.push_back(static_cast<int>(mesh->indices[i + k]));
                // Bullet keeps pointers into indexData and vertexData and copies nothing, so both
                // vectors must stay untouched for as long as the shape lives.
                p.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(p.indexData.size() / 3), p.indexData.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(mesh->vertices.size()), p.vertexData.data(),
                    3 * static_cast<int>(sizeof(btScalar)));
                p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshInterface.get(), true);
            }
        } else if (auto* h = dynamic_cast<HeightFieldCollider*>(&c)) {
            if (!h->Valid()) {
                Log::Error("HeightFieldCollider on " + c.GetObject().Path() +
                           " needs columns and rows of at least 2 and columns x rows heights (has " +
                           std::to_string(h->columns) + " x " + std::to_string(h->rows) + " and " +
                           std::to_string(h->heights.size()) + ")");
                return;
            }
            // Bullet reads the heights through a pointer, so it gets a copy of its own that edits
            // to the component do not reach. Heights beyond columns x rows are ignored.
            p.heightData.assign(h->heights.begin(), h->heights.begin() + static_cast<long>(h->columns) * h->rows);
            auto [lo, hi] = std::minmax_element(p.heightData.begin(), p.heightData.end());
            float minH = *lo, maxH = *hi;
            // Flat terrain would have a height range of zero, so the top is lifted a little.
            if (maxH - minH < 1e-4f) maxH = minH + 1e-4f;
            auto shape = std::make_unique<btHeightfieldTerrainShape>(h->columns, h->rows, p.heightData.data(), minH,
                                                                     maxH, 1, false);
            // The unscaled grid has cells of one unit, and n columns make n - 1 cells: size.x 10
            // with 11 columns gives cells 1 wide.
            shape->setLocalScaling(
                btVector3(h->size.x / (h->columns - 1) * s.x, h->size.y * s.y, h->size.z / (h->rows - 1) * s.z));
            // Bullet centres the grid on the middle of its height range.
            p.shapeOffset = {0, (minH + maxH) * 0.5f * h->size.y * s.y, 0};
            p.shape = std::move(shape);
        }
    }

    static void ColliderPose(const ColliderProxy& p, Vec3* pos, Quat* rot) {
        // BuildShape must have run first, as it sets shapeOffset. That offset already includes the
        // scale and is only rotated here. Heights from 0 to 4 at scale 1 give an offset of 2 up,
        // which puts Bullet's centred grid back on the object.
        Object& o = p.collider->GetObject();
        *rot = o.Rotation();
        *pos = o.TransformPoint(p.collider->center) + *rot * p.shapeOffset;
    }

    // Serves static geometry and triggers. Without a shape there is no Bullet object, so other
    // code tests p.object before using it.
    void AddStandalone(ColliderProxy& p) {
        if (!p.shape) return;
        Vec3 pos;
        Quat rot;
        ColliderPose(p, &pos, &rot);
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setWorldTransform(MakeTransform(pos, rot));
        p.object->setFriction(p.collider->friction);
        p.object->setRestitution(p.collider->bounciness);
        p.tag = {};
        // Bullet stores the address of this tag, and ResolveContact reads the collider back
        // through it.
        p.tag.collider = &p;
        p.object->setUserPointer(&p.tag);
        int flags = 0;
        if (p.isTrigger) {
            // Overlaps still produce manifolds for CollectTouches, but nothing is pushed, and
            // Raycast passes over the object.
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            flags |= p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            p.group = p.body ? GroupBodyTrigger : GroupTrigger;
            // Bullet skips pairs in which both objects are asleep. A carried trigger stays awake
            // so that its touches with sleeping bodies are still found.
            if (p.body) p.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            p.group = GroupStatic;
        }
        p.object->setCollisionFlags(flags);
        // Static geometry counts as asleep, as Bullet's own static bodies do: a body resting on it
        // then costs nothing until it wakes.
        if (!p.body) p.object->setActivationState(ISLAND_SLEEPING);
        p.lastPosition = pos;
        p.lastRotation = rot;
        world.addCollisionObject(p.object.get(), p.group, MaskFor(p.group));
        // Carried triggers are synced every step and need no watching. The wake-up lets sleepers
        // react to geometry that appears on or in them.
        if (!p.body) {
            Watch(p);
            WakeAround(*p.object);
        }
    }

    // --- bodies ---
    static btTransform BodyTransform(const Rigidbody& rb) {
        // The origin of a Bullet body is its centre of mass, not the object's origin. SyncOut
        // undoes this offset when it writes poses back.
        Object& o = rb.GetObject();
        Quat r = o.Rotation();
        return MakeTransform(o.Position() + r * rb.centerOfMass, r);
    }

    void ApplyDamping(BodyProxy& b) {
        // Bullet scales velocity by (1 - damping)^dt, so the decay does not depend on the step
        // length. Drag 1 gives damping 0.632 and leaves 0.368 of the speed after a second, whether
        // in one step or many. Negative drag counts as 0.
        Rigidbody& rb = *b.rigidbody;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        // Damping as a rate per second: exp(-drag) left after one second.
        b.body->setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
    }
    void ApplyConstraints(BodyProxy& b) {
        // A factor of 0 cancels what forces and impulses do along that axis. RebuildBody
        // multiplies carried-over velocities by the same factors, so a frozen axis starts at rest.
        int c = b.rigidbody->constraints;
        b.constraints = c;
        using namespace RigidbodyConstraints;
        b.body->setLinearFactor(
            btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
        b.body->setAngularFactor(
            btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    }
    // The flag keeps Bullet from giving the body the world's gravity later, and the explicit
    // setGravity takes effect now.
    void ApplyGravity(BodyProxy& b) {
        b.useGravity = b.rigidbody->useGravity;
        int f = b.body->getFlags();
        if (b.useGravity) {
            b.body->setFlags(f & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(world.getGravity());
        } else {
            b.body->setFlags(f | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would not notice that its gravity changed.
        b.body->activate(true);
    }

    void RebuildBody(BodyProxy& b) {
        // Replaces the Bullet body with one made from the component's current fields and the
        // shapes of its children. Those shapes must be up to date, which is why Flush settles
        // colliders before bodies.
        b.dirty = false;
        sleepersListed = false;
        Rigidbody& rb = *b.rigidbody;
        // The first build starts from the pending velocities, which also hold those saved when the
        // body was last unregistered. A rebuild carries on with the live ones.
        btVector3 v = ToBt(rb.pendingVelocity), w = ToBt(rb.pendingAngularVelocity);
        if (b.body) {
            v = b.body->getLinearVelocity();
            w = b.body->getAngularVelocity();
            if (b.inWorld) world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        // The body points at its motion state and compound, so it goes before they are replaced.
        b.body.reset();
        b.motion.reset();
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));

        Object& o = rb.GetObject();
        Vec3 op = o.Position();
        Quat orot = o.Rotation(), inv = orot.Inverse();
        std::vector<ColliderProxy*> kept;
        for (ColliderProxy* c : b.children) {
            if (!c->shape) {
                c->childIndex = -1;
                continue;
            }
            Vec3 cp;
            Quat cr;
            ColliderPose(*c, &cp, &cr);
            // Child positions count from the centre of mass, which is the compound's origin. A
            // collider 1 above the object with the centre of mass at y -0.5 sits at y 1.5 in the
            // compound.
            Vec3 rel = inv * (cp - op) - rb.centerOfMass;
            b.compound->addChildShape(MakeTransform(rel, (inv * cr).Normalized()), c->shape.get());
            // `kept` and the compound grow together, so this index is valid in both;
            // ResolveContact depends on that.
            c->childIndex = static_cast<int>(kept.size());
            kept.push_back(c);
        }
        // Shapeless colliders stay listed so that they join once they have a shape.
        for (ColliderProxy* c : b.children)
            if (!c->shape) kept.push_back(c);
        b.children = kept;

        b.kinematic = rb.isKinematic;
        b.mass = rb.mass;
        b.centerOfMass = rb.centerOfMass;
        b.inertiaTensor = rb.inertiaTensor;
        // Bullet takes mass 0 to mean immovable, so a dynamic body gets at least 0.0001.
        float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) {
            // A tensor set on the component wins, then the shapes decide. With no shapes the body
            // gets the inertia of a solid sphere of radius 1, 2/5 of its mass: 5 kg gives 2 on
            // each axis.
            if (rb.inertiaTensor.SqrLength() > 0)
                inertia = ToBt(Abs(rb.inertiaTensor));
            else if (b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(mass, mass, mass) * 0.4f;
        }
        btTransform t = BodyTransform(rb);
        b.motion = std::make_unique<btDefaultMotionState>(t);
        btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), b.compound.get(), inertia);
        // A body has one friction and one bounciness in Bullet however many colliders it carries,
        // and the first child supplies both.
        if (!b.children.empty() && b.children.front()->collider) {
            info.m_friction = b.children.front()->collider->friction;
            info.m_restitution = b.children.front()->collider->bounciness;
        }
        b.body = std::make_unique<btRigidBody>(info);
        b.tag = {};
        b.tag.body = &b;
        b.body->setUserPointer(&b.tag);
        // Set before the body joins the world, because Bullet looks at the flags when adding it.
        if (b.kinematic) {
            b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            b.group = GroupKinematic;
        } else {
            b.group = GroupDynamic;
            if (!rb.allowSleep || b.hasWheels) b.body->setActivationState(DISABLE_DEACTIVATION);
            // Fast small bodies sweep instead of tunnelling through thin walls.
            btVector3 lo, hi;
            b.compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 ext = (hi - lo) * 0.5f;
            // With a smallest half extent of 0.1, a body that moves more than 0.1 in a step is
            // swept as a sphere of radius 0.08, small enough to fit inside the shape.
            float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
            if (b.compound->getNumChildShapes() > 0) {
                b.body->setCcdMotionThreshold(smallest);
                b.body->setCcdSweptSphereRadius(smallest * 0.8f);
            }
        }
        world.addRigidBody(b.body.get(), b.group, MaskFor(b.group));
        b.inWorld = true;
        // Has to follow addRigidBody, which itself hands the world's gravity to bodies without the
        // disable flag.
        ApplyGravity(b);
        ApplyConstraints(b);
        ApplyDamping(b);
        if (!b.kinematic) {
            b.body->setLinearVelocity(v * b.body->getLinearFactor());
            b.body->setAngularVelocity(w * b.body->getAngularFactor());
        }
        // The starting point for noticing game moves. Without it SyncIn would compare the object
        // with an old pose and take the difference for a teleport.
        b.writtenPosition = o.Position();
        b.writtenRotation = o.Rotation();
    }

    // Null for static geometry, and also while the nearest Rigidbody is not registered.
    BodyProxy* BodyOf(const Collider& c) {
        Rigidbody* rb = c.AttachedRigidbody();
        return rb ? rb->proxy : nullptr;
    }

    void Flush() {
        // Bodies first need their colliders settled; a pass can mark more work (carried triggers).
        for (int pass = 0; pass < 4 && dirty; ++pass) {
            // Cleared before the work, so anything marked during this pass starts another one.
            // What is still marked after the fourth pass waits for the next call.
            dirty = false;
            for (auto& up : colliders) {
                if (!up) continue;
                ColliderProxy& p = *up;
                if (!p.dirty || !p.collider) continue;
                p.dirty = false;
                BodyProxy* target = BodyOf(*p.collider);
                bool trigger = p.collider->isTrigger;
                // A solid collider leaves its old compound even if it will rejoin the same body,
                // because its shape is about to be replaced and the compound must be made anew.
                if (p.body && !p.isTrigger) {
                    auto& ch = p.body->children;
                    ch.erase(std::remove(ch.begin(), ch.end(), &p), ch.end());
                    p.body->dirty = true;
                }
                // Runs before SetBody, since the wake test depends on whether the old object was
                // carried by a body.
                RemoveStandalone(p);
                p.isTrigger = trigger;
                SetBody(p, target);
                BuildShape(p);
                if (!trigger && target) {
                    target->children.push_back(&p);
                    target->dirty = true;
                } else {
                    AddStandalone(p);
                }
            }
            for (auto& b : bodies)
                if (b && b->dirty) RebuildBody(*b);
        }
        // Solid colliders on bodies have no object of their own, so an object together with a body
        // marks a carried trigger.
        carried.clear();
        for (auto& c : colliders)
            if (c && c->object && c->body) carried.push_back(c.get());
    }

    void MarkCollidersUnder(const Object& root) {
        // Walks into children that have bodies of their own as well; Flush finds the nearest body
        // for each collider again, so they end up where they belong. Colliders registered with
        // another world are passed over.
        for (auto& c : root.Components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->proxy && col->registeredWith == owner)
                col->proxy->dirty = true;
        for (auto& ch : root.Children()) MarkCollidersUnder(*ch);
        dirty = true;
    }

    // --- per step ---
    void SyncIn() {
        // Field changes come first, then the rebuilds they cause, then the poses, so that the last
        // pass works on finished bodies.
        for (auto& up : bodies) {
            if (!up) continue;
            BodyProxy& b = *up;
            if (!b.body) continue;
            Rigidbody& rb = *b.rigidbody;
            // These four go into the construction of a Bullet body, so a change needs a rebuild,
            // which then applies the remaining fields too. Gravity, constraints and drag are
            // changed in place below.
            if (rb.isKinematic != b.kinematic || rb.mass != b.mass || !(rb.centerOfMass == b.centerOfMass) ||
                !(rb.inertiaTensor == b.inertiaTensor)) {
                b.dirty = true;
                dirty = true;
                continue;
            }
            if (rb.useGravity != b.useGravity) ApplyGravity(b);
            if (rb.constraints != b.constraints) ApplyConstraints(b);
            if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) ApplyDamping(b);
            for (ColliderProxy* c : b.children)
                if (c->collider && (c->collider->isTrigger != c->isTrigger || ShapeKeyOf(*c->collider) != c->shapeKey ||
                                    MeshSwapped(*c))) {
                    c->dirty = true;
                    dirty = true;
                }
        }
        for (ColliderProxy* p : carried)
            if (p->collider && p->object &&
                (p->collider->isTrigger != p->isTrigger || ShapeKeyOf(*p->collider) != p->shapeKey)) {
                p->dirty = true;
                dirty = true;
            }
        // Before Flush, because a moved collider may turn out to need a new shape or a body.
        SyncMoved();
        if (dirty) Flush();

        for (auto& up : bodies) {
            if (!up) continue;
            BodyProxy& b = *up;
            if (!b.body) continue;
            Object& o = b.rigidbody->GetObject();
            if (b.shown) {
                // Still where the interpolation put it: back to the pose of the last step.
                b.shown = false;
                // A body stepped from 0 to 1 and shown at 0.4 goes back to 1 here. If the game has
                // moved the object since, its pose is kept and the branch below treats it as a
                // move.
                if (Near(o.Position(), b.shownPosition, 1e-4f) && Near(o.Rotation(), b.shownRotation)) {
                    o.SetPosition(b.stepPosition);
                    o.SetRotation(b.stepRotation);
                    b.writtenPosition = o.Position();
                    b.writtenRotation = o.Rotation();
                }
            }
            Vec3 pos = o.Position();
            Quat rot = o.Rotation();
            // Goes through the motion state, from which Bullet works out the velocity since the
            // last step, so a moving kinematic body pushes others instead of jumping through them.
            if (b.kinematic) {
                btTransform t = MakeTransform(pos + rot * b.centerOfMass, rot);
                b.motion->setWorldTransform(t);
            } else if (!Near(pos, b.writtenPosition, 1e-4f) || !Near(rot, b.writtenRotation)) {
                // The game moved the object: the body goes there, keeping its velocity.
                btTransform t = MakeTransform(pos + rot * b.centerOfMass, rot);
                // Bullet keeps the pose in several places. They are set together so that the jump
                // is not blended or swept from the old spot.
                b.body->setWorldTransform(t);
                b.body->setInterpolationWorldTransform(t);
                b.motion->setWorldTransform(t);
                b.body->activate(true);
                world.updateSingleAabb(b.body.get());
                b.writtenPosition = pos;
                b.writtenRotation = rot;
            }
            // Saved for PreStepPointVelocity, which needs the speeds from before the impact.
            b.preStepVelocity = FromBt(b.body->getLinearVelocity());
            b.preStepAngularVelocity = FromBt(b.body->getAngularVelocity());
        }
        // After the loop over bodies, which may just have put the objects carrying these triggers
        // back to their step pose.
        for (ColliderProxy* p : carried)
            if (p->object) SyncPose(*p);
    }

    // Puts a standalone object where its collider now is; a static one wakes what it leaves or meets.
    void SyncPose(ColliderProxy& p) {
        Vec3 pos;
        Quat rot;
        ColliderPose(p, &pos, &rot);
        if (Near(pos, p.lastPosition) && Near(rot, p.lastRotation)) return;
        // Woken twice, around the old bounds and again around the new: once for bodies that lose
        // their support and once for those it now touches.
        if (!p.body) WakeAround(*p.object);
        p.object->setWorldTransform(MakeTransform(pos, rot));
        p.lastPosition = pos;
        p.lastRotation = rot;
        world.updateSingleAabb(p.object.get());
        if (!p.body) WakeAround(*p.object);
    }

    // Static colliders under the objects the game moved since the last step.
    void SyncMoved() {
        if (moved.empty()) return;
        // Each object once, in the order the game moved them, so that runs repeat.
        movedScratch.clear();
        for (auto& r : moved)
            if (Object* o = r.Get()) movedScratch.push_back(o);
        moved.clear();
        movedOrder.clear();
        // Moves of A, B, A become (A, 0), (B, 1), (A, 2). Sorting by address and removing repeats
        // keeps each object's earliest index, and sorting by index restores A, B. Addresses differ
        // between runs, so their order must not decide the result.
        for (size_t i = 0; i < movedScratch.size(); ++i) movedOrder.emplace_back(movedScratch[i], i);
        std::sort(movedOrder.begin(), movedOrder.end());
        movedOrder.erase(std::unique(movedOrder.begin(), movedOrder.end(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; }),
                         movedOrder.end());
        std::sort(movedOrder.begin(), movedOrder.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        for (auto& [o, i] : movedOrder) SyncSubtree(*o);
    }

    void SyncSubtree(Object& o) {
        // Children move with their parent, so the whole subtree is visited. An object reached
        // twice costs little, as SyncPose finds it already in place.
        for (auto& c : o.Components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->proxy && col->registeredWith == owner)
                SyncStatic(*col->proxy);
        for (auto& ch : o.Children()) SyncSubtree(*ch);
    }

    void SyncStatic(ColliderProxy& p) {
        // A dirty collider is placed by Flush, and one on a body follows that body, so neither is
        // handled here.
        if (!p.collider || p.dirty || p.body || !p.object) return;
        // The BodyOf test catches an object that was put under a Rigidbody: its collider has to
        // leave the static geometry and join the compound.
        if (p.collider->isTrigger != p.isTrigger || ShapeKeyOf(*p.collider) != p.shapeKey || MeshSwapped(p) ||
            BodyOf(*p.collider)) {
            p.dirty = true;
            dirty = true;
            return;
        }
        if (ChainChanged(p)) {
            Unwatch(p);
            Watch(p);
        }
        SyncPose(p);
    }

    void SyncOut() {
        for (auto& up : bodies) {
            if (!up) continue;
            BodyProxy& b = *up;
            if (!b.body || b.kinematic) continue;
            // The pose before this step, from which Interpolate blends.
            b.previousPosition = b.writtenPosition;
            b.previousRotation = b.writtenRotation;
            // A sleeping body gets equal start and end poses, so interpolation shows it at rest
            // and its object is not written.
            if (!b.body->isActive()) {
                b.stepPosition = b.writtenPosition;
                b.stepRotation = b.writtenRotation;
                continue;
            }
            const btTransform& t = b.body->getWorldTransform();
            Quat rot = FromBt(t.getRotation()).Normalized();
            Vec3 pos = FromBt(t.getOrigin()) - rot * b.centerOfMass;
            Object& o = b.rigidbody->GetObject();
            o.SetPosition(pos);
            o.SetRotation(rot);
            // Read back from the object rather than taken from pos, since going through a parent's
            // transform can round the value. SyncIn compares with what the object reports.
            b.writtenPosition = b.stepPosition = o.Position();
            b.writtenRotation = b.stepRotation = o.Rotation();
        }
    }

    // Shows bodies between the last two steps: previous 2, step 4 and alpha 0.25 give 2.5.
    // Kinematic bodies are left out because the game sets their pose itself.
    void Interpolate(float alpha) {
        for (auto& up : bodies) {
            if (!up) continue;
            BodyProxy& b = *up;
            if (!b.body || b.kinematic || !b.rigidbody->interpolate) continue;
            Object& o = b.rigidbody->GetObject();
            // Only a body the game has not moved since the step (or since it was last shown).
            Vec3 p = o.Position();
            Quat r = o.Rotation();
            bool atStep = Near(p, b.stepPosition, 1e-4f) && Near(r, b.stepRotation);
            bool atShown = b.shown && Near(p, b.shownPosition, 1e-4f) && Near(r, b.shownRotation);
            // The game moved the object, so its pose stands, and clearing `shown` keeps SyncIn
            // from restoring the step pose over it.
            if (!atStep && !atShown) {
                b.shown = false;
                continue;
            }
            o.SetPosition(Lerp(b.previousPosition, b.stepPosition, alpha));
            o.SetRotation(Quat::Slerp(b.previousRotation, b.stepRotation, alpha));
            b.shownPosition = o.Position();
            b.shownRotation = o.Rotation();
            b.shown = true;
        }
    }

    void UpdateWheels(PhysicsWorld& self, float dt) {
        // Each body's wheels share its weight by where they stand around the centre of mass.
        for (auto& g : wheelGroups) g.second.clear();
        // Groups from `used` onward are leftovers whose vectors are kept for their memory; their
        // body pointers are not read.
        size_t used = 0;
        for (WheelCollider* w : wheels) {
            if (!w->IsActiveAndEnabled()) continue;
            Rigidbody* rb = w->AttachedRigidbody();
            if (!rb || !rb->proxy || !rb->proxy->body) {
                w->isGrounded = false;
                continue;
            }
            size_t g = 0;
            while (g < used && wheelGroups[g].first != rb) ++g;
            if (g == used) {
                if (used == wheelGroups.size()) wheelGroups.emplace_back();
                wheelGroups[used].first = rb;
                wheelGroups[used].second.clear();
                ++used;
            }
            wheelGroups[g].second.push_back(w);
        }
        for (size_t g = 0; g < used; ++g) {
            Rigidbody* rb = wheelGroups[g].first;
            auto& list = wheelGroups[g].second;
            BodyProxy& b = *rb->proxy;
            // Remembered on the proxy so that RebuildBody also keeps the body awake. The state is
            // set here as well for a body built before its wheels were seen.
            if (!b.hasWheels) {
                b.hasWheels = true;
                if (!b.kinematic) b.body->setActivationState(DISABLE_DEACTIVATION);
            }
            // Shares are set for the whole group before the first wheel simulates.
            AssignSprungMass(*rb, list);
            for (WheelCollider* w : list) w->Simulate(self, *rb, dt);
        }
    }

    static void AssignSprungMass(Rigidbody& rb, const std::vector<WheelCollider*>& list) {
        // The result is the load each wheel carries at rest. Four wheels at x +-1, two at z 1 and
        // two at z -2, under 1200 kg give det 144, c0 0.278, c1 0 and c2 0.056: 400 kg on each
        // front wheel and 200 on each rear one. The moments balance, 800 x 1 against 400 x 2.
        float m = rb.isKinematic ? 0.0f : rb.mass;
        size_t n = list.size();
        Object& o = rb.GetObject();
        Quat inv = o.Rotation().Inverse();
        Vec3 com = rb.WorldCenterOfMass();
        std::vector<float> x(n), z(n);
        double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
        for (size_t i = 0; i < n; ++i) {
            Vec3 l = inv * (list[i]->MountPosition() - com);
            x[i] = l.x;
            z[i] = l.z;
            sx += l.x;
            sz += l.z;
            sxx += l.x * l.x;
            szz += l.z * l.z;
            sxz += l.x * l.z;
        }
        // Least-norm shares w with sum w = m and the moments about the centre of mass zero:
        // w = A^T (A A^T)^-1 (m, 0, 0), A the rows (1, x, z).
        double M[3][3] = {{double(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
        double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                     M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                     M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
        // Equal shares stand when there are fewer than three wheels or all mounts lie on one line,
        // where the system has no unique solution.
        std::vector<float> w(n, n ? m / float(n) : 0.0f);
        if (n >= 3 && std::fabs(det) > 1e-6) {
            // First column of the inverse: (M^-1)(1,0,0).
            double c0 = (M[1][1] * M[2][2] - M[1][2] * M[2][1]) / det;
            double c1 = -(M[1][0] * M[2][2] - M[1][2] * M[2][0]) / det;
            double c2 = (M[1][0] * M[2][1] - M[1][1] * M[2][0]) / det;
            double total = 0;
            for (size_t i = 0; i < n; ++i) {
                // A wheel cannot pull the body down, so a negative share becomes 0, and the others
                // are scaled below to add up to m again.
                w[i] = static_cast<float>(std::max(0.0, m * (c0 + c1 * x[i] + c2 * z[i])));
                total += w[i];
            }
            if (total > 1e-6)
                for (auto& v : w) v = static_cast<float>(v * m / total);
        }
        for (size_t i = 0; i < n; ++i) list[i]->sprungMass = w[i];
    }

    // --- events ---
    static void Receivers(const ColliderProxy& p, std::vector<Ref<Component>>& out) {
        // The collider's own object comes first, then the body's object if it is a different one,
        // so no component is listed twice. Handles are stored because a callback may destroy a
        // later receiver.
        Object* own = p.collider->OwnerObject();
        Object* bodyObj = p.body && p.body->rigidbody ? p.body->rigidbody->OwnerObject() : nullptr;
        for (Object* o : {own, bodyObj == own ? nullptr : bodyObj}) {
            if (!o) continue;
            for (auto& c : o->Components())
                if (c->IsActiveAndEnabled() && !c->LifecycleState().destroyed) out.emplace_back(c.get());
        }
    }

    // Events in four phases: collect this step's touching pairs from the manifolds, diff them
    // against the last step's triggers and contacts (sorted keys, buffers kept from step to step,
    // contact points gathered only for new pairs), then deliver.
    void Events(World* w) {
        // Delivery comes last because callbacks run game code that may unregister colliders; by
        // then the stored pairs are complete. Without a world nothing is sent, but the pairs are
        // still updated.
        CollectTouches();
        std::vector<TriggerPair> entered, exited;
        DiffTriggers(entered, exited);
        std::vector<Enter> enters;
        DiffContacts(enters);
        if (w) Deliver(entered, exited, enters);
    }

    struct Enter {
        std::vector<Ref<Component>> receivers;
        Collision collision;
    };

    void CollectTouches() {
        triggerTouches.clear();
        contactTouches.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int pts = m->getNumContacts();
            // Bullet keeps points that are close but apart, with a positive distance. Only a
            // manifold with at least one point at or below 0 counts as touching.
            int first = 0;
            while (first < pts && m->getContactPoint(first).getDistance() > 0.0f) ++first;
            if (first == pts) continue;
            const btManifoldPoint& pt = m->getContactPoint(first);
            ColliderProxy* ca = ResolveContact(m->getBody0(), pt.m_index0);
            ColliderProxy* cb = ResolveContact(m->getBody1(), pt.m_index1);
            if (!ca || !cb || !ca->collider || !cb->collider) continue;
            // Parts of one body do not report each other, such as a trigger carried by the body
            // whose solid collider it overlaps.
            if (ca->body && ca->body == cb->body) continue;
            if (ca->isTrigger || cb->isTrigger) {
                if (ca->isTrigger && cb->isTrigger) continue;
                ColliderProxy* trig = ca->isTrigger ? ca : cb;
                ColliderProxy* other = ca->isTrigger ? cb : ca;
                // Keyed by body so that a body enters once: if body 7 has three colliders in
                // trigger 12, all three touches share the key (12, 7).
                uint64_t otherKey = other->body ? other->body->id : other->id;
                triggerTouches.push_back({{trig->id, otherKey}, trig, other});
                continue;
            }
            uint64_t ka = ca->body ? ca->body->id : ca->id, kb = cb->body ? cb->body->id : cb->id;
            // Ids 9 and 4 become the key (4, 9) whichever way Bullet listed them, so the same pair
            // is recognised at the next step.
            bool swapped = kb < ka;
            contactTouches.push_back({swapped ? Key{kb, ka} : Key{ka, kb}, i, swapped});
        }
        // Stable: the first manifold of a pair names its colliders, as Bullet listed them.
        std::stable_sort(triggerTouches.begin(), triggerTouches.end(),
                         [](const TriggerTouch& x, const TriggerTouch& y) { return x.key < y.key; });
        std::stable_sort(contactTouches.begin(), contactTouches.end(),
                         [](const ContactTouch& x, const ContactTouch& y) { return x.key < y.key; });
    }

    void DiffTriggers(std::vector<TriggerPair>& entered, std::vector<TriggerPair>& exited) {
        // Merges two sorted lists. With A and C from the last step and B and C now, A exits, B
        // enters and C is carried over. Both lists must be in key order, or stays would show up as
        // an exit and an enter.
        triggerScratch.clear();
        size_t old = 0;
        for (size_t i = 0; i < triggerTouches.size(); ++i) {
            const TriggerTouch& t = triggerTouches[i];
            if (i > 0 && triggerTouches[i - 1].key == t.key) continue;
            while (old < triggerPairs.size() && triggerPairs[old].first < t.key)
                exited.push_back(triggerPairs[old++].second);
            if (old < triggerPairs.size() && triggerPairs[old].first == t.key) {
                // A stay is told with the collider that entered.
                TriggerPair kept = triggerPairs[old++].second;
                // The collider that entered may be gone while its body still touches through
                // another one, which then takes its place for the later exit call.
                if (!kept.other) kept.other = t.other->collider;
                triggerScratch.emplace_back(t.key, kept);
            } else {
                TriggerPair fresh{t.trigger->collider, t.other->collider};
                entered.push_back(fresh);
                triggerScratch.emplace_back(t.key, fresh);
            }
        }
        while (old < triggerPairs.size()) exited.push_back(triggerPairs[old++].second);
        triggerPairs.swap(triggerScratch);
    }

    void DiffContacts(std::vector<Enter>& enters) {
        contactScratch.clear();
        size_t old = 0;
        for (size_t i = 0; i < contactTouches.size();) {
            // One pair can have several manifolds; sorting put them side by side, and i to end
            // spans them.
            size_t end = i + 1;
            while (end < contactTouches.size() && contactTouches[end].key == contactTouches[i].key) ++end;
            const Key& k = contactTouches[i].key;
            contactScratch.push_back(k);
            while (old < contactPairs.size() && contactPairs[old] < k) ++old;
            bool known = old < contactPairs.size() && contactPairs[old] == k;
            if (!known) NewContact(i, end, enters);
            i = end;
        }
        contactPairs.swap(contactScratch);
    }

    // The points of a pair that just touched, from all its manifolds, with normals toward the
    // pair's first side.
    void NewContact(size_t from, size_t to, std::vector<Enter>& enters) {
        ContactAccum acc;
        for (size_t t = from; t < to; ++t) {
            const ContactTouch& touch = contactTouches[t];
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(touch.manifold);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > 0.0f) continue;
                ColliderProxy* ca = ResolveContact(m->getBody0(), pt.m_index0);
                ColliderProxy* cb = ResolveContact(m->getBody1(), pt.m_index1);
                if (!ca || !cb || !ca->collider || !cb->collider) continue;
                Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from B toward A
                if (touch.swapped) {
                    std::swap(ca, cb);
                    normal = -normal;
                }
                // The first point decides which colliders the event names; later points add only
                // their position, normal and impulse.
                if (!acc.a) {
                    acc.a = ca;
                    acc.b = cb;
                }
                Vec3 p = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                if (!acc.hasPoint) {
                    acc.firstPoint = p;
                    acc.hasPoint = true;
                }
                acc.impulseOnA += normal * pt.getAppliedImpulse();
                acc.points.push_back({p, normal, pt.getDistance()});
            }
        }
        if (!acc.a) return;
        // Both velocities are taken at the same point, so the difference is the speed at which the
        // surfaces met, spin included.
        Vec3 va = PreStepPointVelocity(acc.a, acc.firstPoint), vb = PreStepPointVelocity(acc.b, acc.firstPoint);
        for (int side = 0; side < 2; ++side) {
            ColliderProxy* self = side == 0 ? acc.a : acc.b;
            ColliderProxy* other = side == 0 ? acc.b : acc.a;
            Enter e;
            Receivers(*self, e.receivers);
            e.collision.collider = other->collider;
            e.collision.rigidbody = other->body ? other->body->rigidbody : nullptr;
            e.collision.object =
                e.collision.rigidbody ? e.collision.rigidbody->OwnerObject() : other->collider->OwnerObject();
            // The other's velocity minus the receiver's: if A falls at 5 onto static B, A is told
            // 5 upward and B is told 5 downward.
            e.collision.relativeVelocity = side == 0 ? vb - va : va - vb;
            e.collision.impulse = side == 0 ? acc.impulseOnA : -acc.impulseOnA;
            for (auto& cp : acc.points)
                e.collision.contacts.push_back({cp.point, side == 0 ? cp.normal : -cp.normal, cp.separation});
            enters.push_back(std::move(e));
        }
    }

    static void Deliver(const std::vector<TriggerPair>& entered, const std::vector<TriggerPair>& exited,
                        std::vector<Enter>& enters) {
        auto deliverTrigger = [&](const TriggerPair& pr, bool enter) {
            Collider* t = pr.trigger.Get();
            Collider* o = pr.other.Get();
            // Callbacks run earlier in this delivery may have destroyed or unregistered either
            // side; such a pair is skipped.
            if (!t || !o || !t->proxy || !o->proxy) return;
            std::vector<Ref<Component>> toTrigger, toOther;
            Receivers(*t->proxy, toTrigger);
            Receivers(*o->proxy, toOther);
            for (auto& r : toTrigger)
                if (Component* c = r.Get()) {
                    // Held as a handle and read again at each call, because one receiver may
                    // destroy the collider before the next is told.
                    Ref<Collider> arg = o;
                    if (enter)
                        Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(arg.Get()); });
                    else
                        Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(arg.Get()); });
                }
            for (auto& r : toOther)
                if (Component* c = r.Get()) {
                    Ref<Collider> arg = t;
                    if (enter)
                        Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(arg.Get()); });
                    else
                        Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(arg.Get()); });
                }
        };
        // Exits go out before enters, so a component that counts what is inside does not see old
        // and new occupants at once.
        for (auto& pr : exited) deliverTrigger(pr, false);
        for (auto& pr : entered) deliverTrigger(pr, true);
        // These receivers were listed before the trigger calls ran, so each one is checked again
        // for being alive and active.
        for (auto& e : enters)
            for (auto& r : e.receivers)
                if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                    Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(e.collision); });
    }
};

// ---------------- PhysicsWorld ----------------

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) { impl->owner = this; }
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the service must not reach back into it.
    for (auto& c : impl->colliders)
        if (c && c->collider) {
            c->collider->proxy = nullptr;
            c->collider->registeredWith = nullptr;
        }
    for (auto& b : impl->bodies)
        if (b && b->rigidbody) {
            b->rigidbody->proxy = nullptr;
            b->rigidbody->registeredWith = nullptr;
        }
    for (WheelCollider* w : impl->wheels) w->registeredWith = nullptr;
}

PhysicsWorld& PhysicsWorld::Ensure(World& w) {
    if (auto* p = w.GetSystem<PhysicsWorld>()) return *p;
    auto p = std::make_shared<PhysicsWorld>();
    p->world = &w;
    w.AddSystem(p);
    return *p;
}

PhysicsWorld* PhysicsWorld::Find(const World& w) { return w.GetSystem<PhysicsWorld>(); }

Vec3 PhysicsWorld::Gravity() const { return FromBt(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(Vec3 g) {
    impl->world.setGravity(ToBt(g));
    // Bullet passes new gravity on to awake bodies only; this loop reaches the sleeping ones too.
    for (auto& b : impl->bodies)
        if (b && b->body && b->useGravity) b->body->setGravity(ToBt(g));
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const Rigidbody* ignore) {
    // Brings in colliders registered or changed since the last step. Objects that were merely
    // moved are still found where that step left them.
    Flush();
    Vec3 d = direction.Normalized();
    if (d.SqrLength() == 0 || maxDistance <= 0) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + d * maxDistance);
    const btCollisionObject* ig = ignore && ignore->proxy && ignore->proxy->body ? ignore->proxy->body.get() : nullptr;
    RayCandidates candidates(from, to, impl->rayScratch);
    impl->broadphase.rayTest(from, to, candidates);
    RayResult best;
    // Slightly above 1 so that a hit exactly at maxDistance passes the strict comparison in
    // RayShape; fractions beyond 1 are refused below.
    best.fraction = 1.0f + 1e-6f;
    for (const btCollisionObject* o : candidates.found) {
        // Leaves out the ignored body and triggers, which have no contact response.
        if (o == ig || !o->hasContactResponse() || !o->getUserPointer()) continue;
        RayShape(o, o->getCollisionShape(), o->getWorldTransform(), from, to, -1, &best);
    }
    if (!best.object || best.fraction > 1) return false;
    if (hit) {
        hit->point = origin + d * (best.fraction * maxDistance);
        hit->normal = FromBt(best.normal).Normalized();
        hit->distance = best.fraction * maxDistance;
        ColliderProxy* p = ResolveContact(best.object, best.childIndex);
        hit->collider = p ? p->collider : nullptr;
    }
    return true;
}

void PhysicsWorld::Flush() {
    if (impl->dirty) impl->Flush();
}

void PhysicsWorld::ObjectMoved(Object& o) {
    auto& m = impl->moved;
    // Comparing with the last entry is enough to stop one object written many times in a row from
    // filling the list; SyncMoved removes the other repeats.
    if (m.empty() || m.back().Get() != &o) m.emplace_back(&o);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (!c->proxy) return;
    c->proxy->dirty = true;
    impl->dirty = true;
}

void PhysicsWorld::BodySlept() { impl->sleepersListed = false; }

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    impl->SyncIn();
    // Bounds are refreshed before the wheels run, so that rays cast during Simulate find bodies
    // that SyncIn has just moved.
    impl->world.updateAabbs();
    impl->UpdateWheels(*this, dt);
    // With 0 substeps Bullet makes a single step of exactly dt and does no time keeping of its
    // own.
    impl->world.stepSimulation(dt, 0, dt);
    impl->sleepersListed = false;
    ++steps;
    impl->SyncOut();
    impl->Events(world ? world : World::CurrentPtr());
}

void PhysicsWorld::AfterRoutines(float, float) {
    World* w = world ? world : World::CurrentPtr();
    if (!w || steps == 0) return;
    const TimeState& t = w->Clock();
    // The share of a step that has passed since the last one: time 1.03, fixedTime 1.02 and a step
    // of 0.02 give 0.5. Without a step length the latest pose is shown.
    float alpha = t.fixedDeltaTime > 0 ? Clamp01(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime)) : 1.0f;
    impl->Interpolate(alpha);
}

// Only creates the proxy, which starts out dirty. Shape and object come with the next Flush, when
// the object's other components and parents can be taken into account.
void PhysicsWorld::Register(Collider* c) {
    if (c->proxy) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = c;
    p->id = impl->nextId++;
    c->proxy = p.get();
    c->registeredWith = this;
    p->slot = impl->colliders.size();
    impl->colliders.push_back(std::move(p));
    impl->dirty = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderProxy* p = c->proxy;
    c->proxy = nullptr;
    c->registeredWith = nullptr;
    if (!p) return;
    impl->RemoveStandalone(*p);
    if (p->body && !p->isTrigger) {
        auto& ch = p->body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), p), ch.end());
        // The compound points at this shape: rebuild it before the shape goes.
        impl->RebuildBody(*p->body);
    }
    impl->PurgePairs(p->id, c);
    // `carried` holds plain pointers and is otherwise renewed only by Flush, so the proxy must
    // leave it before it is freed.
    if (p->body) std::erase(impl->carried, p);
    Impl::SetBody(*p, nullptr);
    p->collider = nullptr;
    Impl::Vacate(impl->colliders, p->slot, impl->vacantColliders);
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->proxy) return;
    auto p = std::make_unique<BodyProxy>();
    p->rigidbody = b;
    p->id = impl->nextId++;
    b->proxy = p.get();
    b->registeredWith = this;
    p->slot = impl->bodies.size();
    impl->bodies.push_back(std::move(p));
    ++bodyGeneration;
    // Colliders already registered below may have been static or on a body higher up; marking them
    // makes Flush attach them to this one.
    impl->MarkCollidersUnder(b->GetObject());
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    BodyProxy* p = b->proxy;
    if (!p) return;
    if (p->body) {
        // Kept on the component so that RebuildBody can go on with them if the body is registered
        // again.
        b->pendingVelocity = FromBt(p->body->getLinearVelocity());
        b->pendingAngularVelocity = FromBt(p->body->getAngularVelocity());
        if (p->inWorld) impl->world.removeRigidBody(p->body.get());
    }
    impl->sleepersListed = false;
    // Cleared before the colliders are settled again, so that BodyOf no longer leads them to the
    // proxy that is about to be freed.
    b->proxy = nullptr;
    b->registeredWith = nullptr;
    ++bodyGeneration;
    // In the order they joined, as a walk of the whole list would meet them.
    std::vector<ColliderProxy*> members = std::move(p->members);
    p->members.clear();
    std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderProxy* c : members) {
        c->body = nullptr;
        c->childIndex = -1;
        // The next Flush attaches each collider to another body further up or makes it static.
        c->dirty = true;
        impl->RemoveStandalone(*c);
        impl->dirty = true;
    }
    if (!members.empty()) std::erase_if(impl->carried, [p](ColliderProxy* c) { return !c->body; });
    impl->PurgePairs(p->id, nullptr);
    Impl::Vacate(impl->bodies, p->slot, impl->vacantBodies);
}

void PhysicsWorld::Register(WheelCollider* w) {
    // Registering twice must not list the wheel twice, or it would be simulated twice in a step.
    if (std::find(impl->wheels.begin(), impl->wheels.end(), w) == impl->wheels.end()) impl->wheels.push_back(w);
    w->registeredWith = this;
}

void PhysicsWorld::Unregister(WheelCollider* w) {
    auto& v = impl->wheels;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
    w->registeredWith = nullptr;
}

}  // namespace eng
