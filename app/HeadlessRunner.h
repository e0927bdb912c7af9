#pragma once
#include "app/Options.h"

namespace carshop {

// The game without a window, at a fixed frame of 1/60 s so that a run repeats exactly: until the
// frame or time limit, to the end of the script, or until the game quits. Returns the exit status.
// With `hooks`, a recorded run is played back (the runner then takes its frames and script from it).
struct RunHooks;
int RunHeadless(const Options& options, RunHooks* hooks = nullptr);

}  // namespace carshop
