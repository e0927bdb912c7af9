#include "app/CommandLine.h"

#include <cstdio>

namespace carshop {
int RunCommandLine(int, char**) {
    std::puts("carshop");
    return 0;
}
}  // namespace carshop
