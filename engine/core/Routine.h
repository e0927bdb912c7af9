#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace eng {

class Component;

enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, Done };

// A resumable routine owned by a component: `Routine Run() { co_await WaitSeconds(1); ... }`.
// Starting it (Component::StartRoutine) runs it to its first wait at once.
class Routine {
   public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;  // game clock or real clock, by wait kind
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            wait = WaitKind::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

   private:
    Handle handle;
};

// Awaitables. Scaled waits stand still while the time scale is 0; real-time waits do not.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Stops the routine it was returned for; empty and harmless once the routine has ended.
class RoutineHandle {
   public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id_) : id(id_) {}
    void Stop();
    bool Running() const;
    explicit operator bool() const { return Running(); }
    uint64_t Id() const { return id; }

   private:
    uint64_t id = 0;
};

}  // namespace eng
