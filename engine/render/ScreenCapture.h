#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace eng {

// Screenshots asked for by game code. A player with a window adds this service to its world and
// honours the request after the frame is drawn; without it (headless) there is nothing to take.
class ScreenCapture : public System {
   public:
    using Done = std::function<void(bool ok, const std::string& error)>;
    struct Request {
        std::string file;
        Done done;
    };

    // Null when the world has no window to take pictures of.
    static ScreenCapture* Of(World& world) { return world.GetSystem<ScreenCapture>(); }

    // A newer request replaces one not yet taken; the older one is told it was dropped.
    void Ask(std::string file, Done done);
    bool HasRequest() const { return pending.has_value(); }
    std::optional<Request> Take();

   private:
    std::optional<Request> pending;
};

}  // namespace eng
