#include "game/host/AdvertisingSystem.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/host/HostActivity.h"

namespace {

// The host is not ours: a missing activity, a missing method or a failure inside it must never
// reach the button that asked for an advert.
void CallHost(const std::string& method, const std::optional<std::string>& arg = std::nullopt) {
    // With no current activity the call is simply skipped; an exception of any type ends here.
    try {
        if (eng::HostActivity* host = eng::HostActivity::Current()) host->Call(method, arg);
    } catch (...) {
    }
}

// The desktop host only logs the call, so the game's line and the host's are written as one: a
// terminal shows each advert once. Any other host gets the game's line first, then the call.
void LogAndCall(const std::string& logLine, const std::string& method,
                const std::optional<std::string>& arg = std::nullopt) {
    eng::HostActivity* host = eng::HostActivity::Current();
    if (host == &eng::HostActivity::Desktop() && eng::HostActivity::HasMethod(method)) {
        eng::Log::Info(logLine + " | host: " + method + "(" + arg.value_or("") + ")");
        return;
    }
    eng::Log::Info(logLine);
    CallHost(method, arg);
}

}  // namespace

void AdvertisingSystem::ADShowNative() { LogAndCall("ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowTable() { LogAndCall("ADShowTable", "ADShowTable"); }
void AdvertisingSystem::ADShowMenuCionVideo() { LogAndCall("ADShowMenuCionVideo", "ADShowMenuCionVideo"); }
void AdvertisingSystem::ADShowMenuDiamondVideo() { LogAndCall("ADShowMenuDiamondVideo", "ADShowMenuDiamondVideo"); }
void AdvertisingSystem::ADShowMainDiamondVideo() { LogAndCall("ADShowMainDiamondVideo", "ADShowMainDiamondVideo"); }
void AdvertisingSystem::ADShowSetCionVideo() { LogAndCall("ADShowSetCionVideo", "ADShowSetCionVideo"); }
void AdvertisingSystem::ADShowDoubleCionVideo() { LogAndCall("ADShowDoubleCionVideo", "ADShowDoubleCionVideo"); }
// Logged under the C++ name, but the host method is MoreExciting.
void AdvertisingSystem::ADShowMoreExciting() { LogAndCall("ADShowMoreExciting", "MoreExciting"); }
void AdvertisingSystem::YinSiZhengCe() { LogAndCall("YinSiZhengCe", "YinSiZhengCe"); }
void AdvertisingSystem::ADShowSceneNative() { LogAndCall("ADShowSceneNative", "ADShowSceneNative"); }
void AdvertisingSystem::ADShowPop() { LogAndCall("ADShowPop", "ADShowPop"); }
void AdvertisingSystem::ADShowMobileType() { LogAndCall("ADShowMobileType", "ADShowMobileType"); }
// The host method here is ShowCpVideoAd, without the AD prefix.
void AdvertisingSystem::ADShowCpVideoAd() { LogAndCall("ADShowCpVideoAd", "ShowCpVideoAd"); }
// Quitting is the host's business; nothing is logged.
void AdvertisingSystem::ADShowQuit() { CallHost("ADShowQuit"); }

void AdvertisingSystem::ADShowAward(const std::string& award) {
    LogAndCall("ADShowAward:" + award, "ADShowAward", award);
}
