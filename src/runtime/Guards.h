// Small guards that undo something at the end of a block, also when an error or a closed scope unwinds it.
#pragma once

#include <utility>

namespace Quorvel {

/// `const Finally restore([&] { busy = false; });` The action must not throw.
template <class Action>
class [[nodiscard]] Finally {
public:
    explicit Finally(Action atExit) : action(std::move(atExit)) {}
    Finally(const Finally&) = delete;
    ~Finally() {
        if (armed) action();
    }

    void Dismiss() { armed = false; }

private:
    Action action;
    bool armed = true;
};

/// Keeps an operation that waits from being entered twice. Main thread only.
class ReentryGuard {
public:
    /// Tests true for the one caller who got in, and lets the next one in when it goes.
    class [[nodiscard]] Entry {
    public:
        explicit Entry(ReentryGuard* entered) : guard(entered) {}
        Entry(Entry&& other) noexcept : guard(std::exchange(other.guard, nullptr)) {}
        ~Entry() {
            if (guard) guard->busy = false;
        }
        explicit operator bool() const { return guard != nullptr; }

    private:
        ReentryGuard* guard;
    };

    Entry TryEnter() { return Entry(std::exchange(busy, true) ? nullptr : this); }
    bool IsBusy() const { return busy; }

private:
    bool busy = false;
};

}  // namespace Quorvel
