#pragma once
#include "engine/core/Component.h"

// What advert and privacy buttons call: one host call each.
class ShowAD : public eng::Component {
   public:
    void ShowNav();
    void ShowTable();
    void ShowMenuCionVideo();
    void ShowMenuDiamondVideo();
    void ShowMainDiamondVideo();
    void ShowSetCionVideo();
    void ShowDoubleCionVideo();
    void ShowMore();
    void ShowYinSi();
};
