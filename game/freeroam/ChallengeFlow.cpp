// The challenge flow: offers, bets, the start, the countdown, results, retries, leaving.
#include "game/freeroam/ChallengeFlow.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/math/Rounding.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/car/CarPerformance.h"
#include "game/controls/DriftFriction.h"
#include "game/controls/GasButton.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/CheckpointCourses.h"
#include "game/freeroam/DriveCameras.h"
#include "game/freeroam/DrivePause.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/FreeroamMarket.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/Ghost.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/Pickups.h"
#include "game/freeroam/PointsCourses.h"
#include "game/freeroam/Scoring.h"
#include "game/freeroam/SpeedCameras.h"
#include "game/freeroam/TimerObject.h"
#include "game/host/RewardedAdTimer.h"

using freeroam::Hide;
using freeroam::IsShown;
using freeroam::Show;

// Routines that wait across frames are not registered themselves; the plain methods that start
// them are, such as LeaveButton for LeaveChallengeCo. A handler of that kind returns to its caller
// while its work goes on over later frames.
CARSHOP_COMPONENT(ChallengeFlow) {
    t.Field("eventTriggerParent", &ChallengeFlow::eventTriggerParent)
        .Field("firstParent", &ChallengeFlow::firstParent)
        .Field("firstTitlePivot", &ChallengeFlow::firstTitlePivot)
        .Field("eventTitleLabel", &ChallengeFlow::eventTitleLabel)
        .Field("startEventButton", &ChallengeFlow::startEventButton)
        .Field("acceptBetParent", &ChallengeFlow::acceptBetParent)
        .Field("acceptBetPivot", &ChallengeFlow::acceptBetPivot)
        .Field("acceptWinCashLabel", &ChallengeFlow::acceptWinCashLabel)
        .Field("acceptLoseCashLabel", &ChallengeFlow::acceptLoseCashLabel)
        .Field("acceptBetTipLabel", &ChallengeFlow::acceptBetTipLabel)
        .Field("acceptButton", &ChallengeFlow::acceptButton)
        .Field("cancelBetButton", &ChallengeFlow::cancelBetButton)
        .Field("rewardedVideoButtonBet", &ChallengeFlow::rewardedVideoButtonBet)
        .Field("rewardedVideoBetLabel", &ChallengeFlow::rewardedVideoBetLabel)
        .Field("loseBackground", &ChallengeFlow::loseBackground)
        .Field("loseBackgroundColor", &ChallengeFlow::loseBackgroundColor)
        .Field("freeroamParent", &ChallengeFlow::freeroamParent)
        .Field("pauseChallangeParent", &ChallengeFlow::pauseChallangeParent)
        .Field("pauseFreeroamParent", &ChallengeFlow::pauseFreeroamParent)
        .Field("starterWaitParent", &ChallengeFlow::starterWaitParent)
        .Field("starterWaitLabel", &ChallengeFlow::starterWaitLabel)
        .Field("flashEvent", &ChallengeFlow::flashEvent)
        .Field("eventLoadingParent", &ChallengeFlow::eventLoadingParent)
        .Field("leaveEventButton", &ChallengeFlow::leaveEventButton)
        .Field("currentDashboardTitleLabel", &ChallengeFlow::currentDashboardTitleLabel)
        .Field("threeClip", &ChallengeFlow::threeClip)
        .Field("twoClip", &ChallengeFlow::twoClip)
        .Field("oneClip", &ChallengeFlow::oneClip)
        .Field("goClip", &ChallengeFlow::goClip)
        .Field("extraTimeParent", &ChallengeFlow::extraTimeParent)
        .Field("extraTimePivot", &ChallengeFlow::extraTimePivot)
        .Field("extraTimeLabel", &ChallengeFlow::extraTimeLabel)
        .Field("finishedParent", &ChallengeFlow::finishedParent)
        .Field("eventFinishedScalePivot", &ChallengeFlow::eventFinishedScalePivot)
        .Field("finishedTextParent", &ChallengeFlow::finishedTextParent)
        .Field("finishedTotalParent", &ChallengeFlow::finishedTotalParent)
        .Field("finishedTopLeftText", &ChallengeFlow::finishedTopLeftText)
        .Field("finishedCashPivot", &ChallengeFlow::finishedCashPivot)
        .Field("cashBackground", &ChallengeFlow::cashBackground)
        .Field("eventFailedParent", &ChallengeFlow::eventFailedParent)
        .Field("eventFailedButtonsParent", &ChallengeFlow::eventFailedButtonsParent)
        .Field("finalButtonsParent", &ChallengeFlow::finalButtonsParent)
        .Field("continueButtonWidgetObject", &ChallengeFlow::continueButtonWidgetObject)
        .Field("doubleCashButtonParent", &ChallengeFlow::doubleCashButtonParent)
        .Field("finishedEventCinematicFade", &ChallengeFlow::finishedEventCinematicFade)
        .Field("finishedCashLabel", &ChallengeFlow::finishedCashLabel)
        .Field("eventFinishedContinueButton", &ChallengeFlow::eventFinishedContinueButton)
        .Field("retryEventButton", &ChallengeFlow::retryEventButton)
        .Field("leaveEventbutton", &ChallengeFlow::leaveEventbutton)
        .Field("openMarketButton", &ChallengeFlow::openMarketButton)
        .Field("rewardedVideoGameplayButtonObject", &ChallengeFlow::rewardedVideoGameplayButtonObject)
        .Field("rewardAdSuccessParent", &ChallengeFlow::rewardAdSuccessParent)
        .Field("successRewardedDiamondParent", &ChallengeFlow::successRewardedDiamondParent)
        .Field("adTimerParent", &ChallengeFlow::adTimerParent)
        .Field("askRewardedParent", &ChallengeFlow::askRewardedParent)
        .Field("rewardedVideoButton", &ChallengeFlow::rewardedVideoButton)
        .Method("ActivateEventTriggerParent", &ChallengeFlow::ActivateEventTriggerParent)
        .Method("CancelEventTrigger", &ChallengeFlow::CancelEventTrigger)
        .Method("ActivateAcceptBetParent", &ChallengeFlow::ActivateAcceptBetParent)
        .Method("DisableAcceptBetParent", &ChallengeFlow::DisableAcceptBetParent)
        .Method("StartEvent", &ChallengeFlow::StartEvent)
        .Method("CountDownChallenge", &ChallengeFlow::CountDownChallenge)
        .Method("ExtraTime", &ChallengeFlow::ExtraTime)
        .Method("ExtraTimeSmash", &ChallengeFlow::ExtraTimeSmash)
        .Method("DisableExtraTimeParent", &ChallengeFlow::DisableExtraTimeParent)
        .Method("FinishedEvent", &ChallengeFlow::FinishedEvent)
        .Method("FailedEvent", &ChallengeFlow::FailedEvent)
        .Method("SaveEvent", &ChallengeFlow::SaveEvent)
        .Method("FinishedContinue", &ChallengeFlow::FinishedContinue)
        .Method("RetryButton", &ChallengeFlow::RetryButton)
        .Method("LeaveButton", &ChallengeFlow::LeaveButton)
        .Method("CancelEvent", &ChallengeFlow::CancelEvent)
        .Method("ReduceLoseText", &ChallengeFlow::ReduceLoseText)
        .Method("ShowRewardedVideoCash", &ChallengeFlow::ShowRewardedVideoCash)
        .Method("ShowRewardedVideoDiamond", &ChallengeFlow::ShowRewardedVideoDiamond)
        .Method("DoubleCashAD", &ChallengeFlow::DoubleCashAD)
        .Method("AskRewarded", &ChallengeFlow::AskRewarded)
        .Method("ZeroLoseVideoGranted", &ChallengeFlow::ZeroLoseVideoGranted)
        .Method("CloseAskRewarded", &ChallengeFlow::CloseAskRewarded)
        .Method("DisableRewardAdSuccess", &ChallengeFlow::DisableRewardAdSuccess)
        .Method("DisableSuccessRewardedDiamond", &ChallengeFlow::DisableSuccessRewardedDiamond)
        .Method("DisableFastEventInfo", &ChallengeFlow::DisableFastEventInfo);
}

