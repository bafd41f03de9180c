/*
 * Makes one HTTP exchange through the engine's web request. The coroutine hops to the main thread,
 * builds a request from the header table and the input stream, awaits the answer and hops back. It
 * then either throws, or writes the body to the output stream and returns the answer's headers in
 * a new table.
 */
#include "engine/net/WebGLRequestProcessor.h"

#include "framework/core/InstanceProvider.h"
#include "framework/core/NetHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/network/Http.h"

namespace Quorvel {
namespace {

constexpr LogSite Site{"GetHttpResponseAsync", "Runtime/Net/WebGLRequestProcessor"};

// A method without a case of its own goes out as GET, and therefore without a body.
std::string WebMethod(RestMethod method) {
    switch (method) {
        case RestMethod::POST: return "POST";
        case RestMethod::PUT: return "PUT";
        case RestMethod::DELETE: return "DELETE";
        case RestMethod::HEAD: return "HEAD";
        default: return "GET";
    }
}

}  // namespace

Task<Ref<HeaderTable>> WebGLRequestProcessor::GetHttpResponseAsync(Uri uri, Ref<HeaderTable> headers,
                                                                   Ref<BinaryStream> input, Ref<BinaryStream> output) {
    const Stopwatch watch = Stopwatch::StartNew();
    const auto dispatcher = InstanceProvider::Get<IDispatcher>();
    co_await dispatcher->YieldToMain();

    HttpRequest request;
    request.Method = WebMethod(headers->Method());
    request.Address = uri;
    if ((request.Method == "POST" || request.Method == "PUT") && input) request.Body.assign(AsText(input->Content()));
    request.Timeout = TimeSpan::FromSeconds(headers->TimeoutSeconds());
    for (const auto& [name, value] : headers->Entries()) {
        // Content-Type is left out because the JSON type is added after the loop; copying it too
        // would send the header twice.
        if (name == "Keep-Alive" || name == "Content-Encoding" || name == "Content-Type") continue;
        request.Headers.emplace_back(name, headers->GetString(name).value_or(""));
    }
    request.Headers.emplace_back("Content-Type", NetHelper::CT_APP_JSON);

    std::optional<HttpResponse> response;
    // A catch handler may not contain co_await, so the failure is only noted as text and is thrown
    // after the hop back.
    std::string failure;
    try {
        response = co_await Http::Send(std::move(request));
    } catch (const HttpRequestException& error) {
        failure = error.what();
    }
    co_await dispatcher->YieldToMain();
    if (!response) {
        Log::Error(Format("ConnectionError! code={0}; Error: {1}", 0, failure), {}, {}, Site);
        HttpRequestException error;
        // The elapsed time includes the wait for the main thread, as the watch starts before the
        // first hop.
        OnBuildException(error, uri, *headers, watch.Elapsed());
        throw error;
    }
    Log::Debug("Response:\n" + response->Body, {}, {}, Site);

    output->Write(std::string_view(response->Body));
    auto table = Make<HeaderTable>();
    for (const auto& [name, value] : response->Headers) table->Add(name, value);
    output->SeekToBegin();
    co_return table;
}

}  // namespace Quorvel
