// A battle of the smallest kind on a stepped scene: the application's small services, a hero's definitions in test
// tables, a silent HUD, a pool, a navigation helper and a session in a registry of its own. A test fills
// `configuration` further before it calls CreateSession.
#pragma once

#include "battle/model/BattleConfiguration.h"
#include "battle/session/BattleSession.h"
#include "services/performance/PerformanceTracker.h"
#include "support/app_services/AppServices.h"
#include "support/battle/SilentHud.h"
#include "support/scene/SceneFixture.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {

/// The application's frame-rate tracker, with only its frame-rate module.
class FpsOnlyTracker final : public IPerformanceTrackerManager {
public:
    explicit FpsOnlyTracker(Ref<IFpsTrackingModule> module) : module(std::move(module)) {}

    Ref<IFpsTrackingModule> FpsModule() const override { return module; }
    Ref<IExecutionTimeTrackingModule> ExecutionModule() const override { return nullptr; }
    Ref<IMemoryTrackingModule> MemoryModule() const override { return nullptr; }

private:
    Ref<IFpsTrackingModule> module;
};

/// Steers the hero where a test says.
class ScriptedInput final : public IPlayerInputSystem {
public:
    Vector2 InputDirection() const override { return direction; }
    Vector2 direction{};
};

class BattleFixture : public SceneFixture {
protected:
    BattleFixture();
    ~BattleFixture() override;

    /// Registers the configuration, the HUD and the pool, makes the session and awaits its set-up.
    BattleSession& CreateSession();
    /// Steps the scene and updates the session with each step.
    void RunFrames(int frames);

    AppServices services;
    TestTables tables;
    Ref<BattleConfiguration> configuration = Make<BattleConfiguration>();
    Ref<SilentHud> hud = Make<SilentHud>();
    Ref<GamePoolManager> pools;
    Ref<NavMeshHelper> navMesh;
    Ref<ScriptedInput> input = Make<ScriptedInput>();
    Ref<IConfigurator> registry;
    Ref<BattleSession> session;
    Ref<FpsTrackingModule> fpsModule;
};

}  // namespace Tarnwick
