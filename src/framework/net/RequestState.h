// The requests that a socket client has sent and not yet seen answered. Each client owns one cache; an entry that
// outlives its time-out is disposed of, which wakes its waiter without an answer.
#pragma once

#include <map>
#include <mutex>

#include "framework/net/HeaderTable.h"
#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {

class BinaryStream;

/// One pending request: its headers and body, and the completion on which its caller waits.
class RequestState final : public Object {
public:
    /// Writes the id into the headers' "X-ID".
    RequestState(uint32_t requestId, Ref<HeaderTable> headers, Ref<BinaryStream> request);

    /// The state owns the stream until GetResponseAsync copies it out.
    void SetResponse(Ref<HeaderTable> headers, Ref<BinaryStream> stream);
    /// Copies the answer's body into `response`; fails with the time-out error when no answer came.
    Task<Ref<HeaderTable>> GetResponseAsync(Ref<BinaryStream> response);
    /// Wakes the waiter, without an answer unless one was set.
    void Dispose();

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

/// Pending states by request id, each expiring after its own interval on the clock.
class StateCache final : public Object {
public:
    explicit StateCache(std::string name) : name(std::move(name)) {}
    ~StateCache() override;

    /// Raises the argument-null error for an id of 0 or less.
    void Add(int64_t key, Ref<RequestState> value, TimeSpan interval);
    Ref<RequestState> TryGet(int64_t key) const;
    /// Disposes of the state it removes.
    bool Remove(int64_t key);
    int Count() const;
    const std::string& Name() const { return name; }

private:
    static Task<> ExpireAsync(Weak<StateCache> cache, int64_t key, Ref<RequestState> state, TimeSpan interval);

    const std::string name;
    mutable std::mutex mutex;
    std::map<int64_t, Ref<RequestState>> entries;
};

}  // namespace Quorvel
