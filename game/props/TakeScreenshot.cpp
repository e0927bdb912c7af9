/*
 * Saves a screenshot on a key press and tells the player how it went. Capture works out the
 * folder, proves it can be written to, picks a free file name and asks the engine for the picture.
 * The result comes back through a callback. Success and failure both end in Notify, which stores,
 * prints and shows one line of text.
 */
#include "game/props/TakeScreenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "game/props/Timed.h"

namespace fs = std::filesystem;

CARSHOP_COMPONENT(TakeScreenshot) {
    t.Field("screenshotCount", &TakeScreenshot::screenshotCount).Method("Capture", &TakeScreenshot::Capture);
}

namespace {

// An unset variable and an empty one both come back as an empty string, so callers test only for
// empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/Pictures" or an absolute path.
std::string PicturesFromUserDirs(const fs::path& file, const std::string& home) {
    // A file that cannot be opened makes the first getline fail, which ends in the same empty
    // result as a file without the key.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Quotes come off before $HOME is looked for, since the variable stands inside them. With
        // a home of /home/me, "$HOME/Pictures" in quotes becomes /home/me/Pictures.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The pictures folder set to the home folder itself means "none" for the user-dirs tools.
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // The first line with the key decides: a relative or empty value gives up here and later
        // lines are not read.
        if (value.empty() || value.front() != '/' || value == home) return {};
        return value;
    }
    return {};
}

}  // namespace

std::string TakeScreenshot::Folder() {
    std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as if it were not set.
    if (config.empty() || config.front() != '/') config = home + "/.config";
    std::string pictures = PicturesFromUserDirs(fs::path(config) / "user-dirs.dirs", home);
    if (pictures.empty()) pictures = home + "/Pictures";
    return (fs::path(pictures) / "carshop").string();
}

void TakeScreenshot::Update() {
    if (eng::Input::GetKeyDown("f9")) Capture();
}

void TakeScreenshot::Capture() {
    fs::path folder = Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error code and the directory test are both needed for the message: with no error code,
    // the cause given is a file in the way.
    if (ec || !fs::is_directory(folder)) {
        Notify("Screenshot not saved: cannot make the folder " + folder.string() + " (" +
                   (ec ? ec.message() : std::string("a file of that name is in the way")) + ")",
               false);
        return;
    }
    {
        // Found out now rather than after the picture is taken, so the message names the folder.
        fs::path probe = folder / ".carshop-write-test";
        std::ofstream test(probe);
        if (!test) {
            Notify("Screenshot not saved: cannot write into " + folder.string() + " (" + std::strerror(errno) + ")",
                   false);
            return;
        }
        test.close();
        fs::remove(probe, ec);
    }
    fs::path file;
    // Counting goes on from the last number used. With screenshot1.png and screenshot2.png present
    // and a count of 0, the loop stops at 3. If exists itself fails it returns false, which also
    // ends the loop.
    do {
        screenshotCount += 1;
        file = folder / ("screenshot" + std::to_string(screenshotCount) + ".png");
    } while (fs::exists(file, ec));

    eng::ScreenCapture* capture = eng::ScreenCapture::Of(GetWorld());
    if (!capture) {
        Notify("Screenshot not taken: screenshots need the game window", false);
        return;
    }
    // The callback holds a Ref instead of the bare pointer, because the component may be gone by
    // the time the answer comes. The path is copied for the same reason: the local variable ends
    // with Capture.
    eng::Ref<TakeScreenshot> self(this);
    std::string path = file.string();
    capture->Ask(path, [self, path](bool ok, const std::string& error) {
        TakeScreenshot* me = self.Get();
        if (!me) return;
        eng::Guard(me, "Capture",
                   [&] { me->Notify(ok ? "Screenshot saved to " + path : "Screenshot not saved: " + error, ok); });
    });
}

void TakeScreenshot::Notify(const std::string& text, bool ok) {
    // Stored and printed before the interface is looked up, so the message survives in a world
    // without a UIRoot.
    lastNotice = text;
    std::printf("carshop: %s\n", text.c_str());
    std::fflush(stdout);
    if (!ok) eng::Log::Warning(text);

    eng::UIRoot* root = GetWorld().FindComponent<eng::UIRoot>();
    if (!root) return;
    eng::Object& rootObject = root->GetObject();
    if (eng::Object* old = rootObject.FindChild("ScreenshotNotice")) {
        // Out of sight and out of the way at once; the destroy itself waits for the frame's end.
        old->name = "ScreenshotNotice (old)";
        old->SetActive(false);
        GetWorld().Destroy(old);
    }
    eng::Object* notice = GetWorld().CreateObject("ScreenshotNotice", &rootObject);
    auto* label = notice->AddComponent<eng::Label>();
    label->text = text;
    label->fontSize = 22;
    label->anchorMin = label->anchorMax = {0.5f, 0};
    label->pivot = {0.5f, 0};
    label->position = {0, 24};
    label->size = {1200, 34};
    label->depth = 1000;
    label->color = ok ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0.55f, 0.45f, 1};
    // The label has to be there first, because the fader's Awake looks for a widget on this
    // object. Its Awake does not read duration, so setting that afterwards is in time.
    auto* fader = notice->AddComponent<StartAlphaFaderUpdate>();
    fader->duration = 4;
}
