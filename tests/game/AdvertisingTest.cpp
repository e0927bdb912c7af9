/*
 * A table of ad calls, each with the log line and host call it must produce, drives the first two
 * tests: one against a recording host, the other against a failing host and then none. Each pass
 * installs its host and log capture for one scope, runs the call and compares the results with the
 * row. The last test checks the desktop host, whose text shares a line with the game's own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/host/HostActivity.h"
#include "game/host/AdvertisingSystem.h"

namespace {

struct AdCall {
    const char* name;
    std::function<void()> run;
    // Empty when the call logs nothing, as for ADShowQuit; the tests then demand an empty log
    // instead of skipping the check.
    std::optional<std::string> logLine;
    // Kept apart from the name because the two can differ: ADShowMoreExciting reaches the host as
    // MoreExciting.
    eng::HostCall hostCall;
};

const std::vector<AdCall>& AdCalls() {
    // The award row needs a lambda to bind its argument, which must appear both after the colon in
    // the log line and as the host call's argument.
    static const std::vector<AdCall> calls = {
        {"ADShowNative", AdvertisingSystem::ADShowNative, "ADShowNative", {"ADShowNative"}},
        {"ADShowTable", AdvertisingSystem::ADShowTable, "ADShowTable", {"ADShowTable"}},
        {"ADShowMenuCionVideo", AdvertisingSystem::ADShowMenuCionVideo, "ADShowMenuCionVideo", {"ADShowMenuCionVideo"}},
        {"ADShowMenuDiamondVideo",
         AdvertisingSystem::ADShowMenuDiamondVideo,
         "ADShowMenuDiamondVideo",
         {"ADShowMenuDiamondVideo"}},
        {"ADShowMainDiamondVideo",
         AdvertisingSystem::ADShowMainDiamondVideo,
         "ADShowMainDiamondVideo",
         {"ADShowMainDiamondVideo"}},
        {"ADShowSetCionVideo", AdvertisingSystem::ADShowSetCionVideo, "ADShowSetCionVideo", {"ADShowSetCionVideo"}},
        {"ADShowDoubleCionVideo",
         AdvertisingSystem::ADShowDoubleCionVideo,
         "ADShowDoubleCionVideo",
         {"ADShowDoubleCionVideo"}},
        {"ADShowMoreExciting", AdvertisingSystem::ADShowMoreExciting, "ADShowMoreExciting", {"MoreExciting"}},
        {"YinSiZhengCe", AdvertisingSystem::YinSiZhengCe, "YinSiZhengCe", {"YinSiZhengCe"}},
        {"ADShowSceneNative", AdvertisingSystem::ADShowSceneNative, "ADShowSceneNative", {"ADShowSceneNative"}},
        {"ADShowPop", AdvertisingSystem::ADShowPop, "ADShowPop", {"ADShowPop"}},
        {"ADShowMobileType", AdvertisingSystem::ADShowMobileType, "ADShowMobileType", {"ADShowMobileType"}},
        {"ADShowCpVideoAd", AdvertisingSystem::ADShowCpVideoAd, "ADShowCpVideoAd", {"ShowCpVideoAd"}},
        {"ADShowQuit", AdvertisingSystem::ADShowQuit, std::nullopt, {"ADShowQuit"}},
        {"ADShowAward",
         [] { AdvertisingSystem::ADShowAward("500 coins"); },
         "ADShowAward:500 coins",
         {"ADShowAward", "500 coins"}},
    };
    return calls;
}

std::vector<std::string> Expected(const AdCall& c) {
    return c.logLine ? std::vector<std::string>{*c.logLine} : std::vector<std::string>{};
}

}  // namespace

TEST(AdvertisingSystem, EachOperationLogsItsLineAndCallsItsHostMethod) {
    std::set<std::string> methods;
    for (const auto& c : AdCalls()) {
        SCOPED_TRACE(c.name);
        // Declared before the scope that holds its address, so it outlives it; a new one per row
        // keeps earlier calls out of the comparison.
        eng::RecordingHostActivity host;
        eng::ScopedHostActivity scope(&host);
        eng::LogCapture capture;
        c.run();
        EXPECT_EQ(capture.Lines(), Expected(c));
        EXPECT_EQ(host.calls, std::vector<eng::HostCall>{c.hostCall});
        EXPECT_TRUE(eng::HostActivity::HasMethod(c.hostCall.method));
        // Rows sharing a host method count once, so the size check below measures coverage, not
        // the number of rows.
        methods.insert(c.hostCall.method);
    }
    EXPECT_EQ(methods.size(), eng::HostActivity::MethodNames().size());  // every host method has its caller
}

TEST(AdvertisingSystem, AFailingOrMissingHostIsSwallowed) {
    for (const auto& c : AdCalls()) {
        SCOPED_TRACE(c.name);
        {
            eng::FailingHostActivity host;
            eng::ScopedHostActivity scope(&host);
            eng::LogCapture capture;
            EXPECT_NO_THROW(c.run());
            EXPECT_EQ(capture.Lines(), Expected(c));  // the log line comes first, and nothing else
            // Shows that the call did reach the host, so the silence comes from a swallowed
            // failure.
            EXPECT_EQ(host.attempts, std::vector<eng::HostCall>{c.hostCall});
        }
        {
            eng::ScopedHostActivity none(nullptr);
            eng::LogCapture capture;
            EXPECT_NO_THROW(c.run());
            EXPECT_EQ(capture.Lines(), Expected(c));
        }
    }
}

TEST(AdvertisingSystem, TheDesktopHostsLineIsTheGamesLine) {
    eng::ScopedHostActivity scope(&eng::HostActivity::Desktop());
    eng::LogCapture capture;
    AdvertisingSystem::ADShowAward("gold");
    AdvertisingSystem::ADShowMoreExciting();
    // Two calls give two lines, not four, and a call without an argument prints empty parentheses.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"ADShowAward:gold | host: ADShowAward(gold)",
                                                         "ADShowMoreExciting | host: MoreExciting()"}));
    EXPECT_TRUE(capture.Errors().empty());
}
