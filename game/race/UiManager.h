#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace eng {
class Label;
class Material;
class MeshRenderer;
class Slider;
class Sprite;
class Template;
class Texture;
}  // namespace eng
class CarEngine;
class RacePurse;
class RaceRecords;
class TrackManager;

// Runs the lap race: holds the cars on the grid, counts down the three lights, releases them,
// keeps the dashboard, switches cameras and ends the race after the last lap.
class UiManager : public eng::Component {
   public:
    std::vector<eng::Ref<CarEngine>> car;  // index 0 is the player's
    std::vector<eng::Ref<TrackManager>> carControl;

    std::vector<eng::Ref<eng::Object>> cameras;  // index 0 is the grid camera
    eng::Ref<eng::Object> finalCam, btoCams;
    int currentActiveCam = 0;

    std::vector<eng::Ref<eng::Object>> startLights;
    eng::Ref<eng::MeshRenderer> rendStartLight;
    std::shared_ptr<eng::Material> lightTextureR, lightTextureG;
    float waitTime = 2;

    eng::Ref<eng::Object> interiorHi, interiorLow, speedometer, finalMenu;
    std::shared_ptr<eng::Template> menuTemplate;
    eng::Ref<eng::Object> menuParent;
    eng::Ref<eng::Object> instMenuUi;
    // Driving controls and hints that have no place over the final menu (the race menu too).
    std::vector<eng::Ref<eng::Object>> hideAtFinish;

    // The difficulty chosen on the grid; its caption per level.
    eng::Ref<eng::Object> difficultyPanel;
    std::vector<eng::Ref<eng::Object>> difficultyCaptions;  // easy, normal, hard
    eng::Ref<eng::Label> txtCamName, txtSpeed, txtKm, txtSpeedPainel, txtRPMPainel, pos1, txtLap, txtFinal;
    eng::Ref<eng::Sprite> imgGear;
    std::vector<std::shared_ptr<eng::Texture>> sptGear;
    eng::Ref<eng::Slider> rpmSlider;

    // The entry fee and the prizes; without one the race is free.
    eng::Ref<RacePurse> purse;
    // The player's lap and race times and the kept bests.
    eng::Ref<RaceRecords> records;

    bool running = false;
    bool finished = false;
    int lap = 1;
    int totalLaps = 3;
    int lightSequences = 0;  // how many countdowns have begun
    bool useMph = false;     // the player's unit, from the settings

    void Awake() override;
    void Start() override;
    void Update() override;

    void IniciaStartGird();
    // Easy, normal, hard and round again; saved, and the computer drivers take it at once.
    void NextDifficulty();
    void ShowDifficulty();
    void NextCamera();
    void SceneLoad();
    void Quit();
    void BackToGarage();

    // The player's place: one more than the cars strictly ahead of it.
    static int Place(const std::vector<float>& progress);
    static std::string FinalText(int place);
    void Posicao();

   private:
    eng::Routine LightSequence();
    void StartLightSequence();
    // The countdown once the fee is paid; a player who cannot pay stays on the grid, told so.
    void BeginCountdown();
    void SetStartLightMaterial(const std::shared_ptr<eng::Material>& m);
    void FinishRace();
    eng::RoutineHandle lights;
};

// The camera that glides to the grid before the start, then hands over to the race cameras.
class StartingGridDollyCam : public eng::Component {
   public:
    eng::Ref<eng::Object> target;
    eng::Ref<UiManager> camManager;
    float speed = 4;
    float stopDistance = 3;
    float lookDistance = 10;
    bool lookAtTarget = false;
    eng::Vec3 targetOffSet{};
    eng::Vec3 resetPosition{};
    eng::Quat resetRotation{};

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

   private:
    bool awoken = false;
};

// A follow camera behind and above its target, easing after it.
class RaceChaseCam : public eng::Component {
   public:
    eng::Ref<eng::Object> target;
    float distance = 7;
    float height = 2.4f;
    float lookHeight = 1;
    float damping = 6;

    void OnEnable() override;
    void LateUpdate() override;
    void Snap();
};
