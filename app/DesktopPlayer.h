#pragma once
#include "app/Options.h"

namespace carshop {

// The game in a window, at real time. Returns the process exit code.
// With `hooks`, a recorded run is played back in the window.
struct RunHooks;
int RunDesktop(const Options& options, RunHooks* hooks = nullptr);

}  // namespace carshop
