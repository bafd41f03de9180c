// The bodies of the account calls. They are small values; no text form of one shows a token.
#pragma once

#include <optional>
#include <string>

#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// The short-lived token with which the connection is opened.
struct LoginResponse {
    std::string AccessToken;
    std::string PublicId;

    // Compares both members, so the same token with another PublicId is unequal.
    bool operator==(const LoginResponse&) const = default;
    static void Describe(TypeBuilder<LoginResponse> type);
};

/// The lasting token that stands for an account.
struct AccountLoginToken {
    std::string Token;
    // Counts in the comparison: when the stored token has the same text but false here and the new
    // one has true, AccountToken::Replace reports a change.
    bool HasPlatformLogin = false;

    bool operator==(const AccountLoginToken&) const = default;
    static void Describe(TypeBuilder<AccountLoginToken> type);
};

// The lasting token together with the device's vendor id. Login and link requests send it, and
// several responses hand a new one back.
struct AccountLoginInfo {
    /// For this device, as the game context knows it.
    static AccountLoginInfo New(AccountLoginToken token);

    // The lasting token, unlike AccountLoginResponse::LoginToken, which has the same name but
    // holds the short-lived one.
    AccountLoginToken LoginToken;
    std::string VendorId;

    bool operator==(const AccountLoginInfo&) const = default;
    static void Describe(TypeBuilder<AccountLoginInfo> type);
};

/// An account on a sign-in platform.
struct AccountLink {
    /// For the JSON reader.
    AccountLink() = default;
    /// Refuses a blank text.
    AccountLink(std::string type, std::string id);

    // Both texts must be filled. The check runs in the constructor and after a read, not on
    // assignment, so code that sets these directly has to keep the rule itself.
    std::string Type;
    std::string Id;

    bool operator==(const AccountLink&) const = default;
    static void Describe(TypeBuilder<AccountLink> type);

private:
    // Private, yet Describe can hand it to AfterRead because it is a member too.
    void Validate() const;
};

struct AccountLoginRequest {
    AccountLoginInfo LoginInfo;
    // Empty when there is no link to confirm; one that is present must have both texts.
    std::optional<AccountLink> AccountLinkConfirmation;

    static void Describe(TypeBuilder<AccountLoginRequest> type);
};

// Names the device but carries no lasting token; the response may bring one in its LoginInfo.
struct AccountUpgradeRequest {
    std::string VendorId;
    std::optional<AccountLink> PlatformLogin;

    static void Describe(TypeBuilder<AccountUpgradeRequest> type);
};

struct AccountCreateGuestRequest {
    std::string VendorId;
    // A plain text, apart from the link below, so it can be sent when there is no link.
    std::string PlatformType;
    std::optional<AccountLink> ExistingAccountLinkConfirmation;

    static void Describe(TypeBuilder<AccountCreateGuestRequest> type);
};

struct AccountAddLinkRequest {
    AccountLoginInfo LoginInfo;
    // The type is qualified because the member takes the same name and hides it within the struct.
    // It is not optional: left at its default, it is a blank link, which fails the check when
    // read.
    Quorvel::AccountLink AccountLink;
    bool ForceAccountResolution = false;

    static void Describe(TypeBuilder<AccountAddLinkRequest> type);
};

// None is never a valid result: a response that has it fails to read.
enum class AccountLoginResult : int32_t { None, Success, MalformedLoginInfo, LoginAgain };
// A value added to the enum needs its name here too, and the same holds for the enums below.
ENUM_NAMES(AccountLoginResult, None, Success, MalformedLoginInfo, LoginAgain);

// Has no LoginAgain, unlike the other results, so code shared between the calls cannot count on
// that value.
enum class AccountUpgradeResult : int32_t { None, Success, MalformedAccountInfo };
ENUM_NAMES(AccountUpgradeResult, None, Success, MalformedAccountInfo);

enum class AccountCreateResult : int32_t { None, Success, LoginAgain };
ENUM_NAMES(AccountCreateResult, None, Success, LoginAgain);

// The only result with a value that asks for a confirmation. It passes the check like any value
// but None, so the caller must handle it.
enum class AccountAddLinkResult : int32_t {
    None,
    Success,
    MalformedAccountInfo,
    ConfirmInaccesibleGuestAccount,
    LoginAgain
};
ENUM_NAMES(AccountAddLinkResult, None, Success, MalformedAccountInfo, ConfirmInaccesibleGuestAccount, LoginAgain);

enum class AccountUnlinkResult : int32_t { None, Success, MalformedAccountInfo, LoginAgain };
ENUM_NAMES(AccountUnlinkResult, None, Success, MalformedAccountInfo, LoginAgain);

enum class AccountForgetResult : int32_t { None, Success, MalformedAccountInfo, LoginAgain };
ENUM_NAMES(AccountForgetResult, None, Success, MalformedAccountInfo, LoginAgain);

struct AccountLoginResponse {
    // None until it is set, so a response left unfilled cannot pass for a success.
    AccountLoginResult Result = AccountLoginResult::None;
    std::optional<LoginResponse> LoginToken;

    void Validate() const;
    static void Describe(TypeBuilder<AccountLoginResponse> type);
};

struct AccountUpgradeResponse {
    AccountUpgradeResult Result = AccountUpgradeResult::None;
    // A full login info with the lasting token, not the short-lived one that a login answers with.
    // It may be empty whatever the Result says.
    std::optional<AccountLoginInfo> LoginInfo;

    void Validate() const;
    static void Describe(TypeBuilder<AccountUpgradeResponse> type);
};

struct AccountCreateResponse {
    AccountCreateResult Result = AccountCreateResult::None;
    std::optional<AccountLoginInfo> LoginInfo;

    void Validate() const;
    static void Describe(TypeBuilder<AccountCreateResponse> type);
};

struct AccountAddLinkResponse {
    AccountAddLinkResult Result = AccountAddLinkResult::None;
    std::optional<AccountLoginInfo> LoginInfo;

    void Validate() const;
    static void Describe(TypeBuilder<AccountAddLinkResponse> type);
};

struct AccountUnlinkResponse {
    AccountUnlinkResult Result = AccountUnlinkResult::None;
    // Optional for the same reason as in the other responses: the check does not tie it to
    // Success.
    std::optional<AccountLoginInfo> LoginInfo;

    void Validate() const;
    static void Describe(TypeBuilder<AccountUnlinkResponse> type);
};

struct AccountForgetResponse {
    AccountForgetResult Result = AccountForgetResult::None;

    void Validate() const;
    static void Describe(TypeBuilder<AccountForgetResponse> type);
};

}  // namespace Quorvel
