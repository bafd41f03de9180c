// One HTTP or HTTPS exchange, made off the main thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Task.h"
#include "runtime/Uri.h"

namespace Quorvel {

/// No answer came: no route, a refused connection, a bad certificate, a time-out.
QUORVEL_EXCEPTION(HttpRequestException, IOException, "The request could not be sent.");

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string Method = "GET";
    Uri Address;
    HttpHeaders Headers;
    std::string Body;
    TimeSpan Timeout = TimeSpan::FromSeconds(30);
    /// Off, the body comes as the server encoded it, and only the headers that the caller gave are sent.
    bool DecodeContent = true;
    /// Hears each piece of the body as it arrives, with its size in bytes, on the sending thread.
    std::function<void(int64_t bytes)> OnReceived;
};

struct HttpResponse {
    bool IsSuccess() const { return Status >= 200 && Status <= 299; }
    /// Of every header with that name, in any case.
    std::vector<std::string> HeaderValues(std::string_view name) const;

    int Status = 0;
    HttpHeaders Headers;
    std::string Body;
};

namespace Http {

/// Any status is an answer. Redirects are followed for GET and HEAD only.
Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});
/// "ServiceUnavailable" for 503; the number for a status that has no name.
std::string StatusName(int status);
/// Throws ArgumentException for a name or value that would break out of its line.
void ValidateHeaders(const HttpHeaders& headers);

}  // namespace Http
}  // namespace Quorvel
