// A coroutine that a behaviour runs step by step, and that can be stopped from outside at any yield:
//
//     Routine Door::Open() {
//         co_yield Wait::Seconds(0.5f);
//         co_yield Swing();  // Another routine, run to its end.
//     }
//     StartRoutine(Open());
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Quorvel {

/// What a routine yields. Every wait but EndOfFrame lasts at least until the next frame.
struct Wait {
    static Wait Frame() { return {}; }
    static Wait EndOfFrame() { return {nullptr, true}; }
    static Wait Seconds(float scaledSeconds);
    static Wait RealSeconds(float seconds);
    static Wait Until(std::function<bool()> condition) { return {std::move(condition)}; }
    template <class TTask>
    static Wait For(TTask task) {
        return Until([task] { return task.IsCompleted(); });
    }

    std::function<bool()> IsOver;
    bool AtEndOfFrame = false;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(handle, other.handle);
        return *this;
    }
    ~Routine();

    /// Runs to the next yield and returns its wait, or null at the end. Passes on what the routine throws.
    const Wait* Advance();

private:
    std::coroutine_handle<promise_type> handle;
};

struct Routine::promise_type {
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Wait wait);
    std::suspend_always yield_value(Routine nested);
    void return_void() {}
    void unhandled_exception() { Error = std::current_exception(); }

    Wait Current;
    Routine Nested;
    std::exception_ptr Error;
};

}  // namespace Quorvel
