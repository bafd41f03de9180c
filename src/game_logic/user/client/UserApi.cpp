/*
 * Sends the user service's actions from the client, and keeps the user and session id from the
 * last successful get for other code to read.
 */
#include "game_logic/user/client/UserApi.h"

#include "communication/AApi.h"
#include "framework/logging/Log.h"

namespace Tarnwick {
namespace {

class UserServiceFacade final : public AServiceFacade {
public:
    auto GetUser() { return SendMessageAsync(UserServiceConstants::GET_USER); }
    auto DeleteUser() { return SendMessageAsync(UserServiceConstants::DELETE_USER); }
};

class UserApi final : public AApi<UserServiceFacade>, public virtual IUserApi {
public:
    Task<Ref<GetUserResult>> GetUser() override {
        const auto result = co_await serviceFacade->GetUser();
        // A failed get returns before the assignments below, so values from an earlier success
        // stay in place.
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return result;
        }
        User = result->User;
        SessionId = result->SessionId;
        co_return result;
    }

    // Whatever the answer, User and SessionId keep their values.
    Task<Ref<Result>> DeleteUser() override { return serviceFacade->DeleteUser(); }
};

}  // namespace

Ref<IUserApi> MakeUserApi() {
    return Make<UserApi>();
}

}  // namespace Tarnwick
