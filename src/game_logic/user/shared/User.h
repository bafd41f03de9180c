// The record that the server keeps for each account, and the actions of the user service.
#pragma once

#include <cstdint>
#include <string>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/SerializableObject.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct User : SerializableObjectWithId {
    std::string UserUniqueIdentifier;  // The account's public id.
    DateTime JoinTime{};
    DateTime LastLoginTime{};
    std::string LastUsedClientVersion = "0.0.0";
    int32_t LastUsedBuildNumber = 0;

    static void Describe(TypeBuilder<User> type);
};

using IUser = User;

struct GetUserResult : Result {
    Ref<IUser> User;
    std::string SessionId;

    static void Describe(TypeBuilder<GetUserResult> type);
};

namespace UserServiceConstants {
inline constexpr uint8_t SERVICE_ID = 7;
inline constexpr ServiceAction<void, GetUserResult> GET_USER{SERVICE_ID, 1};
inline constexpr ServiceAction<void, Result> DELETE_USER{SERVICE_ID, 2};
}  // namespace UserServiceConstants

void RegisterUser();

}  // namespace Tarnwick
