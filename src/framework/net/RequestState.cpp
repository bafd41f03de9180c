#include "framework/net/RequestState.h"

#include "framework/io/BinaryStream.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"

namespace Quorvel {

RequestState::RequestState(uint32_t requestId, Ref<HeaderTable> headers, Ref<BinaryStream> request)
    : RequestId(requestId), RequestHeaders(std::move(headers)), Request(std::move(request)) {
    RequestHeaders->SetRequestId(requestId);
}

void RequestState::SetResponse(Ref<HeaderTable> headers, Ref<BinaryStream> stream) {
    {
        const std::lock_guard lock(mutex);
        if (completed) {
            if (stream) stream->Dispose();
            return;
        }
        responseHeaders = std::move(headers);
        response = std::move(stream);
        completed = true;
    }
    completion.TrySetResult();
}

void RequestState::Dispose() {
    completion.TrySetResult();
}

Task<Ref<HeaderTable>> RequestState::GetResponseAsync(Ref<BinaryStream> output) {
    co_await completion.GetTask();
    Ref<BinaryStream> body;
    {
        const std::lock_guard lock(mutex);
        if (!completed) {
            const auto seconds = static_cast<int64_t>((DateTime::UtcNow() - started).TotalSeconds());
            throw TimeoutException(Format("Request timeout after {0}s", seconds));
        }
        body = std::exchange(response, {});
    }
    if (body) {
        body->SeekToBegin();
        output->CopyFrom(*body, body->Length32());
        body->Dispose();
    }
    co_return responseHeaders;
}

StateCache::~StateCache() {
    std::map<int64_t, Ref<RequestState>> left;
    {
        const std::lock_guard lock(mutex);
        left.swap(entries);
    }
    for (auto& [key, state] : left) state->Dispose();
}

void StateCache::Add(int64_t key, Ref<RequestState> value, TimeSpan interval) {
    if (key <= 0) throw ArgumentNullException("key");
    {
        const std::lock_guard lock(mutex);
        entries.insert_or_assign(key, value);
    }
    ExpireAsync(Weak(this), key, std::move(value), interval);
}

Task<> StateCache::ExpireAsync(Weak<StateCache> cache, int64_t key, Ref<RequestState> state, TimeSpan interval) {
    co_await TimerDelay(interval);
    const auto alive = cache.Lock();
    if (!alive) co_return;
    {
        const std::lock_guard lock(alive->mutex);
        // A newer state under the same id stays.
        const auto found = alive->entries.find(key);
        if (found == alive->entries.end() || found->second != state) co_return;
        alive->entries.erase(found);
    }
    state->Dispose();
}

Ref<RequestState> StateCache::TryGet(int64_t key) const {
    const std::lock_guard lock(mutex);
    const auto found = entries.find(key);
    return found == entries.end() ? Ref<RequestState>() : found->second;
}

bool StateCache::Remove(int64_t key) {
    Ref<RequestState> removed;
    {
        const std::lock_guard lock(mutex);
        const auto found = entries.find(key);
        if (found == entries.end()) return false;
        removed = found->second;
        entries.erase(found);
    }
    removed->Dispose();
    return true;
}

int StateCache::Count() const {
    const std::lock_guard lock(mutex);
    return static_cast<int>(entries.size());
}

}  // namespace Quorvel
