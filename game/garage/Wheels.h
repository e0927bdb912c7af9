#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Object;
class Slider;
class Template;
}  // namespace eng
class MainGarageManager;
class SliderPercentage;
class StockCarProperties;
class TuningStanceSetter;

// The parts screen: the wheels on the garage's cars, the rim editor (every rim of the game, seven
// rim sizes) and the stance editor (camber and ride height). Its editors use the customisation
// screen's editor panel and buy through its purchase.
class Wheels : public eng::Component {
   public:
    using ObjRef = eng::Ref<eng::Object>;
    using ButtonRef = eng::Ref<eng::Button>;

    // The garage this screen belongs to, on the same object; set when the garage wakes.
    eng::Ref<MainGarageManager> garage;

    // ---- parts screen and the cars' wheels (Wheels.cpp) ----
    void OpenParts();
    // The parts screen's own way back to the garage (the back step has none for it).
    void CloseParts();
    void InstantiateCurrentRims(int carNumber, StockCarProperties* record);
    void BackFromRimEditor();
    void BackFromStanceEditor();

    // ---- rim and stance editors (WheelsEditor.cpp) ----
    void OpenRims();
    void OpenTuningStance();
    void InstantiateRims();
    void InstantiateTires();
    void UpdateShowingRim();
    // The rims the editor steps through, and the price of one.
    int RimCount() const { return int(currentShowingArray.size()); }
    int RimPrice(int index) const;
    // The bought rim (with the chosen size) and stance become the car's.
    void InstallRim(int index);
    void InstallStance();
    void SetRimSize(std::string tireSizeID);
    void LargerRimButton();
    void SmallerRimButton();
    void SetRimSizeSlider();
    void SetActiveRimSizeButtons();
    void UpdateTireSizeButton();
    // Rim size step 0 to 6 and its tyre size "070" to "010"; anything else is step 3, "040".
    // Spelled in camelCase as the design text names them.
    static std::string getTireSizeID(int rimSizeLevel);
    static int getRimSizeLevel(std::string tireSizeID);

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
};
