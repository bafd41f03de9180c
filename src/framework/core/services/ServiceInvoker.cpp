#include "framework/core/services/ServiceInvoker.h"

#include "framework/core/NetHelper.h"
#include "framework/core/services/Servers.h"
#include "framework/core/services/ServiceError.h"
#include "framework/logging/Log.h"

namespace Quorvel {

std::string ServiceInvoker::BaseAddress() const {
    const auto resolver = InstanceProvider::TryGet<IServerResolver>();
    if (!resolver) return {};
    const auto server = resolver->Find(serverKey);
    return server ? server->Uri() : std::string();
}

std::string ServiceInvoker::UrlEncode(std::string_view text) {
    return EncoderHelper::UrlEncode(text);
}

Task<std::optional<std::string>> ServiceInvoker::GetResultAsync(Ref<IServiceContext> /*context*/, RestMethod method,
                                                                std::string route, std::string body,
                                                                HttpHeaders headers, bool throwIfError, bool logError) {
    const std::string base = BaseAddress();
    if (base.empty()) co_return std::nullopt;

    HttpRequest request{.Method = std::string(EnumName(method)),
                        .Address = Uri(Uri(base), route),
                        .Headers = std::move(headers),
                        .Body = std::move(body),
                        .Timeout = RequestTimeout};
    if (!request.Body.empty()) request.Headers.emplace_back("Content-Type", "application/json");
    const std::string address = request.Address.ToString();
    HttpResponse response;
    try {
        response = co_await Http::Send(std::move(request));
    } catch (const HttpRequestException& error) {
        if (logError) Log::Error(address + ": " + error.what());
        throw;
    }
    if (response.IsSuccess()) co_return std::move(response.Body);

    const std::string failure = address + " answered " + std::to_string(response.Status);
    if (logError) Log::Error(failure);
    if (throwIfError) throw ServiceException(ServiceErrorType::Application, std::to_string(response.Status), failure);
    co_return std::nullopt;
}

}  // namespace Quorvel
