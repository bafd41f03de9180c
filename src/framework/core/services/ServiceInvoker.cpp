#include "framework/core/services/ServiceInvoker.h"

#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/NetHelper.h"
#include "framework/core/TypeExtensions.h"
#include "framework/core/services/Servers.h"
#include "framework/logging/Log.h"
#include "framework/net/IRequestProcessor.h"
#include "framework/net/UriExtensions.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

bool IsSessionError(ServiceErrorType type) {
    return static_cast<uint32_t>(static_cast<int32_t>(type) - static_cast<int32_t>(ServiceErrorType::SessionRequired)) <
           3;
}

}  // namespace

ServiceAttribute::ServiceAttribute(int16_t version, std::string_view route) : Version(version) {
    if (route.empty()) return;
    Route = version > 0 ? Format("v{0}/{1}", version, route) : std::string(route);
}

std::string ServiceInvoker::ServerKey() const {
    const std::lock_guard lock(mutex);
    return serverKey.value_or("");
}

void ServiceInvoker::SetServerKey(std::string key) {
    const std::lock_guard lock(mutex);
    serverKey = std::move(key);
}

std::string ServiceInvoker::ResolvedServerKey() {
    {
        const std::lock_guard lock(mutex);
        if (serverKey) return *serverKey;
    }
    std::string key = *ServiceServerResolver::Instance()->ResolveKey(TypeOf(*this), true);
    const std::lock_guard lock(mutex);
    if (!serverKey) serverKey = std::move(key);
    return *serverKey;
}

const std::string& ServiceInvoker::ServiceRoute() {
    {
        const std::lock_guard lock(mutex);
        if (apiRoute) return *apiRoute;
    }
    const auto* attribute = TypeExtensions::GetAttribute<ServiceAttribute>(TypeOf(*this), true, true);
    const std::lock_guard lock(mutex);
    if (!apiRoute) apiRoute = "api/" + attribute->Route;
    return *apiRoute;
}

bool ServiceInvoker::HasServerAddress() {
    const auto servers = InstanceProvider::TryGet<IServerResolver>();
    if (!servers) return false;
    const auto server = servers->Find(ResolvedServerKey());
    return server && !server->Uri().empty();
}

Uri ServiceInvoker::ResolveUri() {
    return ServiceServerResolver::UriOf(ResolvedServerKey());
}

ServiceBody ServiceInvoker::RecordsBody(std::string_view member, const std::vector<std::string>& jsonTexts) {
    JsonValue values = JsonValue::NewArray();
    for (const auto& text : jsonTexts) values.Add(JsonValue::Parse(text));
    ServiceBody body;
    body.Set(member, std::move(values));
    return body;
}

std::string ServiceInvoker::UrlEncode(std::string_view text) {
    return EncoderHelper::UrlEncode(text);
}

Task<Response<JsonValue>> ServiceInvoker::SendAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                                                    std::optional<ServiceBody> body, Ref<HeaderTable> headers,
                                                    bool expectsResult, bool throwIfError, bool logError) {
    const bool isWhole = route.size() >= 4 && Text::EqualsIgnoreCase(std::string_view(route).substr(0, 4), "http");
    const Uri address = isWhole ? Uri(route) : Uri(ResolveUri(), route);

    if (headers) {
        headers->SetMethod(method);
        headers->SetContentType("application/json");
    } else {
        headers = Make<HeaderTable>(method, "application/json", NetHelper::DefaultTimeout(), 1);
    }
    if (ApplicationManager::IsServer() && context) {
        if (const std::string session = context->SessionId(); !session.empty()) headers->SetAuth(session);
    }
    headers->SetHasResult(expectsResult);

    std::optional<JsonValue> json;
    if (body) json = std::move(static_cast<JsonValue&>(*body));
    UriExtensions::Detail::ServiceAnswer answer =
        co_await UriExtensions::Detail::CallServiceAsync(address, headers, std::move(json));

    Response<JsonValue> response;
    response.Headers = std::move(answer.Headers);
    response.Error = std::move(answer.Error);
    response.Result = std::move(answer.Result);
    if (!response.HasError()) co_return response;

    const Ref<ServiceError> error = response.Error;
    if (IsSessionError(error->Type())) {
        if (const auto processor = InstanceProvider::TryGet<IRequestProcessor>()) processor->NotifyServiceError(error);
    }
    const std::string methodName = ToString(method);
    if (logError) {
        const auto request = Make<CustomTable>();
        request->Add("uri", address.ToString());
        request->Add("method", method);
        CustomTable record;
        record.Add("request", request);
        record.Add("responseError", Unknown(Quorvel::ToJson(*error)));
        Log::Error(record.ToString(), Format("{0}:{1}", methodName, route), LogExtras{context.Get()},
                   LogSite{"GetResponseAsync", "ServiceInvoker"});
    }
    if (throwIfError) {
        ServiceException failure(error);
        ExceptionExtensions::Include(failure, "URI", address.ToString());
        ExceptionExtensions::Include(failure, "METHOD", methodName);
        throw failure;
    }
    co_return response;
}

Task<Response<None>> ServiceInvoker::GetResponseAsync(Ref<IServiceContext> context, RestMethod method,
                                                      std::string route, std::optional<ServiceBody> body,
                                                      Ref<HeaderTable> headers, bool throwIfError, bool logError) {
    co_return co_await GetResponseAsync<None>(std::move(context), method, std::move(route), std::move(body),
                                              std::move(headers), throwIfError, logError);
}

Task<> ServiceInvoker::GetResultAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                                      std::optional<ServiceBody> body, Ref<HeaderTable> headers, bool throwIfError,
                                      bool logError) {
    co_await GetResponseAsync<None>(std::move(context), method, std::move(route), std::move(body), std::move(headers),
                                    throwIfError, logError);
}

}  // namespace Quorvel
