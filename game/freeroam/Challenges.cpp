// The challenge flow: offers, bets, the start, the countdown, results, retries, leaving.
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
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/freeroam/EventProperties.h"
#include "game/freeroam/GamePlayManager.h"
#include "game/freeroam/MenuController.h"
#include "game/freeroam/Panels.h"
#include "game/freeroam/TimerObject.h"
#include "game/host/RewardedAdTimer.h"

using freeroam::Hide;
using freeroam::IsShown;
using freeroam::Show;

// The strings are the names under which scenes set fields and call methods, so a string has to
// stay as the scenes spell it even if the member is renamed. leaveEventButton and leaveEventbutton
// are two different buttons whose names differ in the case of one letter.
CARSHOP_COMPONENT(MenuController) {
    t.Field("eventTriggerParent", &MenuController::eventTriggerParent)
        .Field("firstParent", &MenuController::firstParent)
        .Field("firstTitlePivot", &MenuController::firstTitlePivot)
        .Field("eventTitleLabel", &MenuController::eventTitleLabel)
        .Field("startEventButton", &MenuController::startEventButton)
        .Field("acceptBetParent", &MenuController::acceptBetParent)
        .Field("acceptBetPivot", &MenuController::acceptBetPivot)
        .Field("acceptWinCashLabel", &MenuController::acceptWinCashLabel)
        .Field("acceptLoseCashLabel", &MenuController::acceptLoseCashLabel)
        .Field("acceptBetTipLabel", &MenuController::acceptBetTipLabel)
        .Field("acceptButton", &MenuController::acceptButton)
        .Field("cancelBetButton", &MenuController::cancelBetButton)
        .Field("rewardedVideoButtonBet", &MenuController::rewardedVideoButtonBet)
        .Field("rewardedVideoBetLabel", &MenuController::rewardedVideoBetLabel)
        .Field("loseBackground", &MenuController::loseBackground)
        .Field("loseBackgroundColor", &MenuController::loseBackgroundColor)
        .Field("freeroamParent", &MenuController::freeroamParent)
        .Field("pauseChallangeParent", &MenuController::pauseChallangeParent)
        .Field("pauseFreeroamParent", &MenuController::pauseFreeroamParent)
        .Field("starterWaitParent", &MenuController::starterWaitParent)
        .Field("starterWaitLabel", &MenuController::starterWaitLabel)
        .Field("flashEvent", &MenuController::flashEvent)
        .Field("eventLoadingParent", &MenuController::eventLoadingParent)
        .Field("leaveEventButton", &MenuController::leaveEventButton)
        .Field("currentDashboardTitleLabel", &MenuController::currentDashboardTitleLabel)
        .Field("threeClip", &MenuController::threeClip)
        .Field("twoClip", &MenuController::twoClip)
        .Field("oneClip", &MenuController::oneClip)
        .Field("goClip", &MenuController::goClip)
        .Field("extraTimeParent", &MenuController::extraTimeParent)
        .Field("extraTimePivot", &MenuController::extraTimePivot)
        .Field("extraTimeLabel", &MenuController::extraTimeLabel)
        .Field("finishedParent", &MenuController::finishedParent)
        .Field("eventFinishedScalePivot", &MenuController::eventFinishedScalePivot)
        .Field("finishedTextParent", &MenuController::finishedTextParent)
        .Field("finishedTotalParent", &MenuController::finishedTotalParent)
        .Field("finishedTopLeftText", &MenuController::finishedTopLeftText)
        .Field("finishedCashPivot", &MenuController::finishedCashPivot)
        .Field("cashBackground", &MenuController::cashBackground)
        .Field("eventFailedParent", &MenuController::eventFailedParent)
        .Field("eventFailedButtonsParent", &MenuController::eventFailedButtonsParent)
        .Field("finalButtonsParent", &MenuController::finalButtonsParent)
        .Field("continueButtonWidgetObject", &MenuController::continueButtonWidgetObject)
        .Field("doubleCashButtonParent", &MenuController::doubleCashButtonParent)
        .Field("finishedEventCinematicFade", &MenuController::finishedEventCinematicFade)
        .Field("finishedCashLabel", &MenuController::finishedCashLabel)
        .Field("eventFinishedContinueButton", &MenuController::eventFinishedContinueButton)
        .Field("retryEventButton", &MenuController::retryEventButton)
        .Field("leaveEventbutton", &MenuController::leaveEventbutton)
        .Field("openMarketButton", &MenuController::openMarketButton)
        .Field("rewardedVideoGameplayButtonObject", &MenuController::rewardedVideoGameplayButtonObject)
        .Field("rewardAdSuccessParent", &MenuController::rewardAdSuccessParent)
        .Field("successRewardedDiamondParent", &MenuController::successRewardedDiamondParent)
        .Field("adTimerParent", &MenuController::adTimerParent)
        .Field("askRewardedParent", &MenuController::askRewardedParent)
        .Field("rewardedVideoButton", &MenuController::rewardedVideoButton)
        .Field("eventProperties", &MenuController::eventProperties)
        .Method("ActivateEventTriggerParent", &MenuController::ActivateEventTriggerParent)
        .Method("CancelEventTrigger", &MenuController::CancelEventTrigger)
        .Method("ActivateAcceptBetParent", &MenuController::ActivateAcceptBetParent)
        .Method("DisableAcceptBetParent", &MenuController::DisableAcceptBetParent)
        .Method("StartEvent", &MenuController::StartEvent)
        .Method("CountDownChallenge", &MenuController::CountDownChallenge)
        .Method("ExtraTime", &MenuController::ExtraTime)
        .Method("ExtraTimeSmash", &MenuController::ExtraTimeSmash)
        .Method("DisableExtraTimeParent", &MenuController::DisableExtraTimeParent)
        .Method("FinishedEvent", &MenuController::FinishedEvent)
        .Method("FailedEvent", &MenuController::FailedEvent)
        .Method("SaveEvent", &MenuController::SaveEvent)
        .Method("FinishedContinue", &MenuController::FinishedContinue)
        .Method("RetryButton", &MenuController::RetryButton)
        .Method("LeaveButton", &MenuController::LeaveButton)
        .Method("CancelEvent", &MenuController::CancelEvent)
        .Method("ReduceLoseText", &MenuController::ReduceLoseText)
        .Method("ShowRewardedVideoCash", &MenuController::ShowRewardedVideoCash)
        .Method("ShowRewardedVideoDiamond", &MenuController::ShowRewardedVideoDiamond)
        .Method("DoubleCashAD", &MenuController::DoubleCashAD)
        .Method("AskRewarded", &MenuController::AskRewarded)
        .Method("ZeroLoseVideoGranted", &MenuController::ZeroLoseVideoGranted)
        .Method("CloseAskRewarded", &MenuController::CloseAskRewarded)
        .Method("DisableRewardAdSuccess", &MenuController::DisableRewardAdSuccess)
        .Method("DisableSuccessRewardedDiamond", &MenuController::DisableSuccessRewardedDiamond)
        .Method("DisableFastEventInfo", &MenuController::DisableFastEventInfo);
}

