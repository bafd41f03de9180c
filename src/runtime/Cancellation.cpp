/*
 * Carries a stop request from a source to its tokens through one counted state that they share.
 * Registering stores a callback in that state, and cancelling sets the flag, then takes the
 * callbacks out one by one and runs each without holding the lock. Linked sources and deadlines
 * reach the state through weak references, so neither keeps it alive.
 */
#include "runtime/Cancellation.h"

#include <map>
#include <mutex>

#include "runtime/Diagnostics.h"
#include "runtime/Recycler.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace Detail {

class CancellationState final : public Object, public Recycler::Recycled {
public:
    bool IsCanceled() const { return canceled; }

    /// Zero, with the callback left where it is, when already cancelled.
    uint64_t TryAdd(std::function<void()>& callback) {
        // The flag is read under the mutex, and Cancel sets it before first locking. A callback is
        // thus either stored in time for Cancel to find it or refused here, never lost. Ids start
        // at 1, which leaves 0 free to mean refused.
        const std::lock_guard lock(mutex);
        if (canceled) return 0;
        callbacks.emplace(++lastId, std::move(callback));
        return lastId;
    }

    void Remove(uint64_t id) {
        // Declared before the lock, so the callback is destroyed after the mutex is released. Its
        // captures may own a registration whose Dispose would lock the same mutex again.
        Callbacks::node_type removed;
        const std::lock_guard lock(mutex);
        removed = callbacks.extract(id);
    }

    void Cancel() {
        // A callback may drop the last other handle, and this one keeps the state alive until the
        // loop ends.
        const Ref<CancellationState> held(this);
        if (canceled.exchange(true)) return;
        // One at a time, as a callback may take back those that have not run yet.
        while (const auto latest = TakeLatest())
            Diagnostics::RunGuarded(latest.mapped(), "A cancellation callback failed");
    }

    void CancelAfter(TimeSpan delay) {
        const std::lock_guard lock(mutex);
        if (!deadline) deadline.emplace(CancelIfAlive());
        deadline->Change(delay);
    }

    // The registrations live in this state, so its destruction takes the callbacks back from the
    // tokens it follows.
    void Follow(const CancellationToken& token) { links.push_back(token.Register(CancelIfAlive())); }

private:
    using Callbacks = std::map<uint64_t, std::function<void()>, std::less<>,
                               Recycler::Allocator<std::pair<const uint64_t, std::function<void()>>>>;

    Callbacks::node_type TakeLatest() {
        const std::lock_guard lock(mutex);
        if (callbacks.empty()) return {};
        return callbacks.extract(std::prev(callbacks.end()));
    }

    Job CancelIfAlive() {
        return Recycler::Callable([weak = Weak(this)] {
            if (const auto state = weak.Lock()) state->Cancel();
        });
    }

    std::mutex mutex;
    std::atomic<bool> canceled{false};
    uint64_t lastId = 0;
    Callbacks callbacks;
    std::vector<CancellationRegistration> links;
    std::optional<Timer> deadline;
};

}  // namespace Detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    Dispose();
    state = std::move(other.state);
    id = other.id;
    return *this;
}

void CancellationRegistration::Dispose() {
    if (const auto registered = std::move(state)) registered->Remove(id);
}

CancellationToken CancellationToken::Canceled() {
    const CancellationTokenSource source;
    source.Cancel();
    return source.Token();
}

bool CancellationToken::IsCancellationRequested() const {
    return state && state->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    CancellationRegistration registration;
    if (!state) return registration;
    // TryAdd moves the callback only when it accepts it, so a refused one is still whole and runs
    // below on the caller's thread, with its exceptions reaching the caller.
    registration.id = state->TryAdd(callback);
    if (registration.id != 0) {
        registration.state = state;
    } else {
        callback();
    }
    return registration;
}

CancellationTokenSource::CancellationTokenSource() : state(Make<Detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::Linked(std::initializer_list<CancellationToken> tokens) {
    const CancellationTokenSource source;
    for (const CancellationToken& token : tokens) source.state->Follow(token);
    return source;
}

CancellationToken CancellationTokenSource::Token() const {
    CancellationToken token;
    token.state = state;
    return token;
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state->IsCanceled();
}

void CancellationTokenSource::Cancel() const {
    state->Cancel();
}

void CancellationTokenSource::CancelAfter(TimeSpan delay) const {
    state->CancelAfter(delay);
}

void CancellationTokenSource::CancelAfter(int milliseconds) const {
    CancelAfter(TimeSpan::FromMilliseconds(milliseconds));
}

CancellationToken CancellationTokenSource::Restart() {
    // The fresh flag is in place before the old one is cancelled, so a callback that asks this
    // source for a token gets a live one.
    const CancellationTokenSource previous = std::exchange(*this, {});
    const CancellationToken token = Token();
    previous.Cancel();
    return token;
}

}  // namespace Quorvel
