#include <gtest/gtest.h>

#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "minigames/gates/GatesSystems.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick::Gates {
namespace {

/// A system that looks the registry up from its hooks, as the run's systems look up the stage.
class Probe final : public ISystem {
public:
    std::function<void()> Registered;
    std::function<void()> Unregistered;

    void OnRegister() override {
        if (Registered) Registered();
    }
    void OnUnregister() override {
        if (Unregistered) Unregistered();
    }
};

/// The registry made by the locator, which fills it as it is made, as a run's start-up does.
class SystemStorageTest : public testing::Test {
protected:
    SystemStorageTest() {
        ResetFramework();
        application = Make<TestApplication>([](ApplicationContext& context) {
            context.RegisterSingleton<ISystemProvider>([] {
                const auto provider = Make<SystemProvider>();
                provider->Register("Plain", Ref<Object>(Make<Probe>()));
                return Ref<ISystemProvider>(provider);
            });
        });
        ApplicationManager::Load({}, Ref<IApplication>(application), std::string("Test"));
    }
    ~SystemStorageTest() override {
        ApplicationManager::Reset();
        ResetFramework();
    }

    Ref<TestApplication> application;
};

// A hook that looks the registry up takes the locator's lock after the storage's, which the locator took first as it
// made the registry: under the thread sanitizer that read as a deadlock in waiting while the hooks ran under the lock.
TEST_F(SystemStorageTest, ASystemIsToldOutsideTheLockBeforeItCanBeFoundAndBeforeItGoes) {
    const auto probe = Make<Probe>();
    std::vector<std::string> heard;
    probe->Registered = [&] { heard.push_back(Systems()->Get("Probe") ? "found" : "absent"); };
    probe->Unregistered = [&] { heard.push_back(Systems()->Get("Probe") ? "found" : "absent"); };

    Systems()->Register("Probe", Ref<Object>(probe));
    // The first under a key wins, and the newcomer is not told.
    const auto newcomer = Make<Probe>();
    newcomer->Registered = [&] { heard.push_back("newcomer"); };
    Systems()->Register("Probe", Ref<Object>(newcomer));
    EXPECT_EQ(Systems()->Get("Probe").Identity(), probe.Get());
    Systems()->Unregister("Probe");

    EXPECT_EQ(heard, (std::vector<std::string>{"absent", "found"}));
    EXPECT_FALSE(Systems()->Get("Probe"));
    EXPECT_EQ(Systems()->Keys(), std::vector<std::string>{"Plain"});
}

TEST_F(SystemStorageTest, UnregisteringAllTellsEverySystemWhileTheRegistryStillHoldsThem) {
    int32_t stillHeld = 0;
    for (const std::string key : {"First", "Second"}) {
        const auto probe = Make<Probe>();
        probe->Unregistered = [&stillHeld, key] { stillHeld += Systems()->Get(key) ? 1 : 0; };
        Systems()->Register(key, Ref<Object>(probe));
    }
    Systems()->UnregisterAll();
    EXPECT_EQ(stillHeld, 2);
    EXPECT_TRUE(Systems()->Keys().empty());
}

}  // namespace
}  // namespace Tarnwick::Gates
