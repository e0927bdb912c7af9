#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The garage asks for storage access once it finds it cannot read its own resources.
class CheckPermission : public eng::Component {
   public:
    static constexpr const char* Permission = "android.permission.READ_EXTERNAL_STORAGE";

    eng::Ref<eng::Object> permissionRequiredPanel;  // the window asking for access
    eng::Ref<eng::Object> askPanel;
    eng::Ref<eng::Object> deniedPanel;
    eng::Ref<eng::Object> thankYouPanel;
    eng::Ref<eng::Object> restartFader;
    eng::Ref<eng::Object> mainButtons;  // the garage's, hidden while access is missing
    eng::Ref<eng::Object> topBar;

    void Start() override;
    void AskPermissionButton();
    void Denied();
    // The thank-you sequence that restarts the garage.
    void PermissionGranted();

   private:
    eng::Routine GrantedSequence();
};
