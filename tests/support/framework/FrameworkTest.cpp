/*
 * Gives each framework test a clean process-wide state and a small application to run in. The
 * fixture resets that state before and after a test, and StartApplication loads a TestApplication
 * whose OnPrepare registers the recorders, the game context and the log options.
 */
#include "support/framework/FrameworkTest.h"

#include "framework/caching/CacheFactory.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/DiagnosticsCollector.h"

namespace Quorvel {

// The fixture calls this in its constructor, in TearDown and in its destructor, so it has to work
// when nothing is loaded and when run twice in a row.
void ResetFramework() {
    ApplicationManager::Reset();
    Log::Destroy();
    AnalyticsLog::Destroy();
    InstanceProvider::Destroy();
    CancelAllPendingWork();
    // The named caches outlive an application; a test starts without those of the one before.
    CacheFactory::Destroy();
    InstanceProvider::Reset();
    CommonLocator::Reset();
}

TestGameContext::TestGameContext()
    : UserIdentifier({.UserId = 7,
                      .Vendor = "device",
                      .Country = "CZ",
                      .Language = "en",
                      .ClientVersion = "1.2.3",
                      .Platform = PlatformType::Android,
                      .SessionId = "session-long",
                      .SessionShortId = "session"}) {}

void TestApplication::OnPrepare(ApplicationContext& registrations) {
    // These are the application's own members, so a test reads what was delivered through the
    // application it holds.
    registrations.RegisterProcessor(Logs);
    registrations.RegisterProcessor(Analytics);
    registrations.RegisterSingleton<IGameContext, TestGameContext>();
    registrations.RegisterSingleton<DiagnosticsOptions>([] {
        const bool perfCounter = false;
        return Make<DiagnosticsOptions>(TimeSpan::FromMilliseconds(200), TimeSpan::FromSeconds(1), 100,
                                        PubSubFlags::BreakInSusspend, perfCounter);
    });
    // Comes last, so a test's registrations follow the defaults above; an empty function is
    // skipped.
    if (prepare) prepare(registrations);
}

FrameworkTest::FrameworkTest() {
    ResetFramework();
    // The handler captures this fixture, so it must not be called once the fixture is gone.
    ApplicationManager::SetUnhandledExceptionInternal([this](const std::string& source, std::exception_ptr error) {
        unhandled.push_back(source + ": " + ExceptionExtensions::ToMessage(error));
    });
}

FrameworkTest::~FrameworkTest() {
    ResetFramework();
}

Ref<TestApplication> FrameworkTest::StartApplication(TestApplication::Registrations prepare) {
    const auto application = Make<TestApplication>(std::move(prepare));
    ApplicationManager::Load(nullptr, application, "Test");
    return application;
}

}  // namespace Quorvel
