#pragma once
#include "app/Options.h"

namespace carshop {

// The game in a window, at real time. Returns the process exit code.
int RunDesktop(const Options& options);

}  // namespace carshop
