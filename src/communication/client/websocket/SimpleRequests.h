// The plain HTTP calls that go with the connection, each with a JSON body or none.
#pragma once

#include "communication/logging/Logger.h"
#include "framework/net/RestMethod.h"
#include "runtime/JsonValue.h"
#include "runtime/network/Http.h"

namespace Quorvel {

namespace CommunicationHelperExtensions {
/// A null request sends no body. The game's session id goes along in "X-FORWARDED-FOR".
Task<HttpResponse> SendSimpleRequest(Uri address, RestMethod method, JsonValue request, CancellationToken token);
/// 200 to 299.
constexpr bool IsSuccessStatusCode(int statusCode) {
    return statusCode >= 200 && statusCode <= 299;
}
/// "1.5 KB", for log lines.
std::string FormatByteLength(size_t bytes);
}  // namespace CommunicationHelperExtensions

/// A JSON client that logs every failure, a cancellation too, and never throws.
class SimpleHttpClient final : public Object {
public:
    struct Answer {
        bool Success = false;
        std::string Body;
    };

    explicit SimpleHttpClient(Uri baseAddress) : baseAddress(std::move(baseAddress)) {}

    Task<Answer> SendRequest(RestMethod method, std::string url, JsonValue content = {}, CancellationToken token = {});

private:
    void LogFailure(const HttpRequest& request, const HttpResponse& response) const;

    const Uri baseAddress;
    const Logger logger = LogManager::GetLogger<SimpleHttpClient>();
};

}  // namespace Quorvel
