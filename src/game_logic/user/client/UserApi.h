// Fetches the player's user record at every start, and holds it for the rest of the run.
#pragma once

#include <string>

#include "communication/IApi.h"
#include "game_logic/user/shared/User.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IUserApi : public virtual IApi {
public:
    /// Makes the player at the first start. It binds the session to the user, so it comes before every other load.
    virtual Task<Ref<GetUserResult>> GetUser() = 0;
    virtual Task<Ref<Result>> DeleteUser() = 0;

    /// Both are empty until a get has succeeded.
    Ref<IUser> User;
    std::string SessionId;
};

Ref<IUserApi> MakeUserApi();

}  // namespace Tarnwick
