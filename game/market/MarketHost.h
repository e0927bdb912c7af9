#pragma once

// The screen that opened the market in the scene that is open now (the garage, the road). The
// market outlives scene changes, so its close button asks for whoever implements this instead of
// naming a screen; the market folder then depends on no screen.
class MarketHost {
   public:
    virtual ~MarketHost() = default;
    virtual void CloseMarket() = 0;
};