// Adds just the current challenge record to the controller's registration; the camera fields are
// registered in Cameras.cpp, next to the methods that change them.
CARSHOP_COMPONENT(MenuController) { t.Field("eventProperties", &MenuController::eventProperties); }

namespace {

// Prefix for the keys kept per player. Diamond, TotalWin and TotalLose carry it, while Cash is
// read and written under one plain key, so the two kinds must not be mixed up.
const std::string& Player() { return TheManager::player.currentPlayerName; }

// Shows a panel that fades in from nothing.
void FadeIn(const eng::Ref<eng::Object>& o) {
    Show(o);
    // A panel without a fade of its own simply appears.
    if (!o->GetComponent<eng::TweenAlpha>()) return;
    // Set to zero before the tween starts, so a panel left fully visible by an earlier showing
    // does not flash up at full strength first.
    if (auto* panel = o->GetComponent<eng::Panel>()) panel->alpha = 0;
    TheManager::AlphaTweener(o.Get());
}

void EnableButton(const eng::Ref<eng::Button>& b, bool enabled) { b->SetIsEnabled(enabled); }

}  // namespace

// The record sits on the marker's trigger, not on the marker itself; FinishedEvent goes up to the
// parent of this object to remove the whole marker.
eng::Object* ChallengeFlow::RecordObject() const { return &mc->eventProperties->GetObject(); }

// A null clip or an unset sound source means silence, so callers may pass on a clip without
// testing it.
void ChallengeFlow::PlayEffect(const std::shared_ptr<eng::AudioClip>& clip) {
    if (!clip) return;
    if (eng::AudioSource* source = mc->pickups->effectSoundSource.Get()) source->PlayOneShot(clip);
}

void ChallengeFlow::PressGas() {
    if (GasButton* gas = GetWorld().FindComponent<GasButton>()) gas->OnPress(true);
}

// Does nothing outside traffic mode, so callers can hide and show the traffic around a challenge
// without asking first.
void ChallengeFlow::SetTrafficCarsShown(bool shown) {
    if (!TheManager::player.trafficMode) return;
    if (eng::Object* cars = mc->gpm->trafficCarsParent.Get()) cars->SetActive(shown);
}

// ---------------------------------------------------------------- offer and bet screen

void ChallengeFlow::ActivateEventTriggerParent() {
    // The record must be set before this runs. CarCollision::OnTriggerEnter stores it from the
    // marker the car has entered, and the title and the winnings shown here are read from it.
    EventProperties& e = *mc->eventProperties;
    EnableButton(startEventButton, true);
    acceptWinCashLabel->SetText(eng::FormatN0(e.winCash));
    // A new offer starts from its card: a bet screen left from an earlier offer would carry its
    // stake and cover START.
    Hide(acceptBetParent);
    FadeIn(eventTriggerParent);
    // ActivateAcceptBetParent hides this card and tweens its title, so the card, its alpha and the
    // title's position are put back for the new offer.
    Show(firstParent);
    if (auto* panel = firstParent->GetComponent<eng::Panel>()) panel->alpha = 1;
    firstTitlePivot->SetLocalPosition({0, 0, 0});
    if (e.eventType == "TimeTrial")
        eventTitleLabel->SetText(Localized("TIME TRIAL"));
    else if (e.eventType == "StreetShow")
        eventTitleLabel->SetText(Localized("STREET-X"));
    else if (e.eventType == "Parkour")
        eventTitleLabel->SetText(Localized("PARKOUR"));
    else if (e.eventType == "DriftExtreme")
        eventTitleLabel->SetText(Localized("DRIFT-X"));
}

void ChallengeFlow::CancelEventTrigger() {
    Hide(acceptBetParent);
    Hide(eventTriggerParent);
    Hide(mc->topBarParent);
    // A waived stake belongs to this offer only; if it were kept, a video watched here would also
    // cover the next marker.
    zeroLose = false;
}

void ChallengeFlow::ActivateAcceptBetParent() {
    EventProperties& e = *mc->eventProperties;
    mc->vehicleController->SetEnabled(false);
    // The video offer is decided in two steps. Here it depends on the level and on rewarded videos
    // being enabled; further down, a player short of cash gets it in any case, together with a
    // different tip.
    if (mc->eventLevel != 0 && TheManager::shouldRewardedVideoEnabled()) {
        Show(rewardedVideoButtonBet);
        acceptBetTipLabel->SetText(Localized("WATCH A VIDEO TO ACCEPT WITH ZERO CASH!"));
    } else {
        Hide(rewardedVideoButtonBet);
        acceptBetTipLabel->SetText(Localized("BIGGER RISKS MEANS BIGGER REWARDS!"));
    }
    // Each opening of the screen starts with the full stake, and only ZeroLoseVideoGranted waives
    // it.
    zeroLose = false;
    FadeIn(acceptBetParent);
    TheManager::PositionTweener(acceptBetPivot.Get());
    Hide(firstParent);
    TheManager::PositionTweener(firstTitlePivot.Get());
    acceptWinCashLabel->SetText(eng::FormatN0(e.winCash));
    acceptLoseCashLabel->SetText(eng::FormatN0(e.loseCash));
    if (eng::BlurEffect* blur = mc->constantBlurEffect.Get()) {
        blur->blurSize = 3;
        blur->SetEnabled(true);
    }
    mc->StartFreezeFrame();
    mc->drivePause->EnableCarSounds(false);
    // Game time stands still while the player decides. Declining goes through
    // DisableAcceptBetParent, which starts it again; after ACCEPT it stays at zero until
    // CommonChallengeSetUp.
    eng::Time::SetTimeScale(0);
    Hide(mc->gamePlayParent);
    // With 400 in cash and a stake of 500, ACCEPT stays off until ZeroLoseVideoGranted turns it
    // on; with exactly 500 it is on. StartEvent repeats the test when it takes the stake.
    if (Prefs::GetInt("Cash") < e.loseCash) {
        EnableButton(acceptButton, false);
        Show(rewardedVideoButtonBet);
        rewardedVideoBetLabel->SetText(Localized("SPECIAL OFFER"));
        acceptBetTipLabel->SetText(Localized("WATCH A VIDEO TO JOIN THE CHALLENGE!"));
    } else {
        EnableButton(acceptButton, true);
        rewardedVideoBetLabel->SetText(Localized("ONCE PER GAME DAY OFFER"));
    }
    EnableButton(cancelBetButton, true);
    FadeIn(mc->topBarParent);
    mc->UpdateTopBar();
    mc->eventMenu = true;
    loseBackground->SetColor(loseBackgroundColor);
}

