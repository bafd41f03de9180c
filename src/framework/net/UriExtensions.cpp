#include "framework/net/UriExtensions.h"

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/NetHelper.h"
#include "framework/net/IRequestProcessor.h"
#include "runtime/Regex.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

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
