/*
 * Drives a race from the grid to the final menu and moves two of its cameras. Either a grid camera
 * glides in and calls IniciaStartGird, or Start begins at once; both go through the entry fee to a
 * timed light routine that releases the cars. Update then refreshes the dashboard, ranks the
 * player by the progress each TrackManager keeps, and ends the race once the lap passes totalLaps.
 * The running and finished flags and the lights handle decide what may still happen. Awake has to
 * fill carControl before there is anything to rank.
 */
#include "game/race/UiManager.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/core/Prefs.h"
#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SceneFlow.h"
#include "game/race/AiControl.h"
#include "game/race/CarEngine.h"
#include "game/race/RacePurse.h"
#include "game/race/RaceRecords.h"
#include "game/race/TrackManager.h"

using namespace eng;

CARSHOP_COMPONENT(UiManager) {
    t.Field("car", &UiManager::car)
        .Field("carControl", &UiManager::carControl)
        .Field("cameras", &UiManager::cameras)
        .Field("finalCam", &UiManager::finalCam)
        .Field("btoCams", &UiManager::btoCams)
        .Field("currentActiveCam", &UiManager::currentActiveCam)
        .Field("startLights", &UiManager::startLights)
        .Field("rendStartLight", &UiManager::rendStartLight)
        .Field("lightTextureR", &UiManager::lightTextureR)
        .Field("lightTextureG", &UiManager::lightTextureG)
        .Field("waitTime", &UiManager::waitTime)
        .Field("interiorHi", &UiManager::interiorHi)
        .Field("interiorLow", &UiManager::interiorLow)
        .Field("speedometer", &UiManager::speedometer)
        .Field("finalMenu", &UiManager::finalMenu)
        .Field("menuTemplate", &UiManager::menuTemplate)
        .Field("menuParent", &UiManager::menuParent)
        .Field("instMenuUi", &UiManager::instMenuUi)
        .Field("hideAtFinish", &UiManager::hideAtFinish)
        .Field("difficultyPanel", &UiManager::difficultyPanel)
        .Field("difficultyCaptions", &UiManager::difficultyCaptions)
        .Field("txtCamName", &UiManager::txtCamName)
        .Field("txtSpeed", &UiManager::txtSpeed)
        .Field("txtKm", &UiManager::txtKm)
        .Field("txtSpeedPainel", &UiManager::txtSpeedPainel)
        .Field("txtRPMPainel", &UiManager::txtRPMPainel)
        .Field("pos1", &UiManager::pos1)
        .Field("txtLap", &UiManager::txtLap)
        .Field("txtFinal", &UiManager::txtFinal)
        .Field("imgGear", &UiManager::imgGear)
        .Field("sptGear", &UiManager::sptGear)
        .Field("rpmSlider", &UiManager::rpmSlider)
        .Field("purse", &UiManager::purse)
        .Field("records", &UiManager::records)
        .Field("running", &UiManager::running)
        .Field("finished", &UiManager::finished)
        .Field("lap", &UiManager::lap)
        .Field("totalLaps", &UiManager::totalLaps)
        .Field("lightSequences", &UiManager::lightSequences)
        .Field("useMph", &UiManager::useMph)
        .Method("IniciaStartGird", &UiManager::IniciaStartGird)
        .Method("NextCamera", &UiManager::NextCamera)
        .Method("NextDifficulty", &UiManager::NextDifficulty)
        .Method("SceneLoad", &UiManager::SceneLoad)
        .Method("Quit", &UiManager::Quit)
        .Method("BackToGarage", &UiManager::BackToGarage)
        .Method("Posicao", &UiManager::Posicao);
}

// The reset pose is not registered, because Awake takes it from where the object stands.
CARSHOP_COMPONENT(StartingGridDollyCam) {
    t.Field("target", &StartingGridDollyCam::target)
        .Field("camManager", &StartingGridDollyCam::camManager)
        .Field("speed", &StartingGridDollyCam::speed)
        .Field("stopDistance", &StartingGridDollyCam::stopDistance)
        .Field("lookDistance", &StartingGridDollyCam::lookDistance)
        .Field("lookAtTarget", &StartingGridDollyCam::lookAtTarget)
        .Field("targetOffSet", &StartingGridDollyCam::targetOffSet);
}

