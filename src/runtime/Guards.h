// Small guards that undo something at the end of a block, also when an error or a closed scope unwinds it.
#pragma once

#include <utility>
#include <vector>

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

/// A list that a pass fills and empties, keeping its room from one pass to the next; a pass begun while another still
/// holds it gets a list of its own, so neither sees the other's items. Main thread only.
/// `static KeptList<Item*> kept; const auto lease = kept.Take(); std::vector<Item*>& items = lease.List();`
template <class T>
class KeptList {
public:
    class [[nodiscard]] Lease {
    public:
        explicit Lease(KeptList& owner) : owner(owner), keeps(!std::exchange(owner.taken, true)) {}
        Lease(const Lease&) = delete;
        ~Lease() {
            List().clear();
            if (keeps) owner.taken = false;
        }

        std::vector<T>& List() const { return keeps ? owner.items : own; }

    private:
        KeptList& owner;
        bool keeps;
        mutable std::vector<T> own;
    };

    Lease Take() { return Lease(*this); }

private:
    std::vector<T> items;
    bool taken = false;
};

}  // namespace Quorvel
