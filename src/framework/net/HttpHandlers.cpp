/*
 * Sends an HTTP request under a time limit for each attempt and repeats it when it fails.
 * RequestProcessor puts RetryHandler outside TimeoutHandler, so a request passes the retry loop,
 * then the deadline, then the transport, and the answer or exception comes back the same way. Both
 * wrappers read their settings as text from the request's properties, and the same message object
 * goes out again on each attempt.
 */
#include "framework/net/HttpHandlers.h"

#include <charconv>

#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/NetHelper.h"
#include "framework/core/TimeExtensions.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

// The whole text must be a number: "30" gives 30, while "30s", " 30" and an empty text give none.
std::optional<int64_t> ReadNumber(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || rest != end) return std::nullopt;
    return value;
}

}  // namespace

Task<HttpResponse> HttpClientHandler::SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) {
    co_return co_await Http::Send(request->Request, token);
}

Task<HttpResponse> TimeoutHandler::SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) {
    TimeSpan timeout = TimeSpan::FromSeconds(NetHelper::DefaultTimeout());
    if (const auto found = request->Properties.find(TIMEOUT_KEY); found != request->Properties.end() && found->second) {
        if (const auto seconds = ReadNumber(*found->second))
            timeout = TimeSpan::FromSeconds(static_cast<double>(*seconds));
    }
    // The linked source also fires when the caller cancels, so its state alone cannot tell a
    // time-out from a cancellation; the test of `token` below does.
    const auto deadline = CancellationTokenSource::Linked({token});
    deadline.CancelAfter(timeout);
    // The transport's own limit backs ours up, for a peer that sends nothing at all.
    request->Request.Timeout = timeout;

    std::exception_ptr failure;
    try {
        co_return co_await inner->SendAsync(request, deadline.Token());
    } catch (...) {
        failure = std::current_exception();
    }
    // The transport may hit its own limit before our deadline fires. That case shows only in the
    // word "Timeout", in this letter case, in its message.
    const bool expired = deadline.IsCancellationRequested() || [&] {
        try {
            std::rethrow_exception(failure);
        } catch (const HttpRequestException& error) {
            return std::string_view(error.what()).find("Timeout") != std::string_view::npos;
        } catch (...) {
            return false;
        }
    }();
    // The caller's own cancellation wins over an expired deadline and passes on unchanged, so that
    // RetryHandler sees it as a cancellation and stops.
    if (token.IsCancellationRequested() || !expired) std::rethrow_exception(failure);
    throw TimeoutException(Format("Timeout during HTTP request to URI: {0}", request->Request.Address.ToString()),
                           failure);
}

Task<HttpResponse> RetryHandler::SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) {
    int retries = 1;
    if (const auto found = request->Properties.find(RETRIES_KEY); found != request->Properties.end()) {
        const auto number = found->second ? ReadNumber(*found->second) : std::nullopt;
        if (!number) throw ArgumentException("Retries not set");
        // "0" becomes 1 and "9" becomes 5, so a request that keeps failing is tried at least
        // twice.
        retries = static_cast<int>(std::clamp<int64_t>(*number, 1, MAX_RETRIES));
    }

    const DateTime started = DateTime::UtcNow();
    std::exception_ptr last;
    for (int attempt = 1; attempt <= retries + 1; attempt++) {
        try {
            co_return co_await inner->SendAsync(request, token);
        } catch (const OperationCanceledException&) {
            throw;
        } catch (Exception& error) {
            ExceptionExtensions::Include(error, Format("TRY({0})", attempt), ExceptionExtensions::ToHeader(error));
            last = std::current_exception();
            if (ApplicationManager::IsEditor()) {
                Log::Warning(Format("{0}\n{1}\n{2}", request->Request.Address.ToString(),
                                    ExceptionExtensions::ToHeader(error), ExceptionExtensions::ToMessage(error)),
                             Format("FailedTry({0})", attempt), {},
                             {"SendAsync", "Runtime/Net/[Handlers]/RetryHandler"});
            }
        }
        // C++ forbids co_await inside a catch block, so the pause stands after it. With 2 retries
        // there are three attempts, and pauses after the first two only.
        if (attempt <= retries) co_await TimerDelayMs(PauseMilliseconds, token);
    }
    // Every attempt has failed by now, so `last` is set. Rethrowing it gives access to the
    // exception, to add the time spent over all attempts and pauses.
    try {
        std::rethrow_exception(last);
    } catch (Exception& error) {
        ExceptionExtensions::Include(error, "DURATION",
                                     TimeSpanExtensions::ToAlignedString(DateTime::UtcNow() - started));
        throw;
    }
}

}  // namespace Quorvel
