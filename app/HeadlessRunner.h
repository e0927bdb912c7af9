#pragma once
#include "app/Options.h"

namespace carshop {

// The game without a window, at a fixed frame of 1/60 s so that a run repeats exactly: until the
// frame or time limit, to the end of the script, or until the game quits. Returns the exit status.
int RunHeadless(const Options& options);

}  // namespace carshop
