#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/WaypointManager.h"

// One per race car: how far along the circuit the car has come, and the look-ahead target its
// driver steers to.
class TrackManager : public eng::Component {
   public:
    eng::Ref<WaypointManager> _waypointManager;
    eng::Ref<eng::Object> _target;

    float _lato = 5;
    float _latf = 0.1f;
    float _laso = 10;
    float _lasf = 0.2f;

    float _progressDistance = 0;
    float _speed = 0;
    eng::Vec3 _lastPosition;
    RoutePoint _progressPoint;

    int _startPosition = 1;
    std::string _cName;

    // The distance one lap counts for. 1860 unless the scene gives its circuit's own length:
    // a lap counted on a fixed figure drifts on any other circuit.
    float lapLength = 1860;

    int CurrentLap() const;

    // Back on the circuit at the last progress point, upright, facing the way round and at rest,
    // `lateral` metres to the right of the centre line: the reset key and a stranded driver's way out.
    void PutBackOnTrack(float lateral = 0);

    // The car's signed distance along the circuit from the line, where it stands now.
    float StartingProgress();

    void Start() override;
    void Update() override;
};
