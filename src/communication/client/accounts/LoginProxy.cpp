#include "communication/client/accounts/LoginProxy.h"

#include "communication/client/IClientCommunicationLayer.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

template <class Response, class Request>
Task<Response> Call(Ref<IClientCommunicationLayer> layer, RestMethod method, std::string path, Request request,
                    CancellationToken token) {
    const JsonValue answer = co_await layer->SendAccountRequest(method, path, ToJsonValue(request), token);
    if (answer.IsNull()) throw NullReferenceException("The account service gave no answer to " + path);
    co_return FromJsonValue<Response>(answer);
}

}  // namespace

Task<AccountLoginResponse> LoginProxy::Login(AccountLoginRequest request, CancellationToken token) {
    return Call<AccountLoginResponse>(communicationLayer, RestMethod::POST, "account/login/v2", request, token);
}

Task<AccountUpgradeResponse> LoginProxy::UpgradeToAdvancedLogin(AccountUpgradeRequest request,
                                                                CancellationToken token) {
    return Call<AccountUpgradeResponse>(communicationLayer, RestMethod::PUT, "account/upgrade/v2", request, token);
}

Task<AccountCreateResponse> LoginProxy::CreateGuestAccount(AccountCreateGuestRequest request, CancellationToken token) {
    return Call<AccountCreateResponse>(communicationLayer, RestMethod::POST, "account/create/v2", request, token);
}

Task<AccountAddLinkResponse> LoginProxy::LinkPlatformAccount(AccountAddLinkRequest request, CancellationToken token) {
    return Call<AccountAddLinkResponse>(communicationLayer, RestMethod::PUT, "account/link/v2", request, token);
}

Task<AccountUnlinkResponse> LoginProxy::UnlinkPlatformAccount(AccountLoginInfo request, CancellationToken token) {
    return Call<AccountUnlinkResponse>(communicationLayer, RestMethod::POST, "account/unlink/v2", request, token);
}

Task<AccountForgetResponse> LoginProxy::ForgetAccount(AccountLoginInfo request, CancellationToken token) {
    return Call<AccountForgetResponse>(communicationLayer, RestMethod::POST, "account/forget/v2", request, token);
}

}  // namespace Quorvel