CARSHOP_COMPONENT(RaceChaseCam) {
    t.Field("target", &RaceChaseCam::target)
        .Field("distance", &RaceChaseCam::distance)
        .Field("height", &RaceChaseCam::height)
        .Field("lookHeight", &RaceChaseCam::lookHeight)
        .Field("damping", &RaceChaseCam::damping)
        .Method("Snap", &RaceChaseCam::Snap);
}

namespace {
// An empty reference is skipped, so a scene may leave out any panel, light or camera passed here.
void Show(const Ref<Object>& o, bool on) {
    if (Object* p = o.Get()) p->SetActive(on);
}
void SetText(const Ref<Label>& l, const std::string& text) {
    if (Label* p = l.Get()) p->SetText(text);
}
}  // namespace

// Puts the scene into its waiting state: cars held, board red, low interior shown. It has to run
// before the countdown, which undoes these settings.
void UiManager::Awake() {
    // A menu already set in instMenuUi is kept; the template is instantiated only when there is
    // none.
    if (!instMenuUi && menuTemplate && menuTemplate->Root())
        instMenuUi = GetWorld().Instantiate(*menuTemplate->Root(), menuParent.Get());
    Show(speedometer, false);
    Show(interiorHi, false);
    Show(interiorLow, true);
    running = false;
    SetText(txtCamName, Localized("Change camera"));
    // Sized to match car, so that index k means the same car in both lists and 0 stays the
    // player's. A car without a reference leaves an empty slot instead of shifting the rest.
    carControl.assign(car.size(), Ref<TrackManager>());
    for (size_t k = 0; k < car.size(); ++k)
        if (CarEngine* c = car[k].Get()) {
            c->_start = false;
            carControl[k] = c->GetObject().GetComponent<TrackManager>();
        }
    SetStartLightMaterial(lightTextureR);
    for (auto& l : startLights) Show(l, false);
    // No place on the grid: the order there is the grid's, not the race's.
    SetText(pos1, "-");
}

void UiManager::Start() {
    // The player's unit: the one chosen in this run, else the saved one.
    const std::string saved = Prefs::GetString(TheManager::player.currentPlayerName + "DistanceUnit");
    // The two sources spell the unit differently: the saved one is compared with "Mile", the one
    // chosen in this run with "MPH". Any other text means kilometres.
    useMph =
        TheManager::player.currentSpeedUnit.empty() ? saved == "Mile" : TheManager::player.currentSpeedUnit == "MPH";
    for (auto& c : car)
        if (CarEngine* p = c.Get()) p->speedTypeMPH = useMph;
    // The countdown starts when the fly-over reaches the grid, so the player sees all of it from
    // there; a race without the fly-over counts down at once.
    bool flying = false;
    // Only a grid camera that reports to this manager and has a target counts. One without a
    // target never moves, so waiting for it would leave the race without a start.
    for (StartingGridDollyCam* d : GetWorld().FindComponents<StartingGridDollyCam>())
        if (d->camManager.Get() == this && d->target) flying = true;
    if (!flying) BeginCountdown();
    ShowDifficulty();
    Show(difficultyPanel, true);
}

void UiManager::NextDifficulty() {
    // Once the fee is taken the race is entered at the difficulty (and the prize) it was paid for.
    if (running || finished) return;
    if (RacePurse* p = purse.Get(); p && p->feePaid) return;
    // Steps through 0, 1, 2 and back: from 2, (2 + 1) % 3 gives 0.
    int next = (static_cast<int>(AiControl::SavedDifficulty()) + 1) % 3;
    // Saved before the captions are redrawn, because ShowDifficulty reads the saved value and
    // takes no argument.
    Prefs::SetInt(AiControl::kDifficultyKey, next);
    for (AiControl* ai : GetWorld().FindComponents<AiControl>()) ai->SetDifficulty(next);
    ShowDifficulty();
    if (RacePurse* p = purse.Get()) p->ShowPurse();
}