// The way back when the player declines: it reverses what ActivateAcceptBetParent did to the
// vehicle, blur, time, gameplay panel and sounds. Whatever is newly switched off there needs its
// reverse here, and in the start path as well.
void ChallengeFlow::DisableAcceptBetParent() {
    mc->vehicleController->SetEnabled(true);
    mc->DisableBlur();
    Hide(acceptBetParent);
    Hide(eventTriggerParent);
    Hide(mc->topBarParent);
    eng::Time::SetTimeScale(1);
    Show(mc->gamePlayParent);
    mc->drivePause->EnableCarSounds(true);
    mc->drivePause->ResetCarInputs();
    mc->eventMenu = false;
    zeroLose = false;
}

void ChallengeFlow::ReduceLoseText() { StartRoutine(ReduceLoseTextCo()); }

// Lowers the shown stake by a hundredth of its value per frame, so any stake takes about 100
// frames: 500 falls by 5 each time. It waits by frames because the bet screen holds game time at
// zero. The clamp keeps rounding from showing a negative number, and a stake of 0 goes straight to
// the last line. Only the label changes; no cash is moved.
eng::Routine ChallengeFlow::ReduceLoseTextCo() {
    const int stake = mc->eventProperties->loseCash;
    float shown = static_cast<float>(stake);
    while (shown > 0) {
        shown -= static_cast<float>(stake) / 100.0f;
        float clamped = std::clamp(shown, 0.0f, static_cast<float>(stake));
        acceptLoseCashLabel->SetText(eng::FormatN0(static_cast<double>(clamped)));
        co_await eng::NextFrame{};
    }
    acceptLoseCashLabel->SetText("0");
}

void ChallengeFlow::ZeroLoseVideoGranted() {
    // The video waives the stake: the player may accept even when short of cash.
    zeroLose = true;
    Hide(rewardedVideoButtonBet);
    EnableButton(acceptButton, true);
    // The falling number is for show. What waives the payment is zeroLose, which StartEvent and
    // CanPayRetry read.
    ReduceLoseText();
}

// ---------------------------------------------------------------- accept and the start

void ChallengeFlow::StartEvent() {
    // Both refusals below come before any change to the game: a second click simply returns, and a
    // short balance switches ACCEPT off and leaves the bet screen standing. After them the order
    // is to lock, stop the earlier start routine, take the stake and start the routine for the
    // event type.
    EventProperties& e = *mc->eventProperties;
    // One stake per attempt: clicks that reach ACCEPT during the start fade start nothing more.
    if (attemptStarting) return;
    // The balance is checked when the stake is taken, not when the bet screen opened.
    if (!zeroLose && Prefs::GetInt("Cash") < e.loseCash) {
        EnableButton(acceptButton, false);
        return;
    }
    // Stays set until CommonChallengeSetUp or CancelEvent clears it. A new way to end a start has
    // to clear it too, or later attempts are refused at the top of this method.
    attemptStarting = true;
    EnableButton(acceptButton, false);
    EnableButton(cancelBetButton, false);
    EnableButton(startEventButton, false);
    mc->vehicleController->SetEnabled(true);
    mc->driveCameras->UseTPSCamera();
    mc->eventMenu = false;
    mc->eventFinished = false;
    Hide(starterWaitParent);
    // A start routine left from an earlier attempt would otherwise go on beside the new one, both
    // setting up a course through the same controller.
    StopRoutine(mc->eventCo);
    // Taken here for first tries and retries alike, and failing or leaving does not give it back.
    // With 2000 in cash, a stake of 500 and winnings of 1500, the balance goes to 1500 now and to
    // 3000 after a win.
    if (!zeroLose) Prefs::AddInt("Cash", -e.loseCash);
    mc->SetActiveAllButtons(true);
    if (eng::Object* cash = mc->gpm->cashParent.Get()) cash->SetActive(false);
    Show(mc->faderpanel);
    Show(mc->faderEvent);
    TheManager::AlphaTweener(mc->faderEvent.Get());
    // Object and component pointer are cleared together, because timerClass points into the object
    // destroyed here. StartCountdownTimer makes a new pair only when timerObject is empty and
    // otherwise uses timerClass as it stands.
    auto dropTimer = [this] {
        if (eng::Object* t = timerObject.Get()) GetWorld().Destroy(t);
        timerObject = nullptr;
        mc->timerClass = nullptr;
    };
    if (e.eventType == "TimeTrial") {
        dropTimer();
        Hide(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("TIME TRIAL"));
        mc->eventCo = StartRoutine(mc->checkpointCourses->StartTimeTrialCo());
    } else if (e.eventType == "Parkour") {
        Hide(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("PARKOUR CHALLENGE"));
        mc->eventCo = StartRoutine(mc->checkpointCourses->StartParkourCo());
    } else if (e.eventType == "StreetShow") {
        dropTimer();
        Show(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("SMASH-X"));
        mc->eventCo = StartRoutine(mc->pointsCourses->StartStreetShowCo());
    } else if (e.eventType == "DriftExtreme") {
        dropTimer();
        if (!e.driftCheckpointMode) Show(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("DRIFT-X"));
        mc->eventCo = StartRoutine(mc->pointsCourses->StartDriftExtremeCo());
    }
    // EndKindOnSuccess and DropCourse choose their steps by this value. A name that matches no
    // kind gives None, so the kind of the previous challenge does not linger.
    if (!eng::EnumFromName(e.eventType, runningKind)) runningKind = ChallengeKind::None;
    Show(leaveEventButton);
    // An attempt counts as lost from its start and is corrected by a win: from 4 lost and 7 won,
    // starting gives 5 and 7, and FinishedEvent turns that into 4 and 8. Failing or leaving needs
    // no further step, and each retry counts as a new attempt.
    Prefs::AddInt(Player() + "TotalLose", 1);
}

