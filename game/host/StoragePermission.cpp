/*
 * Checks at start whether a test resource loads and, if not, replaces the garage controls with a
 * permission window. The button there sends the request, and the answer leads either to Denied,
 * which leaves the window up, or to a short thank-you sequence that reloads the garage. The reload
 * runs the start check again.
 */
#include "game/host/StoragePermission.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/host/PermissionService.h"
#include "game/core/Prefs.h"

using namespace eng;

void CheckPermission::Start() {
    // A trial load decides, not the permission state, so the window stays away whenever resources
    // can be read.
    bool readable = GetWorld().GetResources().Load<Template>("Misc/TestObject") != nullptr;
    if (!readable) {
        permissionRequiredPanel->SetActive(true);
        mainButtons->SetActive(false);
        topBar->SetActive(false);
    } else {
        permissionRequiredPanel->SetActive(false);
    }
}

void CheckPermission::AskPermissionButton() {
    // The answer may come frames later, when this screen may be gone.
    Ref<CheckPermission> self(this);
    // Both callbacks hold the weak-style reference by value and look the component up again; if it
    // is gone, they do nothing.
    PermissionService::Current().Request({Permission}, {[self](const std::string&) {
                                                            CheckPermission* c = self.Get();
                                                            if (!c) return;
                                                            // The grant is asked for again here, so this
                                                            // callback can still end in Denied.
                                                            if (PermissionService::Current().IsGranted(Permission)) {
                                                                eng::Guard(c, "PermissionGranted",
                                                                           [c] { c->PermissionGranted(); });
                                                            } else {
                                                                eng::Guard(c, "Denied", [c] { c->Denied(); });
                                                            }
                                                        },
                                                        [self](const std::string&) {
                                                            if (CheckPermission* c = self.Get())
                                                                eng::Guard(c, "Denied", [c] { c->Denied(); });
                                                        }});
}

// Adds one to the saved count on each refusal and keeps the permission window open behind the
// denied panel.
void CheckPermission::Denied() {
    Prefs::AddInt("DeniedPermission", 1);
    askPanel->SetActive(false);
    deniedPanel->SetActive(true);
    permissionRequiredPanel->SetActive(true);
}

void CheckPermission::PermissionGranted() { StartRoutine(GrantedSequence()); }

// Shows the thanks, waits 0.2 seconds, starts the fader and loads the scene 0.5 seconds later,
// about 0.7 seconds in all.
Routine CheckPermission::GrantedSequence() {
    thankYouPanel->SetActive(true);
    permissionRequiredPanel->SetActive(false);
    deniedPanel->SetActive(false);
    askPanel->SetActive(false);
    co_await WaitSeconds{0.2};
    // The fader gets its half second before LoadScene replaces the screen.
    restartFader->SetActive(true);
    co_await WaitSeconds{0.5};
    GetWorld().LoadScene("MainGarage");
}

// Denied is not registered; it is reached from the request callbacks in this class.
CARSHOP_COMPONENT(CheckPermission) {
    t.Field("permissionRequiredPanel", &CheckPermission::permissionRequiredPanel)
        .Field("askPanel", &CheckPermission::askPanel)
        .Field("deniedPanel", &CheckPermission::deniedPanel)
        .Field("thankYouPanel", &CheckPermission::thankYouPanel)
        .Field("restartFader", &CheckPermission::restartFader)
        .Field("mainButtons", &CheckPermission::mainButtons)
        .Field("topBar", &CheckPermission::topBar)
        .Method("AskPermissionButton", &CheckPermission::AskPermissionButton)
        .Method("PermissionGranted", &CheckPermission::PermissionGranted);
}
