// A battle of the game's own tables and templates with no window: what a battle shows and plays is registered, every
// table that a battle reads is loaded from the content, and the hero, the ground and a wave are a call each.
#pragma once

#include <cstdint>
#include <string_view>

#include "battle/model/BattleConfiguration.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {

class GameTablesBattle : public BattleFixture {
protected:
    GameTablesBattle();

    /// The row of that name in the game's table of the kind.
    template <class TRow>
    Ref<TRow> Row(std::string_view name) const {
        const auto table = Cast<SerializableDataTable<TRow>>(tables.Content->FindTable(TypeOf<TRow>().Name()));
        for (const auto& row : table->Data.Values()) {
            if (row->Name == name) return row;
        }
        throw KeyNotFoundException(std::string(name));
    }

    /// A stage of the main road's rules in a chapter of its own, as the battle screen makes it, for the necromancer
    /// with the scythe; its waves, stage and chapter are added to the tables under the id as NAMEWaves, NAMEStage and
    /// NAMEChapter, and a test gives the waves.
    struct RoadStage {
        BattleSetup Setup;
        Ref<StageEnemiesDefinition> Enemies;
    };
    RoadStage AddRoadStage(int64_t id, std::string_view name);
    /// The necromancer in its own skin, with the weapon.
    void ArmHero(BattleLoadout& loadout, std::string_view weapon) const;
    /// Puts the minion of that name in the army, as the player's choice for its family.
    Ref<MinionDefinition> Enlist(BattleLoadout& loadout, std::string_view minion) const;
    /// A square ground of that side round the origin, baked before the battle begins.
    void LayGround(float side);
    /// Lays a 40 m ground and makes the session of the stage's battle, the hero made by the battle as the screen has
    /// it.
    void OpenRoadStage(const BattleSetup& setup);
    /// The scene's objects, those switched off included: what a test counts to see that nothing was built.
    static size_t SceneObjects();
    /// That many of the enemy at each spawn.
    EnemyWaveSpawn Spawn(std::string_view enemy, int32_t multiplier) const;
    /// An ordinary wave of that spawn alone.
    static Ref<RegularWaveDefinition> Wave(float duration, float spawnSpeed, EnemyWaveSpawn spawn);
    /// Starts a battle in which the hero, with the weapon and as good as unhurtable, stands at the middle of a 30 m
    /// ground, and whose one wave brings no demons of its own: a test places the demons it watches.
    void StartOnEmptyGround(std::string_view weapon);
    /// As the player's quit does: the sound manager goes, the session shuts down, the world ends, and the pool and the
    /// ground it stood on go.
    void Abandon();

    /// The battle screen's part, made by the test: a sound manager that lives as long as the battle.
    Ref<SceneObject> sfxManager;
};

}  // namespace Tarnwick
