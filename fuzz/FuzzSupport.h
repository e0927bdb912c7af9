#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

// What every target shares: quiet logs (the readers report bad input by design) and a check
// that aborts, so a broken property is a finding like a crash.
inline void FuzzQuietLogs() {
    static bool done = [] {
        eng::Log::SetEcho(false);
        return true;
    }();
    (void)done;
}

#define FUZZ_CHECK(cond, what)                                                 \
    do {                                                                       \
        if (!(cond)) {                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", #cond, what); \
            std::abort();                                                      \
        }                                                                      \
    } while (0)

inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
