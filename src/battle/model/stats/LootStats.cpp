/*
 * Builds the battle's loot and objective records from their definitions, each in its constructor.
 * Drop lists are put in order of chance, some durations become milliseconds, and an objective's
 * speeds follow from the type of its condition.
 */
#include "battle/model/stats/LootStats.h"

namespace Tarnwick {

namespace {

// Only a circle has a radius to give; another shape gets 5.
float RadiusOf(const Ref<IAreaShape>& shape) {
    constexpr float usualRadius = 5;
    const auto circle = As<CircleShape>(shape);
    return circle ? circle->Radius : usualRadius;
}

}  // namespace

// The drop is dereferenced at once, so the item's selection has to resolve to a definition.
DropItemStats::DropItemStats(const DropMappedItem& item) : DropItemStats(item.Chance, *item.Drop.Get(), item.Value) {}

DropItemStats::DropItemStats(float chance, const IDropDefinition& definition, int32_t value)
    : DropDefinitionId(definition.Id),
      Chance(chance),
      Value(value),
      DropPrefabAsset(definition.PrefabAsset.Asset3DKey),
      DropType(definition.DropType),
      DropCollectionDelay(definition.DropCollectionDelay),
      DropOptionalIcon(definition.OptionalIcon.Asset2DKey),
      OptionalCurrencyDefinitionId(definition.OptionalCurrency) {}

std::vector<DropItemStats> DropItemStats::SortedByChance(const std::vector<DropMappedItem>& items) {
    std::vector<DropItemStats> drops(items.begin(), items.end());
    // Chances of 50, 5 and 20 become 5, 20 and 50. The sort is stable, so drops of equal chance
    // keep their configured order.
    std::ranges::stable_sort(drops, {}, &DropItemStats::Chance);
    return drops;
}

DestructibleStats::DestructibleStats(const IDestructibleDefinition& definition) {
    Id = definition.Id;
    Name = definition.Name;
    PrefabAssetKey = definition.PrefabAddressable;
    HealthBarPrefabAssetKey = definition.HealthBarAsset;
    Health = definition.Health;
    KnockbackResistance = definition.KnockbackResistance;
    Side = definition.Side;
    Respawnable = definition.Respawnable;
    RespawnTime = definition.RespawnTime;
    Drops = DropItemStats::SortedByChance(definition.Drops);
    DropGoldMin = definition.DropGoldMin;
    DropGoldMax = definition.DropGoldMax;
}

LootsplosionStats::LootsplosionStats(const ILootsplosionDefinition& definition) {
    Id = definition.Id;
    RadiusMin = definition.RadiusMin;
    RadiusMax = definition.RadiusMax;
    // The definition counts in seconds: 1.5 becomes 1500.
    Duration = definition.Duration * 1000;
    JumpPower = definition.JumpPower;
    Direction = definition.Direction;
    Angle = definition.Angle;
    AngleDispersion = definition.AngleDispersion;
}

ObjectiveStats::ObjectiveStats(const Ref<IObjectiveDefinition>& objective) {
    const IObjectiveDefinition& definition = *objective;
    Id = definition.Id;
    PrefabAssetKey = definition.AssetPrefab;
    Radius = RadiusOf(definition.ActiveArea);
    ColliderRadius = RadiusOf(definition.TriggerArea);
    ObjectiveCondition = definition.Condition;
    ObjectiveDefinition = objective;
    Triggers = definition.Triggers;
    // A negative delay counts as zero.
    DelayAfterCompletion = std::max(definition.DelayAfterCompletion, 0.0f);
    // Both delays run from completion, so they add up: 2 and 3 give a despawn after 5 seconds, and
    // -1 and 3 give 3.
    DelayBeforeDespawn = DelayAfterCompletion + std::max(definition.DelayBeforeDespawn, 0.0f);
    HideInHUD = definition.HideInHUD;

    // A condition of a type not named here keeps the defaults from the header, 5000 and 10.
    if (const auto timed = As<TimedObjectiveCondition>(ObjectiveCondition)) {
        CompletionSpeed = timed->Duration * 1000;
        // With a duration of 4 and a multiplier of 0.5 this is 1 / 2, so full progress would decay
        // in 2 seconds.
        DecaySpeed = 1 / (timed->Duration * timed->DecayMultiplier);
    } else if (Is<ReachObjectiveCondition>(ObjectiveCondition) ||
               Is<CollectingObjectiveCondition>(ObjectiveCondition)) {
        // These conditions are not filled by time, so neither speed applies.
        CompletionSpeed = 0;
        DecaySpeed = 0;
    }
}

}  // namespace Tarnwick
