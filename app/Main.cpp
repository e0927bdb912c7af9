#include <csignal>
#include <cstdio>
#include <exception>

#include "app/CommandLine.h"

// The game neither throws nor catches; an exception that still reaches here is a bug in the
// program, not in the player's data: say so in one line and fail, rather than abort with a core.
int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) the kernel would kill the game without a word; ignored,
    // the write fails with EFBIG and the save reports it as it does a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return carshop::RunCommandLine(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carshop: internal error, please report it: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "carshop: internal error, please report it: an unknown exception\n");
    }
    return 1;
}
