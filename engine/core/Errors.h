#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace eng {

// Raised when game code reaches through an empty reference or past the end of an array.
// The engine catches it at the boundary where it called game code, logs one line naming the
// component, the operation and what was missing, and carries on. Game code never catches it.
class MissingError : public std::runtime_error {
public:
    explicit MissingError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void ThrowMissing(const std::string& what);

// Checked indexing: an index past the end stops the operation instead of reading garbage.
template <class Container>
auto At(Container& c, long long index) -> decltype(c[0]) {
    if (index < 0 || static_cast<size_t>(index) >= c.size())
        ThrowMissing("index " + std::to_string(index) + " past the end of " + std::to_string(c.size()) + " elements");
    return c[static_cast<size_t>(index)];
}

// A looked-up object or component that must be there: a null stops the operation.
template <class T>
T& Need(T* p, const char* what) {
    if (!p) ThrowMissing(std::string("no ") + what);
    return *p;
}

// Runs `fn` as one operation of game code: an engine error inside it is logged as
// "<who>.<operation>: <what>" and swallowed. Returns false when the operation was stopped.
template <class Fn>
bool Guard(const std::string& who, const char* operation, Fn&& fn);

void ReportStopped(const std::string& who, const char* operation, const char* what);

template <class Fn>
bool Guard(const std::string& who, const char* operation, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const MissingError& e) {
        ReportStopped(who, operation, e.what());
    } catch (const std::exception& e) {
        ReportStopped(who, operation, e.what());
    }
    return false;
}

}  // namespace eng