// Ends the bet screen's hold on the game: time runs, the blur goes, sounds return, and
// attemptStarting is released so that a later retry can pass StartEvent. Traffic, markers and the
// free-roam panel are put away here; FinishedContinueCo or CancelEvent brings them back.
void ChallengeFlow::CommonChallengeSetUp() {
    attemptStarting = false;
    Hide(acceptBetParent);
    Hide(mc->topBarParent);
    if (auto* panel = mc->gamePlayParent->GetComponent<eng::Panel>()) panel->alpha = 1;
    mc->DisableBlur();
    eng::Time::SetTimeScale(1);
    mc->drivePause->EnableCarSounds(true);
    StartRoutine(mc->KeepCarSamePlace());
    SetTrafficCarsShown(false);
    CarPerformance::RefillNOSTank();
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) markers->SetActive(false);
    Hide(freeroamParent);
    Hide(eventTriggerParent);
    freeroam::SetShownIfAny(pauseChallangeParent, true);
    freeroam::SetShownIfAny(pauseFreeroamParent, false);
}

// The template follows from level, folder, number and type: with the prefix Events/, level 2, a
// folder named F, number 3 and type TimeTrial it is Events/2/F/3_TimeTrial. The level comes from
// the save, so the course has to be built before SaveEvent raises it. It is placed at the origin
// unrotated, so positions inside the template serve as world positions.
eng::Object* ChallengeFlow::InstantiateCourse(const char* folder) {
    EventProperties& e = *mc->eventProperties;
    const std::string courses = mc->gpm ? mc->gpm->coursesPath : std::string("Events/");
    const std::string path = courses + std::to_string(Level(e)) + "/" + folder + "/" + e.eventNo + "_" + e.eventType;
    auto& course = eng::Need(eng::LoadResource<eng::Template>(path), "course \"" + path + "\"");
    return GetWorld().Instantiate(*course.Root(), eng::Vec3{0, 0, 0}, eng::Quat());
}

// Makes the one collider shared by all gates of a course, or reuses the one already there. It must
// run before TakeCourseCheckpoints, which places that collider without testing for it.
void ChallengeFlow::EnsureCheckpointCollider(const char* templatePath) {
    if (!mc->checkpointCourses->checkpointCollider.Get()) {
        auto& t = eng::Need(eng::LoadResource<eng::Template>(templatePath),
                            std::string("checkpoint template \"") + templatePath + "\"");
        mc->checkpointCourses->checkpointCollider = GetWorld().Instantiate(*t.Root());
    }
    mc->checkpointCourses->checkpointCollider->SetActive(true);
    mc->checkpointCourses->cr =
        mc->checkpointCourses->checkpointCollider->GetComponentInChildren<CheckpointRotator>(true);
}

// Takes the gates from the course and puts the shared collider on the first, turned the way that
// gate faces. The course needs at least one checkpoint. The count starts at 0 again, so a retry
// does not begin at the gate where the last attempt ended.
void ChallengeFlow::TakeCourseCheckpoints(eng::Object& course) {
    CheckPointKeeper& keeper = eng::Need(course.GetComponentInChildren<CheckPointKeeper>(true), "course checkpoints");
    mc->checkpointCourses->checkpoints = keeper.checkpoints;
    eng::Object& first = *eng::At(mc->checkpointCourses->checkpoints, 0);
    mc->checkpointCourses->checkpointCollider->SetPosition(first.Position());
    mc->checkpointCourses->checkpointCollider->SetRotation(first.Rotation());
    mc->checkpointCourses->currentCheckpointNumber = 0;
    // The arrow over the car points at the next gate for the whole course, in view or not.
    DropNavArrow();
    mc->checkpointCourses->InstantiateNavArrow(&*mc->checkpointCourses->checkpointCollider,
                                               &*TheManager::rig.carObject);
}

// Clears the reference along with the object, so it can be called when there is no arrow. After a
// win it runs twice, first from EndKindOnSuccess and then from DropCourse.
void ChallengeFlow::DropNavArrow() {
    if (eng::Object* arrow = mc->checkpointCourses->navArrow.Get()) GetWorld().Destroy(arrow);
    mc->checkpointCourses->navArrow = nullptr;
}

void ChallengeFlow::NoCastShadows(eng::Object& root) {
    for (auto* r : root.GetComponentsInChildren<eng::MeshRenderer>(true)) {
        r->castShadows = false;
        r->receiveShadows = true;
    }
}

