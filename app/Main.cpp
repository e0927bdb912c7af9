#include <cstdio>
#include <exception>

#include "app/CommandLine.h"

// The game neither throws nor catches; an exception that still reaches here is a bug in the
// program, not in the player's data: say so in one line and fail, rather than abort with a core.
int main(int argc, char** argv) {
    try {
        return carshop::RunCommandLine(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carshop: internal error, please report it: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "carshop: internal error, please report it: an unknown exception\n");
    }
    return 1;
}
