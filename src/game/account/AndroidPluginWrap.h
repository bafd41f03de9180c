// The platform sign-in plug-in as the phone's side offers it, reached through the Java bridge: the class
// "com.quorvel.auth.GoogleLogin" signs in and answers through a callback object of ours. Where the class is missing,
// as on the desktop, setting it up fails and every sign-in reports a failure.
#pragma once

#include "game/account/IPluginWrap.h"
#include "platform/services/JavaBridge.h"

namespace Tarnwick {

class AndroidPLuginWrap final : public IPluginWrap {
public:
    static constexpr auto CLASS_NAME_GOOGLE_LOGIN = "com.quorvel.auth.GoogleLogin";

    /// The wrapper's own outcomes, whose names the callers see for failures.
    enum class LoginResult { Success, Error, Cancelled };

    /// `clientId` is the web client identifier of the sign-in service.
    explicit AndroidPLuginWrap(std::string clientId) : clientID(std::move(clientId)) {}

    bool Init() override;
    void Login(std::function<void(LoginStatus status, std::string text)> onCompleted) override;
    Task<bool> Logout() override;
    std::string PlatformType() const override { return "Google"; }

private:
    /// Answers the plug-in's calls; its source completes once.
    class AndroidPluginCallback final : public Platform::JavaProxy {
    public:
        AndroidPluginCallback() : JavaProxy("com.quorvel.auth.GoogleLoginCallback") {}
        Platform::JavaValue Invoke(const std::string& method, const std::vector<Platform::JavaValue>& args) override;

        const TaskCompletionSource<std::string> tcs;
    };

    Task<> RunLogin();
    Task<std::string> GoogleLoginAsync();
    void HandleOnLogin(LoginResult result, std::string platformId);
    void HandleOnLoginFailed(LoginResult result);
    void HandleOnLoginCanceled(LoginResult result);
    void Report(LoginStatus status, std::string text);

    std::string clientID;
    Ref<Platform::JavaObject> googleLogin;
    Ref<AndroidPluginCallback> androidPluginCallback;
    std::function<void(LoginStatus, std::string)> onLoginCallback;
};

}  // namespace Tarnwick
