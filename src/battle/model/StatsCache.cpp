/*
 * Builds the stats records of a battle from definitions and files each under its id, its name or
 * both, with one shared object behind the keys. The hero's record comes first, because minions,
 * hexes and enemies are scaled by its multipliers while they are built. Those multipliers are read
 * once, so a later change to the hero does not reach records already made here. Adding an enemy
 * also follows its special actions and reactions to the enemies it spawns, until no new one turns
 * up.
 */
#include "battle/model/StatsCache.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/components/UnitComponents.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

int32_t Scaled(float multiplier, int32_t value) {
    return Numeric::ToInt(multiplier * static_cast<float>(value));
}

/// Raises the damage that an elite takes from the hero's side.
class BossDamageReaction final : public AUnitEventReaction {
public:
    explicit BossDamageReaction(float multiplier) : multiplier(multiplier) {}

    using AUnitEventReaction::React;
    bool React(Entity victim, Entity attacker, int32_t& damage) override {
        // Without a living link to both entities, or without a side on the attacker, the damage
        // stays as it was. The answer is true either way, so this reaction never drops the event.
        const auto* side = victim.Exists() && attacker.Exists() ? attacker.TryGet<SideComponent>() : nullptr;
        if (side && side->side == PlayerSide) damage = Scaled(multiplier, damage);
        return true;
    }

private:
    float multiplier;
};

}  // namespace

void StatsCache::InitPlayer() {
    // Built twice rather than shared, so that changes to the live record leave the default one
    // alone.
    const auto build = [this] {
        return Make<PlayerStats>(*configuration.PlayerDefinition, *configuration.PlayerWeaponDefinition,
                                 configuration.BattleBonus, *configuration.SkinDefinition,
                                 configuration.ActiveStage.Get(), factories);
    };
    Player = build();
    DefaultPlayer = build();
    // Raised last, when both records are in place for the listeners.
    OnPlayerAdded(Player);
}

void StatsCache::InitMinion(const IMinionDefinition& definition) {
    const auto original = Make<MinionStats>(definition, factories);
    DefaultMinions[definition.Id] = DefaultMinionsByName[definition.Name] = original;

    const auto live = Make<MinionStats>(definition, factories);
    live->Attack = Scaled(Player->MinionDamageMultiplier, live->Attack);
    live->Health = Scaled(Player->MinionHealthMultiplier, live->Health);
    live->ResurrectionLength *= Player->ResurrectionDurationMultiplier;
    live->MovementSpeed *= Player->MinionSpeedMultiplier;
    Minions[definition.Id] = MinionsByName[definition.Name] = live;

    // Minions without a family name stay out of the family maps. Within a family, the member
    // initialised last takes the entry.
    if (!live->FamilyName.empty()) {
        DefaultMinionsByFamilyId[live->FamilyId] = DefaultMinionsByFamilyName[live->FamilyName] = original;
        MinionsByFamilyId[live->FamilyId] = MinionsByFamilyName[live->FamilyName] = live;
    }
    OnMinionAdded(live);
}

void StatsCache::InitHex(const IHexDefinition& definition) {
    const auto build = [&] {
        return Make<HexStats>(definition, configuration.PlayerDefinition->AttackPower, factories.Statuses,
                              factories.Generators);
    };
    DefaultHexesByName[definition.Name] = build();

    const auto live = build();
    // The fraction is cut off: an attack of 10 with a multiplier of 1.25 gives 12.5, kept as 12.
    live->Attack = std::trunc(Player->HexDamageMultiplier * live->Attack);
    // A higher speed shortens the duration: at a multiplier of 1.25, a duration of 2 becomes 1.6.
    live->AttackDuration *= 1 / Player->HexAttackSpeedMultiplier;
    Hexes[definition.Id] = HexesByName[definition.Name] = live;

    const auto mark = As<AoeCurseMarkData>(live->OptionalAoeData);
    if (!mark) return;
    int64_t evolution = 0;
    // The order sets the keys: 0 is the base area, 1 and 2 are the evolved ones.
    for (const auto& area : {mark->Aoe, mark->EvolvedAoe1, mark->EvolvedAoe2}) {
        const auto explosion = Make<CurseMarkExplosionOnSourceDefinition>();
        explosion->AoeDefinition = area;
        HexOptionalReactionsOnDeath[evolution++] = factories.Reactions.Create(explosion);
    }
}

void StatsCache::InitEnemy(const IEnemyDefinition& definition) {
    const auto archetype = definition.Archetype.Get();
    const auto stats = Make<EnemyStats>(definition, configuration, factories);
    // Appended after the reactions the record was built with, so it works on the damage they
    // leave. A bonus of 0.5 gives a multiplier of 1.5, which turns 40 damage into 60.
    if (archetype->ReceiveEliteDamage && Player->BossDmg > 0) {
        stats->ReactionsOnReceivingDamage.push_back(Make<BossDamageReaction>(1 + Player->BossDmg));
    }
    stats->Element = configuration.DungeonElement.value_or(stats->Element);
    // Must come before the spawns are followed. If two enemies spawn each other, the second finds
    // the first already here and the recursion ends.
    Enemies[definition.Id] = EnemiesByName[definition.Name] = stats;

    AddSpawnsOf(archetype->SpecialAction);
    for (const auto event : EnumValues<ReactionEvent>()) {
        for (const auto& reaction : archetype->ReactionsOn(event)) {
            if (const auto spawn = As<SpawnEnemyReactionDefinition>(reaction)) AddSpawned(spawn->EnemyDefinition);
        }
    }
}

void StatsCache::AddSpawnsOf(const Ref<IUnitSpecialActionDefinition>& action) {
    if (const auto spawn = As<SpawnEnemySpecialActionDefinition>(action)) AddSpawned(spawn->EnemyToSpawn);
    // Combined actions may be nested, so each member goes through the same search.
    if (const auto multiple = As<MultipleSpecialActionDefinition>(action)) {
        for (const auto& member : multiple->ActionDefinitions) AddSpawnsOf(member);
    }
}

void StatsCache::AddSpawned(const Selection<IEnemyDefinition>& enemy) {
    // A known enemy keeps its record and any changes made to it, whereas calling InitEnemy
    // directly would replace it.
    if (Enemies.contains(enemy.DefinitionId)) return;
    if (const auto definition = enemy.Get()) InitEnemy(*definition);
}

void StatsCache::InitLootsplosion(LootsplosionType type, const ILootsplosionDefinition& definition) {
    // Stored before the event is raised, so a listener already finds it in the map.
    OnLootsplosionAdded(Lootsplosions[type] = Make<LootsplosionStats>(definition));
}

}  // namespace Tarnwick
