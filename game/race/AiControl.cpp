/*
 * Drives a race car from the physics step by handing CarEngine steering and throttle through
 * GetInput. There are two drivers. With a TrackManager and its waypoints, Start builds a racing
 * line with planned speeds, and FixedUpdate follows it through DriveTheLine, where TrafficOffset
 * shifts the aim around other cars and may cap the speed. Without them FixedUpdate steers at
 * _target with a little wander. _start gates both, and the speeds are worked out beforehand, so
 * PlanSpeeds must run again when the difficulty changes.
 */
#include "game/race/AiControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/Prefs.h"
#include "game/race/CarEngine.h"
#include "game/race/TrackManager.h"
#include "game/race/WaypointManager.h"

using namespace eng;

CARSHOP_COMPONENT(AiControl) {
    t.Field("_brakeCondition", &AiControl::_brakeCondition)
        .Field("_cautiousSpeedFactor", &AiControl::_cautiousSpeedFactor)
        .Field("_cautiousMaxAngle", &AiControl::_cautiousMaxAngle)
        .Field("_cautiousMaxDistance", &AiControl::_cautiousMaxDistance)
        .Field("_cautiousAngularVelocityFactor", &AiControl::_cautiousAngularVelocityFactor)
        .Field("_steerSensitivity", &AiControl::_steerSensitivity)
        .Field("_accelSensitivity", &AiControl::_accelSensitivity)
        .Field("_brakeSensitivity", &AiControl::_brakeSensitivity)
        .Field("_lateralWanderDistance", &AiControl::_lateralWanderDistance)
        .Field("_lateralWanderSpeed", &AiControl::_lateralWanderSpeed)
        .Field("_accelWanderAmount", &AiControl::_accelWanderAmount)
        .Field("_accelWanderSpeed", &AiControl::_accelWanderSpeed)
        .Field("_StopWhenTargetReached", &AiControl::_StopWhenTargetReached)
        .Field("_reachTargetThreshold", &AiControl::_reachTargetThreshold)
        .Field("_start", &AiControl::_start)
        .Field("_target", &AiControl::_target)
        .Field("desiredSpeed", &AiControl::desiredSpeed)
        .Field("_gripUse", &AiControl::_gripUse)
        .Field("_brakeUse", &AiControl::_brakeUse)
        .Method("SetDifficulty", &AiControl::SetDifficulty)
        .Field("_trackHalfWidth", &AiControl::_trackHalfWidth)
        .Field("difficulty", &AiControl::difficulty)
        .Field("aimOffset", &AiControl::aimOffset)
        .Field("recoveries", &AiControl::recoveries)
        .Method("SetTarget", &AiControl::SetTarget);
}

namespace {
// Also takes a falling range: from 40 to 0 the value 10 gives 0.75. An empty range gives 0 instead
// of dividing by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float AngleBetween(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.SqrLength() * b.SqrLength());
    if (d < 1e-12f) return 0;
    return std::acos(Clamp(Dot(a, b) / d, -1, 1)) * Rad2Deg;
}
}  // namespace

void AiControl::Awake() {
    // Each driver wanders on its own stretch of noise.
    randomPerlin = GlobalRandom().Value() * 100;
}

RaceDifficulty AiControl::SavedDifficulty() {
    if (!Prefs::HasKey(kDifficultyKey)) return RaceDifficulty::Normal;
    return static_cast<RaceDifficulty>(std::clamp(Prefs::GetInt(kDifficultyKey), 0, 2));
}

// Scales grip and braking in PlanSpeeds; the top speed is the same at every level.
float AiControl::Pace(RaceDifficulty d) {
    switch (d) {
        case RaceDifficulty::Easy:
            return 0.75f;
        case RaceDifficulty::Normal:
            return 0.9f;
        case RaceDifficulty::Hard:
            return 1.0f;
    }
    return 0.9f;
}

void AiControl::Start() {
    if (!car) car = GetObject().GetComponent<CarEngine>();
    tracker = GetObject().GetComponent<TrackManager>();
    TrackManager* own = tracker.Get();
    // Leaving here keeps line and speeds empty, which makes FixedUpdate steer at _target instead.
    if (!own || !own->_waypointManager || !car) return;
    line.Build(*own->_waypointManager, _trackHalfWidth);
    PlanSpeeds();
    // The rivals are gathered once, so a car created after this point is not seen by
    // TrafficOffset.
    for (TrackManager* o : GetWorld().FindComponents<TrackManager>())
        if (o != own) others.push_back(o);
}

