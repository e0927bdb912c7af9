#pragma once
#include <string>

#include "engine/core/Component.h"

// "f9" writes the next free screenshot<N>.png into the player's pictures folder and says where.
class TakeScreenshot : public eng::Component {
   public:
    int screenshotCount = 0;

    void Update() override;
    void Capture();

    // $XDG_PICTURES_DIR from user-dirs.dirs (XDG_CONFIG_HOME, else ~/.config), else ~/Pictures;
    // "carshop" under it.
    static std::string Folder();
    // The one line shown on screen (and printed) after the last attempt.
    const std::string& LastNotice() const { return lastNotice; }

   private:
    void Notify(const std::string& text, bool ok);
    std::string lastNotice;
};
