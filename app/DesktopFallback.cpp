#include <cstdio>

#include "app/DesktopPlayer.h"

namespace carshop {

// Stands in until the windowed player is linked in; its own definition replaces this one.
__attribute__((weak)) int RunDesktop(const Options&) {
    std::fprintf(stderr, "carshop: this build has no window; use --headless (see --help)\n");
    return 1;
}

}  // namespace carshop