void AiControl::SetDifficulty(int d) {
    difficulty = std::clamp(d, 0, 2);
    // Before Start the line is empty and this returns at once; Start then plans with the stored
    // difficulty.
    PlanSpeeds();
}

void AiControl::PlanSpeeds() {
    CarEngine* engine = car.Get();
    if (!engine || line.Empty()) return;
    const RaceDifficulty d =
        difficulty < 0 ? SavedDifficulty() : static_cast<RaceDifficulty>(std::clamp(difficulty, 0, 2));
    const float pace = Pace(d);
    // The car's own limits: the tyres' peak sideways grip, and the brakes' torque over the wheels
    // against the car's mass (or the tyres' grip, if that gives first).
    const eng::WheelFrictionCurve side = engine->_sidewaysWFC;
    const float grip = side.extremumValue * engine->_slipfactor * 2.5f;
    float mass = 1000, radius = 0.34f;
    if (Rigidbody* rb = engine->Body()) mass = std::max(rb->mass, 1.0f);
    if (WheelCollider* w = engine->Wheels()[0]) radius = std::max(w->radius, 0.1f);
    // Four wheels at a torque of 900, radius 0.36 and mass 1000 give 10 m/s². Grip is a bare
    // factor, so tyreBraking needs the 9.81 to be comparable.
    const float brakes = 4 * engine->_brakeTorque / radius / mass;
    const float tyreBraking = engine->_brakeWFC.extremumValue * engine->_slipfactor * 2.5f * 9.81f;
    RacingLine::Car judged;
    judged.grip = grip * _gripUse * pace;
    judged.braking = std::min(brakes, tyreBraking) * _brakeUse * pace;
    judged.topSpeed = engine->GetTopSpeed() / 2.2369363f;
    speeds = line.SpeedProfile(judged);
}

// Returns the sideways offset to aim for, positive to the right of the route. The rivals are taken
// in turn, so an offset moved for one is what the next is tested against. speedCap is only ever
// lowered.
float AiControl::TrafficOffset(TrackManager& own, float offset, float lateral, float* speedCap) {
    WaypointManager& circuit = *own._waypointManager;
    const float loop = line.Length();
    const float room = _trackHalfWidth - 1.3f;
    const float carWidth = 3.0f;  // centre to centre, with a little air
    for (auto& ref : others) {
        TrackManager* o = ref.Get();
        if (!o || !o->GetObject().ActiveInHierarchy()) continue;
        // Shortest signed gap round the loop: on a loop of 1000, a rival at 10 and this car at 990
        // give 20 ahead, not 980 behind.
        float ds = std::remainder(o->_progressDistance - own._progressDistance, loop);
        if (ds < -7 || ds > 35) continue;
        RoutePoint p = circuit.GetRoutePoint(o->_progressDistance);
        Vec3 right = Cross(Vec3::Up(), p.direction).Normalized();
        float theirs = Dot(o->GetObject().Position() - p.position, right);
        if (std::fabs(offset - theirs) >= carWidth) continue;
        if (ds > 5) {
            // Ahead on our line: go by on the side with the room, nearer our own, else sit behind.
            float left = theirs - carWidth - 0.3f, rightSide = theirs + carWidth + 0.3f;
            // With theirs at 0.5 and a half width of 5, room is 3.7: left is -2.8 and fits,
            // rightSide is 3.8 and does not.
            bool leftFits = left >= -room, rightFits = rightSide <= room;
            // If neither side fits, the offset stays and the cap settles the gap: 20 ahead allows
            // the rival's speed plus 6, 8 ahead matches it, 6 ahead is 1 below.
            float pick = offset;
            if (leftFits && rightFits)
                pick = std::fabs(left - lateral) < std::fabs(rightSide - lateral) ? left : rightSide;
            else if (leftFits)
                pick = left;
            else if (rightFits)
                pick = rightSide;
            else
                *speedCap = std::min(*speedCap, o->_speed + (ds - 8) * 0.5f);
            offset = pick;
        } else {
            // Alongside: hold our side of it and give it a car's width, easing off if we are the one
            // behind.
            float side = lateral >= theirs ? 1.0f : -1.0f;
            offset = theirs + side * carWidth;
            if (ds > 0) *speedCap = std::min(*speedCap, o->_speed * 0.98f);
        }
    }
    // The road has the last word: a push alongside may ask for more than room and is cut, even if
    // that leaves less than a car's width.
    return Clamp(offset, -room, room);
}

