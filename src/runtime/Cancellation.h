// Asking work to stop. Sources and tokens are cheap handles to one shared flag, and safe on any thread.
#pragma once

#include <functional>
#include <initializer_list>

#include "runtime/Object.h"

namespace Quorvel {

class TimeSpan;

namespace Detail {
class CancellationState;
}

/// Keeps a cancellation callback registered for as long as it lives.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&&) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();
    /// Leaves the callback registered for the life of the source.
    void Detach() { state = nullptr; }

private:
    friend class CancellationToken;

    Ref<Detail::CancellationState> state;
    uint64_t id = 0;
};

/// The listening side. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken Canceled();

    bool CanBeCanceled() const { return static_cast<bool>(state); }
    bool IsCancellationRequested() const;
    void ThrowIfCancellationRequested() const;
    /// The callback runs inside Cancel, latest first, or at once if that has already happened.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationTokenSource;

    Ref<Detail::CancellationState> state;
};

/// The asking side. Copies share the flag; assign `{}` to start afresh. Dropping a source cancels nothing.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Declared so that a source is never left empty by a move.
    CancellationTokenSource(const CancellationTokenSource&) = default;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = default;
    /// A source that is also cancelled when any of the tokens is.
    static CancellationTokenSource Linked(std::initializer_list<CancellationToken> tokens);

    CancellationToken Token() const;
    bool IsCancellationRequested() const;
    /// A callback that fails is reported, and the others still run.
    void Cancel() const;
    /// Cancels after that much clock time, in place of any earlier deadline; a negative delay means never.
    void CancelAfter(TimeSpan delay) const;
    void CancelAfter(int milliseconds) const;
    /// Cancels the tokens handed out so far and returns the token of a fresh flag.
    CancellationToken Restart();

    bool operator==(const CancellationTokenSource&) const = default;

private:
    Ref<Detail::CancellationState> state;
};

}  // namespace Quorvel
