/*
 * Stands in where there is no platform sign-in: setting up answers false, and a login logs an
 * error and reports Failed before the call returns.
 */
#include "game/account/IPluginWrap.h"

#include "framework/logging/Log.h"

namespace Tarnwick {

namespace {

constexpr auto NOT_AVAILABLE = "Platform sign-in is not available on this device";

}  // namespace

bool UnavailablePluginWrap::Init() {
    Log::Warning(NOT_AVAILABLE);
    return false;
}

void UnavailablePluginWrap::Login(std::function<void(LoginStatus status, std::string text)> onCompleted) {
    Log::Error(std::string("Android login failed - ") + NOT_AVAILABLE);
    onCompleted(LoginStatus::Failed, "Error");
}

}  // namespace Tarnwick
