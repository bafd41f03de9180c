#include "game_logic/definitions/shared/DefinitionChecks.h"

#include <algorithm>

#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/assets/Tables.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

class Checker {
public:
    explicit Checker(const BakedRows& rows) : rows(rows) {}

    std::vector<std::string> Run() {
        for (const auto& setup : RowsOf<StageEnemiesDefinition>()) CheckWaves(*setup);
        for (const auto& weapon : RowsOf<PlayerWeaponDefinition>()) {
            if (!weapon->NoAttack) CheckStrikes(*weapon, weapon->AttackDuration, weapon->AttackTimings, true);
        }
        for (const auto& minion : RowsOf<MinionDefinition>()) {
            CheckStrikes(*minion, minion->AttackDuration, minion->AttackTimings, false);
            CheckReactions(*minion, *minion);
            CheckAction(*minion, minion->SpecialAction);
        }
        for (const auto& hex : RowsOf<HexDefinition>())
            CheckStrikes(*hex, hex->AttackDuration, hex->AttackTimings, true);
        for (const auto& archetype : RowsOf<EnemyArchetypeDefinition>()) CheckEnemy(*archetype);
        for (const auto& player : RowsOf<PlayerDefinition>()) CheckReactions(*player, *player);
        for (const auto& global : RowsOf<GlobalBattleDefinition>()) CheckGlobal(*global);
        for (const auto& table : RowsOf<StageXpDefinition>()) {
            if (table->MaxLevel < 2 || table->XpToNextLevel.empty()) {
                Fail(*table, "a level-up needs a MaxLevel above 1 and at least one entry of XpToNextLevel");
            }
        }
        for (const auto& stage : RowsOf<StageDefinition>()) {
            CheckPool(*stage, stage->GoldDropSettings, "GoldDropSettings");
        }
        for (const auto& aura : RowsOf<AuraDefinition>()) {
            if (aura->CycleDuration <= 0 || aura->WaveTimings.empty() || aura->WaveVisuals.empty()) {
                Fail(*aura, "an aura needs a CycleDuration above 0, and at least one wave timing and one wave");
            }
        }
        return std::move(faults);
    }

private:
    template <class TRow>
    std::vector<Ref<TRow>> RowsOf() const {
        std::vector<Ref<TRow>> found;
        if (const auto* table = rows.Find(TypeOf<TRow>().Name())) {
            for (const auto& row : *table) {
                if (auto typed = As<TRow>(row)) found.push_back(std::move(typed));
            }
        }
        return found;
    }

    template <class TRow>
    Ref<TRow> Find(int64_t id) const {
        for (const auto& row : RowsOf<TRow>()) {
            if (row->Id == id) return row;
        }
        return nullptr;
    }

    void Fail(const VersionContentDefinition& row, const std::string& fault) {
        const std::string& table = TypeOf(row).Name();
        const std::string where = Quorvel::Tables::WhereIs(table, row.Name);
        const std::string what = Format("{0} {1}: {2}", table, row.Name, fault);
        faults.push_back(where == table ? what : where + ": " + what);
    }

    void CheckWaves(const StageEnemiesDefinition& setup) {
        const auto& waves = setup.StageWaves;
        if (waves.empty()) return Fail(setup, "a stage needs at least one wave");
        if (Is<WaveDefinitionPause>(waves.back())) Fail(setup, "the last wave is a pause, so the stage never ends");
        for (size_t i = 0; i < waves.size(); ++i) {
            const auto& wave = waves[i];
            const std::string place = Format("wave {0}", i + 1);
            if (Is<HeistWaveDefinition>(wave) && i + 1 != waves.size()) Fail(setup, place + ": a heist must be last");
            const auto spawning = As<ISpawningWave>(wave);
            if (!spawning) continue;
            const bool spawns = std::ranges::any_of(spawning->Enemies, [](const EnemyWaveSpawn& entry) {
                return entry.Enemy.DefinitionId != 0 && entry.SpawnMultiplier > 0;
            });
            if (spawning->MinEnemies > 0 && !spawns) {
                Fail(setup, place + ": MinEnemies asks for enemies, but no entry spawns any");
            }
            if (spawning->SpawnSpeed <= 0 && !spawning->Enemies.empty()) {
                Fail(setup, place + ": SpawnSpeed must be above 0");
            }
            if (const auto boss = As<BossWaveDefinition>(wave)) CheckBossBar(setup, place, *boss);
            for (size_t e = 1; e < spawning->EliteEnemies.size(); ++e) {
                if (spawning->EliteEnemies[e]->SpawnTime < spawning->EliteEnemies[e - 1]->SpawnTime) {
                    Fail(setup, place + ": elite groups must come in the order of their SpawnTime");
                }
            }
        }
    }

