#pragma once
#include <string>

// The game's calls into the host activity: adverts and the privacy page. Each writes its line to
// the log and calls the host method of that name; whatever goes wrong in the host is ignored.
class AdvertisingSystem {
   public:
    AdvertisingSystem() = delete;

    static void ADShowNative();
    static void ADShowTable();
    static void ADShowMenuCionVideo();
    static void ADShowMenuDiamondVideo();
    static void ADShowMainDiamondVideo();
    static void ADShowSetCionVideo();
    static void ADShowDoubleCionVideo();
    static void ADShowMoreExciting();
    static void YinSiZhengCe();  // the privacy page
    static void ADShowSceneNative();
    static void ADShowPop();
    static void ADShowMobileType();
    static void ADShowCpVideoAd();
    static void ADShowQuit();
    static void ADShowAward(const std::string& award);
};
