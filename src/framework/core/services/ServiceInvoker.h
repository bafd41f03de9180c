// The client side of a remote service: calls go to the base address of the server whose key the client was
// registered with. A client whose server has no address makes no call at all, so an offline game sends nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/net/RestMethod.h"
#include "runtime/Task.h"
#include "runtime/network/Http.h"

namespace Quorvel {

class IServiceContext;

/// A service answered with a status outside 200-299.
class ServiceInvoker : public virtual Object {
public:
    /// A request gives up after this long.
    static constexpr TimeSpan RequestTimeout = TimeSpan::FromSeconds(10);

    const std::string& ServerKey() const { return serverKey; }
    /// The server's base address, or empty when there is none.
    std::string BaseAddress() const;

    static std::string UrlEncode(std::string_view text);

protected:
    explicit ServiceInvoker(std::string serverKey) : serverKey(std::move(serverKey)) {}

    /// Sends a JSON body (none when empty) to the base address joined with `route`. Without a base address nothing is
    /// sent and the answer is none. A status outside 200-299 throws the ServiceException when `throwIfError`, else
    /// answers none; an answer that never came always throws. `logError` writes either failure to the log first.
    Task<std::optional<std::string>> GetResultAsync(Ref<IServiceContext> context, RestMethod method, std::string route,
                                                    std::string body, HttpHeaders headers, bool throwIfError,
                                                    bool logError);

private:
    std::string serverKey;
};

}  // namespace Quorvel
