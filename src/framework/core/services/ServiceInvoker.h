// The client side of a remote service: one class for each service, whose operations call GetResultAsync with a
// method, a route and a body. The base finds the server's address by the client's server key, fills the request
// headers, sends the call through the application's request processor and reads the answer's "error" and "result".
// The clients are singletons in the service container.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Item.h"
#include "framework/core/services/Response.h"
#include "framework/core/services/ServiceAttribute.h"
#include "framework/core/services/ServiceContext.h"
#include "framework/net/RestMethod.h"
#include "runtime/Json.h"
#include "runtime/Task.h"

namespace Quorvel {

class IServiceInvoker : public virtual ISingleton {
public:
    virtual std::string ServerKey() const = 0;
    virtual void SetServerKey(std::string key) = 0;
};

class ServiceInvoker : public virtual IService, public virtual IServiceInvoker {
public:
    /// The key the client was registered with, or none before the first call resolves it.
    std::string ServerKey() const override;
    void SetServerKey(std::string key) override;

    /// Whether the client's server has a base address. The game has none unless one is configured, and then its
    /// clients send nothing.
    bool HasServerAddress();

    static std::string UrlEncode(std::string_view text);

protected:
    ServiceInvoker() = default;

    /// "api/" and the route of the class's ServiceAttribute, found on the class or on a base; worked out once.
    const std::string& ServiceRoute();

    /// A body whose one member holds the records, each as its own JSON (`ToJson`), in order.
    template <class T>
    static ServiceBody RecordsBody(std::string_view member, const std::vector<Ref<T>>& records) {
        std::vector<std::string> texts;
        texts.reserve(records.size());
        for (const auto& record : records) texts.push_back(record->ToJson());
        return RecordsBody(member, texts);
    }
    static ServiceBody RecordsBody(std::string_view member, const std::vector<std::string>& jsonTexts);

    /// A route that begins with "http" in any letter case is the whole address; any other is resolved against the
    /// server's base address. A service error of the session kinds is handed to the request processor's handler;
    /// with `logError` it is logged, with `throwIfError` thrown as a ServiceException. Transport failures are
    /// thrown whatever the flags say.
    template <class T>
    Task<Response<T>> GetResponseAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                                       std::optional<ServiceBody> body = std::nullopt, Ref<HeaderTable> headers = {},
                                       bool throwIfError = true, bool logError = false) {
        constexpr bool expectsResult = !std::same_as<T, None>;
        Response<JsonValue> answer = co_await SendAsync(std::move(context), method, std::move(route), std::move(body),
                                                        std::move(headers), expectsResult, throwIfError, logError);
        Response<T> response;
        response.Headers = std::move(answer.Headers);
        response.Error = std::move(answer.Error);
        if constexpr (expectsResult) {
            if (!answer.Result.IsNull()) response.Result = FromJsonValue<T>(answer.Result);
        }
        co_return response;
    }
    Task<Response<None>> GetResponseAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                                          std::optional<ServiceBody> body = std::nullopt, Ref<HeaderTable> headers = {},
                                          bool throwIfError = true, bool logError = false);

    /// The result of the answer; with `throwIfError` off, whatever result an answer with an error carried.
    template <class T>
    Task<T> GetResultAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                           std::optional<ServiceBody> body = std::nullopt, Ref<HeaderTable> headers = {},
                           bool throwIfError = true, bool logError = false) {
        Response<T> response = co_await GetResponseAsync<T>(
            std::move(context), method, std::move(route), std::move(body), std::move(headers), throwIfError, logError);
        co_return std::move(response.Result);
    }
    Task<> GetResultAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                          std::optional<ServiceBody> body = std::nullopt, Ref<HeaderTable> headers = {},
                          bool throwIfError = true, bool logError = false);

private:
    Task<Response<JsonValue>> SendAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                                        std::optional<ServiceBody> body, Ref<HeaderTable> headers, bool expectsResult,
                                        bool throwIfError, bool logError);
    /// The base address of the client's server; a server without one is the invalid-operation error.
    Uri ResolveUri();
    std::string ResolvedServerKey();

    mutable std::mutex mutex;
    std::optional<std::string> serverKey;
    std::optional<std::string> apiRoute;
};

}  // namespace Quorvel