namespace {

// Prefix of the saved values kept per player: for a player named "P1" the diamonds are under
// "P1Diamond" and the counters under "P1TotalLose" and "P1TotalWin". "Cash" is read and written
// without it.
const std::string& Player() { return TheManager::player.currentPlayerName; }

// Shows a panel that fades in from nothing.
void FadeIn(const eng::Ref<eng::Object>& o) {
    Show(o);
    // A panel without a fade of its own simply appears.
    if (!o->GetComponent<eng::TweenAlpha>()) return;
    // The alpha goes to 0 before the tween starts, so the panel does not flash up at full strength
    // first.
    if (auto* panel = o->GetComponent<eng::Panel>()) panel->alpha = 0;
    TheManager::AlphaTweener(o.Get());
}

void EnableButton(const eng::Ref<eng::Button>& b, bool enabled) { b->SetIsEnabled(enabled); }

}  // namespace

// The object that carries the current record. FinishedEvent takes its parent as the marker to
// remove, and eventProperties has to be set before this is called.
eng::Object* MenuController::RecordObject() const { return &eventProperties->GetObject(); }

void MenuController::PlayEffect(const std::shared_ptr<eng::AudioClip>& clip) {
    // A missing clip or sound source means silence, not an error, so callers can pass on whatever
    // the resources gave them.
    if (!clip) return;
    if (eng::AudioSource* source = effectSoundSource.Get()) source->PlayOneShot(clip);
}

// Sends the button the message with the value true, and nothing here sends the matching release. A
// scene with no object of that name is accepted and the call does nothing.
void MenuController::PressGas() {
    if (eng::Component* gas = GetWorld().FindComponentByName("GasButton", false))
        gas->GetObject().SendMessage("OnPress", eng::Value(true), true);
}

void MenuController::SetTrafficCarsShown(bool shown) {
    // Outside traffic mode the cars' parent is left as it is, so callers may hide and show it
    // around a challenge without asking which mode is on.
    if (!TheManager::player.trafficMode) return;
    if (eng::Object* cars = gpm->trafficCarsParent.Get()) cars->SetActive(shown);
}

// ---------------------------------------------------------------- offer and bet screen

void MenuController::ActivateEventTriggerParent() {
    // The marker's record has to be in eventProperties before any of the offer, bet or start
    // methods run; they read it without a test.
    EventProperties& e = *eventProperties;
    EnableButton(startEventButton, true);
    acceptWinCashLabel->SetText(eng::FormatN0(e.winCash));
    FadeIn(eventTriggerParent);
    Show(firstParent);
    if (auto* panel = firstParent->GetComponent<eng::Panel>()) panel->alpha = 1;
    // ActivateAcceptBetParent tweens this pivot and hides firstParent, so a new offer puts both
    // back to their starting state.
    firstTitlePivot->SetLocalPosition({0, 0, 0});
    // The title on the offer is chosen apart from the dashboard's in StartEvent, and the two may
    // differ: StreetShow reads "STREET-X" here and "SMASH-X" during the run. A kind not listed
    // leaves the label's text as it was.
    if (e.eventType == "TimeTrial")
        eventTitleLabel->SetText(Localized("TIME TRIAL"));
    else if (e.eventType == "StreetShow")
        eventTitleLabel->SetText(Localized("STREET-X"));
    else if (e.eventType == "Parkour")
        eventTitleLabel->SetText(Localized("PARKOUR"));
    else if (e.eventType == "DriftExtreme")
        eventTitleLabel->SetText(Localized("DRIFT-X"));
}

// Turning the offer down also drops the stake waiver, so it cannot carry over to the next marker.
void MenuController::CancelEventTrigger() {
    Hide(eventTriggerParent);
    Hide(topBarParent);
    zeroLose = false;
}

