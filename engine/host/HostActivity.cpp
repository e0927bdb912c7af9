/*
 * Holds the process-wide pointer to the current host, along with the hosts used off the phone.
 * Callers take the pointer from Current and invoke Call by method name; the host behind it logs,
 * records or raises. The slot does not own its host, so whatever is set must outlive its time
 * there.
 */
#include "engine/host/HostActivity.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {

namespace {
// A function-local slot, so a static initialiser elsewhere that asks for the host still finds it.
HostActivity*& CurrentSlot() {
    static HostActivity* current = &HostActivity::Desktop();
    return current;
}
}  // namespace

const std::vector<std::string>& HostActivity::MethodNames() {
    // HasMethod compares exact text, so respelling an entry makes the desktop host raise for
    // callers still using the old spelling.
    static const std::vector<std::string> names = {
        "ADShowNative",
        "ADShowTable",
        "ADShowMenuCionVideo",
        "ADShowMenuDiamondVideo",
        "ADShowMainDiamondVideo",
        "ADShowSetCionVideo",
        "ADShowDoubleCionVideo",
        "MoreExciting",
        "YinSiZhengCe",
        "ADShowSceneNative",
        "ADShowPop",
        "ADShowMobileType",
        "ShowCpVideoAd",
        "ADShowQuit",
        "ADShowAward",
    };
    return names;
}

bool HostActivity::HasMethod(std::string_view method) {
    const auto& names = MethodNames();
    return std::find(names.begin(), names.end(), method) != names.end();
}

HostActivity* HostActivity::Current() { return CurrentSlot(); }
void HostActivity::SetCurrent(HostActivity* host) { CurrentSlot() = host; }

HostActivity& HostActivity::Desktop() {
    static DesktopHostActivity desktop;
    return desktop;
}

void DesktopHostActivity::Call(const std::string& method, const std::optional<std::string>& arg) {
    if (!HasMethod(method)) throw std::runtime_error("the host activity has no method \"" + method + "\"");
    // A missing argument and an empty one both log as "host: ADShowPop()".
    Log::Info("host: " + method + "(" + arg.value_or("") + ")");
}

void RecordingHostActivity::Call(const std::string& method, const std::optional<std::string>& arg) {
    // Names are not checked against MethodNames, so unknown ones are recorded too.
    calls.push_back({method, arg});
}

void FailingHostActivity::Call(const std::string& method, const std::optional<std::string>& arg) {
    attempts.push_back({method, arg});
    throw std::runtime_error("the host activity failed in " + method);
}

// The initialiser saves the old host before the body replaces it; nested scopes must end in
// reverse order.
ScopedHostActivity::ScopedHostActivity(HostActivity* host) : previous(HostActivity::Current()) {
    HostActivity::SetCurrent(host);
}
ScopedHostActivity::~ScopedHostActivity() { HostActivity::SetCurrent(previous); }

}  // namespace eng