void ChallengeFlow::PlaceCarAt(const eng::Object& where) {
    eng::Object& car = *TheManager::rig.carObject;
    // Put down, not thrown: no jump is scored until the car stands on its wheels again.
    mc->resetingCar = true;
    // Read before the move, because CarPlacedFrom is told below where the car came from.
    const eng::Vec3 from = car.Position();
    // A marker's record sits in its trigger, half the trigger's height up: the car stands on the
    // marker's ground, not on the trigger's middle.
    eng::Vec3 at = where.Position();
    if (where.GetComponent<EventProperties>() && where.Parent()) at.y = where.Parent()->Position().y;
    // With a marker whose ground is at height 10 and whose trigger sits at 12, the car is set at
    // 10.6 and drops the last bit onto its wheels. A place that is not a marker uses its own
    // height plus 0.6.
    car.SetPosition(at + eng::Vec3{0, 0.6f, 0});
    car.SetRotation(where.Rotation());
    mc->CarPlacedFrom(from);
    // Without this the car would keep the speed and spin it arrived with and leave its starting
    // place.
    if (eng::Rigidbody* body = car.GetComponent<eng::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    // Every start is made in first gear: a car backed into the marker would count down in reverse.
    eng::VehicleController& vc = *mc->vehicleController;
    vc.changingGear = false;
    vc.targetGear = 0;
    vc.currentGear = 0;
    vc.direction = 1;
}

void ChallengeFlow::TurnCameraRigTo(const eng::Quat& rotation) {
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    rig.GetObject().SetRotation(rotation);
    rig.Snap();
}

// Writes the time and names the label, but starts no clock; that takes StartCountdownTimer. A
// start routine can so show the full time while the car is still waiting.
void ChallengeFlow::ShowCountdownTime(const LabelRef& label, float seconds) {
    label->SetText(TimerObject::Format(seconds));
    mc->currentTimerLabel = label;
}

void ChallengeFlow::StartCountdownTimer(const LabelRef& label, float seconds) {
    // An existing timer is reused, which needs timerObject and mc->timerClass to be set and
    // cleared as a pair.
    if (!timerObject.Get()) {
        eng::Object* o = GetWorld().CreateObject("TimerObject");
        timerObject = o;
        mc->timerClass = o->AddComponent<TimerObject>();
    }
    // FinishedEvent switches the object off to stop the clock, so a reused timer has to be
    // switched on again; its time is overwritten below on every start.
    timerObject->SetActive(true);
    TimerObject& timer = *mc->timerClass;
    timer.time = seconds;
    timer.mc = mc;
    mc->currentTimerLabel = label;
}

// The caller decides whether the handbrake is let go; the countdown passes true. If the scene has
// a gas button, it is pressed for the player at the same moment.
void ChallengeFlow::GiveControl(bool handbrakeOff) {
    eng::VehicleController& vc = *mc->vehicleController;
    vc.canControl = true;
    if (handbrakeOff) vc.handbrakeInput = 0;
    PressGas();
}

// A countdown already running is stopped first, so two of them do not call their numbers over each
// other. The handle is kept so that CancelEvent can stop the count too.
void ChallengeFlow::CountDownChallenge() {
    StopRoutine(countdownCo);
    countdownCo = StartRoutine(CountDownChallengeCo());
}

// The numbers come after 0.5, 1.5 and 2.5 seconds, GO after 3.5, and the panel goes after 4.5.
// Control is taken at the start and given back at GO, so whoever stops this routine in between has
// to give it back, as CancelEvent does.
eng::Routine ChallengeFlow::CountDownChallengeCo() {
    Show(starterWaitParent);
    mc->vehicleController->canControl = false;
    // threeClip speaks for all four clips: they are loaded together by a countdown that finds it
    // empty and kept for later ones.
    if (!threeClip) {
        threeClip = eng::LoadResource<eng::AudioClip>("Audios/Three");
        twoClip = eng::LoadResource<eng::AudioClip>("Audios/Two");
        oneClip = eng::LoadResource<eng::AudioClip>("Audios/One");
        goClip = eng::LoadResource<eng::AudioClip>("Audios/Go");
    }
    auto say = [this](const std::string& text, const std::shared_ptr<eng::AudioClip>& clip) {
        PlayEffect(clip);
        starterWaitLabel->SetText(text);
        TheManager::AlphaTweener(starterWaitParent.Get());
        TheManager::ScaleTweener(starterWaitParent.Get());
        TheManager::AlphaTweener(&starterWaitLabel->GetObject());
        TheManager::ScaleTweener(&starterWaitLabel->GetObject());
    };
    co_await eng::WaitSeconds{0.5};
    say("3", threeClip);
    co_await eng::WaitSeconds{1};
    say("2", twoClip);
    co_await eng::WaitSeconds{1};
    say("1", oneClip);
    co_await eng::WaitSeconds{1};
    // Control comes before the word and its sound, so the car already answers when the player sees
    // GO.
    GiveControl(true);
    say(Localized("GO!"), goClip);
    // The title plate names the challenge while it gets ready; at GO the road is the player's.
    Hide(eventLoadingParent);
    co_await eng::WaitSeconds{1};
    Hide(starterWaitParent);
}

// ---------------------------------------------------------------- extra time

void ChallengeFlow::ShowExtraTimeBanner(const std::string& text) {
    Show(extraTimeParent);
    TheManager::AlphaTweener(extraTimePivot.Get());
    TheManager::PositionTweener(extraTimePivot.Get());
    extraTimeLabel->SetText(text);
}

void ChallengeFlow::ExtraTime() {
    // Without a diamond the market opens and the clock stays as it was; nothing is taken.
    if (Prefs::GetInt(Player() + "Diamond") <= 0) {
        mc->freeroamMarket->OpenMarket();
        return;
    }
    Prefs::AddInt(Player() + "Diamond", -1);
    // One diamond buys five seconds per step of eventLevelNoZero, so 15 seconds at 3. The timer
    // has to exist at this point, since timerClass is used without a test.
    const int seconds = mc->eventLevelNoZero * 5;
    mc->timerClass->time += static_cast<float>(seconds);
    ShowExtraTimeBanner(LocalizedFormat("EXTRA TIME:  +{} SECONDS!", {std::to_string(seconds)}));
}

void ChallengeFlow::ExtraTimeSmash() { ExtraTime(); }

void ChallengeFlow::DisableExtraTimeParent() { Hide(extraTimeParent); }

// ---------------------------------------------------------------- success and failure

std::string ChallengeFlow::LevelKey(const EventProperties& e) const {
    // The manager's rule for the key comes first, and the record's own is used only in a scene
    // without a manager. Level and SaveEvent both go through here, so the level is read under the
    // key it was saved under.
    return mc->gpm ? mc->gpm->LevelKey(e.eventType, e.eventNo) : e.LevelKey();
}

int ChallengeFlow::Level(const EventProperties& e) const { return Prefs::GetInt(LevelKey(e)); }

// With the default prefix, level 2, type TimeTrial and number 3 this gives
// Events/EventStarters/2/TimeTrial/3. The level is passed in, so the caller chooses which marker
// it asks for.
std::string ChallengeFlow::MarkerPath(const EventProperties& e, int level) const {
    const std::string starters = mc->gpm ? mc->gpm->eventStartersPath : std::string("Events/EventStarters/");
    return starters + std::to_string(level) + "/" + e.eventType + "/" + e.eventNo;
}

// Pays the winnings and raises the event's level by one. From then on Level and InstantiateCourse
// speak of the next level. It must run once per win: a second call would pay again and skip a
// level.
void ChallengeFlow::SaveEvent() {
    EventProperties& e = *mc->eventProperties;
    Prefs::AddInt("Cash", e.winCash);
    Prefs::AddInt(LevelKey(e), 1);
}

// Takes the challenge's own controls off the screen as soon as it is won, while the result is
// still to be shown. The course itself is destroyed later by DropCourse(true), which leaves out
// the steps already done here.
void ChallengeFlow::EndKindOnSuccess() {
    const ChallengeKind kind = runningKind;
    DropNavArrow();
    if (kind == ChallengeKind::TimeTrial) {
        if (eng::Object* c = mc->checkpointCourses->checkpointCollider.Get()) c->SetActive(false);
        if (eng::Object* p = mc->checkpointCourses->timeTrialParent.Get()) p->SetActive(false);
        Hide(mc->checkpointCourses->timeTrialDashboardParent);
        Hide(mc->checkpointCourses->extraTimeTrialButton);
    } else if (kind == ChallengeKind::Parkour) {
        if (eng::Object* c = mc->checkpointCourses->checkpointCollider.Get()) c->SetActive(false);
        Hide(mc->checkpointCourses->returnParkourButton);
        freeroam::SetShownIfAny(mc->checkpointCourses->restartCarButton, true);
        Hide(mc->checkpointCourses->parkourDashboardParent);
        Hide(mc->checkpointCourses->nextCheckpointParkourButton);
        if (eng::Object* gates = mc->gpm->allGatesLockedParent.Get()) gates->SetActive(false);
    } else if (kind == ChallengeKind::StreetShow) {
        Hide(mc->pointsCourses->extraTimeSmashButton);
    } else if (kind == ChallengeKind::DriftExtreme) {
        // Both drift flags are cleared before the friction is refreshed, so the refresh already
        // finds the state of the free drive.
        TheManager::player.driftExtremeMode = false;
        TheManager::player.driftMode = false;
        ::RefreshWheelFriction();
        Hide(mc->pointsCourses->wrongWayParent);
        Hide(mc->scoring->doubleDriftButton);
        mc->driftEventMode = false;
        // A double-drift bonus still running is cut off. The stopped routine can no longer put the
        // multiplier back, so that is done here.
        if (mc->scoring->doubleDriftCo.Running()) {
            StopRoutine(mc->scoring->doubleDriftCo);
            mc->driftMultiplier = 1;
        }
    }
}

void ChallengeFlow::FinishedEvent() {
    EventProperties& e = *mc->eventProperties;
    TheManager::rig.dontApplyDownforce = false;
    if (eng::Object* details = mc->gpm->detailAreasParent.Get()) details->SetActive(true);
    mc->activateWrongWay = false;
    if (eng::Object* cash = mc->gpm->cashParent.Get()) cash->SetActive(true);
    mc->SetActiveAllButtons(false);
    // Saving comes before the marker is looked up, so Level already returns the new level: after a
    // win at level 2 the marker for level 3 is loaded. If there is no template for it, the event
    // gets no further marker.
    SaveEvent();
    if (auto next = eng::LoadResource<eng::Template>(MarkerPath(e, Level(e))))
        GetWorld().Instantiate(eng::Need(next->Root(), "marker template root"), &*mc->gpm->eventsParent);
    Hide(mc->gamePlayParent);
    if (eng::Object* marker = RecordObject()->Parent()) GetWorld().Destroy(marker);
    // The countdown stops with the success, so the result screen never turns into a failure.
    if (eng::Object* t = timerObject.Get()) t->SetActive(false);
    EndKindOnSuccess();
    Hide(leaveEventButton);
    freeroam::SetShownIfAny(pauseChallangeParent, false);
    freeroam::SetShownIfAny(pauseFreeroamParent, true);
    Prefs::AddInt(Player() + "TotalLose", -1);
    Prefs::AddInt(Player() + "TotalWin", 1);
    FinishedGameCoroutine(true);
}

void ChallengeFlow::FailedEvent() {
    // A countdown outside a challenge has nothing to fail.
    if (!mc->eventProperties) return;
    // A ghost still being recorded gets its final time from the recorder's clock and is stopped,
    // so the time spent on the failure screen is not added to the run.
    if (GhostRecorder* recorder = mc->checkpointCourses->ghostRecorder.Get()) {
        recorder->run.time = recorder->clock;
        recorder->SetEnabled(false);
    }
    FinishedGameCoroutine(false);
}

void ChallengeFlow::FinishedGameCoroutine(bool finished) { StartRoutine(FinishedGameCo(finished)); }

// Runs the result screen for both outcomes. It first resets what an earlier result left behind,
// then flashes and splits: a failure waits three seconds and offers its buttons, while a win goes
// on to count up the reward. Waits and count use real time, so they do not depend on the time
// scale. Before a win gets here SaveEvent must have run, because the balance is expected to
// include the reward.
eng::Routine ChallengeFlow::FinishedGameCo(bool won) {
    Hide(doubleCashButtonParent);
    Hide(finishedTopLeftText);
    finishedCashLabel->SetText("0");
    finishedCashPivot->SetLocalPosition({0, -1000, 0});
    Hide(continueButtonWidgetObject);
    CentreContinue(false);
    Hide(finalButtonsParent);
    Hide(finishedTotalParent);
    EnableButton(eventFinishedContinueButton, true);
    EnableButton(retryEventButton, true);
    EnableButton(leaveEventbutton, true);
    EnableButton(openMarketButton, false);
    Hide(mc->gamePlayParent);
    Hide(finishedEventCinematicFade);
    // Copied before the first wait, because after a win the marker that carries the record is on
    // its way out. The count below and DoubleCashAD work from this copy.
    totalReward = mc->eventProperties->winCash;
    Show(flashEvent);
    TheManager::AlphaTweener(flashEvent.Get());
    co_await eng::WaitRealSeconds{0.1};

    mc->drivePause->ResetCarInputs();
    // Holds the car behind the result screen. FinishedContinueCo, CancelEvent or the GO of a retry
    // lets the handbrake go again.
    mc->vehicleController->handbrakeInput = 1;
    TheManager::ScaleTweener(eventFinishedScalePivot.Get());
    if (!won) {
        Show(eventFailedParent);
        Show(finishedParent);
        Hide(finishedTextParent);
        co_await eng::WaitRealSeconds{3};
        // RETRY and LEAVE hide their row; every failure shows it again.
        Show(eventFailedButtonsParent);
        FadeIn(finalButtonsParent);
        co_return;
    }
    Show(finishedParent);
    Show(finishedTextParent);
    co_await eng::WaitRealSeconds{3};

    Show(flashEvent);
    TheManager::AlphaTweener(flashEvent.Get());
    co_await eng::WaitRealSeconds{0.1};
    Hide(finishedTextParent);
    Show(finishedTotalParent);
    TheManager::ScaleTweener(eventFinishedScalePivot.Get());
    Show(finishedTopLeftText);
    Show(mc->topBarParent);
    const int reward = totalReward;
    // The reward is already saved, so the old balance is worked out backwards: with 3000 now and a
    // reward of 1500 the label starts at 1500, and the loop below takes it to 3000.
    const int balanceBefore = Prefs::GetInt("Cash") - reward;
    mc->cashLabel->SetText(eng::FormatN0(balanceBefore));
    mc->diamondLabel->SetText(eng::FormatN0(Prefs::GetInt(Player() + "Diamond")));
    co_await eng::WaitRealSeconds{0.2};
    TheManager::PositionTweener(finishedCashPivot.Get());
    co_await eng::WaitRealSeconds{1};
    if (reward != 0) {
        TheManager::ScaleTweener(finishedCashPivot.Get());
        TheManager::ColorTweener(cashBackground.Get());
        float t = 0;
        while (t < 1) {
            // Adds half of the real time that has passed, so the count lasts about two seconds for
            // any reward. The last step can go beyond 1: the reward label is clamped, and the
            // balance label is corrected by the exact value written after the loop.
            t += eng::Time::UnscaledDeltaTime() * 0.5f;
            float shown = std::clamp(t * static_cast<float>(reward), 0.0f, static_cast<float>(reward));
            finishedCashLabel->SetText(eng::FormatN0(static_cast<double>(shown)));
            mc->cashLabel->SetText(eng::FormatN0(static_cast<double>(t * static_cast<float>(reward) + balanceBefore)));
            co_await eng::NextFrame{};
        }
        finishedCashLabel->SetText(eng::FormatN0(reward));
        mc->cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    }
    FadeIn(doubleCashButtonParent);
    TheManager::ScaleTweener(doubleCashButtonParent.Get());
    co_await eng::WaitRealSeconds{0.5};
    FadeIn(continueButtonWidgetObject);
}

// ---------------------------------------------------------------- continue, retry, leave, cancel

// The white flash under which the challenge's screens give way to the road.
void ChallengeFlow::FlashLeavingChallenge() {
    Show(mc->faderpanel);
    Hide(mc->faderEvent);
    Show(mc->flashEventContinue);
    TheManager::AlphaTweener(mc->flashEventContinue.Get());
}

void ChallengeFlow::FinishedContinue() { StartRoutine(FinishedContinueCo()); }

eng::Routine ChallengeFlow::FinishedContinueCo() {
    FlashLeavingChallenge();
    // Switched off before the wait, so a second click during the flash does not run this routine
    // twice.
    EnableButton(eventFinishedContinueButton, false);
    co_await eng::WaitRealSeconds{0.2};

    mc->eventMenu = false;
    zeroLose = false;
    StopRoutine(mc->driveCameras->cinematicCo);
    mc->drivePause->EnableCarSounds(true);
    mc->driveCameras->UseTPSCamera();
    Hide(mc->topBarParent);
    EnableButton(openMarketButton, true);
    if (!TheManager::player.rewardedGameplayWatched) Show(rewardedVideoGameplayButtonObject);
    eng::Time::SetTimeScale(1);
    SetTrafficCarsShown(true);
    mc->SetActiveAllButtons(true);
    // Destroyed and cleared, so EnsureCheckpointCollider builds a new one for the next challenge,
    // which may pass another template.
    if (eng::Object* c = mc->checkpointCourses->checkpointCollider.Get()) GetWorld().Destroy(c);
    mc->checkpointCourses->checkpointCollider = nullptr;
    Show(mc->gamePlayParent);
    mc->vehicleController->handbrakeInput = 0;
    Hide(finishedParent);
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) markers->SetActive(true);
    Show(freeroamParent);
    // The argument is true because EndKindOnSuccess has already put the controls away. The
    // unloading at the end has to follow this call, once the course has been let go.
    DropCourse(true);
    freeroam::SetShownIfAny(pauseChallangeParent, false);
    freeroam::SetShownIfAny(pauseFreeroamParent, true);
    mc->drivePause->ResetCarInputs();
    GetWorld().GetResources().UnloadUnused();
}

