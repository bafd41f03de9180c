/*
 * Checks how the Android sign-in wrapper turns the plug-in's callbacks into login reports, with a
 * scripted Java bridge in place of the phone. A call to Login travels through the bridge to the
 * plug-in object, which keeps the callback; the test then answers it, and pumping the main thread
 * delivers the report. The bridge and the sign-in service are global, so the fixture swaps them
 * and puts working ones back afterwards.
 */
#include <gmock/gmock.h>

#include "game/account/AndroidPluginWrap.h"
#include "platform/services/PlatformServices.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {
namespace {

using Platform::JavaObject;
using Platform::JavaValue;

/// The plug-in's class on a phone: it keeps the callback of each sign-in for the test to answer.
struct SignInPlugin final : JavaObject {
    std::string ClassName() const override { return AndroidPLuginWrap::CLASS_NAME_GOOGLE_LOGIN; }
    // Login only stores the callback and returns, which leaves the moment and the kind of answer
    // to the test. A missing or wrongly typed first argument throws.
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        Calls.push_back(method);
        if (method == "Login") Callback = std::get<Ref<JavaObject>>(args.at(0));
        if (method == "LogOut") return true;
        return {};
    }

    std::vector<std::string> Calls;
    Ref<JavaObject> Callback;
};

struct PhoneBridge final : Platform::IJavaBridge {
    int32_t AttachCurrentThread() override { return 0; }
    int32_t DetachCurrentThread() override { return 0; }
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>&) override {
        if (HasPlugin && className == AndroidPLuginWrap::CLASS_NAME_GOOGLE_LOGIN && method == "getInstance")
            return Ref<JavaObject>(Plugin);
        // Any other class or method, or a plug-in switched off, ends as a class that the phone
        // cannot find.
        throw Platform::JavaException("java.lang.ClassNotFoundException: " + className);
    }
    JavaValue GetStatic(const std::string&, const std::string&) override { return {}; }
    Ref<JavaObject> New(const std::string&, const std::vector<JavaValue>&) override { return nullptr; }
    void SetDebug(bool) override {}

    const Ref<SignInPlugin> Plugin = Make<SignInPlugin>();
    bool HasPlugin = true;
};

/// The phone's own sign-in service, which says that it is there.
struct PhoneSignIn final : Platform::ISignIn {
    bool IsAvailable() const override { return true; }
    Task<Platform::SignInResult> SignIn() override { co_return {}; }
    Task<bool> SignOut() override { co_return true; }
};

class PluginWrap : public FrameworkTest {
protected:
    // The wrapper is built before this body runs, so it meets the scripted bridge only if it looks
    // the bridge up when used.
    PluginWrap() { Platform::JavaBridge() = bridge; }
    ~PluginWrap() override {
        Platform::JavaBridge() = Make<Platform::LocalJavaBridge>();
        Platform::Services().SignIn = deviceSignIn;
    }

    /// Starts a sign-in and keeps every report of it.
    void SignIn() {
        // Reports are appended and not overwritten, so a second report of the same sign-in would
        // show in the count.
        wrap->Login([this](LoginStatus status, std::string text) { reports.emplace_back(status, std::move(text)); });
        MainThread::Pump();
    }

    // Saved while the fixture is built, before a test can replace the service, so that the
    // destructor can restore it.
    const Ref<Platform::ISignIn> deviceSignIn = Platform::Services().SignIn;
    const Ref<PhoneBridge> bridge = Make<PhoneBridge>();
    const Ref<AndroidPLuginWrap> wrap = Make<AndroidPLuginWrap>("client");
    std::vector<std::pair<LoginStatus, std::string>> reports;
};

TEST_F(PluginWrap, ReportsEachOutcomeOfTheSignInOnce) {
    // With sign-in available, a failure is logged as an error; the desktop test below sees a
    // warning instead.
    Platform::Services().SignIn = Make<PhoneSignIn>();
    ASSERT_TRUE(wrap->Init());
    const std::tuple<std::string, JavaValue, LoginStatus, std::string> cases[] = {
        {"onGoogleLoginSuccess", std::string("123"), LoginStatus::Success, "123"},
        {"onGoogleLoginFailure", std::string("network down"), LoginStatus::Failed, "Error"},
        {"onGoogleLoginCanceled", std::string("closed"), LoginStatus::Canceled, "Cancelled"},
    };
    for (const auto& [method, argument, status, text] : cases) {
        reports.clear();
        SignIn();
        ASSERT_TRUE(bridge->Plugin->Callback);
        bridge->Plugin->Callback->Invoke(method, {argument});
        MainThread::Pump();
        // A callback takes one answer. The second throws, and the pump after it would bring out a
        // report that had slipped through.
        EXPECT_THROW(bridge->Plugin->Callback->Invoke(method, {argument}), InvalidOperationException);
        MainThread::Pump();
        ASSERT_EQ(reports.size(), 1) << method;
        EXPECT_EQ(reports[0], std::pair(status, text)) << method;
    }
    EXPECT_TRUE(wrap->Logout().Result());
    EXPECT_THAT(log.Errors(), testing::Contains(testing::HasSubstr("Login failed with error - network down")))
        << "On a device that offers sign-in, a failure is an error";
}

TEST_F(PluginWrap, WithoutThePluginEverySignInFails) {
    bridge->HasPlugin = false;
    EXPECT_FALSE(wrap->Init());
    EXPECT_TRUE(log.Contains("Android Login initialization failed - "));
    // Signing in after a failed Init still reports Failed, so a caller waiting for an answer gets
    // one.
    SignIn();
    EXPECT_EQ(reports, (std::vector{std::pair(LoginStatus::Failed, std::string("Error"))}));
    EXPECT_FALSE(wrap->Logout().Result());
}

TEST_F(PluginWrap, OnTheDesktopSignInStartsAndSaysThatItIsNotAvailable) {
    // Takes the place of the phone's bridge before Init. No callback is answered by hand here: the
    // failure arrives by itself.
    Platform::JavaBridge() = Make<Platform::LocalJavaBridge>();
    EXPECT_TRUE(wrap->Init());
    EXPECT_FALSE(log.Contains("initialization failed"));
    SignIn();
    EXPECT_EQ(reports, (std::vector{std::pair(LoginStatus::Failed, std::string("Error"))}));
    EXPECT_THAT(log.Warnings(), testing::Contains(testing::HasSubstr("Sign-in is not available on this device.")));
    // The message is built only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << "The desktop's answer is the expected one: " << log.Errors().front();
    EXPECT_FALSE(wrap->Logout().Result());
}

}  // namespace
}  // namespace Tarnwick
