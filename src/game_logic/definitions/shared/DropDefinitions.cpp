/*
 * Tells the type system which fields the drop, destructible, loot flight and power-up definitions
 * have, and converts between power-up types and their drop types. Each Describe receives the
 * builder of its own type and lists its bases and fields there. RegisterDropDefinitions then hands
 * over the table rows and the one concrete transfer animation. The conversions keep no state and
 * rest only on the numbering of the two enums.
 */
#include "game_logic/definitions/shared/DropDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void DropDefinition::Describe(TypeBuilder<DropDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(PrefabAsset), FIELD(DropType), FIELD(OptionalCurrency),
                                                 FIELD(DropCollectionDelay), FIELD(OptionalIcon));
}

void DropMappedItem::Describe(TypeBuilder<DropMappedItem> type) {
    type.Fields(FIELD(Chance), FIELD(Value), FIELD(Drop));
}

void DropPoolItem::Describe(TypeBuilder<DropPoolItem> type) {
    type.Fields(FIELD(Threshold), FIELD(DropDefinition));
}

void DropPoolSettings::Describe(TypeBuilder<DropPoolSettings> type) {
    // The defaults of 1, 100 and 100 repeat the member initialisers in the header. Change both
    // together, or the described default and a freshly built object will disagree.
    type.Fields(FIELD(GlobalMultiplier).Default(1), FIELD(MapDropLimit).Default(100), FIELD(Thresholds),
                FIELD(OverflowDropThreshold).Default(100), FIELD(OverflowDropDefinition));
}

void DestructibleDefinition::Describe(TypeBuilder<DestructibleDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(PrefabAddressable), FIELD(HealthBarAsset), FIELD(Health), FIELD(KnockbackResistance), FIELD(Side),
        FIELD(Respawnable), FIELD(RespawnTime), FIELD(Drops), FIELD(DropGoldMin), FIELD(DropGoldMax));
}

void LootsplosionDefinition::Describe(TypeBuilder<LootsplosionDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(RadiusMin), FIELD(RadiusMax), FIELD(Duration), FIELD(JumpPower),
                                                 FIELD(Direction), FIELD(Angle), FIELD(AngleDispersion),
                                                 FIELD(AssetAnimationPrefab));
}

void LootsplosionStatus::Describe(TypeBuilder<LootsplosionStatus> type) {
    type.Fields(FIELD(Type), FIELD(Definition));
}

void ADropTransferAnimationDefinition::Describe(TypeBuilder<ADropTransferAnimationDefinition> type) {
    // The root of a polymorphic family: data that refers to a transfer animation needs a
    // discriminator to tell which concrete type it holds.
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void ObjectDropTransferAnimationDefinition::Describe(TypeBuilder<ObjectDropTransferAnimationDefinition> type) {
    type.Base<ADropTransferAnimationDefinition>().Fields(FIELD(AnimationParametersSO).With(HoldsAssetKey{}));
}

void PowerUpsDropDefinition::Describe(TypeBuilder<PowerUpsDropDefinition> type) {
    type.Fields(FIELD(PowerUpType), FIELD(DropDefinition), FIELD(DropThreshold));
}

void PowerUpsDefinition::Describe(TypeBuilder<PowerUpsDefinition> type) {
    type.Fields(FIELD(PowerUpDrops), FIELD(DropValuePerEnemy), FIELD(InvulnerabilityShield), FIELD(StunStatus),
                FIELD(ChainStatus), FIELD(BombBossDamagePercentage), FIELD(TimeStopRadius));
}

// The power-up drops run in the order of PowerUpType.
std::optional<DropType> PowerUpsUtils::ToDropType(PowerUpType type) {
    // A value outside the enum, such as one cast from a bad number, gives an empty result.
    // Otherwise the position is added to MagnetDrop: TimeStop is 3, so 200 + 3 gives TimeStopDrop.
    // A new power-up must take the same place in both enums and move the upper bounds in both
    // functions.
    if (type < PowerUpType::Magnet || type > PowerUpType::ChainLightning) return {};
    return static_cast<DropType>(static_cast<int>(DropType::MagnetDrop) + static_cast<int>(type));
}

std::optional<PowerUpType> PowerUpsUtils::ToPowerUpType(DropType type) {
    // Ordinary drops fall outside the range and give an empty result: GoldDrop is 1 and FrostBomb
    // is 107, both below 200. BombDrop, 201, gives 1, which is Bomb.
    if (type < DropType::MagnetDrop || type > DropType::ChainLightningDrop) return {};
    return static_cast<PowerUpType>(static_cast<int>(type) - static_cast<int>(DropType::MagnetDrop));
}

void RegisterDropDefinitions() {
    RegisterDefinitions<DropDefinition, DestructibleDefinition, LootsplosionDefinition>();
    RegisterTypes<ObjectDropTransferAnimationDefinition>();
}

}  // namespace Tarnwick