// The same test as in StartEvent, made before RetryButton hides the failure screen, so a refusal
// leaves the player with that screen still up. At a stake of 500, 500 in cash is enough and 499 is
// not, unless the stake is waived.
bool ChallengeFlow::CanPayRetry() const { return zeroLose || Prefs::GetInt("Cash") >= mc->eventProperties->loseCash; }

void ChallengeFlow::RetryButton() {
    // A retry takes the stake again; a player who cannot pay it is sent to the market, as the
    // bet screen does, and nothing is taken.
    if (!CanPayRetry()) {
        mc->freeroamMarket->OpenMarket();
        return;
    }
    // From the bet screen StartEvent is reached with time at zero, so a retry, which skips that
    // screen, sets the same state. CommonChallengeSetUp starts time again.
    eng::Time::SetTimeScale(0);
    mc->drivePause->EnableCarSounds(true);
    mc->driveCameras->UseTPSCamera();
    EnableButton(retryEventButton, false);
    EnableButton(leaveEventbutton, false);
    Hide(eventFailedParent);
    Hide(eventFailedButtonsParent);
    Hide(finishedParent);
    Hide(firstParent);
    StartEvent();
}

void ChallengeFlow::LeaveButton() { StartRoutine(LeaveChallengeCo()); }

eng::Routine ChallengeFlow::LeaveChallengeCo() {
    FlashLeavingChallenge();
    // Both buttons go off before the wait, so neither a retry nor a second leave can begin during
    // the flash.
    EnableButton(retryEventButton, false);
    EnableButton(leaveEventbutton, false);
    co_await eng::WaitRealSeconds{0.2};
    mc->vehicleController->SetEnabled(true);
    TheManager::rig.dontApplyDownforce = false;
    Hide(eventFailedParent);
    Hide(eventFailedButtonsParent);
    Hide(finishedParent);
    StopRoutine(mc->driveCameras->cinematicCo);
    mc->drivePause->EnableCarSounds(true);
    mc->driveCameras->UseTPSCamera();
    // The real clean-up happens here. The stake is not returned, and the loss was already counted
    // when the attempt started.
    CancelEvent();
    mc->eventMenu = false;
}