    /// The boss fight is read off the boss's bar, so it must not look like the bar of the demons around it.
    void CheckBossBar(const StageEnemiesDefinition& setup, const std::string& place, const BossWaveDefinition& wave) {
        const auto boss = Find<EnemyDefinition>(wave.Boss.Enemy.DefinitionId);
        if (!boss) return;
        if (boss->HealthBarAsset.IsEmpty()) {
            return Fail(setup, Format("{0}: the boss {1} has no health bar", place, boss->Name));
        }
        for (const EnemyWaveSpawn& entry : wave.Enemies) {
            const auto enemy = Find<EnemyDefinition>(entry.Enemy.DefinitionId);
            if (enemy && enemy != boss && enemy->HealthBarAsset == boss->HealthBarAsset) {
                return Fail(setup, Format("{0}: the boss {1} has the health bar of {2}, a common enemy of its wave",
                                          place, boss->Name, enemy->Name));
            }
        }
    }

    void CheckStrikes(const VersionContentDefinition& row, float duration, const std::vector<float>& timings,
                      bool needsTimings) {
        if (duration <= 0) Fail(row, "AttackDuration must be above 0");
        if (needsTimings && timings.empty()) Fail(row, "AttackTimings needs at least one entry");
        if (std::ranges::any_of(timings, [](float timing) { return timing <= 0; })) {
            Fail(row, "every entry of AttackTimings must be above 0");
        }
    }

    void CheckEnemy(const EnemyArchetypeDefinition& archetype) {
        if (!archetype.AbilityOnly) CheckStrikes(archetype, archetype.AttackDuration, archetype.AttackTimings, true);
        CheckReactions(archetype, archetype);
        CheckAction(archetype, archetype.SpecialAction);
        if (Is<BulldozerEnemyLogicDefinition>(archetype.Logic) &&
            !Is<CooldownSpecialActionDefinition>(archetype.SpecialAction)) {
            Fail(archetype, "a bulldozer rests between its runs with a CooldownSpecialAction, and has none");
        }
    }

    /// Spawn reactions are ignored on a death, and a status for the other party needs an event that has one.
    void CheckReactions(const VersionContentDefinition& row, const UnitReactionDefinitions& reactions) {
        for (const auto& reaction : reactions.ReactionsOnDeath) {
            if (Is<SpawnEnemyReactionDefinition>(reaction) || Is<SpawnMinionReactionDefinition>(reaction)) {
                Fail(row, "a spawn reaction does nothing on OnDeath");
            }
        }
        for (const auto* list :
             {&reactions.ReactionsOnSpawn, &reactions.ReactionsOnDeath, &reactions.ReactionsOnDeathStart}) {
            for (const auto& reaction : *list) {
                if (Is<ApplyStatusToOtherDefinition>(reaction)) {
                    Fail(row, "ApplyStatusToOther needs an event with another party, such as OnHit");
                }
            }
        }
        for (const auto* list :
             {&reactions.ReactionsOnSpawn, &reactions.ReactionsOnAttack, &reactions.ReactionsOnHit,
              &reactions.ReactionsOnBeingHit, &reactions.ReactionsOnDealingDamage,
              &reactions.ReactionsOnReceivingDamaged, &reactions.ReactionsOnDeath, &reactions.ReactionsOnDeathStart,
              &reactions.ReactionsOnKill, &reactions.ReactionsOnAttackSequence, &reactions.ReactionsOnAuraHit,
              &reactions.ReactionsOnFirstAuraHit}) {
            for (const auto& reaction : *list) {
                if (const auto shoot = As<ShootReactionDefinition>(reaction)) {
                    CheckShot(row, shoot->Projectile.DefinitionId, "ShootReaction");
                }
            }
        }
    }

