// Each of the hero's weapons, as the game's own tables and templates describe it, kills a demon that comes into reach.
#include <gtest/gtest.h>

#include "battle/abilities/AbilityApplicator.h"
#include "battle/director/DirectorStates.h"
#include "battle/hud/Module.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/SerializableDataTable.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/animation/Module.h"
#include "platform/assets/Tables.h"
#include "platform/audio/Module.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/particles/Module.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/toolkit/Module.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

template <class TRow>
Ref<TRow> RowNamed(const VersionContent& content, std::string_view name) {
    const auto table = Cast<SerializableDataTable<TRow>>(content.FindTable(TypeOf<TRow>().Name()));
    for (const auto& row : table->Data.Values()) {
        if (row->Name == name) return row;
    }
    throw KeyNotFoundException(std::string(name));
}

class WeaponBattleTest : public BattleFixture, public testing::WithParamInterface<std::string_view> {
protected:
    static void SetUpTestSuite() {
        RegisterGameDefinitions();
        for (const DefinitionType& type : AllowedDefinitionTypes()) Tables::Declare(*type.Row);
    }

    WeaponBattleTest() {
        RegisterRender();
        RegisterToolkit();
        RegisterAnimation();
        RegisterParticles();
        RegisterNavigation();
        RegisterPhysics();
        RegisterAudio();
        RegisterBattleVisuals();
        RegisterBattleHud();
        for (const DefinitionType& type : AllowedDefinitionTypes()) {
            const std::string name = type.TableName();
            try {
                tables.Content->Definitions[name] =
                    ISerializableDataTable::FromJsonText(Tables::ToJson(name, Tables::ReadRows(name)), *type.Table);
            } catch (const ContentException&) {
                // The meta game's kinds are not registered here, and a battle reads none of their tables.
            }
        }
        const VersionContent& content = *tables.Content;
        configuration->SkipPlayerCreation = false;
        configuration->PlayerDefinition = RowNamed<PlayerDefinition>(content, "Necromancer");
        configuration->PlayerWeaponDefinition = RowNamed<PlayerWeaponDefinition>(content, GetParam());
        configuration->SkinDefinition = RowNamed<SkinDefinition>(content, "Necromancer");

        // One imp at a time walks up to the hero, who stands still; nothing else fights.
        // A ground of 40 m by 40 m to walk on.
        NewComponent<NavigationSurface>()->Size = {40, 40};
        Step(2);
        configuration->Enemies = Make<StageEnemiesDefinition>();
        const auto wave = Make<RegularWaveDefinition>();
        wave->Duration = 60;
        wave->SpawnSpeed = 1;
        EnemyWaveSpawn spawn;
        spawn.Enemy = RowNamed<EnemyDefinition>(content, "Imp")->Id;
        spawn.SpawnMultiplier = 1;
        wave->Enemies = {spawn};
        configuration->Enemies->StageWaves = {wave};
        configuration->Enemies->SpawnDistance = 10;
        configuration->Enemies->MinSpawnDistance = 8;
        configuration->MaxEnemyDistance = 40;
        CreateSession();
        session->Start();
    }

    Entity Hero() const { return registry->Resolve<IPlayerLookup>()->Entity(); }

    /// Steps the battle until the condition holds; false when the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return StepUntil(
            [&] {
                session->Update(FrameTime::Delta());
                return condition();
            },
            seconds);
    }
};

TEST_P(WeaponBattleTest, TheHeroKillsAnImpThatComesIntoReach) {
    const bool killed = RunUntil(
        [&] {
            const auto* progress = Hero().TryGet<ProgressionStateComponent>();
            return progress && progress->kills + progress->killsToAdd > 0;
        },
        40);
    EXPECT_TRUE(killed) << GetParam() << " killed nothing in 40 s";
    EXPECT_TRUE(Hero().Has<HealthComponent>()) << "The hero outlives one imp";
}

TEST_P(WeaponBattleTest, AnEvolvedWeaponTurnsTheSlashAndTheStaffFlameToTheirEvolvedLook) {
    ASSERT_TRUE(RunUntil([&] { return !Hero().IsNone() && Hero().Has<AVisualComponent>(); }, 5));
    const auto visual = Cast<PlayerVisualComponent>(Hero().Get<AVisualComponent>());
    const auto slash =
        visual->FindInChildren<ScytheAttack>()->GetTransform()->Find("Slash")->GetComponent<ParticleEmitter>();
    const Color baseColor = slash->StartColor;
    const auto flameNamed = [&](std::string_view name) {
        for (const auto& child : visual->HandPlace()->GetChildren()) {
            if (child->GetSceneObject()->IsActiveSelf() && child->GetSceneObject()->GetName().starts_with(name))
                return true;
        }
        return false;
    };
    RunUntil([] { return false; }, 0.5f);
    EXPECT_EQ(flameNamed("StaffFlame_Spectral"), GetParam() == "Staff") << "The staff burns in its element";

    const auto evolve = Make<EvolveMinionOperation>();
    registry->Resolve<IAbilityApplicator>()->ApplyOperations({evolve}, "test");
    RunUntil([] { return false; }, 0.5f);
    EXPECT_NE(slash->StartColor, baseColor) << "The slash takes the evolved colours";
    EXPECT_EQ(flameNamed("StaffFlame_Evolved"), GetParam() == "Staff");
    EXPECT_FALSE(flameNamed("StaffFlame_Spectral")) << "One flame at a time";
}

INSTANTIATE_TEST_SUITE_P(EachWeapon, WeaponBattleTest, testing::Values("Scythe", "Staff", "Censer", "Sickles"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Tarnwick