// Destroys the course of the kind in runningKind. With afterSuccess false it also does what
// EndKindOnSuccess does after a win, such as hiding the extra-time buttons and ending drift mode.
// A control added to a challenge therefore has to be put away on both paths.
void ChallengeFlow::DropCourse(bool afterSuccess) {
    const ChallengeKind kind = runningKind;
    DropNavArrow();
    Hide(eventLoadingParent);
    auto destroy = [this](ObjRef& o) {
        if (eng::Object* p = o.Get()) GetWorld().Destroy(p);
        o = nullptr;
    };
    if (kind == ChallengeKind::TimeTrial) {
        mc->checkpointCourses->EndGhost(false);
        destroy(timerObject);
        destroy(mc->checkpointCourses->timeTrialParent);
        Hide(mc->checkpointCourses->timeTrialDashboardParent);
        if (!afterSuccess) Hide(mc->checkpointCourses->extraTimeTrialButton);
    } else if (kind == ChallengeKind::Parkour) {
        destroy(mc->checkpointCourses->parkourParent);
        if (!afterSuccess) {
            Hide(mc->checkpointCourses->parkourDashboardParent);
            Hide(mc->checkpointCourses->returnParkourButton);
            freeroam::SetShownIfAny(mc->checkpointCourses->restartCarButton, true);
        }
        mc->checkpointCourses->DisableReturnParkourAdvisor();
        if (!afterSuccess) {
            mc->pickups->ExitNoGravityZone();
            Hide(mc->checkpointCourses->nextCheckpointParkourButton);
            if (eng::Object* gates = mc->gpm->allGatesLockedParent.Get()) gates->SetActive(false);
        }
    } else if (kind == ChallengeKind::StreetShow) {
        destroy(timerObject);
        destroy(mc->pointsCourses->streetShowParent);
        Hide(mc->pointsCourses->streetShowFinishParent);
        Hide(mc->pointsCourses->streetShowDashboardParent);
        if (!afterSuccess) Hide(mc->pointsCourses->extraTimeSmashButton);
    } else if (kind == ChallengeKind::DriftExtreme) {
        destroy(timerObject);
        destroy(mc->pointsCourses->driftExtremeParent);
        mc->pointsCourses->BringBackHazards();
        Hide(mc->pointsCourses->driftExtremeDashboardParent);
        if (!afterSuccess) {
            TheManager::player.driftExtremeMode = false;
            TheManager::player.driftMode = false;
            mc->driftEventMode = false;
            mc->activateWrongWay = false;
            Hide(mc->pointsCourses->wrongWayParent);
            Hide(mc->scoring->doubleDriftButton);
        }
    }
    // Parkour leaves the timer object alone, so timerClass has to stay with it; the kinds that
    // destroyed the object above must not keep a pointer into it.
    if (kind != ChallengeKind::Parkour) mc->timerClass = nullptr;
}

