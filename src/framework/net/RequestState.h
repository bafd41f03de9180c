// The requests that a socket client has sent and not yet seen answered. Each client owns one cache; an entry that
// outlives its time-out is disposed of, which wakes its waiter without an answer.
#pragma once

#include <mutex>

#include "framework/caching/CustomCache.h"
#include "framework/net/HeaderTable.h"
#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {

class BinaryStream;

/// One pending request: its headers and body, and the completion on which its caller waits.
class RequestState final : public virtual IDisposable {
public:
    /// Writes the id into the headers' "X-ID".
    RequestState(uint32_t requestId, Ref<HeaderTable> headers, Ref<BinaryStream> request);

    /// The state owns the stream until GetResponseAsync copies it out.
    void SetResponse(Ref<HeaderTable> headers, Ref<BinaryStream> stream);
    /// Copies the answer's body into `response`; fails with the time-out error when no answer came.
    Task<Ref<HeaderTable>> GetResponseAsync(Ref<BinaryStream> response);
    /// Wakes the waiter, without an answer unless one was set.
    void Dispose() override;

    const uint32_t RequestId;
    const Ref<HeaderTable> RequestHeaders;
    const Ref<BinaryStream> Request;

private:
    std::mutex mutex;
    Ref<HeaderTable> responseHeaders;
    Ref<BinaryStream> response;
    TaskCompletionSource<> completion;
    bool completed = false;
    const DateTime started = DateTime::UtcNow();
};

/// Pending states by request id, each due a whole number of seconds after it was stored. A state that leaves the cache
/// is disposed of, which wakes a waiter that had no answer; the cache's queue expires them on the scheduler's thread.
class StateCache final : public EntryModeCache<int64_t, Ref<RequestState>> {
public:
    using StateCacheEntry = ModeEntry;

    explicit StateCache(std::string name) : EntryModeCache(std::move(name), 128) {}
    /// Wakes the waiters of the states still pending.
    ~StateCache() override;

    /// Raises the argument-null error for an id of 0 or less.
    void Add(int64_t key, Ref<RequestState> value, TimeSpan interval, CacheExpiration expiration,
             RemovedHandler handler = {});
};

}  // namespace Quorvel
