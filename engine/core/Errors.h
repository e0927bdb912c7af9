#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class Component;
class Object;

// Raised when game code reaches through an empty reference, past the end of an array, or finds
// nothing where a look-up must succeed. Guard catches it; game code never does.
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

// A look-up that must succeed. `found` is what the look-up gave (a pointer, a shared or a safe
// handle); empty, it stops the operation with "no <what>". The reference returned is as long-lived
// as its target: a loaded resource lives in the resource cache, not in a temporary handle.
template <class P>
auto Need(const P& found, std::string_view what) -> decltype(*found) {
    if (!found) ThrowMissing("no " + std::string(what));
    return *found;
}

// Whose operation a Guard runs: a component (its type, and its object's path in the log line) or
// code that has no object of its own (a static record, an engine service). Made for the one call.
struct Who {
    Who(const Component* c) : component(c) {}
    Who(const char* typeName) : type(typeName) {}
    Who(const std::string& typeName) : type(typeName) {}
    const Component* component = nullptr;
    std::string_view type;
};

void ReportStopped(const Who& who, const char* operation, const char* what);

// The one error boundary: every call from the engine into game code (lifecycle steps, bound and
// timed calls, routine steps, physics events, tween ends) and every step of a longer game
// sequence that may fail on its own (a car build, a start-up) runs through here. An engine error
// in one operation stops that operation only, logged once as
// "Type.Operation stopped: what (on /path)"; the frame, the other components and the next steps
// go on, because a missing object in one place must not take the rest of the game with it.
// False when the operation was stopped.
template <class Fn>
bool Guard(const Who& who, const char* operation, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        ReportStopped(who, operation, e.what());
    }
    return false;
}

}  // namespace eng