// Opens the bet screen over a stopped world. Two ways lead out: DisableAcceptBetParent undoes it
// when the bet is declined, and StartEvent goes on to the run, where CommonChallengeSetUp removes
// the blur and starts time again.
void MenuController::ActivateAcceptBetParent() {
    EventProperties& e = *eventProperties;
    vehicleController->SetEnabled(false);
    // The video is offered from event level 1 up, if videos are enabled. This is the first choice
    // only: the cash test further down shows the button again and replaces the tip for a player
    // who is short, even at level 0.
    if (eventLevel != 0 && TheManager::shouldRewardedVideoEnabled()) {
        Show(rewardedVideoButtonBet);
        acceptBetTipLabel->SetText(Localized("WATCH A VIDEO TO ACCEPT WITH ZERO CASH!"));
    } else {
        Hide(rewardedVideoButtonBet);
        acceptBetTipLabel->SetText(Localized("BIGGER RISKS MEANS BIGGER REWARDS!"));
    }
    // Each opening of the bet screen starts without a waiver, so a video watched for an earlier
    // bet does not count for this one.
    zeroLose = false;
    FadeIn(acceptBetParent);
    TheManager::PositionTweener(acceptBetPivot.Get());
    Hide(firstParent);
    TheManager::PositionTweener(firstTitlePivot.Get());
    acceptWinCashLabel->SetText(eng::FormatN0(e.winCash));
    acceptLoseCashLabel->SetText(eng::FormatN0(e.loseCash));
    if (eng::BlurEffect* blur = constantBlurEffect.Get()) {
        blur->blurSize = 3;
        blur->SetEnabled(true);
    }
    StartFreezeFrame();
    EnableCarSounds(false);
    // The world stands still while the player decides. Whatever leaves this screen has to set the
    // scale back to 1.
    eng::Time::SetTimeScale(0);
    Hide(gamePlayParent);
    // Has to come after the video choice above, since it overrides it. With a stake of 5,000 and
    // 3,000 in cash, ACCEPT is disabled and the video becomes the way in; with exactly 5,000 the
    // stake can be paid and ACCEPT stays enabled.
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
    FadeIn(topBarParent);
    UpdateTopBar();
    eventMenu = true;
    loseBackground->SetColor(loseBackgroundColor);
}

// Closes the bet screen without a start and gives the road back. It is not a step on the way to
// StartEvent: it clears zeroLose, and StartEvent would then charge a stake that the video had
// waived.
void MenuController::DisableAcceptBetParent() {
    vehicleController->SetEnabled(true);
    DisableBlur();
    Hide(eventTriggerParent);
    Hide(topBarParent);
    eng::Time::SetTimeScale(1);
    Show(gamePlayParent);
    EnableCarSounds(true);
    ResetCarInputs();
    eventMenu = false;
    zeroLose = false;
}

void MenuController::ReduceLoseText() { StartRoutine(ReduceLoseTextCo()); }

eng::Routine MenuController::ReduceLoseTextCo() {
    // Read once at the start, so the count keeps its step size whatever happens to the record
    // while it runs.
    const int stake = eventProperties->loseCash;
    float shown = static_cast<float>(stake);
    while (shown > 0) {
        // One hundredth of the stake goes per frame, so the count takes about a hundred frames
        // whatever the amount: 5,000 falls by 50 a frame. A stake of 0 skips the loop and goes
        // straight to "0".
        shown -= static_cast<float>(stake) / 100.0f;
        float clamped = std::clamp(shown, 0.0f, static_cast<float>(stake));
        acceptLoseCashLabel->SetText(eng::FormatN0(static_cast<double>(clamped)));
        co_await eng::NextFrame{};
    }
    // Written out at the end because the steps are floats and their sum may not land exactly on
    // zero.
    acceptLoseCashLabel->SetText("0");
}

void MenuController::ZeroLoseVideoGranted() {
    // The video waives the stake: the player may accept even when short of cash.
    zeroLose = true;
    Hide(rewardedVideoButtonBet);
    EnableButton(acceptButton, true);
    // Only the label counts down. No cash has been taken at this point, and StartEvent will skip
    // the charge because zeroLose is set.
    ReduceLoseText();
}

// ---------------------------------------------------------------- accept and the start

void MenuController::StartEvent() {
    // Common entry for ACCEPT and RETRY. It takes the stake, chooses the start routine by kind and
    // counts the attempt; laying the course and the countdown belong to the routine it starts.
    EventProperties& e = *eventProperties;
    // Disabled at once so that a second press cannot charge the stake twice;
    // ActivateEventTriggerParent enables it for the next offer.
    EnableButton(startEventButton, false);
    vehicleController->SetEnabled(true);
    UseTPSCamera();
    eventMenu = false;
    eventFinished = false;
    Hide(starterWaitParent);
    // A start routine left from an earlier attempt must end before a new one is put in eventCo, or
    // both would work on the same course and dashboard.
    StopRoutine(eventCo);
    // The stake is taken up front and is never paid back as such: a win adds winCash and nothing
    // else. With a stake of 2,000 and a prize of 5,000 a win leaves the player 3,000 better off,
    // and a loss needs no further charge.
    if (!zeroLose) Prefs::AddInt("Cash", -e.loseCash);
    SetActiveAllButtons(true);
    if (eng::Object* cash = gpm->cashParent.Get()) cash->SetActive(false);
    Show(faderpanel);
    Show(faderEvent);
    TheManager::AlphaTweener(faderEvent.Get());
    // timerClass points to the component on timerObject, so the two are cleared together.
    // StartCountdownTimer then finds no object and builds a new timer instead of going on with the
    // last attempt's.
    auto dropTimer = [this] {
        if (eng::Object* t = timerObject.Get()) GetWorld().Destroy(t);
        timerObject = nullptr;
        timerClass = nullptr;
    };
    if (e.eventType == "TimeTrial") {
        dropTimer();
        Hide(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("TIME TRIAL"));
        eventCo = StartRoutine(StartTimeTrialCo());
    } else if (e.eventType == "Parkour") {
        Hide(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("PARKOUR CHALLENGE"));
        eventCo = StartRoutine(StartParkourCo());
    } else if (e.eventType == "StreetShow") {
        dropTimer();
        Show(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("SMASH-X"));
        eventCo = StartRoutine(StartStreetShowCo());
    } else if (e.eventType == "DriftExtreme") {
        dropTimer();
        // With driftCheckpointMode set, the loading panel is not shown by this branch and keeps
        // its present state.
        if (!e.driftCheckpointMode) Show(eventLoadingParent);
        currentDashboardTitleLabel->SetText(Localized("DRIFT-X"));
        eventCo = StartRoutine(StartDriftExtremeCo());
    }
    runningKind = e.eventType;
    Show(leaveEventButton);
    // The attempt is booked as lost from the start, and FinishedEvent moves it to the wins. A run
    // that is left or broken off thus needs no bookkeeping of its own, and each retry counts as
    // another attempt.
    Prefs::AddInt(Player() + "TotalLose", 1);
}

