/*
 * Holds at most one screenshot request between the code that asks and the code that takes it.
 */
#include "engine/render/ScreenCapture.h"

namespace eng {

void ScreenCapture::Ask(std::string file, Done done) {
    if (pending && pending->done) pending->done(false, "replaced by a newer screenshot");
    pending = Request{std::move(file), std::move(done)};
}

std::optional<ScreenCapture::Request> ScreenCapture::Take() {
    std::optional<Request> r = std::move(pending);
    // A moved-from optional still counts as holding a value, so without the reset HasRequest would
    // stay true.
    pending.reset();
    return r;
}

}  // namespace eng
