/*
 * Fills a minimal configuration, then builds a registry and a session from it on request and
 * drives both frame by frame. CreateSession must come before RunFrames, which uses the session
 * without a check. The tracker and the random generator go through CommonLocator rather than the
 * registry, so the destructor takes them out separately.
 */
#include "support/battle/BattleFixture.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/Configurator.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Generators.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/scene/Clock.h"

namespace Tarnwick {

BattleFixture::BattleFixture() {
    configuration->PlayerDefinition = tables.Add<PlayerDefinition>(1, "Hero");
    configuration->PlayerWeaponDefinition = tables.Add<PlayerWeaponDefinition>(1, "Staff");
    configuration->SkinDefinition = tables.Add<SkinDefinition>(1, "Hood");
    configuration->StageDefinitionId = 7;
    configuration->Environment = "TestArena";
    // A test that wants the hero makes it.
    configuration->SkipPlayerCreation = true;
    fpsModule = NewComponent<FpsTrackingModule>();
    CommonLocator::Register<IPerformanceTrackerManager>(Make<FpsOnlyTracker>(fpsModule));
    // The generator is made from a constant, so each fixture begins with the same sequence.
    CommonLocator::Register<IRandom>(Make<XorShift128p>(int64_t{7}));
}

BattleFixture::~BattleFixture() {
    // The registry is null when a test never called CreateSession.
    if (registry) registry->Dispose();
    CommonLocator::Register<IPerformanceTrackerManager>(nullptr);
    CommonLocator::Register<IRandom>(nullptr);
}

BattleSession& BattleFixture::CreateSession() {
    registry = Configurator::Create();
    registry->Register<IBattleConfiguration>(configuration);
    registry->Register<IUIBattle>(hud);
    pools = NewComponent<GamePoolManager>();
    registry->Register<IGamePoolManager>(pools);
    navMesh = NewComponent<NavMeshHelper>();
    registry->Register<INavMeshLocator>(navMesh);
    registry->Register<IPlayerInputSystem>(input);
    // The session is made after the registrations, so whatever its set-up asks the registry for is
    // already there.
    session = registry->CreateAndRegister<IBattleSession, BattleSession>();
    Await(session->Setup());
    return *session;
}

void BattleFixture::RunFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        // The scene steps first, and the delta is read after it for the session's update.
        Step();
        session->Update(FrameTime::Delta());
    }
}

}  // namespace Tarnwick
