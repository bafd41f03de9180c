// The game's root behaviour and its own starter. It creates and loads the application object, wires the in-process
// server and the account flows into the connection managers, registers the version-content client and the client
// APIs, registers every screen and window, and shows the loading state.
#pragma once

#include <memory>

#include "app/root/ARoot.h"
#include "services/texts/TextsGetter.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Quorvel {
class AnalyticsManager;
}  // namespace Quorvel

namespace Tarnwick {

class TarnApplication;
class AccountManager;
class NativeAppLifecycleManager;

class Root final : public ARoot, public IStarter {
public:
    static void Describe(TypeBuilder<Root> type);

    Task<> Reload() override { return ARoot::Reload(); }

    Task<> PreInitialize() override;
    Task<> RegisterApis() override;
    Task<> InitializeEngineServices() override;
    Task<> PostInitialize() override;

    /// The loading state and every screen and window of the game that the program declares, with their options.
    static void InitializeFiniteStateMachine(ViewVortexManager& navigation);
    /// Starts timing the start-up, when there is an analytics hub.
    static void InitLoadingTimeAnalytics();

protected:
    Ref<IStarter> CreateStarter() override { return Ref<IStarter>(this); }

private:
    static Task<> LoadApplication(Ref<TarnApplication> application);
    void SetupAppLifecycleHandler();
    void ConnectServer();
    void RegisterVersionContent();

    Ref<ViewVortexManager> viewVortexManager;
    Ref<TarnApplication> application;
    Ref<ITextsGetter> textsGetter;
    Ref<AccountManager> accountManager;
    std::shared_ptr<NativeAppLifecycleManager> lifecycleManager;
    Ref<AnalyticsManager> analyticsManager;
};

void RegisterRoot();

}  // namespace Tarnwick
