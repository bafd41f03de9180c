#include <gtest/gtest.h>

#include "battle/behaviours/UnitTools.h"
#include "battle/director/DirectorStates.h"
#include "battle/hud/Module.h"
#include "battle/model/components/DropComponents.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/animation/Module.h"
#include "platform/audio/Module.h"
#include "platform/navigation/Module.h"
#include "platform/particles/Module.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/toolkit/Module.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

/// The director as the battle session runs it, with the game's own figures.
class SessionBattleTest : public BattleFixture {
protected:
    /// How the stage begins: with its wave of imps, or with a pause after an empty first wave, which leads at once to
    /// the window between waves, or with the imps in a kill-them-all wave, where they stand and take no harm.
    enum class Opening { Wave, Pause, KillThemAll };

    explicit SessionBattleTest(Opening opening = Opening::Wave) {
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
        if (opening == Opening::Pause) {
            const auto first = Make<RegularWaveDefinition>();
            first->Duration = 1;
            configuration->Enemies->StageWaves = {first, Make<WaveDefinitionPause>(), wave};
        }
        if (opening == Opening::KillThemAll) {
            archetype->Health = 1'000'000;
            archetype->MovementSpeed = 0;
            const auto killAll = Make<KillAllWaveDefinition>();
            killAll->KillAmount = 2;
            killAll->MinEnemies = 2;
            killAll->SpawnSpeed = 1000;
            killAll->Enemies = {spawn};
            configuration->Enemies->StageWaves = {killAll, wave};
        }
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

class PausedSessionBattleTest : public SessionBattleTest {
protected:
    PausedSessionBattleTest() : SessionBattleTest(Opening::Pause) {}

    Ref<SceneObject> HeroFigure() const {
        const Ref<AVisualComponent> visual = registry->Resolve<IPlayerLookup>()->Entity().TryGet<AVisualComponent>();
        return visual ? visual->GetSceneObject() : nullptr;
    }
    Ref<ParticleEmitter> Emitter(std::string_view path) const {
        const Ref<Transform> place = HeroFigure()->GetTransform()->Find(path);
        return place ? place->GetSceneObject()->GetComponent<ParticleEmitter>() : nullptr;
    }
};

// The hero's figure comes with its heal and its chest effects, idle until asked for: the window's heal plays the
// healing, with no warning of a hero without effects, and a boss's chest plays the gold.
TEST_F(PausedSessionBattleTest, TheHeroHealsAndTakesAChestWithItsOwnEffects) {
    RunFrames(30);
    // The test's tables hold no levels: a level-up would be pending from the start, and hold the loot's count.
    registry->Resolve<IPlayerLookup>()->Progression().xpToNextLevel = 1000;
    RunFrames(60 * 8);
    for (const std::string& error : TakeErrors()) EXPECT_NE(error.find("animator setup"), std::string::npos) << error;
    ASSERT_TRUE(Is<DirectorPauseState>(Record().State));
    const Ref<SceneObject> figure = HeroFigure();
    ASSERT_TRUE(figure);
    const auto effects = figure->GetComponent<PlayerEffectsPlayer>();
    ASSERT_TRUE(effects);
    const std::vector<std::string> paths{"Healing/Dots", "Healing/Rays", "GoldCollect/Sparks", "GoldCollect/Ring"};
    for (const std::string& path : paths) {
        ASSERT_TRUE(Emitter(path)) << path;
        EXPECT_FALSE(Emitter(path)->IsPlaying()) << path;
    }

    registry->Resolve<IPlayerLookup>()->Entity().Get<HealthComponent>().health = 10;
    Await(session->WavePauseHeal());
    EXPECT_EQ(registry->Resolve<IPlayerLookup>()->Entity().Get<HealthComponent>().health, 100);
    EXPECT_TRUE(Emitter("Healing/Dots")->IsPlaying());
    EXPECT_TRUE(Emitter("Healing/Rays")->IsPlaying());
    EXPECT_FALSE(Emitter("GoldCollect/Sparks")->IsPlaying());

    effects->PlayCollect();
    EXPECT_TRUE(Emitter("GoldCollect/Sparks")->IsPlaying());
    EXPECT_TRUE(Emitter("GoldCollect/Ring")->IsPlaying());
    EXPECT_TRUE(diagnostics.Warnings().empty());
}

class KillThemAllSessionBattleTest : public SessionBattleTest {
protected:
    KillThemAllSessionBattleTest() : SessionBattleTest(Opening::KillThemAll) {}
};

// A stretch of kill-them-all waves spawns until the spawned demons reach its kills. A demon that goes without being a
// kill, as a ghost that flew off, never will be one: another comes in its place at once, where the stretch stood one
// kill short while any other demon lived, and a hero who stands still waited a minute and more for its last kills.
TEST_F(KillThemAllSessionBattleTest, ADemonThatGoesWithoutBeingAKillIsSpawnedAgain) {
    RunFrames(60 * 4);
    TakeErrors();
    ASSERT_TRUE(Is<DirectorKillThemAllState>(Record().State));
    ASSERT_EQ(Record().enemyCount, 2);
    const Entity gone = registry->Resolve<IEntityManager>()->GetEntity(
        registry->Resolve<IEntityManager>()->GetListFor<EnemyBehaviourComponent>().EntityIds()[0]);
    gone.Add(LimitLootComponent{std::nullopt, DropTypeSet(), true});
    UnitTools::Kill(gone, gone);
    RunFrames(60 * 2);
    TakeErrors();

    EXPECT_EQ(registry->Resolve<IPlayerLookup>()->Progression().kills, 0);
    // The wave's batch of two comes for it.
    EXPECT_EQ(Record().enemyCount, 3);
    EXPECT_EQ(registry->Resolve<IEntityManager>()->GetListFor<EnemyBehaviourComponent>().Count(), 3);
    EXPECT_TRUE(Is<DirectorKillThemAllState>(Record().State));
}

}  // namespace
}  // namespace Tarnwick
