#include "game/race/TrackManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

CARSHOP_COMPONENT(TrackManager) {
    t.Field("_waypointManager", &TrackManager::_waypointManager)
        .Field("_target", &TrackManager::_target)
        .Field("_lato", &TrackManager::_lato)
        .Field("_latf", &TrackManager::_latf)
        .Field("_laso", &TrackManager::_laso)
        .Field("_lasf", &TrackManager::_lasf)
        .Field("_progressDistance", &TrackManager::_progressDistance)
        .Field("_speed", &TrackManager::_speed)
        .Field("_startPosition", &TrackManager::_startPosition)
        .Field("_cName", &TrackManager::_cName)
        .Field("lapLength", &TrackManager::lapLength)
        .Method("PutBackOnTrack", &TrackManager::PutBackOnTrack);
}

int TrackManager::CurrentLap() const {
    float lap = lapLength > 0 ? lapLength : 1860.0f;
    // A car on the grid stands behind the line: still on its first lap.
    return std::max(static_cast<int>(std::floor(_progressDistance / lap)) + 1, 1);
}

void TrackManager::Start() {
    _progressDistance = StartingProgress();
    // From where the car stands, so the first frame does not read the whole way from the origin
    // as speed.
    _lastPosition = GetObject().Position();
}

float TrackManager::StartingProgress() {
    WaypointManager* circuit = _waypointManager.Get();
    if (!circuit || circuit->distances.empty()) return 0;
    const float loop = circuit->distances.back();
    if (loop <= 0) return 0;
    // Where the car stands along the circuit, signed about the line, so that the grid's order is
    // the first order of the race and a car behind the line covers that distance too.
    const Vec3 at = GetObject().Position();
    float best = 0, bestSq = 1e30f;
    for (float d = 0; d < loop; d += 1.0f) {
        Vec3 q = circuit->GetRoutePosition(d);
        float sq = (q.x - at.x) * (q.x - at.x) + (q.z - at.z) * (q.z - at.z);
        if (sq < bestSq) {
            bestSq = sq;
            best = d;
        }
    }
    return best > loop * 0.5f ? best - loop : best;
}

void TrackManager::Update() {
    WaypointManager& circuit = *_waypointManager;
    const Vec3 position = GetObject().Position();
    const float dt = Time::DeltaTime();
    if (dt > 0) _speed = Lerp(_speed, Distance(_lastPosition, position) / Time::FixedDeltaTime(), dt);

    if (Object* target = _target.Get()) {
        // The lead grows with speed: at _speed 20 the defaults place the target 7 ahead and take
        // its heading from 14 ahead.
        target->SetPosition(circuit.GetRoutePosition(_progressDistance + _lato + _latf * _speed));
        Vec3 ahead = circuit.GetRoutePoint(_progressDistance + _laso + _lasf * _speed).direction;
        if (ahead.SqrLength() > 0) target->SetRotation(Quat::LookRotation(ahead));
    }

    _progressPoint = circuit.GetRoutePoint(_progressDistance);
    Vec3 delta = _progressPoint.position - position;
    // A negative dot product means the point lies behind the car. Progress then gains half the
    // gap, so 4 past adds 2, and it never falls when the car goes backwards.
    if (Dot(delta, _progressPoint.direction) < 0) _progressDistance += delta.Length() * 0.5f;

    _lastPosition = position;
}

void TrackManager::PutBackOnTrack(float lateral) {
    WaypointManager& circuit = *_waypointManager;
    RoutePoint p = circuit.GetRoutePoint(_progressDistance);
    Vec3 forward = ProjectOnPlane(p.direction, Vec3::Up()).Normalized();
    if (forward.SqrLength() < 0.5f) forward = GetObject().Forward();
    Vec3 right = Cross(Vec3::Up(), forward).Normalized();
    // The waypoints ride half a metre over the road; the car's origin sits on it, dropped a
    // little so the springs take the weight without a jolt.
    Vec3 at = p.position + right * lateral;
    at.y = 0.15f;
    GetObject().SetPositionAndRotation(at, Quat::LookRotation(forward));
    if (Rigidbody* rb = GetObject().GetComponent<Rigidbody>()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->WakeUp();
    }
    _lastPosition = at;
    _speed = 0;
}
