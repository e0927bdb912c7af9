#pragma once
// Internal to engine/physics: the Bullet objects behind colliders and bodies. Only physics .cpp
// files include this; the public headers know these records only by name.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {

class Collider;
class Rigidbody;
class WheelCollider;
class Object;

namespace physics_detail {

struct BodyProxy;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups: static geometry and standalone triggers never pair with each other, so a
// city of static colliders costs nothing until something moves through it.
enum Group : int {
    GroupDynamic = 1,
    GroupStatic = 2,
    GroupKinematic = 4,
    GroupTrigger = 8,       // a trigger on its own (no body)
    GroupBodyTrigger = 16,  // a trigger carried by a body
};
int MaskFor(int group);

// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
    BodyProxy* body = nullptr;                 // a rigid body's compound
    struct ColliderProxy* collider = nullptr;  // a standalone static or trigger object
};

struct ColliderProxy {
    Collider* collider = nullptr;  // cleared on unregister, before the proxy goes
    uint64_t id = 0;
    size_t slot = 0;  // index in the world's list, so that leaving costs no search
    bool dirty = true;
    bool isTrigger = false;
    BodyProxy* body = nullptr;  // the body this collider belongs to (solid: compound child; trigger: carrier)
    int childIndex = -1;        // index in the body's compound
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> scaledWrapper;  // scaled triangle meshes
    std::unique_ptr<btCollisionObject> object;        // standalone static or trigger object
    ObjectTag tag;
    // Mesh and height data the shapes point into.
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> heightData;
    std::array<float, 16> shapeKey{};  // what the shape was built from
    Vec3 shapeOffset{};                // the shape's origin from the collider's centre (height fields)
    const void* meshKey = nullptr;
    uint64_t meshVersion = 0;
    Vec3 lastPosition{};
    Quat lastRotation{};
    int group = 0;
    std::vector<Ref<Object>> watching;  // the object and its parents, while static
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    uint64_t id = 0;
    size_t slot = 0;  // index in the world's list
    bool dirty = true;
    bool inWorld = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion;
    std::vector<ColliderProxy*> children;  // solid colliders, in compound order
    std::vector<ColliderProxy*> members;   // every collider whose `body` is this one, solid or trigger
    ObjectTag tag;
    // Field values as last applied to Bullet.
    float mass = -1;
    bool kinematic = false;
    bool useGravity = true;
    int constraints = -1;
    float drag = -1, angularDrag = -1;
    Vec3 centerOfMass{};
    Vec3 inertiaTensor{};
    bool hasWheels = false;
    // The object pose last written after a step: a different pose means the game moved it.
    Vec3 writtenPosition{};
    Quat writtenRotation{};
    // Interpolation: the poses before and after the last step, and the one shown between.
    Vec3 previousPosition{}, stepPosition{}, shownPosition{};
    Quat previousRotation{}, stepRotation{}, shownRotation{};
    bool shown = false;
    Vec3 preStepVelocity{};
    Vec3 preStepAngularVelocity{};
    int group = 0;
};

// The compound-child or standalone collider a contact point touched.
ColliderProxy* ResolveContact(const btCollisionObject* object, int childIndex);

}  // namespace physics_detail
}  // namespace eng