    void CheckAction(const VersionContentDefinition& row, const Ref<IUnitSpecialActionDefinition>& action) {
        if (const auto multiple = As<MultipleSpecialActionDefinition>(action)) {
            for (const auto& part : multiple->ActionDefinitions) CheckAction(row, part);
        } else if (const auto shoot = As<ShootSpecialActionDefinition>(action)) {
            CheckShot(row, shoot->Definition.DefinitionId, "ShootSpecialAction");
        } else if (const auto breath = As<FireBreathSpecialActionDefinition>(action)) {
            CheckShot(row, breath->Projectile.DefinitionId, "FireBreathSpecialAction");
        }
    }

    /// Actions and reactions shoot without a target to follow, which these generators need.
    void CheckShot(const VersionContentDefinition& row, int64_t projectileId, const std::string& by) {
        const auto projectile = Find<ProjectileDefinition>(projectileId);
        if (!projectile) return;
        const auto& generator = projectile->ProjectileGenerator;
        if (!generator || Is<DefaultProjectileGeneratorDefinition>(generator) ||
            Is<BouncingProjectileGeneratorDefinition>(generator) || Is<ChainProjectileGeneratorDefinition>(generator)) {
            Fail(row, Format("{0} shoots {1}, whose generator cannot be used by an action or a reaction", by,
                             projectile->Name));
        }
    }

    void CheckPool(const VersionContentDefinition& row, const DropPoolSettings& pool, const std::string& name) {
        if (pool.Thresholds.empty()) return Fail(row, name + " needs at least one drop size");
        for (size_t i = 0; i < pool.Thresholds.size(); ++i) {
            if (pool.Thresholds[i].Threshold < 1) Fail(row, name + ": every threshold must be 1 or more");
            if (i > 0 && pool.Thresholds[i].Threshold <= pool.Thresholds[i - 1].Threshold) {
                Fail(row, name + ": thresholds must ascend");
            }
        }
    }

    void CheckGlobal(const GlobalBattleDefinition& global) {
        if (global.XpTable.DefinitionId == 0) Fail(global, "XpTable is not set");
        if (global.ReviveGemCosts.empty()) Fail(global, "ReviveGemCosts needs at least one entry");
        const auto& rarities = global.RaritySettingsList;
        if (std::ranges::any_of(rarities, [](const RaritySettings& rarity) { return rarity.Weight < 0; }) ||
            std::ranges::none_of(rarities, [](const RaritySettings& rarity) { return rarity.Weight > 0; })) {
            Fail(global, "rarity weights must be 0 or more, and one of them above 0");
        }
        CheckPool(global, global.XpDropSettings, "XpDropSettings");
        CheckPool(global, global.GoldRush.GoldDropSettings, "GoldRush.GoldDropSettings");
    }

    const BakedRows& rows;
    std::vector<std::string> faults;
};

}  // namespace

std::vector<std::string> CheckDefinitions(const BakedRows& rows) {
    return Checker(rows).Run();
}

void RegisterDefinitionChecks() {
    Quorvel::AddBakeCheck([](const BakedRows& rows, const Quorvel::BakeFault& fail) {
        for (const std::string& fault : CheckDefinitions(rows)) fail(fault);
    });
}

}  // namespace Tarnwick
