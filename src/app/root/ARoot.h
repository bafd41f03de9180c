// The root behaviour: the scene component from which the whole game starts. It runs the start-up, whose game-specific
// steps it asks of a starter, initialises the managers of the scene objects that it lists, keeps the client APIs in
// the order that receives updates, pauses and the quit, and reloads every manager on request.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Cancellation.h"

namespace Tarnwick {

using namespace Quorvel;

/// The game's four start-up steps, in the order that the root awaits them.
class IStarter : public virtual Object {
public:
    virtual Task<> PreInitialize() = 0;
    virtual Task<> RegisterApis() = 0;
    virtual Task<> InitializeEngineServices() = 0;
    virtual Task<> PostInitialize() = 0;
};

class ARoot : public Behaviour, public IGameReloader {
public:
    static void Describe(TypeBuilder<ARoot> type);

    /// Every manager's OnReload in list order; one that fails is logged and the next goes on.
    Task<> Reload() override;

    /// In registration order: the order of updates, pauses and the quit.
    const std::vector<Ref<IApi>>& RegisteredApis() const { return registeredApi; }
    /// Ends when the start-up has ended, or fails with the step that failed.
    const Task<>& StartUp() const { return startUp; }

    /// Between two passes of the update pump.
    static constexpr int PumpPauseMs = 100;

protected:
    virtual Ref<IStarter> CreateStarter() = 0;

    template <class TInterface, class TImplementation>
    void RegisterApi() {
        RegisterApi<TInterface>(Make<TImplementation>());
    }
    /// A later registration under the same interface wins in the locator; both are updated.
    template <class TInterface, class TApi>
    void RegisterApi(Ref<TApi> api) {
        registeredApi.push_back(Ref<IApi>(api));
        CommonLocator::Register<TInterface>(Ref<TInterface>(std::move(api)));
    }

    /// Tell every API in order; one that fails is logged and the next is told.
    void OnPause(bool paused) override;
    void OnQuit() override;

    /// The scene objects whose managers the start-up initialises, in order.
    std::vector<Ref<SceneObject>> plugInManagers;

private:
    void OnStart() override;

    Task<> StartUpSequence();
    Task<> InitializeManagers();
    /// Throws "No managers found on " and the object's name for an entry without one, after the earlier entries.
    std::vector<Ref<IManager>> GetManagers(size_t entry) const;
    Task<> CallUpdate(CancellationToken token);

    std::vector<Ref<IApi>> registeredApi;
    std::optional<CancellationTokenSource> cts;
    Task<> startUp;
};

}  // namespace Tarnwick
