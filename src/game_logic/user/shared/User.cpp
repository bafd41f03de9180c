/*
 * Describes the saved user record and the answer to a get, and registers both.
 */
#include "game_logic/user/shared/User.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void User::Describe(TypeBuilder<User> type) {
    // The default repeats the member's initializer in the header; change the two together.
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserUniqueIdentifier), FIELD(JoinTime), FIELD(LastLoginTime),
                                                 FIELD(LastUsedClientVersion).Default("0.0.0"),
                                                 FIELD(LastUsedBuildNumber));
}

void GetUserResult::Describe(TypeBuilder<GetUserResult> type) {
    // On failure the base carries the error and User stays null.
    type.Base<Result>().Fields(FIELD(User), FIELD(SessionId));
}

void RegisterUser() {
    RegisterTypes<User, GetUserResult>();
}

}  // namespace Tarnwick
