/*
 * Sends JSON over HTTP in two styles built on the same request. The free function lets exceptions
 * through and returns the response whatever its status, leaving the judgement to the caller. The
 * client class resolves urls against a base address and turns every outcome into an answer with a
 * success flag, logging what went wrong.
 */
#include "communication/client/websocket/SimpleRequests.h"

#include "framework/core/NumberHelper.h"
#include "framework/core/Principal.h"

namespace Quorvel {
namespace {

// JSON null becomes an empty body rather than the text "null"; the content type is sent either
// way.
HttpRequest JsonRequest(Uri address, RestMethod method, const JsonValue& content) {
    return {.Method = ToText(method),
            .Address = std::move(address),
            .Headers = {{"Content-Type", "application/json"}},
            .Body = content.IsNull() ? "" : content.ToString()};
}

}  // namespace

Task<HttpResponse> CommunicationHelperExtensions::SendSimpleRequest(Uri address, RestMethod method, JsonValue request,
                                                                    CancellationToken token) {
    HttpRequest message = JsonRequest(address, method, request);
    message.Headers.emplace_back("X-FORWARDED-FOR", CommonLocator::Get<IGameContext>()->SessionId());
    co_return co_await Http::Send(message, token);
}

std::string CommunicationHelperExtensions::FormatByteLength(size_t bytes) {
    return NumberExtensions::FormatBytes(static_cast<int64_t>(bytes), 1);
}

Task<SimpleHttpClient::Answer> SimpleHttpClient::SendRequest(RestMethod method, std::string url, JsonValue content,
                                                             CancellationToken token) {
    HttpRequest request;
    try {
        // A url that cannot be combined with the base address ends here, before anything is sent,
        // with the same empty answer as a failed transfer.
        request = JsonRequest(Uri(baseAddress, url), method, content);
    } catch (const FormatException&) {
        logger.Error("Invalid url: {Url}", url);
        co_return {};
    }

    auto outcome = co_await Try(Http::Send(request, token));
    if (!outcome) {
        logger.Error(outcome.Error, "HTTP request failed horribly");
        co_return {};
    }
    const HttpResponse& response = outcome.Get();
    const bool succeeded = CommunicationHelperExtensions::IsSuccessStatusCode(response.Status);
    if (!succeeded) LogFailure(request, response);
    // The body is passed on even for a failed status, so a caller can read the server's
    // explanation. Without any response, Body is empty.
    co_return {succeeded, response.Body};
}

void SimpleHttpClient::LogFailure(const HttpRequest& request, const HttpResponse& response) const {
    logger.Error("{HttpMethod} {Url} request was unsuccessful: ({Code}) {CodeName}\n\n{Message}", request.Method,
                 request.Address, response.Status, Http::StatusName(response.Status), response.Body);

    // A 401 with two challenges gives a second log line with both joined by ", "; a 404, or a 401
    // without the header, gives only the line above.
    const auto challenges = response.HeaderValues("WWW-Authenticate");
    const bool wasRefused = response.Status == 401 || response.Status == 403;
    if (wasRefused && !challenges.empty())
        logger.Error("Authentication error: {Message}", JoinValues(", ", challenges));
}

}  // namespace Quorvel
