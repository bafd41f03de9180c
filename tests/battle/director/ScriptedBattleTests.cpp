// A battle of the game's own tables, seed and input fixed, runs the same way twice.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "battle/hud/Module.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/visuals/Module.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/SerializableDataTable.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/animation/Module.h"
#include "platform/assets/Tables.h"
#include "platform/audio/Module.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/toolkit/Module.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

constexpr int32_t Frames = 60 * 25;

template <class TRow>
Ref<TRow> RowNamed(const VersionContent& content, std::string_view name) {
    const auto table = Cast<SerializableDataTable<TRow>>(content.FindTable(TypeOf<TRow>().Name()));
    for (const auto& row : table->Data.Values()) {
        if (row->Name == name) return row;
    }
    throw KeyNotFoundException(std::string(name));
}

/// The hero with the scythe on a 40 m ground, walking a fixed figure among waves of imps and bats.
class ScriptedBattle final : public BattleFixture {
public:
    ScriptedBattle() {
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
        configuration->PlayerWeaponDefinition = RowNamed<PlayerWeaponDefinition>(content, "Scythe");
        configuration->SkinDefinition = RowNamed<SkinDefinition>(content, "Necromancer");
        NewComponent<NavigationSurface>()->Size = {40, 40};
        Step(2);
        configuration->Enemies = Make<StageEnemiesDefinition>();
        const auto wave = Make<RegularWaveDefinition>();
        wave->Duration = 600;
        wave->SpawnSpeed = 1;
        EnemyWaveSpawn spawn;
        spawn.Enemy = RowNamed<EnemyDefinition>(content, "Imp")->Id;
        spawn.SpawnMultiplier = 3;
        wave->Enemies = {spawn};
        configuration->Enemies->StageWaves = {wave};
        configuration->Enemies->SpawnDistance = 12;
        configuration->Enemies->MinSpawnDistance = 8;
        configuration->MaxEnemyDistance = 40;
        CreateSession();
        session->Start();
    }

    /// Steers, runs one frame and gives the digest of the world after it.
    uint64_t Frame(int32_t frame) {
        // Runs in a slow square, with a rest in each corner.
        const int32_t leg = frame / 90 % 4;
        const bool resting = frame % 90 >= 70;
        const Vector2 legs[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        input->direction = resting ? Vector2{} : legs[leg];
        RunFrames(1);
        return Digest();
    }

    /// Where each unit stands and how healthy it is, and the hero's kills and gold.
    uint64_t Digest() const {
        uint64_t hash = 14695981039346656037ull;
        const auto mix = [&](uint64_t value) {
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= (value >> (byte * 8)) & 0xff;
                hash *= 1099511628211ull;
            }
        };
        const auto bits = [](float value) { return uint64_t{std::bit_cast<uint32_t>(value)}; };
        const auto& manager = *registry->Resolve<IEntityManager>();
        for (int32_t id = 0; id < manager.EntityCapacity(); ++id) {
            const Entity entity = manager.GetEntity(id);
            if (!entity.Exists()) continue;
            mix(static_cast<uint64_t>(id));
            if (const auto* placement = entity.TryGet<PlacementComponent>()) {
                for (const float axis : {placement->position.x, placement->position.y, placement->position.z})
                    mix(bits(axis));
            }
            if (const auto* health = entity.TryGet<HealthComponent>()) mix(static_cast<uint64_t>(health->health));
            if (const auto* progress = entity.TryGet<ProgressionStateComponent>()) {
                mix(static_cast<uint64_t>(progress->kills + progress->killsToAdd));
                mix(bits(progress->gold + progress->goldToAdd));
                mix(bits(progress->xp));
            }
        }
        return hash;
    }

    int32_t Kills() const {
        const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
        const auto* progress = hero.IsNone() ? nullptr : hero.TryGet<ProgressionStateComponent>();
        return progress ? progress->kills + progress->killsToAdd : 0;
    }

private:
    void TestBody() override {}
};

std::vector<uint64_t> PlayOnce(int32_t& kills) {
    ScriptedBattle battle;
    std::vector<uint64_t> digests;
    for (int32_t frame = 0; frame < Frames; ++frame) digests.push_back(battle.Frame(frame));
    kills = battle.Kills();
    return digests;
}

class Replay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameDefinitions();
        for (const DefinitionType& type : AllowedDefinitionTypes()) Tables::Declare(*type.Row);
    }
};

TEST_F(Replay, TheSameSeedAndInputGiveTheSameBattleTwice) {
    int32_t firstKills = 0;
    int32_t secondKills = 0;
    const std::vector<uint64_t> first = PlayOnce(firstKills);
    const std::vector<uint64_t> second = PlayOnce(secondKills);
    EXPECT_GT(firstKills, 0) << "The battle is a fight, not a walk";
    for (size_t frame = 0; frame < first.size(); ++frame) {
        ASSERT_EQ(first[frame], second[frame]) << "The battles part at frame " << frame;
    }
    EXPECT_EQ(firstKills, secondKills);
}

}  // namespace
}  // namespace Tarnwick