void AiControl::DriveTheLine(CarEngine& engine, TrackManager& own) {
    Object& self = GetObject();
    WaypointManager& circuit = *own._waypointManager;
    Rigidbody* rb = engine.Body();
    const float dt = Time::FixedDeltaTime();
    const float v = rb ? Dot(rb->Velocity(), self.Forward()) : 0.0f;
    const float s = own._progressDistance;

    RoutePoint here = circuit.GetRoutePoint(s);
    const Vec3 hereRight = Cross(Vec3::Up(), here.direction).Normalized();
    const float lateral = Dot(self.Position() - here.position, hereRight);

    // Stranded (stopped, on its side or its roof): back on the track after a few seconds.
    const bool upset = self.Up().y < 0.5f;
    // An up.y below 0.5 is a tilt of more than 60 degrees. One upright step at 1.5 m/s or faster
    // clears the count, so only unbroken trouble leads to a reset.
    stuckTime = (std::fabs(v) < 1.5f || upset) ? stuckTime + dt : 0.0f;
    if (stuckTime > 3) {
        stuckTime = 0;
        ++recoveries;
        own.PutBackOnTrack(line.Offset(s));
        engine.GetInput(0, 0, 0, 0);
        return;
    }

    // At 20 m/s the aim point lies 15 m ahead; the limits hold it between 8 m when crawling and 30
    // m when fast.
    const float look = Clamp(6 + std::fabs(v) * 0.45f, 8, 30);
    float speedCap = 1e9f;
    const float wanted = TrafficOffset(own, line.Offset(s + look), lateral, &speedCap);
    // The change of lane eases in, so passing is a sweep rather than a swerve.
    passOffset += Clamp(wanted - passOffset, -4 * dt, 4 * dt) + (wanted - passOffset) * Clamp01(dt * 1.5f);
    aimOffset = passOffset;

    RoutePoint ahead = circuit.GetRoutePoint(s + look);
    const Vec3 aheadRight = Cross(Vec3::Up(), ahead.direction).Normalized();
    Vec3 local = self.InverseTransformPoint(ahead.position + aheadRight * passOffset);
    float angle = std::atan2(local.x, local.z) * Rad2Deg;
    // With a _maximumTurn of 40, an angle of 10 gives 0.4 and full lock comes at 25 degrees.
    float steer = Clamp(angle / std::max(engine._maximumTurn, 1.0f) * 1.6f, -1, 1);

    // The slowest point the car reaches before it could react: a little way ahead.
    float target = 1e9f;
    // At 20 m/s this is 11 m, sampled every 2 m from 0 to 10.
    const float reach = std::max(v, 0.0f) * 0.35f + 4;
    for (float d = 0; d <= reach; d += 2)
        target = std::min(target, RacingLine::Sample(speeds, line.step, line.Length(), s + d));
    target = std::min(target, speedCap);
    desiredSpeed = target * 2.2369363f;

    // Within 0.3 of the target a light throttle holds the speed instead of flicking between full
    // power and brakes. Above that, braking grows with the excess: 2 over gives -0.7, about 2.9
    // over gives -1.
    float accel;
    if (v < target - 0.3f)
        accel = 1;
    else if (v > target + 0.3f)
        accel = -Clamp((v - target) * 0.35f, 0.15f, 1);
    else
        accel = 0.3f;
    // Sliding: off the throttle until the tyres bite again.
    if (accel > 0 && std::fabs(engine._sidewaysSlip) > 0.25f) accel *= 0.5f;
    engine.GetInput(steer, accel, accel, 0);
}

// Also restarts a driver that stopped itself on reaching its last target.
void AiControl::SetTarget(Object* target) {
    _target = target;
    _start = true;
}