void UiManager::ShowDifficulty() {
    const int d = static_cast<int>(AiControl::SavedDifficulty());
    for (size_t k = 0; k < difficultyCaptions.size(); ++k) Show(difficultyCaptions[k], static_cast<int>(k) == d);
}

// Replaces only the first material slot and leaves any others alone. A missing renderer or
// material leaves the board as it is.
void UiManager::SetStartLightMaterial(const std::shared_ptr<Material>& m) {
    MeshRenderer* r = rendStartLight.Get();
    if (!r || !m) return;
    if (r->materials.empty())
        r->materials.push_back(m);
    else
        r->materials[0] = m;
}

void UiManager::BeginCountdown() {
    // When the fee is refused no routine starts, so lights stays idle and a later IniciaStartGird
    // can try again. Without a purse the countdown follows directly.
    if (RacePurse* p = purse.Get(); p && !p->TakeFee()) return;
    StartLightSequence();
}

void UiManager::StartLightSequence() {
    ++lightSequences;
    // The handle is kept so that IniciaStartGird can tell a countdown in progress from none.
    lights = StartRoutine(LightSequence());
}

// Each light is followed by one wait, the last one included, so three lights at a waitTime of 2
// release the cars after 6 seconds. After the last wait nothing suspends the routine again, which
// keeps the green board, the running flag and the release in one step.
Routine UiManager::LightSequence() {
    // The reds come on one after another and stay; all go out and the board turns green together
    // with the release.
    for (size_t k = 0; k < startLights.size(); ++k) {
        Show(startLights[k], true);
        co_await WaitSeconds{waitTime};
    }
    // With no lights the loop waits for nothing, so one wait is made here to keep a pause before
    // the release.
    if (startLights.empty()) co_await WaitSeconds{waitTime};
    for (auto& l : startLights) Show(l, false);
    SetStartLightMaterial(lightTextureG);
    Show(difficultyPanel, false);
    running = true;
    for (auto& c : car)
        if (CarEngine* p = c.Get()) p->_start = true;
    // Replaces the dash that Awake put in the place label, now that the order is the race's.
    Posicao();
}

// Takes over from the grid camera: shows the first race camera and the dashboard, and starts the
// countdown if it is still due. Calling it again during the race only resets the view.
void UiManager::IniciaStartGird() {
    if (!cameras.empty()) Show(cameras[0], true);
    currentActiveCam = 0;
    // One countdown at a time: the arrival starts one only when none is counting or done.
    if (!running && !lights.Running()) {
        for (auto& l : startLights) Show(l, false);
        SetStartLightMaterial(lightTextureR);
        BeginCountdown();
    }
    Show(btoCams, true);
    Show(speedometer, true);
    Show(interiorLow, true);
    Show(interiorHi, false);
}

// Moves to the next camera, wrapping after the last: with three cameras, index 2 is followed by 0.
// Every camera is set on or off in the loop, so one left on by something else is cleared too.
void UiManager::NextCamera() {
    if (cameras.empty()) return;
    currentActiveCam = (currentActiveCam + 1) % static_cast<int>(cameras.size());
    for (size_t k = 0; k < cameras.size(); ++k) Show(cameras[k], static_cast<int>(k) == currentActiveCam);
    Object& cam = *cameras[currentActiveCam];
    // The object's name serves both as the text to translate and as the test for the driver's view
    // below, so renaming a camera in the scene changes both.
    SetText(txtCamName, Localized(cam.name));
    CarEngine* player = car.empty() ? nullptr : car[0].Get();
    if (cam.name == "Driver Camera") {
        // The car is told about the inside view as well as the panels, and the other branch clears
        // the flag again. Both branches have to set the same things, or one view's state would
        // stay on in the next.
        if (player) player->interiorActive = 1;
        Show(speedometer, false);
        Show(interiorLow, false);
        Show(interiorHi, true);
    } else {
        if (player) player->interiorActive = 0;
        Show(speedometer, true);
        Show(interiorLow, true);
        Show(interiorHi, false);
    }
}

