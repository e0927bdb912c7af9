#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/car/CarKeeper.h"
#include "game/car/PartKeeperSimple.h"
#include "game/car/StockCarProperties.h"
#include "game/car/TuningColorSetter.h"
#include "game/customize/SliderPercentage.h"
#include "game/customize/TuningStanceSetter.h"
#include "game/garage/CameraRotateAround.h"

class MainGarageManager;

class Wheels : public eng::Component {
   public:
    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    using ObjRef = eng::Ref<eng::Object>;
    using LabelRef = eng::Ref<eng::Label>;
    using ButtonRef = eng::Ref<eng::Button>;

    void OpenParts();
    void InstantiateCurrentRims(int carNumber, StockCarProperties* record);
    // Rims, rim size and stance.
    void OpenRims();
    void OpenTuningStance();
    void InstantiateRims();
    void InstantiateTires();
    void UpdateShowingRim();
    void SetRimSize(std::string tireSizeID);
    void LargerRimButton();
    void SmallerRimButton();
    void SetRimSizeSlider();
    void SetActiveRimSizeButtons();
    void UpdateTireSizeButton();
    // The parts screen's own way back to the garage (the back step has none for it).
    void CloseParts();
    // Rim size step 0 to 6 and its tyre size "070" to "010"; anything else is step 3, "040".
    static std::string getTireSizeID(int rimSizeLevel);
    static int getRimSizeLevel(std::string tireSizeID);
    // Rim editor and stance editor.
    std::vector<std::string> tireIDs;
    int currentTireSizeArrayNumber = 0;
    std::string selectedTireSizeID;
    int currentRimSizeLevel = 3;
    eng::Ref<eng::Slider> rimSizeBar;
    ButtonRef largerRimButton, smallerRimButton;
    std::vector<std::shared_ptr<eng::Template>> currentShowingArray;
    eng::Ref<TuningStanceSetter> tuningStanceSetter;
    eng::Ref<SliderPercentage> camberPercentage, heightPercentage;
    ObjRef rimSizeSetterParent, tuningStanceParent;
    bool rimEditing = false;
    // Rim editor browsing copies (built by the rim editor; the back step destroys them).
    std::vector<std::shared_ptr<eng::Template>> tires, showingRims;
    std::vector<ObjRef> tiresFL, tiresFR, tiresRL, tiresRR;
    std::vector<ObjRef> showingRimsFL, showingRimsFR, showingRimsRL, showingRimsRR;

   private:
    // The tyre size the shown car wears: the saved one, else its stock size.
    std::string FittedTireSizeID() const;

   public:
    void BackFromRimEditor();
    void BackFromStanceEditor();
};