void AiControl::FixedUpdate() {
    if (!car) car = GetObject().GetComponent<CarEngine>();
    CarEngine& engine = *car;
    if (TrackManager* own = tracker.Get(); own && !line.Empty() && !speeds.empty() && _start) {
        // While the engine waits to start, the timer is held at zero so that standing still does
        // not count as being stranded.
        if (!engine._start) {
            engine.GetInput(0, 0, 0, 0);
            stuckTime = 0;
            return;
        }
        DriveTheLine(engine, *own);
        return;
    }
    Object* target = _target.Get();
    if (!target || !_start) {
        engine.GetInput(0, 0, 0, 0);
        return;
    }
    Object& self = GetObject();
    Rigidbody* rb = engine.Body();
    const Vec3 velocity = rb ? rb->Velocity() : Vec3{};
    const float angularSpeed = rb ? rb->AngularVelocity().Length() : 0.0f;
    const float topSpeed = engine.GetTopSpeed();
    const float current = engine.CurrentSpeed();
    const double now = Time::GameTime();

    Vec3 heading = self.Forward();
    // At low speed the velocity's direction says little, so the nose is used up to a tenth of top
    // speed.
    if (current > topSpeed * 0.1f) heading = velocity;

    float desired = topSpeed;
    switch (_brakeCondition) {
        case BrakeCondition::NeverBrake:
            break;
        case BrakeCondition::TargetDirectionDiference: {
            float approaching = AngleBetween(target->Forward(), heading);
            float spinning = angularSpeed * _cautiousAngularVelocityFactor;
            // With _cautiousMaxAngle 50, an angle of 25 gives caution 0.5; at top speed 100 and
            // _cautiousSpeedFactor 0.2 the desired speed drops to 60.
            float caution = InverseLerp(0, _cautiousMaxAngle, std::max(spinning, approaching));
            desired = Lerp(topSpeed, topSpeed * _cautiousSpeedFactor, caution);
            break;
        }
        case BrakeCondition::TargetDistance: {
            float distance = (target->Position() - self.Position()).Length();
            // The range runs backwards, so caution is 0 at _cautiousMaxDistance and grows to 1 at
            // the target.
            float distanceCaution = InverseLerp(_cautiousMaxDistance, 0, distance);
            float spinning = angularSpeed * _cautiousAngularVelocityFactor;
            float caution = std::max(InverseLerp(0, _cautiousMaxAngle, spinning), distanceCaution);
            desired = Lerp(topSpeed, topSpeed * _cautiousSpeedFactor, caution);
            break;
        }
    }

    Vec3 offsetTarget = target->Position();
    // For a second after touching another car, the swerve from OnCollisionEnter replaces the
    // wander.
    if (now < avoidOtherCarTime) {
        desired *= avoidOtherCarSlowdown;
        offsetTarget += target->Right() * avoidPathOffset;
    } else {
        float wander = PerlinNoise(static_cast<float>(now) * _lateralWanderSpeed, randomPerlin);
        offsetTarget += target->Right() * ((wander * 2 - 1) * _lateralWanderDistance);
    }
    desiredSpeed = desired;

    float sensitivity = desired < current ? _brakeSensitivity : _accelSensitivity;
    float accel = Clamp((desired - current) * sensitivity, -1, 1);
    accel *= (1 - _accelWanderAmount) +
             PerlinNoise(static_cast<float>(now) * _accelWanderSpeed, randomPerlin) * _accelWanderAmount;

    Vec3 local = self.InverseTransformPoint(offsetTarget);
    float angle = std::atan2(local.x, local.z) * Rad2Deg;
    // Rolling backwards, the wheels must turn the other way to bring the nose round to the target.
    float steer = Clamp(angle * _steerSensitivity, -1, 1) * (current >= 0 ? 1.0f : -1.0f);

    engine.GetInput(steer, accel, accel, 0);

    if (_StopWhenTargetReached && local.Length() < _reachTargetThreshold) _start = false;
}

void AiControl::OnCollisionEnter(const Collision& collision) {
    Object* other = collision.object.Get();
    // Searching the parents lets a hit on a part of a car count; walls and props are ignored.
    if (!other || !other->GetComponentInParent<CarEngine>()) return;
    Object& self = GetObject();
    avoidOtherCarTime = Time::GameTime() + 1;
    Vec3 local = self.InverseTransformPoint(other->Position());
    float otherAngle = std::atan2(local.x, local.z) * Rad2Deg;
    // A car in front halves the desired speed; one behind leaves it alone, as slowing would not
    // open the gap.
    avoidOtherCarSlowdown = std::fabs(otherAngle) < 90 ? 0.5f : 1.0f;
    // Moves away from the other car: one on the right gives a negative offset, to the left.
    avoidPathOffset = -_lateralWanderDistance * (otherAngle >= 0 ? 1.0f : -1.0f);
}