// Ends a challenge at whatever stage it is, from the start fade to the failure screen, so it
// reverses the steps of the start even if some have not happened yet. Releasing attemptStarting
// matters when the start is cut short before CommonChallengeSetUp could do it.
void ChallengeFlow::CancelEvent() {
    attemptStarting = false;
    Hide(acceptBetParent);
    Hide(eventTriggerParent);
    mc->vehicleController->SetEnabled(true);
    mc->eventMenu = false;
    zeroLose = false;
    TheManager::rig.dontApplyDownforce = false;
    eng::Time::SetTimeScale(1);
    if (eng::Object* details = mc->gpm->detailAreasParent.Get()) details->SetActive(true);
    mc->activateWrongWay = false;
    SetTrafficCarsShown(true);
    if (eng::Object* cash = mc->gpm->cashParent.Get()) cash->SetActive(true);
    mc->SetActiveAllButtons(true);
    // Otherwise the count would go on to GO after the challenge has been left, and press the gas
    // in the free drive.
    StopRoutine(countdownCo);
    if (eng::Object* c = mc->checkpointCourses->checkpointCollider.Get()) GetWorld().Destroy(c);
    mc->checkpointCourses->checkpointCollider = nullptr;
    Hide(starterWaitParent);
    Show(mc->gamePlayParent);
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) markers->SetActive(true);
    mc->vehicleController->handbrakeInput = 0;
    Hide(finishedParent);
    Show(freeroamParent);
    // Stopped before DropCourse, so the start routine cannot go on working with a course that has
    // just been destroyed.
    StopRoutine(mc->eventCo);
    DropCourse(false);
    // DropCourse has cleared the drift flags by now but leaves runningKind as it was, so the kind
    // can still be tested and the friction is refreshed for the free drive.
    if (runningKind == ChallengeKind::DriftExtreme) ::RefreshWheelFriction();
    Hide(leaveEventButton);
    freeroam::SetShownIfAny(pauseChallangeParent, false);
    freeroam::SetShownIfAny(pauseFreeroamParent, true);
    mc->drivePause->ResetCarInputs();
    // The countdown takes control away and returns it only at GO, so a challenge left before then
    // depends on this line.
    mc->vehicleController->canControl = true;
    GetWorld().GetResources().UnloadUnused();
}

// ---------------------------------------------------------------- rewarded videos

bool ChallengeFlow::RewardOffered() const {
    // The drive's FREE button is a once-per-drive offer; elsewhere the button waits for its fill.
    if (IsShown(mc->gamePlayParent) || IsShown(askRewardedParent)) return !TheManager::player.rewardedGameplayWatched;
    // Away from the drive the offer follows the timer that UseUpReward restarts, so it can come
    // back, while the offer in the drive is gone once rewardedGameplayWatched is set.
    return RewardedAdTimer::Ready();
}

void ChallengeFlow::UseUpReward() {
    // The same panel test as in RewardOffered, so a reward is used up under the rule that offered
    // it. The asking panel is hidden only afterwards, because the test reads whether it is shown.
    if (IsShown(mc->gamePlayParent) || IsShown(askRewardedParent)) {
        Hide(rewardedVideoGameplayButtonObject);
        TheManager::player.rewardedGameplayWatched = true;
    } else {
        EnableButton(rewardedVideoButton, false);
        RewardedAdTimer::Restart();
    }
    Hide(askRewardedParent);
    mc->UpdateTopBar();
}

void ChallengeFlow::ShowRewardedVideoCash() {
    // A reward already taken is not paid again, and no banner says it was.
    if (!RewardOffered()) {
        Hide(askRewardedParent);
        return;
    }
    // Paid before UseUpReward, whose refresh of the top bar then already finds the new balance.
    Prefs::AddInt("Cash", 1000);
    UseUpReward();
    mc->cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    Show(rewardAdSuccessParent);
}

void ChallengeFlow::ShowRewardedVideoDiamond() {
    if (!RewardOffered()) {
        Hide(askRewardedParent);
        return;
    }
    // Goes to the current player's own key, unlike the cash reward, and is added before
    // UseUpReward refreshes the top bar.
    Prefs::AddInt(Player() + "Diamond", 1);
    UseUpReward();
    Show(successRewardedDiamondParent);
}

void ChallengeFlow::DoubleCashAD() {
    // The double payout pays once per result: the button goes with its first use.
    if (!IsShown(doubleCashButtonParent)) return;
    Hide(doubleCashButtonParent);
    // Alone on the row, CONTINUE moves to its middle.
    CentreContinue(true);
    // SaveEvent has already paid the reward once, so adding it a second time makes the double: a
    // reward of 1500 brings 3000 in all.
    Prefs::AddInt("Cash", totalReward);
    if (IsShown(mc->gamePlayParent)) {
        Hide(rewardedVideoGameplayButtonObject);
        TheManager::player.rewardedGameplayWatched = true;
    } else {
        EnableButton(rewardedVideoButton, false);
        mc->cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    }
    StartRoutine(DoubleCashCo());
}

// Repeats the two-second count of the result screen for the second payment. With a reward of 1500
// and 4500 now saved, before is 3000: the reward label goes from 1500 to 3000 and the balance
// label from 3000 to 4500. The exact values are written at the end.
eng::Routine ChallengeFlow::DoubleCashCo() {
    TheManager::ScaleTweener(finishedCashPivot.Get());
    TheManager::ColorTweener(cashBackground.Get());
    const float r = static_cast<float>(totalReward);
    const int before = Prefs::GetInt("Cash") - totalReward;
    float t = 0;
    while (t < 1) {
        t += eng::Time::UnscaledDeltaTime() * 0.5f;
        finishedCashLabel->SetText(eng::FormatN0(static_cast<double>(std::clamp(t * r + r, r, 2 * r))));
        mc->cashLabel->SetText(eng::FormatN0(static_cast<double>(t * r + static_cast<float>(before))));
        co_await eng::NextFrame{};
    }
    finishedCashLabel->SetText(eng::FormatN0(2 * totalReward));
    mc->cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
}

// Moves CONTINUE to the middle of its row and back. Its place beside the double-cash button is
// stored on the first move, and an x of 0 stands for nothing stored, so that place must have
// another x. From an x of 180, true moves the button to 0, and the false at the next result puts
// it back at 180.
void ChallengeFlow::CentreContinue(bool alone) {
    eng::Object& cont = *continueButtonWidgetObject;
    if (!alone && continueBesideDouble.x == 0) return;
    if (alone && continueBesideDouble.x == 0) continueBesideDouble = cont.LocalPosition();
    eng::Vec3 p = continueBesideDouble;
    if (alone) p.x = 0;
    cont.SetLocalPosition(p);
}

void ChallengeFlow::AskRewarded() { FadeIn(askRewardedParent); }
void ChallengeFlow::CloseAskRewarded() { Hide(askRewardedParent); }
void ChallengeFlow::DisableRewardAdSuccess() { Hide(rewardAdSuccessParent); }
void ChallengeFlow::DisableSuccessRewardedDiamond() { Hide(successRewardedDiamondParent); }
void ChallengeFlow::DisableFastEventInfo() { Hide(mc->speedCameras->fastEventInfoParent); }
