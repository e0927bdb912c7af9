#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/traffic/LaneGraph.h"

namespace eng {

class Object;
class Rigidbody;
class Camera;
class Template;
class TrafficCar;
class TrafficSpawner;

// The traffic of a scene: cars that follow the lanes of a street graph, keep a gap to the car
// ahead, slow for junctions and take turns through them, choose a way on at each, and live in
// a ring around the spawner's object: they appear out of the main camera's sight and vanish
// beyond the ring. Driven cars are kinematic bodies; one that something hits becomes a free body
// and is cleared a few seconds later. Cars are made under `carsParent` and stand still while it
// is hidden.
class TrafficManager : public Component {
   public:
    std::shared_ptr<LaneGraph> lanes;
    Ref<Object> carsParent;  // empty: under the manager's own object
    std::vector<std::string> carTemplates;
    int maxCars = 28;
    float spawnRadius = 160;      // cars appear no farther than this from the centre
    float spawnInnerRadius = 60;  // nor nearer
    float despawnRadius = 220;    // and vanish beyond this
    float clearAfter = 8;         // seconds a hit car lies about
    float viewAspect = 2.0f;      // widest screen assumed when keeping spawns out of sight
    // How busy the streets are: maxCars times this many cars. Above 1 the ring's outer radii grow
    // with its square root, so that the streets near the player hold as many cars per kilometre
    // as at 1 and the extra cars find room; the player's traffic setting writes it.
    float density = 1.0f;
    // Following searches every car instead of the index: the plain search the index must agree
    // with, car for car (tests).
    bool followEveryCar = false;

    // Traffic lights: the junction nearest each of these points (within a street's width) runs a
    // light cycle. The ways along x and the ways along z take turns: green, amber, then red for
    // both while the junction clears. Cars stop at the line on red, and on amber unless they are
    // too close to stop comfortably; the player is free to go through.
    std::vector<Vec3> signals;
    float signalGreen = 14;  // s
    float signalAmber = 3;   // s
    float signalClear = 2;   // s of red both ways between the phases
    enum class Aspect { Green, Amber, Red };
    // What the light at the end of `lane` shows to the cars on it (green where there is none).
    Aspect SignalFor(int lane) const;
    // What the light of the signalled junction nearest `point` shows to traffic heading along
    // `direction`; false where no signalled junction is near.
    bool SignalAt(Vec3 point, Vec3 direction, Aspect* aspect) const;
    // Seconds of traffic run so far: the lights' clock.
    float SignalClock() const { return signalClock; }

    // What one car is doing; read-only outside the manager.
    struct Car {
        Ref<Object> object;
        Ref<Rigidbody> body;
        Ref<TrafficCar> marker;
        std::vector<int> route;  // route[0]: the lane it is on; then the ways it has chosen
        float distance = 0;      // along route[0]
        float speed = 0;
        float halfLength = 2.2f, halfWidth = 0.9f;
        bool free = false;  // hit: a free body now
        float freeTime = 0;
        Vec3 push{};  // the knock of the hit, given once the body is free
        int pushDelay = 0;
        Ref<Rigidbody> hitter;  // and what hit it, which gets its share back at the same time
        Vec3 hitterShare{};
        float stuckTime = 0;
        std::vector<int> held;  // junctions it holds its turn through
        int id = 0;
        Vec3 position{};
        Vec3 forward{0, 0, 1};
    };
    const std::vector<Car>& Cars() const { return cars; }
    int CarCount() const { return static_cast<int>(cars.size()); }
    // The cars wanted and the radii at the current density.
    int WantedCars() const;
    float RingScale() const;
    Object* Centre() const;

    // Cars that appeared since the start, and those cleared or gone beyond the ring.
    long long spawnedTotal = 0;
    long long removedTotal = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Called by the spawner and by the cars.
    void SetSpawner(TrafficSpawner* spawner);
    // `relativeVelocity`: the hitter's velocity relative to the car just before the impact;
    // `normal`: the contact's direction from the hitter into the car.
    void OnCarHit(TrafficCar* car, Rigidbody* hitter, Vec3 relativeVelocity, Vec3 normal);
    // Removes every car at once.
    void Clear();
    // One step of the traffic (the fixed step runs it).
    void Step(float dt);

   private:
    struct Model {
        std::shared_ptr<Template> source;
        float halfLength = 2.2f, halfWidth = 0.9f;
    };
    // A way through a junction: the lane it comes in on and the lane it goes on to (-1: not
    // chosen yet).
    struct Movement {
        int car = 0;
        int entry = -1;
        int next = -1;
    };
    struct JunctionTurn {
        std::vector<Movement> holders;
        std::deque<Movement> queue;  // waiting, in request order
    };
    bool Compatible(const Movement& a, const Movement& b);

    void LoadModels();
    void Drive(Car& car, float dt);
    void ExtendRoute(Car& car);
    bool RequestTurn(Car& car, int junction, int entryLane, int nextLane, bool force);
    void ForgetCar(int id);
    void MakeFree(Car& car, Vec3 push);
    void RemoveCar(size_t index);
    void SpawnCars(int attempts);
    bool TrySpawnAt(int lane, float distance);
    bool InView(Vec3 point, float radius) const;
    bool Hidden(Vec3 point, Vec3 direction, const Model& model) const;
    void RefreshCamera();
    void Place(Car& car);
    void IndexCars();
    void GatherAhead(const Car& car, int routeLanes);
    void MapSignals();
    Aspect AspectOf(int signal, Vec3 direction) const;

    // Who can be ahead of whom, so that following costs what is near rather than every pair: the
    // cars on each lane and a grid of the ground, made at the start of the step's driving. A car
    // driven onto another lane is listed there too, and the grid is searched wider by the most
    // any car has moved since; a wider list only costs time, the choice is made as before.
    struct CellEntry {
        long long cell;
        int car;
        bool operator<(const CellEntry& o) const { return cell < o.cell || (cell == o.cell && car < o.car); }
    };
    std::vector<std::vector<int>> carsOnLane;
    std::vector<int> lanesUsed;
    std::vector<CellEntry> grid;
    std::vector<Vec3> indexedAt;
    std::vector<int> freeCars;
    std::vector<int> ahead;  // the one being driven's candidates, in the cars' order
    float maxMoved = 0, lowestY = 0, highestY = 0, widestHalf = 0;

    std::vector<Car> cars;
    std::vector<Model> models;
    std::vector<JunctionTurn> turns;
    const LaneGraph* turnsFor = nullptr;
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, bool> crossing;  // movements that meet
    Ref<TrafficSpawner> spawner;
    Ref<Camera> camera;
    float cameraAge = 1e9f;
    float spawnerAge = 0;
    int occlusionBudget = 0;
    std::vector<int> nearLanes;  // lanes that reach into the ring, refreshed now and then
    float nearLanesAge = 1e9f;
    Vec3 nearLanesCentre{};
    int nextId = 1;
    std::vector<int> signalOf;  // per junction: its index in `signals`, or -1
    const LaneGraph* signalsFor = nullptr;
    size_t signalsMapped = 0;
    float signalClock = 0;
    bool modelsLoaded = false;
    bool hidden = false;
};

}  // namespace eng
