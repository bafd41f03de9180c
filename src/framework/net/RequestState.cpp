/*
 * Holds a request between its sending and its answer, and lets one coroutine wait for the outcome.
 * SetResponse stores the answer and wakes the waiter; Dispose wakes it with nothing stored, which
 * GetResponseAsync reports as a time-out.
 */
#include "framework/net/RequestState.h"

#include "framework/io/BinaryStream.h"
#include "runtime/Format.h"

namespace Quorvel {

RequestState::RequestState(uint32_t requestId, Ref<HeaderTable> headers, Ref<BinaryStream> request)
    : RequestId(requestId), RequestHeaders(std::move(headers)), Request(std::move(request)) {
    RequestHeaders->SetRequestId(requestId);
}

void RequestState::SetResponse(Ref<HeaderTable> headers, Ref<BinaryStream> stream) {
    {
        const std::lock_guard lock(mutex);
        // The first answer wins; a later one only has its stream disposed of.
        if (completed) {
            if (stream) stream->Dispose();
            return;
        }
        responseHeaders = std::move(headers);
        response = std::move(stream);
        completed = true;
    }
    // Completed outside the lock, because a waiter resumed on this thread takes the same mutex.
    completion.TrySetResult();
}

void RequestState::Dispose() {
    // Leaves completed false for the waiter to see; after SetResponse this has no effect.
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
        // Takes the stream out, so a second call gets the headers without a body.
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
    for (const Ref<RequestState>& state : Values()) state->Dispose();
}

void StateCache::Add(int64_t key, Ref<RequestState> value, TimeSpan interval, CacheExpiration expiration,
                     RemovedHandler handler) {
    if (key <= 0) throw ArgumentNullException("key");
    EntryModeCache::Add(key, std::move(value), interval, expiration, std::move(handler));
}

}  // namespace Quorvel
