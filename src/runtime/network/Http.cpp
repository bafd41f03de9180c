#include "runtime/network/Http.h"

#include <curl/curl.h>

#include <boost/beast/http/status.hpp>
#include <memory>

#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr size_t MaxBodyBytes = size_t{256} << 20;
constexpr long MaxRedirects = 10;

struct Transfer {
    const HttpRequest* request;
    HttpResponse* response;
};

size_t OnBody(char* data, size_t, size_t size, Transfer* transfer) {
    if (transfer->response->Body.size() + size > MaxBodyBytes) return 0;
    transfer->response->Body.append(data, size);
    if (transfer->request->OnReceived) transfer->request->OnReceived(static_cast<int64_t>(size));
    return size;
}

size_t OnHeader(char* data, size_t, size_t size, HttpResponse* response) {
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
        response->Headers.clear();  // Those before belonged to a redirect.
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        response->Headers.emplace_back(line.substr(0, colon), Text::Trim(line.substr(colon + 1)));
    }
    return size;
}

int OnProgress(const CancellationToken* token, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return token->IsCancellationRequested() ? 1 : 0;
}

void SetMethod(CURL* curl, const HttpRequest& request) {
    if (request.Method == "GET" || request.Method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, long{request.Method == "HEAD"});
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.c_str());
}

HttpResponse Perform(const HttpRequest& request, const CancellationToken& token) {
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    token.ThrowIfCancellationRequested();
    Http::ValidateHeaders(request.Headers);

    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    for (const auto& [name, value] : request.Headers) {
        headers.reset(curl_slist_append(headers.release(), (name + ": " + value).c_str()));
    }

    HttpResponse response;
    CURL* curl = handle.get();
    SetMethod(curl, request);
    curl_easy_setopt(curl, CURLOPT_URL, request.Address.ToString().c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (request.DecodeContent) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout.TotalMilliseconds()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    Transfer transfer{&request, &response};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &token);

    const CURLcode outcome = curl_easy_perform(curl);
    token.ThrowIfCancellationRequested();
    if (outcome != CURLE_OK) throw HttpRequestException(curl_easy_strerror(outcome));

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.Status = static_cast<int>(status);
    return response;
}

}  // namespace

std::vector<std::string> HttpResponse::HeaderValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : Headers) {
        if (Text::EqualsIgnoreCase(key, name)) values.push_back(value);
    }
    return values;
}

Task<HttpResponse> Http::Send(HttpRequest request, CancellationToken token) {
    return ThreadPool::Run([request = std::move(request), token] { return Perform(request, token); });
}

std::string Http::StatusName(int status) {
    namespace http = boost::beast::http;
    const http::status known = http::int_to_status(static_cast<unsigned>(status));
    if (known == http::status::unknown) return std::to_string(status);

    std::string name(http::obsolete_reason(known));
    std::erase(name, ' ');
    return name;
}

void Http::ValidateHeaders(const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) {
        if ((name + value).find_first_of("\r\n") == std::string::npos) continue;
        throw ArgumentException("A header may not hold a line break.", "headers");
    }
}

}  // namespace Quorvel
