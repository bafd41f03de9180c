#include <gtest/gtest.h>

#include "battle/director/DirectorStates.h"
#include "battle/hud/Module.h"
#include "battle/visuals/Module.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/animation/Module.h"
#include "platform/audio/Module.h"
#include "platform/navigation/Module.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/toolkit/Module.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

/// The director as the battle session runs it, with the game's own figures.
class SessionBattleTest : public BattleFixture {
protected:
    SessionBattleTest() {
        RegisterRender();
        RegisterToolkit();
        RegisterAnimation();
        RegisterParticles();
        RegisterNavigation();
        RegisterPhysics();
        RegisterAudio();
        RegisterBattleVisuals();
        RegisterBattleHud();
        configuration->SkipPlayerCreation = false;
        configuration->PlayerDefinition->Health = 100;
        configuration->PlayerDefinition->HealthBarAsset = "HealthBar_Hero";
        configuration->SkinDefinition->PrefabAsset = "Hero_Necromancer";
        AddTemplates("TestStaff: {WeaponVisual: {}, ModelRenderer: Staff}");
        configuration->PlayerWeaponDefinition->WeaponPrefabAsset = "TestStaff";
        configuration->PlayerWeaponDefinition->AttackDuration = 1;

        const auto archetype = tables.Add<EnemyArchetypeDefinition>(40, "ImpKind");
        archetype->Health = 10;
        archetype->AttackDuration = 1;
        const auto imp = tables.Add<EnemyDefinition>(40, "Imp");
        imp->Archetype = archetype->Id;
        imp->PrefabAsset = "Enemy_Imp";
        configuration->Enemies = Make<StageEnemiesDefinition>();
        const auto wave = Make<RegularWaveDefinition>();
        wave->Duration = 30;
        wave->SpawnSpeed = 1000;
        EnemyWaveSpawn spawn;
        spawn.Enemy = imp->Id;
        spawn.SpawnMultiplier = 2;
        wave->Enemies = {spawn};
        configuration->Enemies->StageWaves = {wave};
        CreateSession();
        session->Start();
    }

    GameDirectorStateComponent& Record() const {
        return *registry->Resolve<IGameDirectorLookup>()->GameDirector().Get<GameDirectorStateComponent>();
    }
};

TEST_F(SessionBattleTest, TheSessionsDirectorSpawnsTheHeroAndTheFirstWave) {
    RunFrames(60 * 3);
    // The figure's animator set-up is the arena content's; this test's hero has none.
    for (const std::string& error : TakeErrors()) EXPECT_NE(error.find("animator setup"), std::string::npos) << error;
    const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
    ASSERT_FALSE(hero.IsNone());
    EXPECT_TRUE(hero.Has<HealthComponent>());
    EXPECT_TRUE(Is<DirectorRegularState>(Record().State));
    EXPECT_EQ(Record().enemyCount, 2);
    EXPECT_EQ(registry->Resolve<IEntityManager>()->GetListFor<EnemyBehaviourComponent>().Count(), 2);
}

}  // namespace
}  // namespace Tarnwick
