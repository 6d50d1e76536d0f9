#pragma once
// Resumable routines: C++20 coroutines stepped by the engine once per frame.
//
//     eng::Routine Blink() {
//         for (int i = 0; i < 10; ++i) {
//             toggle();
//             co_await eng::WaitSeconds{0.1f};   // game-clock seconds
//         }
//     }
//     startRoutine("Blink", Blink());
//
// Semantics:
//  - A started routine runs at once up to its first wait.
//  - WaitSeconds counts game-clock seconds: at a time scale of 0 it never
//    ends, at 0.0001 it takes ten thousand times longer.
//  - WaitRealSeconds counts real (unscaled) seconds.
//  - NextFrame resumes in the routine phase of the next frame.
//  - WaitFor resumes in the first routine phase after the operation is done
//    (the routine must keep the operation alive meanwhile, see WaitFor).
//  - A routine never resumes twice in one frame, and never in the frame in
//    which it started waiting.
//  - Routines are started and stopped by name; stopping a name stops every
//    routine of that component with that name. All routines of a component
//    stop when its object is deactivated or destroyed (not when only the
//    component is disabled).
//  - An exception thrown inside a routine is logged as an error and ends it.
#include <coroutine>
#include <exception>
#include <memory>
#include <string>

#include "engine/base/pollable.hpp"

namespace eng {

struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitRealSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
// Holds a plain pointer: the routine keeps the operation alive in a local
// variable while it waits (`auto req = webGet(...); co_await WaitFor{req};`).
// g++ 12 destroys a co_await operand temporary twice, so awaitables here are
// trivially destructible; keep it that way.
struct WaitFor {
    const Pollable* operation = nullptr;
    WaitFor(const Pollable* op) : operation(op) {}
    WaitFor(const Pollable& op) : operation(&op) {}
    template <class P>
    WaitFor(const std::shared_ptr<P>& op) : operation(op.get()) {}
    // A temporary would not outlive the wait: keep the request in a variable.
    template <class P>
    WaitFor(std::shared_ptr<P>&& op) = delete;
};

struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, Frame, Operation };
    Kind kind = Kind::None;
    double seconds = 0.0;
    const Pollable* operation = nullptr;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            wait = {RoutineWait::Kind::Seconds, w.seconds, nullptr};
            return {};
        }
        std::suspend_always await_transform(WaitRealSeconds w) {
            wait = {RoutineWait::Kind::RealSeconds, w.seconds, nullptr};
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = {RoutineWait::Kind::Frame, 0.0, nullptr};
            return {};
        }
        std::suspend_always await_transform(WaitFor w) {
            wait = {RoutineWait::Kind::Operation, 0.0, w.operation};
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs the routine to its next wait (or its end).
    void resume() {
        if (handle_ && !handle_.done()) handle_.resume();
    }
    const RoutineWait& wait() const { return handle_.promise().wait; }
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_ = nullptr;
};

}  // namespace eng
