/*
 * Names the fields of the account messages for reading and writing, and ties checks to the types
 * that must not arrive half filled. AfterRead runs such a check once the fields are in place, so a
 * bad message fails while it is read instead of reaching the account flow. The responses with a
 * Result share one check, and a link tests its two texts both after a read and when built in code.
 */
#include "communication/client/accounts/AccountMessages.h"

#include "framework/core/Principal.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Takes the enum from the response's own Result, so one template serves them all, and names the
// response in the error. Result starts as None, so one that was never filled is caught as well.
template <class Response>
void RequireResult(const Response& response) {
    if (response.Result != decltype(response.Result)::None) return;
    throw InvalidOperationException(Format("Default value is not allowed for {0}::Result.", NameOf<Response>()));
}

}  // namespace

// The game context must be in the common locator by the time this is called.
AccountLoginInfo AccountLoginInfo::New(AccountLoginToken token) {
    return {std::move(token), CommonLocator::Get<IGameContext>()->Vendor()};
}

AccountLink::AccountLink(std::string type, std::string id) : Type(std::move(type)), Id(std::move(id)) {
    // Runs after the moves, and so must test the members: the parameters no longer hold the texts.
    Validate();
}

void AccountLink::Validate() const {
    // Type is tested first, so a link with both texts blank is reported for its Type alone.
    if (Text::IsBlank(Type)) throw ArgumentException("'Type' cannot be null or empty.");
    if (Text::IsBlank(Id)) throw ArgumentException("'Id' cannot be null or empty.");
}

void LoginResponse::Describe(TypeBuilder<LoginResponse> type) {
    type.Fields(FIELD(AccessToken), FIELD(PublicId));
}

void AccountLoginToken::Describe(TypeBuilder<AccountLoginToken> type) {
    type.Fields(FIELD(Token), FIELD(HasPlatformLogin));
}

void AccountLoginInfo::Describe(TypeBuilder<AccountLoginInfo> type) {
    type.Fields(FIELD(LoginToken), FIELD(VendorId));
}

void AccountLink::Describe(TypeBuilder<AccountLink> type) {
    // The reader starts from an empty link, which would fail the check, so the check has to wait
    // until both fields are read.
    type.Fields(FIELD(Type), FIELD(Id)).AfterRead<&AccountLink::Validate>();
}

void AccountLoginRequest::Describe(TypeBuilder<AccountLoginRequest> type) {
    type.Fields(FIELD(LoginInfo), FIELD(AccountLinkConfirmation));
}

void AccountUpgradeRequest::Describe(TypeBuilder<AccountUpgradeRequest> type) {
    type.Fields(FIELD(VendorId), FIELD(PlatformLogin));
}

void AccountCreateGuestRequest::Describe(TypeBuilder<AccountCreateGuestRequest> type) {
    type.Fields(FIELD(VendorId), FIELD(PlatformType), FIELD(ExistingAccountLinkConfirmation));
}

void AccountAddLinkRequest::Describe(TypeBuilder<AccountAddLinkRequest> type) {
    type.Fields(FIELD(LoginInfo), FIELD(AccountLink), FIELD(ForceAccountResolution));
}

// Looks at Result alone: LoginAgain without a LoginToken passes, and so does Success without one.
// Callers must test the optional themselves, here and in the other responses that carry one.
void AccountLoginResponse::Validate() const {
    RequireResult(*this);
}

void AccountLoginResponse::Describe(TypeBuilder<AccountLoginResponse> type) {
    type.Fields(FIELD(LoginToken), FIELD(Result)).AfterRead<&AccountLoginResponse::Validate>();
}

void AccountUpgradeResponse::Validate() const {
    RequireResult(*this);
}

void AccountUpgradeResponse::Describe(TypeBuilder<AccountUpgradeResponse> type) {
    type.Fields(FIELD(LoginInfo), FIELD(Result)).AfterRead<&AccountUpgradeResponse::Validate>();
}

void AccountCreateResponse::Validate() const {
    RequireResult(*this);
}

void AccountCreateResponse::Describe(TypeBuilder<AccountCreateResponse> type) {
    type.Fields(FIELD(LoginInfo), FIELD(Result)).AfterRead<&AccountCreateResponse::Validate>();
}

void AccountAddLinkResponse::Validate() const {
    RequireResult(*this);
}

void AccountAddLinkResponse::Describe(TypeBuilder<AccountAddLinkResponse> type) {
    type.Fields(FIELD(LoginInfo), FIELD(Result)).AfterRead<&AccountAddLinkResponse::Validate>();
}

void AccountUnlinkResponse::Validate() const {
    RequireResult(*this);
}

void AccountUnlinkResponse::Describe(TypeBuilder<AccountUnlinkResponse> type) {
    type.Fields(FIELD(LoginInfo), FIELD(Result)).AfterRead<&AccountUnlinkResponse::Validate>();
}

void AccountForgetResponse::Validate() const {
    RequireResult(*this);
}

// The one response with nothing but its Result, so there is no login info to store afterwards.
void AccountForgetResponse::Describe(TypeBuilder<AccountForgetResponse> type) {
    type.Fields(FIELD(Result)).AfterRead<&AccountForgetResponse::Validate>();
}

}  // namespace Quorvel
