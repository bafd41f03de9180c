#include "framework/net/UriExtensions.h"

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/NetHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/net/IRequestProcessor.h"
#include "runtime/Format.h"
#include "runtime/Regex.h"
#include "runtime/Text.h"
#include "runtime/network/Http.h"

namespace Quorvel {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

/// PATCH may go without one.
bool IsRequiredBody(RestMethod method) {
    return method == RestMethod::POST || method == RestMethod::PUT;
}

Pairs ReadQuery(const Uri& uri) {
    static const Regex pair("([^?=&]+)(=([^&]*))?");
    Pairs pairs;
    for (const RegexMatch& match : pair.Matches(uri.Query())) {
        std::string name = EncoderHelper::UrlDecode(match[1].Value);
        std::string value = EncoderHelper::UrlDecode(match[3].Value);
        const auto same =
            std::ranges::find_if(pairs, [&](const auto& p) { return Text::EqualsIgnoreCase(p.first, name); });
        if (same != pairs.end()) {
            same->second = std::move(value);
        } else {
            pairs.emplace_back(std::move(name), std::move(value));
        }
    }
    return pairs;
}

Uri WithQuery(const Uri& uri, const Pairs& pairs) {
    std::string query;
    for (const auto& [name, value] : pairs) {
        if (!query.empty()) query += '&';
        if (!name.empty()) query += EncoderHelper::UrlEncode(name) + "=";
        query += EncoderHelper::UrlEncode(value);
    }
    std::string text = uri.Scheme() + "://";
    if (!uri.UserInfo().empty()) text += uri.UserInfo() + "@";
    text += uri.Authority() + uri.AbsolutePath();
    if (!query.empty()) text += "?" + query;
    return Uri(text + uri.Fragment());
}

}  // namespace

Task<UriExtensions::Detail::ServiceAnswer> UriExtensions::Detail::CallServiceAsync(std::optional<Uri> self,
                                                                                   Ref<HeaderTable> headers,
                                                                                   std::optional<JsonValue> body) {
    if (!self) throw ArgumentNullException("self");
    if (!headers) throw ArgumentNullException("headers");
    const RestMethod method = headers->Method();
    if (IsRequiredBody(method) && !body) {
        throw ExceptionExtensions::Include(
            ApplicationException(Format("Body required for method '{0}'!", ToString(method))), "URI", self->ToString());
    }
    Ref<BinaryStream> input;
    if (body) input = Make<BinaryStream>(std::string_view(body->ToString()));
    const Ref<BinaryStream> output = BinaryStream::GetFactory();
    std::exception_ptr failure;
    Ref<HeaderTable> answer;
    std::string text;
    try {
        answer = co_await InstanceProvider::Get<IRequestProcessor>()->CallAsync(*self, headers, input, output);
        text = output->ToString();
    } catch (...) {
        failure = std::current_exception();
    }
    output->Dispose();
    if (failure) std::rethrow_exception(failure);

    const int status = answer->StatusCode();
    const bool success = status >= 200 && status <= 299;
    JsonValue document;
    if (success) {
        document = ParseJson(text);
    } else {
        try {
            document = ParseJson(text);
        } catch (const JsonException&) {
            // An error page of a proxy is no answer of the service: the status below tells what happened.
        }
    }
    ServiceAnswer result{answer, {}, {}};
    const JsonValue* error = document.IsObject() ? document.Find("error") : nullptr;
    if (error && !error->IsNull()) result.Error = FromJsonValue<ServiceError>(*error);
    if (!success && !result.Error) {
        throw ExceptionExtensions::Include(
            ApplicationException(
                Format("The service answered with the status {0} ({1}).", status, Http::StatusName(status))),
            "URI", self->ToString());
    }
    if (const JsonValue* value = document.IsObject() ? document.Find("result") : nullptr) result.Result = *value;
    co_return result;
}

Task<CallResponse> UriExtensions::CallAsync(std::optional<Uri> self, Ref<HeaderTable> headers,
                                            std::optional<ByteArray> body) {
    if (!self) throw ArgumentNullException("self");
    if (!headers) throw ArgumentNullException("headers");
    co_return co_await InstanceProvider::Get<IRequestProcessor>()->CallAsync(*self, headers, std::move(body));
}

Task<RequestMessage> UriExtensions::CallAsync(std::optional<Uri> self, RequestMessage request) {
    if (!self) throw ArgumentNullException("self");
    if (!request.Headers()) throw ParameterException("request", "Headers");
    co_return co_await InstanceProvider::Get<IRequestProcessor>()->CallAsync(*self, std::move(request));
}

std::string UriExtensions::GetMainDomain(const Uri& self) {
    const auto parts = Text::Split(self.Host(), '.');
    if (parts.size() < 2) return self.Host();
    return parts[parts.size() - 2] + "." + parts.back();
}

Uri UriExtensions::AppendQuery(const Uri& self, std::string_view key, std::string_view value) {
    Pairs pairs = ReadQuery(self);
    const auto same = std::ranges::find_if(pairs, [&](const auto& p) { return Text::EqualsIgnoreCase(p.first, key); });
    if (same != pairs.end()) {
        same->second = std::string(value);
    } else {
        pairs.emplace_back(std::string(key), std::string(value));
    }
    return WithQuery(self, pairs);
}

Uri UriExtensions::RemoveQueryKey(const Uri& self, std::string_view key) {
    Pairs pairs = ReadQuery(self);
    std::erase_if(pairs, [&](const auto& p) { return p.first == key; });
    return WithQuery(self, pairs);
}

}  // namespace Quorvel
