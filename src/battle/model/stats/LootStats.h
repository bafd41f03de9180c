// The battle's records of drops, breakable things, flying loot and objectives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace Tarnwick {

struct DropItemStats {
    DropItemStats() = default;
    explicit DropItemStats(const DropMappedItem& item);
    DropItemStats(float chance, const IDropDefinition& definition, int32_t value);

    /// Rarest first, which is the order in which a roll tries them.
    static std::vector<DropItemStats> SortedByChance(const std::vector<DropMappedItem>& items);

    int64_t DropDefinitionId = 0;
    float Chance = 0;  // A percentage in drop lists; a fraction in reactions.
    int32_t Value = 0;
    std::string DropPrefabAsset;
    Tarnwick::DropType DropType{};
    float DropCollectionDelay = 0;
    std::string DropOptionalIcon;
    int64_t OptionalCurrencyDefinitionId = 0;
};

struct DestructibleStats : Object {
    explicit DestructibleStats(const IDestructibleDefinition& definition);

    int64_t Id = 0;
    std::string Name;
    std::string PrefabAssetKey;
    std::string HealthBarPrefabAssetKey;
    int32_t Health = 0;
    EntityElement Element{};
    float KnockbackResistance = 0;
    int32_t Side = 0;
    bool Respawnable = false;
    float RespawnTime = 0;
    std::vector<DropItemStats> Drops;
    float DropGoldMin = 0;
    float DropGoldMax = 0;
};

struct LootsplosionStats : Object {
    explicit LootsplosionStats(const ILootsplosionDefinition& definition);

    int64_t Id = 0;
    float RadiusMin = 0;
    float RadiusMax = 0;
    float Duration = 0;  // Milliseconds.
    float JumpPower = 0;
    LootsplosionDirection Direction{};
    float Angle = 0;
    float AngleDispersion = 0;
};

enum class ObjectiveShape { Circle, Square };
ENUM_NAMES(ObjectiveShape, Circle, Square);

enum class ObjectiveState { Spawning, Available, Completing, Decaying, Completed };
ENUM_NAMES(ObjectiveState, Spawning, Available, Completing, Decaying, Completed);

/// The live state of one objective entity.
struct ObjectiveStats : Object {
    explicit ObjectiveStats(const Ref<IObjectiveDefinition>& objective);

    void SetSpecialObject(int32_t entityId) { SpecialObjectEntityId = entityId; }

    int64_t Id = 0;
    std::string PrefabAssetKey;
    ObjectiveShape Shape{};
    float Radius = 0;
    ObjectiveState State{};
    float Progress = 0;  // 0 to 1.
    std::optional<float> TargetProgress;
    float CompletionSpeed = 5000;  // Milliseconds from empty to full.
    float DecaySpeed = 10;         // Progress per second.
    float Cooldown = 0;            // Seconds.
    float DefaultCooldown = 0;     // Milliseconds.
    bool PlayerInRange = false;
    float ColliderRadius = 0;
    Ref<IObjectiveCondition> ObjectiveCondition;
    Ref<IObjectiveDefinition> ObjectiveDefinition;
    std::vector<ObjectiveTrigger> Triggers;
    float DelayAfterCompletion = 0;
    float DelayBeforeDespawn = 0;  // From completion.
    float ShowTime = 0;            // Battle time at which it became available.
    int32_t SpecialObjectEntityId = -1;
    bool HideInHUD = false;
};

}  // namespace Tarnwick
