#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"

class CheckpointRotator;
class GhostRecorder;
class GhostCar;
class MenuController;

// The checkpoint courses: time trial (with the ghost of its best run) and parkour.
class CheckpointCourses : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    // Time trial and parkour (TimeTrial.cpp, Parkour.cpp).
    void StartTimeTrial();
    void StartParkour();
    void MoveCheckpointCollider();
    void NextParkourCheckpoint();
    void ReturnParkour();
    void FalledFromParkour();  // spelled as the design text knows it
    void ActivateReturnParkourAdvisor();
    void DisableReturnParkourAdvisor();
    void InstantiateNavArrow(eng::Object* lookTarget, eng::Object* carPosition);
    // The ghost of a time trial's best run (TimeTrial.cpp): recorded while a trial runs, driven
    // beside the car on the next attempt, the gap to it shown at each checkpoint.
    void GhostButton();
    bool GhostsEnabled() const;
    LabelRef ghostGapLabel;
    ObjRef ghostOnIndicator, ghostOffIndicator;
    eng::Ref<GhostRecorder> ghostRecorder;
    eng::Ref<GhostCar> ghostCar;
    // Checkpoint courses.
    std::vector<ObjRef> checkpoints;
    ObjRef checkpointCollider;
    eng::Ref<CheckpointRotator> cr;
    int currentCheckpointNumber = 0;
    int currentLap = 0;
    ObjRef lastCheckpointPosition;
    // During a parkour: a car well below the last gate it passed has fallen off, and is told how
    // to get back (once a fall).
    void Update() override;
    static constexpr float fallenBelow = 6;
    bool fallenOff = false;
    ObjRef timeTrialParent, parkourParent, navArrow;
    ObjRef timeTrialDashboardParent, timeTrialLapParent, timeTrialNoLapParent, extraTimeTrialButton;
    LabelRef timeTrialTimerLabel, totalCheckpointLabel, completedCheckpointLabel, totalLapLabel, currentLapLabel,
        extraTimeTrialDiamondLabel, extraTimeTimeLabel;
    ObjRef parkourDashboardParent, nextCheckpointParkourButton, returnParkourButton, returnParkourAdvisorParent,
        restartCarButton;
    LabelRef parkourTotal, parkourCompleted, nextCheckpointDiamondLabel;
    eng::Routine StartTimeTrialCo();
    eng::Routine StartParkourCo();

   private:
    void StartGhost();
    void MarkGhostCheckpoint();

   public:
    void EndGhost(bool won);
};
