#pragma once
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

class MenuController;
class EventProperties;

// The kinds of challenge, spelled as the markers' records (EventProperties.eventType) spell them.
enum class ChallengeKind { None, TimeTrial, Parkour, StreetShow, DriftExtreme, SpeedCamera };
CARSHOP_ENUM_NAMES(ChallengeKind, "", "TimeTrial", "Parkour", "StreetShow", "DriftExtreme", "SpeedCamera");

// A challenge's offer, bet, start, countdown, result, retry, leave and cancel, and the rewarded
// videos around them. The courses themselves are CheckpointCourses and PointsCourses.
class ChallengeFlow : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    // The drive's shared state and the other screens, set by the controller's Awake.
    eng::Ref<MenuController> mc;

    bool zeroLose = false;
    int totalReward = 0;
    ObjRef timerObject;
    eng::RoutineHandle countdownCo;
    void ActivateEventTriggerParent();
    void CancelEventTrigger();
    void ActivateAcceptBetParent();
    void DisableAcceptBetParent();
    void StartEvent();
    void CountDownChallenge();
    void ExtraTime();
    void ExtraTimeSmash();
    void DisableExtraTimeParent();
    void FinishedEvent();
    void FailedEvent();
    void FinishedGameCoroutine(bool finished);
    void SaveEvent();
    // The saved level of a challenge in this map, and its key (the city's bare, a map's prefixed).
    std::string LevelKey(const EventProperties& e) const;
    int Level(const EventProperties& e) const;
    // Where this map's markers of a level are: "<starters><level>/<kind>/<no>".
    std::string MarkerPath(const EventProperties& e, int level) const;
    void FinishedContinue();
    void RetryButton();
    void LeaveButton();
    void CancelEvent();
    void ReduceLoseText();
    int eventBoostDiamond() const { return 1; }
    void ShowRewardedVideoCash();
    void ShowRewardedVideoDiamond();
    void DoubleCashAD();
    void AskRewarded();
    // Ends of the prompt and reward banners (bound by the scene).
    void CloseAskRewarded();
    void DisableRewardAdSuccess();
    void DisableSuccessRewardedDiamond();
    void DisableFastEventInfo();
    // The stake waiver: a granted video on the bet screen lets the player accept with no stake.
    void ZeroLoseVideoGranted();
    // A retry costs the stake again; the player has to be able to pay it (see RetryButton).
    bool CanPayRetry() const;
    // Offer and bet screen.
    ObjRef eventTriggerParent, firstParent, firstTitlePivot;
    LabelRef eventTitleLabel;
    ButtonRef startEventButton;
    ObjRef acceptBetParent, acceptBetPivot;
    LabelRef acceptWinCashLabel, acceptLoseCashLabel, acceptBetTipLabel;
    ButtonRef acceptButton, cancelBetButton;
    ObjRef rewardedVideoButtonBet;
    LabelRef rewardedVideoBetLabel;
    eng::Ref<eng::Widget> loseBackground;
    eng::Color loseBackgroundColor{0.75f, 0.1f, 0.1f, 1};
    ObjRef freeroamParent, pauseChallangeParent, pauseFreeroamParent;  // spelled as the design text knows it
    // Start, countdown and run.
    ObjRef starterWaitParent;
    LabelRef starterWaitLabel;
    ObjRef flashEvent, eventLoadingParent, leaveEventButton;
    LabelRef currentDashboardTitleLabel;
    std::shared_ptr<eng::AudioClip> threeClip, twoClip, oneClip, goClip;
    ObjRef extraTimeParent, extraTimePivot;
    LabelRef extraTimeLabel;
    // Result screen.
    ObjRef finishedParent, eventFinishedScalePivot, finishedTextParent, finishedTotalParent, finishedTopLeftText;
    ObjRef finishedCashPivot, cashBackground, eventFailedParent, eventFailedButtonsParent, finalButtonsParent;
    ObjRef continueButtonWidgetObject, doubleCashButtonParent, finishedEventCinematicFade;
    LabelRef finishedCashLabel;
    // leaveEventbutton: spelled as scene data knows it (beside leaveEventButton, the run's own).
    ButtonRef eventFinishedContinueButton, retryEventButton, leaveEventbutton, openMarketButton;
    // Rewarded videos.
    ObjRef rewardedVideoGameplayButtonObject, rewardAdSuccessParent, successRewardedDiamondParent, adTimerParent,
        askRewardedParent;
    ButtonRef rewardedVideoButton;

   private:
    eng::Routine CountDownChallengeCo();
    eng::Routine FinishedGameCo(bool finished);
    void FlashLeavingChallenge();
    eng::Routine FinishedContinueCo();
    eng::Routine LeaveChallengeCo();
    eng::Routine ReduceLoseTextCo();
    eng::Routine DoubleCashCo();
    // Whether the rewarded video the player is looking at still pays, and using it up.
    bool RewardOffered() const;
    void UseUpReward();
    void CentreContinue(bool alone);
    eng::Vec3 continueBesideDouble{};

   public:
    // The steps every start shares before its course is laid (the fade is already over).
    void CommonChallengeSetUp();
    void GiveControl(bool handbrakeOff);
    void PlaceCarAt(const eng::Object& where);
    void TurnCameraRigTo(const eng::Quat& rotation);
    void ShowCountdownTime(const LabelRef& label, float seconds);
    void StartCountdownTimer(const LabelRef& label, float seconds);

   private:
    void SetTrafficCarsShown(bool shown);

   public:
    void PlayEffect(const std::shared_ptr<eng::AudioClip>& clip);
    void ShowExtraTimeBanner(const std::string& text);

   private:
    void EndKindOnSuccess();

   public:
    eng::Object* RecordObject() const;

   private:
    // The running challenge's kind, kept at the start: a won challenge's marker (and its record)
    // is gone before the result screen is left.
    ChallengeKind runningKind = ChallengeKind::None;
    // Set by ACCEPT (or RETRY) until the course is laid or the attempt is left.
    bool attemptStarting = false;

   public:
    // The course of the running challenge, "Events/<level>/<folder>/<no>_<kind>", made at the origin.
    eng::Object* InstantiateCourse(const char* folder);
    // The moving checkpoint from its template the first time, shown again afterwards.
    void EnsureCheckpointCollider(const char* templatePath);
    // Takes the course's checkpoints and puts the trigger on the first.
    void TakeCourseCheckpoints(eng::Object& course);
    void DropNavArrow();
    // Courses float over the city: their own shadows would only darken the streets below.
    static void NoCastShadows(eng::Object& root);

   private:
    // Destroys the run's course and hides its dashboard (continue and cancel).
    void DropCourse(bool afterSuccess);

   public:
    // Holds the scene's gas pedal down, as the player's finger would.
    void PressGas();
};
