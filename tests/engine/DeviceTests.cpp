/*
 * Checks how device facts reach the game and how log lines travel between the log, the engine
 * console, the player log and the terminal. DeviceInfo asks a plug-in wrapper for its facts; the
 * Android wrapper gets them through a Java bridge, for which the desktop has a local one, and the
 * portal wrapper answers by itself. Calls across the bridge expect a dispatcher to exist, so many
 * tests set one up first. Command line, bridge, console echo and diagnostics sink are shared by
 * the whole process, which is why tests that change them put them back.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "EngineFixture.h"
#include "engine/device/DeviceInfo.h"
#include "engine/diagnostics/EngineLogCollector.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/LogMessage.h"
#include "platform/device/Device.h"
#include "platform/device/PlayerLog.h"
#include "runtime/Diagnostics.h"
#include "support/files/TemporaryFolder.h"

namespace Quorvel {
namespace {

/// A plug-in whose facts the test sets.
struct FixedPlugin final : IPluginWrapper {
    std::string Country() const override { return "CZ"; }
    std::string Language() const override { return "cs"; }
    std::string ConnectionType() const override { return "WIFI"; }
    std::string InstallerPackageName() const override { return "store"; }
    // Stays fixed, so a change in the reported time can come from the suspension alone.
    int64_t TimeSinceStartup() const override { return 10'000; }
    int32_t PaymentsSupported() const override { return payments; }
    bool IsiOSAppOnMac() const override { return false; }
    std::string AdvertisingId() const override { return "ad"; }
    void RequestTrackingAuthorization() override {}
    bool Initialize() override { return true; }
    void InstallReferrer(IDeviceInfo::InstallReferrerCallback) override {}
    int32_t payments = 1;
};

// Runs DeviceInfo on a fixed plug-in and a clock that moves when a test assigns to boot, which
// makes the suspension sums exact.
class Devices : public EngineFixture {
protected:
    void UseDispatcher() {
        const auto context = Make<ApplicationContext>();
        context->RegisterSingleton<IDispatcher, Dispatcher>();
        InstanceProvider::SetLocator(context->Locator());
        // Asking once creates the dispatcher here, on the test's own thread, and the thread that
        // creates it counts as the main thread.
        InstanceProvider::Get<IDispatcher>();
    }
    // The command line belongs to the process, so an address set by one test would otherwise reach
    // the next.
    ~Devices() override { Device::SetCommandLine({}); }

    int64_t boot = 1000;
    Ref<FixedPlugin> plugin = Make<FixedPlugin>();
    // Members are initialised in the order they are declared, so plugin has to stand above this
    // one. The lambda reads boot anew at each call.
    Ref<DeviceInfo> device = Make<DeviceInfo>(plugin, [this] { return boot; });
};

TEST_F(Devices, SuspendedTimeIsLeftOutOfTheTimeSinceStartup) {
    EXPECT_EQ(device->DeviceName(), "");
    EXPECT_EQ(device->SuspendMilliseconds(), 0);
    device->Initialize();
    EXPECT_FALSE(device->DeviceModel().empty());
    EXPECT_EQ(device->ApiLevel(), 1);
    EXPECT_EQ(device->OsVersion(), 1.0f);
    // Suspended at 1000 and again at 2000, resumed at 4500: 4500 - 2000 = 2500 ms count as
    // suspended, not 3500. The time since startup is then 10000 - 2500 = 7500.
    device->AppSuspend();
    boot = 2000;
    device->AppSuspend();
    boot = 4500;
    device->AppResume();
    EXPECT_EQ(device->SuspendMilliseconds(), 2500) << "A second suspension overwrites the first.";
    EXPECT_EQ(device->TimeSinceStartup(), 7500);
    const Diagnostics::Capture log;
    // The resume above used up the stored timestamp, so a second one without a suspension is
    // logged and leaves the sum alone.
    device->AppResume();
    EXPECT_TRUE(log.Contains("Timestamp is zero after resume"));
    EXPECT_EQ(device->SuspendMilliseconds(), 2500);
}

TEST_F(Devices, PaymentsNeedExactlyOne) {
    // The first element spells out std::pair because the bare braces after it have no type of
    // their own. Besides 0, both -1 and 2 must count as no, so a plain test for non-zero or
    // positive would fail.
    for (const auto& [value, expected] : {std::pair{1, true}, {0, false}, {-1, false}, {2, false}}) {
        plugin->payments = value;
        EXPECT_EQ(device->PaymentsSupported(), expected) << value;
    }
}

TEST_F(Devices, TheLaunchAddressQueryIsReadOnTheMainThread) {
    UseDispatcher();
    EXPECT_TRUE(device->URLParameters().empty());
    Device::SetCommandLine({"tarnwick", "--url=tarnwick://open?screen=shop&name=Old%20Moor&broken&a=b=c?x=y"});
    // "%20" is decoded to a space. "broken", which has no equals sign, and "a=b=c?x=y", which has
    // more than one, are left out without spoiling the pairs beside them.
    EXPECT_EQ(device->URLParameters(), (std::map<std::string, std::string>{{"name", "Old Moor"}, {"screen", "shop"}}));
}

TEST_F(Devices, TheStandInAnswersWithTheDesktopsFactsAndAWorkerThreadIsAttachedForTheCall) {
    UseDispatcher();
    const auto real = Make<DeviceInfo>();
    real->Initialize();
    EXPECT_EQ(real->Country(), Device::Region());
    EXPECT_EQ(real->Language(), Device::Language());
    EXPECT_EQ(real->ConnectionType(), "NONE");
    EXPECT_FALSE(real->PaymentsSupported());
    EXPECT_GT(real->MonotonicPosixTimeInMs(), 0);

    const auto bridge = Platform::LocalBridge();
    // Starts at -1, a value that shows if the worker did not get as far as storing the count.
    std::atomic<int32_t> attachedDuringCall = -1;
    std::thread([&] {
        // The result does not matter here; the call is made so that the worker attaches itself to
        // the bridge and lets go again before the count is read.
        UtilWrapper::GetCountry();
        attachedDuringCall = bridge->AttachedThreads();
    }).join();
    EXPECT_EQ(attachedDuringCall, 0) << "Detached again after the call.";
}

TEST_F(Devices, ACallBeforeTheDispatcherExistsWarnsAndStillHappens) {
    const Diagnostics::Capture log;
    EXPECT_EQ(UtilWrapper::GetLanguage(), Device::Language());
    EXPECT_TRUE(log.Contains("before IDispatcher is awailable"));
    // A method the bridge does not know throws to the caller instead of giving an empty value.
    EXPECT_THROW(AndroidJavaInvoker::CallStatic("com.quorvel.Util", "missing", {}), Platform::JavaException);
    TakeErrors();
}

TEST_F(Devices, AFailedReferrerQueryNeverCallsBack) {
    UseDispatcher();
    bool called = false;
    // The failure is reported in the log alone, so callers must not wait for this callback.
    Make<DeviceInfo>()->InstallReferrer([&](std::string, int64_t, int64_t) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("InstallReferrerCallback OnFailed. Message:")));
    bool portal = false;
    // The portal wrapper, by contrast, calls back before it returns, with an empty address.
    MarnipexPluginWrapper().InstallReferrer([&](std::string address, int64_t, int64_t) { portal = address.empty(); });
    EXPECT_TRUE(portal);
}

TEST_F(Devices, LogRecordsAndConsoleLinesCrossOnceEachWay) {
    Console::SetEcho(false);
    std::vector<std::pair<std::string, Console::LineType>> lines;
    const int listener = Console::AddListener(
        [&](const std::string& line, const std::string&, Console::LineType type) { lines.emplace_back(line, type); });
    EngineLogCollector::Join();

    // Braces in the text must come through untouched and not be taken for placeholders, here as in
    // the trace further down.
    Log::Warning("a {brace}\nline", "suffix");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].first, testing::StartsWith("[QV]["));
    EXPECT_THAT(lines[0].first, testing::EndsWith(".suffix: a {brace}\nline"));
    EXPECT_EQ(lines[0].second, Console::LineType::Warning);
    Log::Write(LogMessageType::Warning, "Shop::Buy", "price {0}", "at {{x}} and {y}", {});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1].first, testing::HasSubstr("Shop::Buy: price {0}\nat {{x}} and {y}"))
        << "A trace prints as it is";
    Log::Write(LogMessageType::Warning, "Shop::Buy", "short", {}, {});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[2].first, testing::EndsWith("] Shop::Buy: short")) << "Nothing of a longer line before it";
    // Keeps one line, so the count of 2 below stands for exactly one new line; an echo from the
    // log would make it 3.
    lines.resize(1);

    Console::Error("engine trouble");
    EXPECT_EQ(lines.size(), 2u) << "The engine's own line goes into the log, not back to the console.";
    EXPECT_TRUE(diagnostics.Contains("[Engine]LogError: engine trouble"));
    Console::Log("chatter");
    EXPECT_FALSE(diagnostics.Contains("chatter")) << "Plain lines need the section \"engine\".";
    TakeErrors();

    // The listener writes to a local vector, so it must go before the test returns.
    Console::RemoveListener(listener);
    Console::SetEcho(true);
}

TEST_F(Devices, EachLineStandsOnceInThePlayerLogAndEachWarningOnceOnTheTerminal) {
    const TemporaryFolder folder;
    ASSERT_TRUE(EngineLogCollector::KeepPlayerLog(folder.Path()));
    // As the game's sink does: the runtime's reports go to the player log, and to the terminal unless the console
    // showed them.
    const Diagnostics::Sink previous = Diagnostics::SetSink([](Diagnostics::Severity severity, std::string_view text) {
        PlayerLog::Write(severity == Diagnostics::Severity::Error ? "error" : "info", text);
        // Plain information stays off the terminal, and what the console has already shown is not
        // printed a second time.
        if (severity != Diagnostics::Severity::Info && !EngineLogCollector::IsConsoleReport(text))
            std::fprintf(stderr, "shown: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    EngineLogCollector::Join();

    testing::internal::CaptureStderr();
    Console::Error("Unhandled exception! Source: Task");
    Console::LogException(std::make_exception_ptr(std::runtime_error("the disk is gone")));
    Log::Warning("a record of the log");
    Log::Trace("chatter of the log");
    const std::string terminal = testing::internal::GetCapturedStderr();
    // Undoes the settings shared by the process, and closes the player log before its file is read
    // back.
    Diagnostics::SetSink(previous);
    PlayerLog::Close();
    Console::SkipEchoOfLinesBeginningWith({});
    Console::SetEchoLogs(true);

    std::ifstream file(std::filesystem::path(folder.Path()) / PlayerLog::FolderName / PlayerLog::FileName);
    const std::string log{std::istreambuf_iterator<char>(file), {}};
    const auto count = [](const std::string& text, std::string_view part) {
        size_t found = 0;
        // Moves on by one character after a hit, so overlapping hits count too: "aa" is found
        // twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    };
    for (const std::string_view line :
         {"Unhandled exception! Source: Task", "the disk is gone", "a record of the log"}) {
        // Console and sink both handle these lines, so a count of 2 would mean that one was
        // written by both, and 0 that each left it to the other.
        EXPECT_EQ(count(log, line), 1u) << line << " in the log:\n" << log;
        EXPECT_EQ(count(terminal, line), 1u) << line << " on the terminal:\n" << terminal;
    }
    EXPECT_EQ(count(log, "chatter of the log"), 1u) << "The log keeps every line";
    EXPECT_EQ(count(terminal, "chatter"), 0u) << "The terminal shows warnings and errors only";
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

/// The phone's side failing at its third fact.
struct FailingThirdFact final : Platform::IJavaBridge {
    int32_t AttachCurrentThread() override { return 0; }
    int32_t DetachCurrentThread() override { return 0; }
    Platform::JavaValue CallStatic(const std::string&, const std::string& method,
                                   const std::vector<Platform::JavaValue>&) override {
        // Country and language are answered with "x" before this is asked; the exception then
        // breaks off the reading.
        if (method == "getConnectionType") throw Platform::JavaException("gone");
        return method == "getPlayServicesEnabled" ? Platform::JavaValue(int32_t{1}) : std::string("x");
    }
    Platform::JavaValue GetStatic(const std::string&, const std::string&) override { return {}; }
    Ref<Platform::JavaObject> New(const std::string&, const std::vector<Platform::JavaValue>&) override {
        return nullptr;
    }
    void SetDebug(bool) override {}
};

TEST_F(Devices, AFailedFactKeepsThoseReadBeforeIt) {
    UseDispatcher();
    const Ref<Platform::IJavaBridge> standIn = Platform::JavaBridge();
    // JavaBridge returns a reference to the bridge in use, so assigning to it swaps the bridge for
    // the whole process. The old one is kept in standIn and put back at the end.
    Platform::JavaBridge() = Make<FailingThirdFact>();
    AndroidPluginWrapper plugin;
    EXPECT_FALSE(plugin.Initialize());
    EXPECT_EQ(plugin.Country(), "x");
    EXPECT_EQ(plugin.Language(), "x");
    // What was not read before the failure keeps its default, an empty string and 0, while the two
    // earlier facts remain usable although Initialize returned false.
    EXPECT_EQ(plugin.ConnectionType(), "");
    EXPECT_EQ(plugin.PaymentsSupported(), 0);
    EXPECT_EQ(TakeErrors().size(), 1u);
    Platform::JavaBridge() = standIn;
}

TEST_F(Devices, ThePortalKeepsTheTimeItWasMadeWhateverTheAddressSays) {
    Device::SetCommandLine({"tarnwick", "--url=https://portal/play?frameStart=1700000000000"});
    MarnipexPluginWrapper portal;
    // Read before Initialize and compared after it, so that a value taken over from the address
    // would show.
    const DateTime made = portal.GetFrameStart();
    EXPECT_TRUE(portal.Initialize());
    EXPECT_EQ(portal.GetFrameStart(), made);
    EXPECT_LT((DateTime::UtcNow() - made).TotalSeconds(), 60);
    // Together with the rule that just 1 means yes, DeviceInfo would report payments as
    // unsupported here.
    EXPECT_EQ(portal.PaymentsSupported(), -1);
}

}  // namespace
}  // namespace Quorvel
