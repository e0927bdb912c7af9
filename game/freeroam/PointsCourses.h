#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class MenuController;

// The points courses: street show (boxes to smash) and drift extreme (drift points, wrong way).
class PointsCourses : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using SliderRef = eng::Ref<eng::Slider>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    // Street show and drift extreme (StreetShow.cpp, DriftExtreme.cpp).
    void StartStreetShow();
    void StartDriftExtreme();
    void StreetShowPointUp(int point);
    void StreetShowPointDown(int point);
    void SetStreetShowSliderValue();
    void SetDriftExtremeDashboard();
    void WrongWayWatch();
    // Points courses.
    int requiredPointsToComplete = 0;
    float currentDriftPoints = 0;
    float distanceFromCheckpoint = 0;
    bool wrongWayStarted = false;
    eng::Vec3 wrongWayStartedPosition{};
    float wrongWayDistance = 0;
    ObjRef streetShowParent, driftExtremeParent;
    ObjRef streetShowDashboardParent, extraTimeSmashButton, streetShowFinishParent;
    LabelRef streetShowTimerLabel, streetShowCurrentPointsLabel, streetShowRequiredPointsLabel,
        extraTimeSmashDiamondLabel, extraTimeSmashLabel;
    SliderRef streetShowSlider;
    ObjRef driftExtremeDashboardParent, driftExtremeTimeParent, driftExtremeCheckpointParent, wrongWayParent;
    LabelRef driftExtremeTimerLabel, driftExtremeCurrentPointsLabel, driftExtremeRequiredPointsLabel,
        driftTotalCheckpointsLabel, driftCurrentCheckpointLabel, doubleDriftDiamondLabel;
    SliderRef driftExtremeSlider;
    eng::Routine StartStreetShowCo();
    eng::Routine StartDriftExtremeCo();
    // A drift course is about sliding, not explosives: the world's barrels on it are put aside
    // for the run and come back with the course's end.
    void SetHazardsAside(const eng::Object& course);
    void BringBackHazards();

   private:
    std::vector<ObjRef> hazardsAside;
};