void UiManager::SceneLoad() {
    // The time scale is static, not part of the scene, so it is put back to 1 before loading; the
    // new race then starts at normal speed whatever it was.
    Time::SetTimeScale(1);
    // The race again: the scene open now, whichever scene the program started in.
    GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

// Only raises a flag on the world; the current frame carries on after it.
void UiManager::Quit() { GetWorld().quitRequested = true; }

void UiManager::BackToGarage() {
    Time::SetTimeScale(1);
    SceneLoaderManager::Open("MainGarage");
}

// Expects the player's progress at index 0. Only strictly greater values count, so a tie goes to
// the player: {100, 120, 100} gives place 2. An empty list gives 1.
int UiManager::Place(const std::vector<float>& progress) {
    if (progress.empty()) return 1;
    int ahead = 0;
    for (size_t k = 1; k < progress.size(); ++k)
        if (progress[k] > progress[0]) ++ahead;
    return ahead + 1;
}

std::string UiManager::FinalText(int place) { return LocalizedFormat("You finished {}.", {LocalizedOrdinal(place)}); }

// Ranks the player and passes the result on three ways: the place label, the final text, and
// _startPosition, which FinishRace reads for the prize.
void UiManager::Posicao() {
    std::vector<float> progress;
    TrackManager* player = carControl.empty() ? nullptr : carControl[0].Get();
    if (!player) return;
    // Empty slots are skipped, but the player's was checked above and comes first, so progress[0]
    // is still the player's.
    for (auto& t : carControl)
        if (TrackManager* p = t.Get()) progress.push_back(p->_progressDistance);
    int place = Place(progress);
    SetText(pos1, std::to_string(place));
    player->_startPosition = place;
    SetText(txtFinal, FinalText(place));
}

// Without a player car nothing below runs, neither the dashboard nor the check for the finish.
void UiManager::Update() {
    CarEngine* player = car.empty() ? nullptr : car[0].Get();
    if (!player) return;
    float mph = player->GetCurrentMPH(), kph = player->GetCurrentKPH();
    player->speedTypeMPH = useMph;
    if (mph > 0 || kph > 0) {
        if (player->speedTypeMPH) {
            std::string v = std::to_string(static_cast<int>(mph));
            SetText(txtKm, "mph");
            SetText(txtSpeed, v);
            SetText(txtSpeedPainel, v + " mph");
        } else {
            int whole = static_cast<int>(kph);
            std::string v = std::to_string(whole);
            // Kilometres are padded to three digits: 7 shows as 007 and 42 as 042.
            if (whole < 10)
                v = "00" + v;
            else if (whole < 100)
                v = "0" + v;
            SetText(txtKm, "Km/h");
            SetText(txtSpeed, v);
            SetText(txtSpeedPainel, v + " Km/h");
        }
    } else {
        SetText(txtSpeed, "000");
    }

    int gear = player->GetCurrentGear();
    if (Sprite* img = imgGear.Get())
        if (gear >= 0 && gear < static_cast<int>(sptGear.size())) img->texture = sptGear[gear];
    float rpm = player->GetCurrentRPM();
    if (Slider* s = rpmSlider.Get()) s->SetValueWithoutNotify(rpm);
    SetText(txtRPMPainel, std::to_string(static_cast<int>(rpm)));

    // The place is the one at the finish: cars still coming round afterwards do not change it.
    if (running && !finished) Posicao();

    // The lap is read after the place was updated, so in the frame that crosses the line
    // _startPosition already holds the finishing place.
    TrackManager* tracker = carControl.empty() ? nullptr : carControl[0].Get();
    if (!tracker) return;
    lap = tracker->CurrentLap();
    // CurrentLap goes one past the total at the finish. With 3 laps of 1860, a progress of 5580
    // gives lap 4, which ends the race while the label stays at 3/3.
    SetText(txtLap, std::to_string(std::min(lap, totalLaps)) + "/" + std::to_string(totalLaps));
    if (lap > totalLaps && !finished) FinishRace();
}

void UiManager::FinishRace() {
    // Set first, and tested by Update, so the prize and the records are handled once and the place
    // stays as it is.
    finished = true;
    TrackManager* tracker = carControl.empty() ? nullptr : carControl[0].Get();
    // The times and the prize in the same frame, so one commit of the save holds both.
    if (RaceRecords* r = records.Get()) r->Finish();
    if (RacePurse* p = purse.Get(); p && tracker) p->PayPrize(tracker->_startPosition);
    Show(btoCams, false);
    Show(finalMenu, true);
    Show(finalCam, true);
    for (auto& c : cameras) Show(c, false);
    Show(speedometer, false);
    Show(interiorHi, false);
    Show(interiorLow, false);
    for (auto& o : hideAtFinish) Show(o, false);
    Show(instMenuUi, false);
}

// Keeps the pose the scene gave the camera, so that each later enabling can replay the glide from
// its beginning.
void StartingGridDollyCam::Awake() {
    resetPosition = GetObject().Position();
    resetRotation = GetObject().Rotation();
    awoken = true;
}

void StartingGridDollyCam::OnEnable() {
    // Before Awake has run the reset pose is still its default, and applying it would move the
    // camera away from where the scene put it.
    if (awoken) GetObject().SetPositionAndRotation(resetPosition, resetRotation);
}

void StartingGridDollyCam::LateUpdate() {
    Object* t = target.Get();
    if (!t) return;
    Object& self = GetObject();
    // The offset turns with the target, so the goal keeps its place relative to the way the target
    // faces.
    Vec3 goal = t->Position() + t->Rotation() * targetOffSet;
    Vec3 toGoal = goal - self.Position();
    float remaining = toGoal.Length();
    // Capped at what is left, so a long frame cannot carry the camera past the goal. At speed 4
    // and a frame of 0.1 s the step is 0.4, or 4% of a remaining 10.
    float step = std::min(remaining, speed * Time::DeltaTime());
    if (remaining > 0) self.SetPosition(self.Position() + toGoal * (step / remaining));
    // Once set it stays set, so the camera does not stop looking at the target if the distance
    // grows again.
    if (remaining < lookDistance) lookAtTarget = true;
    if (lookAtTarget) self.LookAt(t->Position());
    if (remaining < stopDistance) {
        if (UiManager* m = camManager.Get()) m->IniciaStartGird();
        self.SetActive(false);
    }
}

// Placed at once when switched on, so the view does not swing round from wherever the camera was
// last left.
void RaceChaseCam::OnEnable() { Snap(); }

void RaceChaseCam::Snap() {
    Object* t = target.Get();
    if (!t) return;
    // Points the way the target faces, flattened to the ground, so subtracting it puts the camera
    // behind. With the defaults, a target at the origin facing +z has its camera 7 back and 2.4
    // up.
    Vec3 back = ProjectOnPlane(t->Forward(), Vec3::Up()).Normalized();
    GetObject().SetPosition(t->Position() - back * distance + Vec3::Up() * height);
    GetObject().LookAt(t->Position() + Vec3::Up() * lookHeight);
}

void RaceChaseCam::LateUpdate() {
    Object* t = target.Get();
    if (!t) return;
    Object& self = GetObject();
    // Only the direction eases after the car; the distance stays as set at any speed, so the car
    // keeps its size on screen and cars it passes come into view.
    Vec3 back = ProjectOnPlane(t->Forward(), Vec3::Up()).Normalized();
    Vec3 current = ProjectOnPlane(t->Position() - self.Position(), Vec3::Up()).Normalized();
    // The share of the turn made this frame, independent of frame rate: at damping 6 one frame of
    // 1/30 s covers about 18%, and so do two of 1/60 s at about 9.5% each.
    float k = 1 - std::exp(-damping * Time::DeltaTime());
    // A camera straight above or below the target has no horizontal direction to ease from, so it
    // takes the one behind the car directly.
    Vec3 dir = current.SqrLength() > 0.5f ? Lerp(current, back, k).Normalized() : back;
    self.SetPosition(t->Position() - dir * distance + Vec3::Up() * height);
    self.LookAt(t->Position() + Vec3::Up() * lookHeight);
}
