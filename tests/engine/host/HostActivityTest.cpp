/*
 * Checks the two services through which the game reaches its platform: the host activity, which
 * takes method calls by name, and the permission service. Both default to a desktop version that
 * answers at once, and a scope object can put a test double in its place. The doubles record what
 * they are asked, fail on purpose, or hold their answers back until told.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/host/HostActivity.h"
#include "engine/host/PermissionService.h"

using namespace eng;

TEST(HostActivity, OffersFifteenDistinctMethods) {
    const auto& names = HostActivity::MethodNames();
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_TRUE(HostActivity::HasMethod("MoreExciting"));
    EXPECT_FALSE(HostActivity::HasMethod("ADShowMoreExciting"));  // the game's name, not the host's
}

TEST(HostActivity, DesktopLogsEachCallAndRejectsUnknownMethods) {
    LogCapture capture;
    DesktopHostActivity host;
    host.Call("ADShowNative");
    host.Call("ADShowAward", "250");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"host: ADShowNative()", "host: ADShowAward(250)"}));

    capture.Clear();
    // The name is checked before anything is logged, so a refused call leaves no line.
    EXPECT_THROW(host.Call("ShowEverything"), std::runtime_error);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(HostActivity, CurrentIsTheDesktopHostUntilSetAndScopesRestoreIt) {
    EXPECT_EQ(HostActivity::Current(), &HostActivity::Desktop());
    RecordingHostActivity recording;
    {
        ScopedHostActivity scope(&recording);
        EXPECT_EQ(HostActivity::Current(), &recording);
        {
            // Null is a setting of its own, different from nothing being set, so Current gives
            // null here and does not fall back to the desktop host.
            ScopedHostActivity none(nullptr);
            EXPECT_EQ(HostActivity::Current(), nullptr);
        }
        EXPECT_EQ(HostActivity::Current(), &recording);
    }
    EXPECT_EQ(HostActivity::Current(), &HostActivity::Desktop());
}

TEST(HostActivity, TestDoublesRecordAndFail) {
    RecordingHostActivity recording;
    recording.Call("ADShowPop");
    recording.Call("ADShowAward", "x");
    EXPECT_EQ(recording.calls, (std::vector<HostCall>{{"ADShowPop", std::nullopt}, {"ADShowAward", "x"}}));

    FailingHostActivity failing;
    EXPECT_THROW(failing.Call("ADShowPop"), std::runtime_error);
    // The attempt is recorded before the throw.
    EXPECT_EQ(failing.attempts, (std::vector<HostCall>{{"ADShowPop", std::nullopt}}));
}

TEST(PermissionService, DesktopGrantsEverythingItIsAskedFor) {
    auto& service = PermissionService::Current();
    EXPECT_EQ(&service, &PermissionService::Desktop());
    EXPECT_TRUE(service.IsGranted("android.permission.READ_EXTERNAL_STORAGE"));

    std::vector<std::string> granted, denied;
    // The first callback takes grants, the second denials. The desktop service calls them before
    // Request returns, so the lists can be compared straight away.
    service.Request({"a", "b"}, {[&](const std::string& p) { granted.push_back(p); },
                                 [&](const std::string& p) { denied.push_back(p); }});
    EXPECT_EQ(granted, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(denied.empty());
}

TEST(PermissionService, TestServiceAnswersWhenToldAndAStoppedCallbackSparesTheRest) {
    TestPermissionService service;
    // Declared after the service, so the scope ends first, while the service it refers to still
    // exists.
    ScopedPermissionService scope(&service);
    ASSERT_EQ(&PermissionService::Current(), &service);

    EXPECT_FALSE(PermissionService::Current().IsGranted("cam"));
    service.grantedNow.insert("cam");
    EXPECT_TRUE(PermissionService::Current().IsGranted("cam"));
    EXPECT_EQ(service.asked, (std::vector<std::string>{"cam", "cam"}));

    std::vector<std::string> denied;
    // No grant callback is given, as only a denial follows. The throw comes after "first" is
    // stored; AnswerAll has to log it as one error and still go on to "second".
    PermissionService::Current().Request({"first", "second"}, {nullptr, [&](const std::string& p) {
                                                                   denied.push_back(p);
                                                                   if (p == "first") throw std::runtime_error("boom");
                                                               }});
    EXPECT_TRUE(denied.empty());  // nothing until the answer comes
    LogCapture capture;
    service.AnswerAll(false);
    EXPECT_EQ(denied, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(capture.Errors().size(), 1u);
    EXPECT_TRUE(service.pending.empty());

    service.AnswerAll(true);  // nothing left to answer
    EXPECT_EQ(denied.size(), 2u);
}
