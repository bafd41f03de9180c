// The game's view of a platform sign-in plug-in. The account manager owns it.
#pragma once

#include <functional>
#include <string>

#include "game/account/AccountRecords.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IPluginWrap : public virtual Object {
public:
    /// True when the plug-in is ready.
    virtual bool Init() = 0;
    /// Starts one sign-in; `onCompleted` is called exactly once, on the main thread, with the platform account id on
    /// success and the outcome's name otherwise.
    virtual void Login(std::function<void(LoginStatus status, std::string text)> onCompleted) = 0;
    /// Whether the plug-in confirmed the sign-out.
    virtual Task<bool> Logout() = 0;
    /// The platform's name in account links and requests.
    virtual std::string PlatformType() const = 0;
};

/// Whether the device offers a platform sign-in at all. Where it does not, a failed sign-in is what the player's
/// device answers, and is logged as a warning rather than as an error.
bool DeviceOffersSignIn();

}  // namespace Tarnwick
