/*
 * Checks where screenshots go, how they are numbered and what the player is told. A press of F9
 * makes TakeScreenshot pick a file name and leave a request with the ScreenCapture system; the
 * test then plays the part of the window, taking the request, writing the file and calling done
 * with the outcome. The folder depends on HOME and XDG_CONFIG_HOME, so each test points them at a
 * temporary home and puts the old values back afterwards.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "PropsFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Label.h"
#include "game/props/TakeScreenshot.h"

namespace fs = std::filesystem;

namespace {

// A home folder of its own, so the pictures folder is the test's.
class PropsScreenshotTest : public PropsFixture {
   protected:
    void SetUp() override {
        PropsFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        home = fs::temp_directory_path() / ("props_shot_" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        // The old values must be saved before the variables are changed below.
        Keep("HOME", oldHome);
        Keep("XDG_CONFIG_HOME", oldConfig);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        Restore("HOME", oldHome);
        Restore("XDG_CONFIG_HOME", oldConfig);
        fs::remove_all(home);
        PropsFixture::TearDown();
    }
    // Copies the value, since the pointer from getenv may not survive a later setenv. An unset
    // variable leaves the optional empty, which Restore turns back into unset rather than into an
    // empty string.
    static void Keep(const char* name, std::optional<std::string>& into) {
        if (const char* v = std::getenv(name)) into = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Presses and releases the key over two frames. EndFrame ends the fresh press, and the frame
    // with the key up lets the next call count as a new one.
    void PressF9() {
        eng::Input::SetKey("f9", true);
        Frames(1);
        eng::Input::EndFrame();
        eng::Input::SetKey("f9", false);
        Frames(1);
    }
    fs::path home;
    std::optional<std::string> oldHome, oldConfig;
};

TEST_F(PropsScreenshotTest, PicturesFolderComesFromTheUserDirsFile) {
    struct Case {
        const char* configHome;  // relative to home; null: unset
        const char* line;        // null: no user-dirs file
        std::string expected;    // relative to home
    };
    // Without a file, or with a file that doesn't name the pictures folder, the answer is Pictures
    // under home. An entry that is just the home folder also falls back to Pictures, so shots
    // don't land directly in home.
    const Case cases[] = {
        {nullptr, nullptr, "Pictures/carshop"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "Bilder/carshop"},
        {"cfg", "# comment\nXDG_PICTURES_DIR=\"$HOME/Shots\"", "Shots/carshop"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/\"", "Pictures/carshop"},
        {nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"", "Pictures/carshop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(none)");
        fs::path config = c.configHome ? home / c.configHome : home / ".config";
        // Both possible config folders are cleared so that a file from an earlier row can't answer
        // for this one.
        fs::remove_all(home / ".config");
        fs::remove_all(home / "cfg");
        if (c.configHome)
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        if (c.line) {
            fs::create_directories(config);
            std::ofstream(config / "user-dirs.dirs") << c.line << "\n";
        }
        // The variables change between rows, so Folder has to read them anew on each call.
        EXPECT_EQ(fs::path(TakeScreenshot::Folder()), home / c.expected);
    }
}

TEST_F(PropsScreenshotTest, F9WritesTheNextFreeNameAndSaysWhere) {
    auto capture = std::make_shared<eng::ScreenCapture>();
    world.AddSystem(capture);
    Load(R"([{"name": "UIRoot", "components": [{"type": "UIRoot"}]},
             {"name": "Shots", "components": [{"type": "TakeScreenshot"}]}])");
    auto* shot = Obj("Shots").GetComponent<TakeScreenshot>();
    fs::path folder = home / "Pictures" / "carshop";
    struct Case {
        std::vector<int> present;  // files already in the folder before the press
        int written;
    };
    // The count carries on from the last press and skips names that exist.
    const Case cases[] = {{{1}, 2}, {{}, 3}, {{4, 5}, 6}, {{8}, 7}};
    // The files pile up from row to row. After 2 and 3 were written, 4 and 5 exist, so the next is
    // 6; in the last row 7 is still free, and the existing 8 doesn't matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        fs::create_directories(folder);
        for (int n : c.present) std::ofstream(folder / ("screenshot" + std::to_string(n) + ".png")) << "x";
        PressF9();
        // Take also removes the request, so each press has to produce a new one.
        auto request = capture->Take();
        ASSERT_TRUE(request.has_value());
        fs::path expected = folder / ("screenshot" + std::to_string(c.written) + ".png");
        EXPECT_EQ(fs::path(request->file), expected);
        // The player takes it and reports back.
        std::ofstream(request->file) << "png";
        request->done(true, "");
        EXPECT_EQ(shot->LastNotice(), "Screenshot saved to " + expected.string());
        eng::Object* notice = Obj("UIRoot").FindChild("ScreenshotNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetComponent<eng::Label>()->text, shot->LastNotice());
    }
    Frames(1);
    int notices = 0;
    for (auto& child : Obj("UIRoot").Children()) notices += child->name == "ScreenshotNotice";
    EXPECT_EQ(notices, 1);  // a new line replaces the last one
    // Holding the key takes one picture, not one per frame.
    eng::Input::SetKey("f9", true);
    Frames(1);
    // The key stays down, but from here on it is held and no longer newly pressed.
    eng::Input::EndFrame();
    Frames(5);
    EXPECT_TRUE(capture->Take().has_value());
    Frames(5);
    EXPECT_FALSE(capture->Take().has_value());
}

// This scene has no UIRoot, so the messages are read from LastNotice alone.
TEST_F(PropsScreenshotTest, AFolderThatCannotBeMadeOrNoWindowGetsAClearLine) {
    eng::LogCapture log;
    Load(R"([{"name": "Shots", "components": [{"type": "TakeScreenshot"}]}])");
    auto* shot = Obj("Shots").GetComponent<TakeScreenshot>();
    PressF9();  // headless: nothing can take the picture
    EXPECT_EQ(shot->LastNotice(), "Screenshot not taken: screenshots need the game window");

    auto capture = std::make_shared<eng::ScreenCapture>();
    world.AddSystem(capture);
    fs::remove_all(home / "Pictures");
    fs::create_directories(home / "Pictures");
    // A plain file with the folder's name makes creating the folder fail.
    std::ofstream(home / "Pictures" / "carshop") << "a file where the folder should be";
    PressF9();
    // The failure must be found before a request is made.
    EXPECT_FALSE(capture->HasRequest());
    // Only the start of the message is compared; the text after the path is left open.
    EXPECT_NE(shot->LastNotice().find("Screenshot not saved: cannot make the folder " +
                                      (home / "Pictures" / "carshop").string()),
              std::string::npos)
        << shot->LastNotice();

    // A picture the player could not write is reported with its reason.
    fs::remove(home / "Pictures" / "carshop");
    // With the obstacle gone the same component makes the folder and asks for a picture again.
    PressF9();
    auto request = capture->Take();
    ASSERT_TRUE(request.has_value());
    request->done(false, "cannot write " + request->file);
    EXPECT_EQ(shot->LastNotice(), "Screenshot not saved: cannot write " + request->file);
    // These failures are told to the player and are not logged as errors.
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
