#include "game/account/AndroidPluginWrap.h"

#include "framework/logging/Log.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

using Platform::JavaBridge;
using Platform::JavaValue;

std::string TextArgument(const std::vector<JavaValue>& args) {
    const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
    return text ? *text : std::string();
}

/// A failure of the sign-in, which is expected where the device has none.
void LogSignInFailure(const std::string& message, LogSite site = LogSite::Current()) {
    DeviceOffersSignIn() ? Log::Error(message, {}, {}, site) : Log::Warning(message, {}, {}, site);
}

}  // namespace

bool DeviceOffersSignIn() {
    const auto signIn = Platform::Services().SignIn;
    return signIn && signIn->IsAvailable();
}

JavaValue AndroidPLuginWrap::AndroidPluginCallback::Invoke(const std::string& method,
                                                           const std::vector<JavaValue>& args) {
    // A second answer on one object is the plug-in's fault, and fails that call.
    const auto first = [](bool completed) {
        if (!completed) throw InvalidOperationException("The sign-in has been answered already");
    };
    if (method == "onGoogleLoginSuccess") {
        first(tcs.TrySetResult(TextArgument(args)));
    } else if (method == "onGoogleLoginFailure") {
        first(tcs.TrySetException(InvalidOperationException(TextArgument(args))));
    } else if (method == "onGoogleLoginCanceled") {
        first(tcs.TrySetCanceled());
    } else {
        throw Platform::JavaException("No method " + method + " on the sign-in callback");
    }
    return {};
}

bool AndroidPLuginWrap::Init() {
    try {
        const JavaValue instance = JavaBridge()->CallStatic(CLASS_NAME_GOOGLE_LOGIN, "getInstance", {});
        const auto* object = std::get_if<Ref<Platform::JavaObject>>(&instance);
        if (!object || !*object) throw InvalidOperationException("Native utility class not initialized!");
        googleLogin = *object;
        androidPluginCallback = Make<AndroidPluginCallback>();
        JavaBridge()->Call(googleLogin, "Initialize", {clientID});
        return true;
    } catch (const std::exception& error) {
        Log::Error(std::string("Android Login initialization failed - ") + error.what());
        return false;
    }
}

void AndroidPLuginWrap::Login(std::function<void(LoginStatus status, std::string text)> onCompleted) {
    onLoginCallback = std::move(onCompleted);
    if (!googleLogin) {
        Log::Error("Android login failed - GoogleLogin not initialized");
        return HandleOnLoginFailed(LoginResult::Error);
    }
    androidPluginCallback = Make<AndroidPluginCallback>();
    RunLogin().Forget();
}

Task<> AndroidPLuginWrap::RunLogin() {
    std::optional<std::string> platformId;
    bool canceled = false;
    std::string failure;
    try {
        platformId = co_await GoogleLoginAsync();
    } catch (const OperationCanceledException&) {
        canceled = true;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    try {
        if (platformId) {
            HandleOnLogin(LoginResult::Success, *platformId);
        } else if (canceled) {
            Log::Debug("Login canceled");
            HandleOnLoginCanceled(LoginResult::Cancelled);
        } else {
            LogSignInFailure("Login failed with error - " + failure);
            HandleOnLoginFailed(LoginResult::Error);
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("Android login failed - ") + error.what());
        if (onLoginCallback) HandleOnLoginFailed(LoginResult::Error);
    }
}

Task<std::string> AndroidPLuginWrap::GoogleLoginAsync() {
    co_await SwitchToMainThread();
    Log::Debug("GoogleLoginWrap.SignInWithGoogleAsync starting....");
    const auto callback = androidPluginCallback;
    try {
        JavaBridge()->Call(googleLogin, "Login", {Ref<Platform::JavaObject>(callback)});
    } catch (const std::exception& error) {
        Log::Error(std::string("Android login failed - ") + error.what());
        callback->tcs.TrySetException(std::current_exception());
    }
    co_return co_await callback->tcs.GetTask();
}

Task<bool> AndroidPLuginWrap::Logout() {
    try {
        if (!googleLogin) throw InvalidOperationException("GoogleLogin not initialized");
        const JavaValue answer = JavaBridge()->Call(googleLogin, "LogOut", {});
        const auto* signedOut = std::get_if<bool>(&answer);
        co_return signedOut && *signedOut;
    } catch (const std::exception& error) {
        Log::Error(std::string("Android Logout failed - ") + error.what());
    }
    co_return false;
}

void AndroidPLuginWrap::HandleOnLogin(LoginResult result, std::string platformId) {
    Log::Debug("GoogleLoginWrap.HandleOnLogin" + std::string(result == LoginResult::Success ? "Success" : "Error"));
    Report(LoginStatus::Success, std::move(platformId));
}

void AndroidPLuginWrap::HandleOnLoginFailed(LoginResult) {
    LogSignInFailure("GoogleLoginWrap.HandleOnLoginFailedError");
    Report(LoginStatus::Failed, "Error");
}

void AndroidPLuginWrap::HandleOnLoginCanceled(LoginResult) {
    Log::Debug("GoogleLoginWrap.HandleOnLoginCanceled");
    Report(LoginStatus::Canceled, "Cancelled");
}

void AndroidPLuginWrap::Report(LoginStatus status, std::string text) {
    // Forgotten first, so that a callback that throws is still called only once.
    const auto callback = std::exchange(onLoginCallback, nullptr);
    if (callback) callback(status, std::move(text));
}

}  // namespace Tarnwick