void MenuController::CommonChallengeSetUp() {
    Hide(topBarParent);
    if (auto* panel = gamePlayParent->GetComponent<eng::Panel>()) panel->alpha = 1;
    DisableBlur();
    // The bet screen and RetryButton both leave the time scale at 0, so this is where the world
    // starts moving again.
    eng::Time::SetTimeScale(1);
    EnableCarSounds(true);
    StartRoutine(KeepCarSamePlace());
    SetTrafficCarsShown(false);
    CarPerformance::RefillNOSTank();
    // The other markers are hidden so that no second offer can be driven into during the run.
    // FinishedContinueCo and CancelEvent show them again.
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) markers->SetActive(false);
    Hide(freeroamParent);
    Hide(eventTriggerParent);
    // The pause menu changes to its challenge version here; FinishedEvent, FinishedContinueCo and
    // CancelEvent change it back.
    freeroam::SetShownIfAny(pauseChallangeParent, true);
    freeroam::SetShownIfAny(pauseFreeroamParent, false);
}

eng::Object* MenuController::InstantiateCourse(const char* folder) {
    EventProperties& e = *eventProperties;
    // The level comes from the saved value, so the course has to be made before SaveEvent raises
    // it. At level 2, a TimeTrial record with number 3 gives "Events/2/<folder>/3_TimeTrial".
    const std::string path =
        "Events/" + std::to_string(Prefs::GetInt(e.LevelKey())) + "/" + folder + "/" + e.eventNo + "_" + e.eventType;
    auto& course = eng::Need(eng::LoadResource<eng::Template>(path), "course \"" + path + "\"");
    return GetWorld().Instantiate(*course.Root(), eng::Vec3{0, 0, 0}, eng::Quat());
}

void MenuController::EnsureCheckpointCollider(const char* templatePath) {
    // A retry after a failure finds the object still there and reuses it, and templatePath is then
    // not looked at. Continue and cancel destroy it and clear the reference, so the next challenge
    // loads its own template.
    if (!checkpointCollider.Get()) {
        auto& t = eng::Need(eng::LoadResource<eng::Template>(templatePath),
                            std::string("checkpoint template \"") + templatePath + "\"");
        checkpointCollider = GetWorld().Instantiate(*t.Root());
    }
    checkpointCollider->SetActive(true);
    cr = checkpointCollider->GetComponentInChildren<CheckpointRotator>(true);
}

void MenuController::TakeCourseCheckpoints(eng::Object& course) {
    // Call this after EnsureCheckpointCollider, since the trigger is moved below without a test
    // for null.
    CheckPointKeeper& keeper = eng::Need(course.GetComponentInChildren<CheckPointKeeper>(true), "course checkpoints");
    checkpoints = keeper.checkpoints;
    // A course needs at least one checkpoint: the first gives the trigger both its place and its
    // direction.
    eng::Object& first = *eng::At(checkpoints, 0);
    checkpointCollider->SetPosition(first.Position());
    checkpointCollider->SetRotation(first.Rotation());
    // Set back to the first checkpoint for each course, so a retry does not go on from where the
    // last attempt ended.
    currentCheckpointNumber = 0;
}

void MenuController::NoCastShadows(eng::Object& root) {
    for (auto* r : root.GetComponentsInChildren<eng::MeshRenderer>(true)) {
        // Casting alone is switched off; the meshes still take shadows from what stands around
        // them.
        r->castShadows = false;
        r->receiveShadows = true;
    }
}

