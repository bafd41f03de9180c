// The client request processor of a browser build: everything as the client processor has it, except that each HTTP
// exchange is made as the engine's web request on the main thread. The desktop build registers the client processor
// and never makes this one.
#pragma once

#include "framework/net/RequestProcessor.h"

namespace Quorvel {

class WebGLRequestProcessor final : public ClientRequestProcessor {
public:
    WebGLRequestProcessor() : ClientRequestProcessor({}) {}

protected:
    /// Only a connection error fails; an error status is an answer like any other.
    Task<Ref<HeaderTable>> GetHttpResponseAsync(Uri uri, Ref<HeaderTable> headers, Ref<BinaryStream> input,
                                                Ref<BinaryStream> output) override;
};

}  // namespace Quorvel
