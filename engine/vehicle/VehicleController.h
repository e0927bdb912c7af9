#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace eng {

class AudioClip;
class AudioSource;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class VehicleWheel;
struct Collision;

enum class WheelDrive { FWD = 0, RWD = 1, AWD = 2 };

// The player car's drivetrain, brakes, aids and effects, over four VehicleWheels on the
// Rigidbody of its object. The controls write the inputs; every physics step it turns them into
// wheel torques and steering, shifts gears, runs ABS, ESP and traction control, and watches for
// drifts, flights and crashes. Disabled, it holds the car on its brakes and ignores the inputs.
class VehicleController : public Component {
   public:
    // --- parts ---
    Ref<Object> chassis;  // the body's visual root (effects and lights hang below it)
    Ref<VehicleWheel> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;

    // --- inputs, from the controls ---
    float gasInput = 0;        // 0..1
    float brakeInput = 0;      // 0..1
    float steerInput = 0;      // -1..1 (left..right)
    float handbrakeInput = 0;  // 0..1
    float boostInput = 1;      // 1: no nitro; above 1 the nitro's strength
    bool canControl = true;    // false: inputs ignored, car held on its brakes

    // --- engine and gearbox ---
    float engineTorque = 300;       // peak torque, in units of torqueScale N m at the crank
    float torqueScale = 1;          // crank N m per unit of engineTorque (a car's data may count in its own units)
    std::vector<Vec2> torqueCurve;  // (rpm / maxEngineRPM, share of the peak), rising rpm
    float minEngineRPM = 900;
    float maxEngineRPM = 7000;
    float launchRPM = 2800;      // the clutch slips until the wheels catch up with this
    float maxSpeed = 200;        // km/h, the engine's governor
    float maxReverseSpeed = 45;  // km/h
    std::vector<float> gearRatios{3.5f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
    float reverseGearRatio = 3.3f;
    float finalDriveRatio = 0;  // 0: chosen from maxSpeed, top gear topping out a little above it
    float drivetrainEfficiency = 0.9f;
    float engineBraking = 0.08f;  // share of the peak torque that holds back off the gas
    WheelDrive wheelDrive = WheelDrive::AWD;
    bool automaticGear = true;
    float gearShiftingDelay = 0.3f;  // seconds without drive while a gear changes
    float gearShiftUpRPM = 6300;
    float gearShiftDownRPM = 3000;
    bool useTurbo = false;
    float turboMultiplier = 0;  // extra torque share at full boost, in fifths (1 = +20 %)
    bool useNOS = false;
    float NoS = 0;               // nitro left in the tank
    float nosConsumption = 25;   // per second of boost
    float nosSpeedBonus = 0.2f;  // governor raised by this share per unit of boost above 1

    // --- brakes, steering and aids ---
    float brakeTorque = 3000;  // per wheel, N m
    float rearBrakeBalance = 0.7f;
    float handbrakeTorque = 5000;   // rear wheels
    float tyreGrip = 1;             // the tyres' own grip, on top of the ground's
    float loadSensitivity = 0.08f;  // a heavily loaded tyre grips a little less per kilogram
    float steerAngle = 38;          // degrees at standstill
    // The open lock narrows from steerAngle to highSpeedSteerAngle at this speed: in drift mode,
    // with the handbrake, in a slide and out of town.
    float highSpeedSteerAngle = 12;
    float highSpeedSteerAngleAtSpeed = 140;  // km/h
    // In town full lock up to fullLockSpeed, then with the inverse square of the speed down to
    // leastSteerAngle; from townSpeed it blends into the open lock over 80 km/h.
    float fullLockSpeed = 27;  // km/h
    float leastSteerAngle = 8;
    float townSpeed = 60;    // km/h
    float steerSpeed = 200;  // degrees per second the front wheels turn at most
    bool ABS = true;
    bool ESP = false;
    bool TCS = false;
    float espThreshold = 0.12f;  // rad/s of yaw rate off the intended one before ESP brakes
    float espStrength = 0.5f;
    float tcsThreshold = 1.3f;  // driven wheel slip, in units of its curve's peak
    bool steeringHelper = true;
    float steerHelperStrength = 0.3f;  // 0..1: how much of each turn of the body the velocity follows
    bool tractionHelper = true;
    float tractionHelperStrength = 0.5f;  // eases the front steer past the front tyres' peak

    // --- air ---
    // On: the air drag is whatever balances full throttle in top gear at maxSpeed, so the car
    // approaches its top speed rather than hitting the governor. Off: aerodynamicDrag.
    bool balancedDrag = true;
    float aerodynamicDrag = 0.38f;  // N per (m/s)^2
    float downforce = 0.12f;        // N per (m/s)^2, while on the ground
    float airborneDownforce = 600;  // times gravity, pulls a flying car down in its own axes
    bool dontApplyDownforce = false;

    // --- drift ---
    bool driftMode = false;          // read by the wheels' RefreshWheelFriction
    float driftAngleThreshold = 12;  // degrees between heading and travel
    float driftMinSpeed = 20;        // km/h
    // In drift mode the slide answers the steering: counter-steer closes it, steering into it
    // opens it up to driftAssistAngle, centred holds about half of that. 0 leaves it to the tyres.
    float driftAssist = 4;        // per second: how firmly the yaw follows
    float driftAssistAngle = 55;  // degrees of slide with the steering full into it

    // --- sound and effects ---
    Ref<AudioSource> engineSoundSource;
    float minEngineSoundPitch = 0.7f;
    float maxEngineSoundPitch = 1.8f;
    float minEngineSoundVolume = 0.35f;
    float maxEngineSoundVolume = 1;
    std::shared_ptr<AudioClip> skidClip;  // skid sound on plain ground
    Ref<Object> defaultOffroadParticleObject;
    Ref<ParticleSystem> defaultOffroadParticleSystem;
    std::shared_ptr<Material> defaultOffroadParticleMaterial;
    Ref<AudioSource> offroadAudioSource;
    bool burnedTires = false;
    std::shared_ptr<AudioClip> rimSparkleClip;  // the wheels' skid sound while the tyres are burned

    // --- crashes and damage ---
    std::vector<Binding> onCrash;  // called with the speed lost, in m/s
    bool reportCrashes = true;
    float crashSpeedDrop = 5;     // m/s of horizontal speed lost in one step
    float crashRearmChange = -4;  // a step changing less than this arms the next report
    bool useDamage = true;
    float damageThreshold = 1.5f;  // m/s of speed change from one hit before the body dents
    float damageRadius = 0.7f;
    float maximumDamage = 0.25f;  // m a vertex can be pushed in
    float damageMultiplier = 1;
    float repairSpeed = 1.5f;  // share of the dent undone per second
    bool repairNow = false;    // raised to restore the body; cleared when it is whole

    float mileMultiplier = 1;  // speed display factor (0.621371 for miles)
    bool resetingCar = false;
    bool restartingCar = false;

    // --- state after the last physics step ---
    float speed = 0;         // km/h
    float forwardSpeed = 0;  // km/h along the heading, negative backwards
    float engineRPM = 0;
    int direction = 1;  // 1 forward gears, -1 reverse
    int currentGear = 0;
    bool changingGear = false;
    int targetGear = 0;
    bool drifting = false;
    float driftAngle = 0;   // degrees
    bool grounded = false;  // all four wheels landed, and not all four off since
    bool boosting = false;
    float turboBoost = 0;  // 0..1
    bool absActive = false, espActive = false, tcsActive = false;
    bool underSteering = false, overSteering = false;
    bool onOffroad = false;
    int crashCount = 0;
    float lastCrashSize = 0;
    bool damaged = false;
    float throttle = 0;         // applied, after governor and aids
    float dragCoefficient = 0;  // the aerodynamic drag in use, N per (m/s)^2

    // Starts a gear change (-1 reverse); a change already running is left to finish.
    void ChangeGear(int gear);
    void GearUp();
    void GearDown();
    int TotalGears() const { return static_cast<int>(gearRatios.size()); }
    float FinalDrive() const;
    // Every wheel re-applies drift or grip friction by driftMode.
    void RefreshWheelFriction();
    void SetDriftMode(bool on);
    void RepairCar() { repairNow = true; }
    float DisplaySpeed() const { return speed * mileMultiplier; }
    // Wheels in order front left, front right, rear left, rear right (empty slots are null).
    std::array<VehicleWheel*, 4> Wheels() const;
    VehicleWheel* Wheel(int index) const;  // checked
    int GroundedWheels() const;
    Rigidbody* Body() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

   private:
    // VehicleController.cpp
    void ReadState(Rigidbody& rb, float dt);
    void TrackGround();
    void ReportCrash(Rigidbody& rb);
    void ApplyAir(Rigidbody& rb);
    void SteerHelper(Rigidbody& rb);
    void DriftAssist(Rigidbody& rb, float dt);
    // VehicleDrivetrain.cpp
    void UpdateGearbox(float dt);
    void UpdateEngine(float dt, std::array<float, 4>& motor);
    float TorqueAt(float rpm) const;  // crank N m at full throttle
    float BalancedDrag(const Rigidbody& rb) const;
    float DrivenWheelRPM() const;
    float WheelRadius() const;
    bool IsDriven(int slot) const;
    // VehicleAids.cpp
    void ApplySteering(Rigidbody& rb);
    float SteerLock() const;  // degrees of front-wheel angle at full input, for the present speed
    void ApplyBrakes(Rigidbody& rb, std::array<float, 4>& brake, std::array<float, 4>& motor);
    void HoldCar();
    // VehicleEffects.cpp
    void UpdateSounds();
    void UpdateOffroad();
    void CollectDeformables();
    void Deform(Vec3 worldPoint, Vec3 worldDirection, float depth);
    void UpdateRepair(float dt);

    Ref<Rigidbody> body;
    float pedalGas = 0, pedalBrake = 0;  // after direction and control
    float shiftTimer = 0;
    float reverseTimer = 0;
    float previousYaw = 0;
    bool hasPreviousYaw = false;
    float previousTravelHeading = 0;
    bool hasTravelHeading = false;
    float previousHorizontalSpeed = 0;
    bool hasPreviousSpeed = false;
    bool crashArmed = true;
    float wheelbase = 2.6f;
    float smoothedThrottle = 0;
    float wheelSteer = 0;  // the front wheels' angle, following the input at steerSpeed
    std::array<float, 4> absGain{1, 1, 1, 1};
    std::array<float, 4> tcsGain{1, 1, 1, 1};

    struct Deformable {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
        std::vector<Vec3> original;
    };
    std::vector<Deformable> deformables;
    bool deformablesCollected = false;
};

}  // namespace eng