void MenuController::PlaceCarAt(const eng::Object& where) {
    eng::Object& car = *TheManager::rig.carObject;
    // Put down, not thrown: no jump is scored until the car stands on its wheels again.
    resetingCar = true;
    // Placed 0.6 above the given point so the body does not start inside the ground: a point at
    // height 12 puts the car at 12.6, and it settles from there.
    car.SetPosition(where.Position() + eng::Vec3{0, 0.6f, 0});
    car.SetRotation(where.Rotation());
    if (eng::Rigidbody* body = car.GetComponent<eng::Rigidbody>()) {
        // Both speeds are cleared because moving the body does not stop it; otherwise the car
        // would drive or spin off from its new place with the motion it arrived with.
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void MenuController::TurnCameraRigTo(const eng::Quat& rotation) {
    eng::VehicleCamera& rig = *TheManager::rig.vehicleCamera;
    // The turn comes before Snap, so the camera is snapped with the new rotation already in place.
    rig.GetObject().SetRotation(rotation);
    rig.Snap();
}

// Shows the time without making a timer, so the figure stands still, for example during the 3-2-1.
// StartCountdownTimer is what sets it running.
void MenuController::ShowCountdownTime(const LabelRef& label, float seconds) {
    label->SetText(TimerObject::Format(seconds));
    currentTimerLabel = label;
}

void MenuController::StartCountdownTimer(const LabelRef& label, float seconds) {
    // An existing timer is reused and just given a new time; one is created only when the last was
    // dropped by StartEvent or DropCourse.
    if (!timerObject.Get()) {
        eng::Object* o = GetWorld().CreateObject("TimerObject");
        timerObject = o;
        timerClass = o->AddComponent<TimerObject>();
    }
    // Needed for a reused timer: FinishedEvent switches the object off to stop the clock on
    // success.
    timerObject->SetActive(true);
    TimerObject& timer = *timerClass;
    timer.time = seconds;
    timer.mc = this;
    currentTimerLabel = label;
}

void MenuController::GiveControl(bool handbrakeOff) {
    eng::VehicleController& vc = *vehicleController;
    vc.canControl = true;
    // With false the handbrake input is left at its present value, not pulled.
    if (handbrakeOff) vc.handbrakeInput = 0;
    PressGas();
}

void MenuController::CountDownChallenge() {
    // An earlier count is stopped first, so two never write to the same label or hand over the car
    // at different moments. CancelEvent stops the count through the same handle.
    StopRoutine(countdownCo);
    countdownCo = StartRoutine(CountDownChallengeCo());
}

eng::Routine MenuController::CountDownChallengeCo() {
    Show(starterWaitParent);
    // The car stays locked until GiveControl, 3.5 seconds in. If the count is cut short before
    // that, whoever stops it has to unlock the car, as CancelEvent does at its end.
    vehicleController->canControl = false;
    // threeClip stands for all four. A scene should set all of them or none: without this one the
    // other three are loaded over, and with it alone the others stay silent.
    if (!threeClip) {
        threeClip = eng::LoadResource<eng::AudioClip>("Audios/Three");
        twoClip = eng::LoadResource<eng::AudioClip>("Audios/Two");
        oneClip = eng::LoadResource<eng::AudioClip>("Audios/One");
        goClip = eng::LoadResource<eng::AudioClip>("Audios/Go");
    }
    // Each word restarts the tweens on both the panel and its label, so "3", "2", "1" and "GO!"
    // each appear with the same pulse.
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
    // Control comes just before "GO!" is shown, so the player can already drive when the word
    // appears. The panel then stays for one more second while the car is moving.
    GiveControl(true);
    say(Localized("GO!"), goClip);
    co_await eng::WaitSeconds{1};
    Hide(starterWaitParent);
}

// ---------------------------------------------------------------- extra time

void MenuController::ShowExtraTimeBanner(const std::string& text) {
    // Nothing here hides the banner again; that is left to DisableExtraTimeParent.
    Show(extraTimeParent);
    TheManager::AlphaTweener(extraTimePivot.Get());
    TheManager::PositionTweener(extraTimePivot.Get());
    extraTimeLabel->SetText(text);
}

void MenuController::ExtraTime() {
    // Without a diamond the market opens instead and neither the diamonds nor the clock change.
    if (Prefs::GetInt(Player() + "Diamond") <= 0) {
        OpenMarket();
        return;
    }
    Prefs::AddInt(Player() + "Diamond", -1);
    // Five seconds for each level, so one diamond buys 5 seconds at level 1 and 15 at level 3. The
    // time goes straight onto the running timer, so timerClass must be set when this is called.
    const int seconds = eventLevelNoZero * 5;
    timerClass->time += static_cast<float>(seconds);
    ShowExtraTimeBanner(LocalizedFormat("EXTRA TIME:  +{} SECONDS!", {std::to_string(seconds)}));
}

// Registered under its own name, but the price and the seconds are those of ExtraTime.
void MenuController::ExtraTimeSmash() { ExtraTime(); }

void MenuController::DisableExtraTimeParent() { Hide(extraTimeParent); }

// ---------------------------------------------------------------- success and failure

void MenuController::SaveEvent() {
    EventProperties& e = *eventProperties;
    // Pays the prize and raises the level in one go, so it must run exactly once per win. The
    // result screen later only displays the money; it does not pay it.
    Prefs::AddInt("Cash", e.winCash);
    Prefs::AddInt(e.LevelKey(), 1);
}

void MenuController::EndKindOnSuccess() {
    // Clears away the controls and modes of the kind just won. Course objects are at most switched
    // off here, not destroyed; DropCourse(true) destroys them when the player continues.
    const std::string& kind = runningKind;
    if (kind == "TimeTrial") {
        if (eng::Object* c = checkpointCollider.Get()) c->SetActive(false);
        if (eng::Object* p = timeTrialParent.Get()) p->SetActive(false);
        Hide(timeTrialDashboardParent);
        Hide(extraTimeTrialButton);
    } else if (kind == "Parkour") {
        if (eng::Object* c = checkpointCollider.Get()) c->SetActive(false);
        Hide(returnParkourButton);
        freeroam::SetShownIfAny(restartCarButton, true);
        Hide(parkourDashboardParent);
        Hide(nextCheckpointParkourButton);
        if (eng::Object* gates = gpm->allGatesLockedParent.Get()) gates->SetActive(false);
    } else if (kind == "StreetShow") {
        Hide(extraTimeSmashButton);
    } else if (kind == "DriftExtreme") {
        TheManager::player.driftExtremeMode = false;
        TheManager::player.driftMode = false;
        // The friction is refreshed after the drift modes are cleared, the same order that
        // CancelEvent keeps.
        vehicleController->RefreshWheelFriction();
        Hide(wrongWayParent);
        Hide(doubleDriftButton);
        driftEventMode = false;
        // A stopped routine can no longer put the multiplier back itself, so it is reset here;
        // otherwise the doubling would last into the next drift.
        if (doubleDriftCo.Running()) {
            StopRoutine(doubleDriftCo);
            driftMultiplier = 1;
        }
    }
}

void MenuController::FinishedEvent() {
    EventProperties& e = *eventProperties;
    TheManager::rig.dontApplyDownforce = false;
    if (eng::Object* details = gpm->detailAreasParent.Get()) details->SetActive(true);
    activateWrongWay = false;
    if (eng::Object* cash = gpm->cashParent.Get()) cash->SetActive(true);
    SetActiveAllButtons(false);
    // Saved before the level is read below, so that the lookup finds the marker of the next level.
    SaveEvent();
    const int level = Prefs::GetInt(e.LevelKey());
    // After a win at level 2 the saved level is 3, and the new marker comes from
    // "Events/EventStarters/3/<kind>/<no>". If there is no such template, no new marker is placed;
    // that is how a challenge with no further level ends.
    if (auto next = eng::LoadResource<eng::Template>("Events/EventStarters/" + std::to_string(level) + "/" +
                                                     e.eventType + "/" + e.eventNo))
        GetWorld().Instantiate(eng::Need(next->Root(), "marker template root"), &*gpm->eventsParent);
    Hide(gamePlayParent);
    // The record sits below the marker, so the parent is destroyed and the record goes with it.
    if (eng::Object* marker = RecordObject()->Parent()) GetWorld().Destroy(marker);
    // The countdown stops with the success, so the result screen never turns into a failure.
    if (eng::Object* t = timerObject.Get()) t->SetActive(false);
    EndKindOnSuccess();
    Hide(leaveEventButton);
    freeroam::SetShownIfAny(pauseChallangeParent, false);
    freeroam::SetShownIfAny(pauseFreeroamParent, true);
    // Takes back the loss that StartEvent booked and counts a win in its place.
    Prefs::AddInt(Player() + "TotalLose", -1);
    Prefs::AddInt(Player() + "TotalWin", 1);
    FinishedGameCoroutine(true);
}

void MenuController::FailedEvent() {
    // A countdown outside a challenge has nothing to fail.
    if (!eventProperties) return;
    // Nothing is charged or counted here: the stake and the loss were both booked at the start.
    // The marker and its record stay, which lets RetryButton run the same challenge again.
    FinishedGameCoroutine(false);
}

void MenuController::FinishedGameCoroutine(bool finished) { StartRoutine(FinishedGameCo(finished)); }

eng::Routine MenuController::FinishedGameCo(bool won) {
    // The panels are shared by successive results, so what an earlier one left visible is hidden
    // before this one is built up.
    Hide(doubleCashButtonParent);
    Hide(finishedTopLeftText);
    finishedCashLabel->SetText("0");
    // Parked far below the centre, so the cash can slide in when the position tween starts later.
    finishedCashPivot->SetLocalPosition({0, -1000, 0});
    Hide(continueButtonWidgetObject);
    Hide(finalButtonsParent);
    Hide(finishedTotalParent);
    EnableButton(eventFinishedContinueButton, true);
    EnableButton(retryEventButton, true);
    EnableButton(leaveEventbutton, true);
    EnableButton(openMarketButton, false);
    Hide(gamePlayParent);
    Hide(finishedEventCinematicFade);
    // Kept in a member because DoubleCashAD pays the same amount once more after this routine has
    // ended.
    totalReward = eventProperties->winCash;
    Show(flashEvent);
    TheManager::AlphaTweener(flashEvent.Get());
    // The waits here are in real seconds and the counting uses unscaled time, so the sequence runs
    // at the same pace whatever the time scale is.
    co_await eng::WaitRealSeconds{0.1};

    ResetCarInputs();
    vehicleController->handbrakeInput = 1;
    TheManager::ScaleTweener(eventFinishedScalePivot.Get());
    // A failure ends here with just its buttons. None of the payout display below applies to it.
    if (!won) {
        Show(eventFailedParent);
        Show(finishedParent);
        Hide(finishedTextParent);
        co_await eng::WaitRealSeconds{3};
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
    Show(topBarParent);
    const int reward = totalReward;
    // The prize is already in the saved cash, so the starting figure is worked back from it. With
    // 12,000 saved and a prize of 5,000, the top bar counts from 7,000 up to 12,000.
    const int balanceBefore = Prefs::GetInt("Cash") - reward;
    cashLabel->SetText(eng::FormatN0(balanceBefore));
    diamondLabel->SetText(eng::FormatN0(Prefs::GetInt(Player() + "Diamond")));
    co_await eng::WaitRealSeconds{0.2};
    TheManager::PositionTweener(finishedCashPivot.Get());
    co_await eng::WaitRealSeconds{1};
    // A prize of 0 skips the count and leaves "0" and the unchanged balance on the labels.
    if (reward != 0) {
        TheManager::ScaleTweener(finishedCashPivot.Get());
        TheManager::ColorTweener(cashBackground.Get());
        float t = 0;
        while (t < 1) {
            // Half a unit per second, so the count takes about two seconds for any prize.
            t += eng::Time::UnscaledDeltaTime() * 0.5f;
            float shown = std::clamp(t * static_cast<float>(reward), 0.0f, static_cast<float>(reward));
            finishedCashLabel->SetText(eng::FormatN0(static_cast<double>(shown)));
            cashLabel->SetText(eng::FormatN0(static_cast<double>(t * static_cast<float>(reward) + balanceBefore)));
            co_await eng::NextFrame{};
        }
        // The last step can carry t past 1, so both labels end on the exact amounts, the balance
        // straight from the saved value.
        finishedCashLabel->SetText(eng::FormatN0(reward));
        cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    }
    // The offer to double comes half a second before the continue button, so it is seen first.
    FadeIn(doubleCashButtonParent);
    TheManager::ScaleTweener(doubleCashButtonParent.Get());
    co_await eng::WaitRealSeconds{0.5};
    FadeIn(continueButtonWidgetObject);
}

// ---------------------------------------------------------------- continue, retry, leave, cancel

// The white flash under which the challenge's screens give way to the road.
void MenuController::FlashLeavingChallenge() {
    Show(faderpanel);
    // The flash has its own panel on the shared fader; the black one of the start must not lie
    // over it.
    Hide(faderEvent);
    Show(flashEventContinue);
    TheManager::AlphaTweener(flashEventContinue.Get());
}

void MenuController::FinishedContinue() { StartRoutine(FinishedContinueCo()); }

eng::Routine MenuController::FinishedContinueCo() {
    FlashLeavingChallenge();
    // Blocks a second press while the flash runs; the next result screen enables the button again.
    EnableButton(eventFinishedContinueButton, false);
    // The wait lets the flash cover the screen before the panels, camera and course change beneath
    // it.
    co_await eng::WaitRealSeconds{0.2};

    eventMenu = false;
    zeroLose = false;
    StopRoutine(cinematicCo);
    EnableCarSounds(true);
    UseTPSCamera();
    Hide(topBarParent);
    EnableButton(openMarketButton, true);
    // The video button returns to the road only if no video has been used there yet; the reward
    // methods set this flag.
    if (!TheManager::player.rewardedGameplayWatched) Show(rewardedVideoGameplayButtonObject);
    eng::Time::SetTimeScale(1);
    SetTrafficCarsShown(true);
    SetActiveAllButtons(true);
    if (eng::Object* c = checkpointCollider.Get()) GetWorld().Destroy(c);
    // Cleared along with the object, so EnsureCheckpointCollider makes a new one for the next
    // challenge.
    checkpointCollider = nullptr;
    Show(gamePlayParent);
    vehicleController->handbrakeInput = 0;
    Hide(finishedParent);
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) markers->SetActive(true);
    Show(freeroamParent);
    DropCourse(true);
    freeroam::SetShownIfAny(pauseChallangeParent, false);
    freeroam::SetShownIfAny(pauseFreeroamParent, true);
    ResetCarInputs();
    // Comes last, when the course and the checkpoint trigger have been given up and no longer hold
    // on to their resources.
    GetWorld().GetResources().UnloadUnused();
}

// The waiver lasts beyond StartEvent until the challenge is left, so an attempt accepted through
// the video can also be retried free. Otherwise cash equal to the stake is enough.
bool MenuController::CanPayRetry() const { return zeroLose || Prefs::GetInt("Cash") >= eventProperties->loseCash; }

void MenuController::RetryButton() {
    // A retry takes the stake again; a player who cannot pay it is sent to the market, as the
    // bet screen does, and nothing is taken.
    if (!CanPayRetry()) {
        OpenMarket();
        return;
    }
    // Time stands still under the fade until CommonChallengeSetUp sets the scale back to 1.
    eng::Time::SetTimeScale(0);
    EnableCarSounds(true);
    UseTPSCamera();
    // Both buttons are disabled, so the player cannot retry twice or leave while the new attempt
    // is starting. The next result screen enables them.
    EnableButton(retryEventButton, false);
    EnableButton(leaveEventbutton, false);
    Hide(eventFailedParent);
    Hide(eventFailedButtonsParent);
    Hide(finishedParent);
    Hide(firstParent);
    StartEvent();
}

void MenuController::LeaveButton() { StartRoutine(LeaveChallengeCo()); }

eng::Routine MenuController::LeaveChallengeCo() {
    FlashLeavingChallenge();
    // Disabled before the wait, since a retry pressed during the flash would start an attempt that
    // CancelEvent then tears down.
    EnableButton(retryEventButton, false);
    EnableButton(leaveEventbutton, false);
    co_await eng::WaitRealSeconds{0.2};
    vehicleController->SetEnabled(true);
    TheManager::rig.dontApplyDownforce = false;
    Hide(eventFailedParent);
    Hide(eventFailedButtonsParent);
    Hide(finishedParent);
    StopRoutine(cinematicCo);
    EnableCarSounds(true);
    UseTPSCamera();
    // The actual teardown is CancelEvent's; this routine just adds the flash and puts the result
    // screens away.
    CancelEvent();
    eventMenu = false;
}

void MenuController::DropCourse(bool afterSuccess) {
    // After a success EndKindOnSuccess has already hidden the buttons and reset the modes, so
    // parts of that work are done here only when afterSuccess is false.
    const std::string& kind = runningKind;
    // Takes the member by reference, so the same call both destroys the object and clears the
    // handle. An empty handle is accepted.
    auto destroy = [this](ObjRef& o) {
        if (eng::Object* p = o.Get()) GetWorld().Destroy(p);
        o = nullptr;
    };
    if (kind == "TimeTrial") {
        EndGhost(false);
        destroy(timerObject);
        destroy(timeTrialParent);
        Hide(timeTrialDashboardParent);
        if (!afterSuccess) Hide(extraTimeTrialButton);
    } else if (kind == "Parkour") {
        destroy(parkourParent);
        if (!afterSuccess) {
            Hide(parkourDashboardParent);
            Hide(returnParkourButton);
            freeroam::SetShownIfAny(restartCarButton, true);
        }
        DisableReturnParkourAdvisor();
        if (!afterSuccess) {
            ExitNoGravityZone();
            Hide(nextCheckpointParkourButton);
            if (eng::Object* gates = gpm->allGatesLockedParent.Get()) gates->SetActive(false);
        }
    } else if (kind == "StreetShow") {
        destroy(timerObject);
        destroy(streetShowParent);
        Hide(streetShowFinishParent);
        Hide(streetShowDashboardParent);
        if (!afterSuccess) Hide(extraTimeSmashButton);
    } else if (kind == "DriftExtreme") {
        destroy(timerObject);
        destroy(driftExtremeParent);
        Hide(driftExtremeDashboardParent);
        if (!afterSuccess) {
            TheManager::player.driftExtremeMode = false;
            TheManager::player.driftMode = false;
            driftEventMode = false;
            activateWrongWay = false;
            Hide(wrongWayParent);
            Hide(doubleDriftButton);
        }
    }
    // The other kinds destroyed timerObject above, and the pointer to its component must not
    // outlive it. The Parkour branch leaves timerObject alone, so the pointer is kept too.
    if (kind != "Parkour") timerClass = nullptr;
}

// Breaks a challenge off without a result. The stake is not returned and the loss booked by
// StartEvent stands.
void MenuController::CancelEvent() {
    vehicleController->SetEnabled(true);
    eventMenu = false;
    zeroLose = false;
    TheManager::rig.dontApplyDownforce = false;
    eng::Time::SetTimeScale(1);
    if (eng::Object* details = gpm->detailAreasParent.Get()) details->SetActive(true);
    activateWrongWay = false;
    SetTrafficCarsShown(true);
    if (eng::Object* cash = gpm->cashParent.Get()) cash->SetActive(true);
    SetActiveAllButtons(true);
    // Stopped before its panel is hidden below, or the count would go on and press the gas after
    // the challenge is gone.
    StopRoutine(countdownCo);
    if (eng::Object* c = checkpointCollider.Get()) GetWorld().Destroy(c);
    checkpointCollider = nullptr;
    Hide(starterWaitParent);
    Show(gamePlayParent);
    if (eng::Object* markers = TheManager::rig.currentEventParent.Get()) markers->SetActive(true);
    vehicleController->handbrakeInput = 0;
    Hide(finishedParent);
    Show(freeroamParent);
    // The start routine has to end before the course is dropped, so that it cannot go on working
    // with objects that are being destroyed.
    StopRoutine(eventCo);
    DropCourse(false);
    // After DropCourse, because that is where the drift modes are cleared on this path.
    if (runningKind == "DriftExtreme") vehicleController->RefreshWheelFriction();
    Hide(leaveEventButton);
    freeroam::SetShownIfAny(pauseChallangeParent, false);
    freeroam::SetShownIfAny(pauseFreeroamParent, true);
    ResetCarInputs();
    // A count stopped halfway leaves the car locked, so control is given back here in any case.
    vehicleController->canControl = true;
    GetWorld().GetResources().UnloadUnused();
}

// ---------------------------------------------------------------- rewarded videos

void MenuController::ShowRewardedVideoCash() {
    // The cash is paid only while the timer reports ready.
    if (RewardedAdTimer::Ready()) Prefs::AddInt("Cash", 1000);
    if (IsShown(gamePlayParent)) {
        Hide(rewardedVideoGameplayButtonObject);
        // A video used on the road takes the button away there, and FinishedContinueCo checks this
        // flag before showing it again. Off the road the button is disabled and the timer starts
        // over instead.
        TheManager::player.rewardedGameplayWatched = true;
    } else {
        EnableButton(rewardedVideoButton, false);
        RewardedAdTimer::Restart();
        cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    }
    Show(rewardAdSuccessParent);
}

void MenuController::ShowRewardedVideoDiamond() {
    if (RewardedAdTimer::Ready()) Prefs::AddInt(Player() + "Diamond", 1);
    if (IsShown(gamePlayParent)) {
        Hide(rewardedVideoGameplayButtonObject);
        TheManager::player.rewardedGameplayWatched = true;
    } else {
        // With the top bar in view the new diamond has to appear there; on the road the count is
        // not refreshed here.
        UpdateTopBar();
    }
    Show(successRewardedDiamondParent);
}

void MenuController::DoubleCashAD() {
    // The double payout pays once per result: the button goes with its first use.
    if (!IsShown(doubleCashButtonParent)) return;
    Hide(doubleCashButtonParent);
    // Adds the prize a second time, since SaveEvent paid the first: a win of 5,000 comes to 10,000
    // in all. It is saved before the animation, so the money does not depend on the count running
    // to its end.
    Prefs::AddInt("Cash", totalReward);
    if (IsShown(gamePlayParent)) {
        Hide(rewardedVideoGameplayButtonObject);
        TheManager::player.rewardedGameplayWatched = true;
    } else {
        EnableButton(rewardedVideoButton, false);
        cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
    }
    StartRoutine(DoubleCashCo());
}

eng::Routine MenuController::DoubleCashCo() {
    TheManager::ScaleTweener(finishedCashPivot.Get());
    TheManager::ColorTweener(cashBackground.Get());
    const float r = static_cast<float>(totalReward);
    // The second payment is already saved, so the count starts from the balance without it. With
    // 17,000 saved and a prize of 5,000, the balance runs from 12,000 to 17,000 while the prize
    // label runs from 5,000 to 10,000.
    const int before = Prefs::GetInt("Cash") - totalReward;
    float t = 0;
    while (t < 1) {
        t += eng::Time::UnscaledDeltaTime() * 0.5f;
        // Clamped between one and two prizes because the last step can take t past 1. The exact
        // figures are written after the loop.
        finishedCashLabel->SetText(eng::FormatN0(static_cast<double>(std::clamp(t * r + r, r, 2 * r))));
        cashLabel->SetText(eng::FormatN0(static_cast<double>(t * r + static_cast<float>(before))));
        co_await eng::NextFrame{};
    }
    finishedCashLabel->SetText(eng::FormatN0(2 * totalReward));
    cashLabel->SetText(eng::FormatN0(Prefs::GetInt("Cash")));
}

void MenuController::AskRewarded() { FadeIn(askRewardedParent); }
void MenuController::CloseAskRewarded() { Hide(askRewardedParent); }
void MenuController::DisableRewardAdSuccess() { Hide(rewardAdSuccessParent); }
void MenuController::DisableSuccessRewardedDiamond() { Hide(successRewardedDiamondParent); }
void MenuController::DisableFastEventInfo() { Hide(fastEventInfoParent); }
