/*
 * Describes wave spawns, elite groups, their layout styles and their announcements to the
 * runtime's type system, and picks the banner for a marked group. Styles and announcements are two
 * polymorphic families, each with its discriminator set once on the base; the shaped styles share
 * a middle base that adds the origin and the fail policy. RegisterSpawnDefinitions enters the
 * concrete types.
 */
#include "game_logic/definitions/shared/SpawnDefinitions.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void EnemyWaveSpawn::Describe(TypeBuilder<EnemyWaveSpawn> type) {
    // The multipliers default to 1, which leaves a product unchanged. The struct names no base and
    // is not registered below, as EliteSpawn holds it by value in a vector.
    type.Fields(FIELD(Enemy), FIELD(SpawnMultiplier).Default(1), FIELD(AttackScalingMultiplier).Default(1),
                FIELD(HealthScalingMultiplier).Default(1));
}

void AEliteSpawnStyle::Describe(TypeBuilder<AEliteSpawnStyle> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void SpawnStyleUsePreset::Describe(TypeBuilder<SpawnStyleUsePreset> type) {
    type.Base<AEliteSpawnStyle>().Fields(FIELD(OptionalPresetSpotId));
}

void AShapedSpawnStyle::Describe(TypeBuilder<AShapedSpawnStyle> type) {
    type.Base<AEliteSpawnStyle>().Fields(FIELD(Origin), FIELD(SpawnFailPolicy));
}

void SpawnStyleLine::Describe(TypeBuilder<SpawnStyleLine> type) {
    type.Base<AShapedSpawnStyle>().Fields(FIELD(Distance), FIELD(Length));
}

void SpawnStyleCircleArc::Describe(TypeBuilder<SpawnStyleCircleArc> type) {
    // An arc left without an angle is a full circle; 180 would give half of one.
    type.Base<AShapedSpawnStyle>().Fields(FIELD(CenterDistance), FIELD(Radius), FIELD(Angle).Default(360));
}

void SpawnStyleDisk::Describe(TypeBuilder<SpawnStyleDisk> type) {
    type.Base<AShapedSpawnStyle>().Fields(FIELD(CenterDistance), FIELD(Radius));
}

void SpawnStyleDiskNoOverlap::Describe(TypeBuilder<SpawnStyleDiskNoOverlap> type) {
    type.Base<AShapedSpawnStyle>().Fields(FIELD(CenterDistance), FIELD(OffsetRadius).Default(1));
}

void SpawnStyleRandomBox::Describe(TypeBuilder<SpawnStyleRandomBox> type) {
    type.Base<AShapedSpawnStyle>().Fields(FIELD(Distance), FIELD(Length), FIELD(Thickness));
}

void EliteSpawn::Describe(TypeBuilder<EliteSpawn> type) {
    // SpawnStyle keeps the object that its initializer makes, a SpawnStyleUsePreset, instead of
    // stating a default here.
    type.Base<SerializableObject>().Fields(FIELD(SpawnTime), FIELD(SpawnChance).Default(1),
                                           FIELD(SpawnStyle).KeepsInitial(), FIELD(Enemies), FIELD(MarkAsElite),
                                           FIELD(MarkAsBigWave), FIELD(MarkAsObjectiveGuardian), FIELD(UseTeleport));
}

void AAnnouncement::Describe(TypeBuilder<AAnnouncement> type) {
    // DescriptionText keeps its initial value because each derived constructor sets a different
    // key, so no single default would fit the base.
    type.Base<SerializableObject>()
        .Polymorphic(Discriminator::TypeAndKind)
        .Fields(FIELD(SpawnTime), FIELD(DescriptionText).KeepsInitial().With(HoldsTextKey{}));
}

Ref<AAnnouncement> MakeMarkAnnouncement(const EliteSpawn& group, bool announcesGuardians) {
    // The order of the tests is the priority, and a group gets one banner at most. With both
    // MarkAsElite and MarkAsBigWave set, the elite banner wins and the big wave mark brings
    // nothing.
    if (group.MarkAsElite) return Make<EliteWaveAnnouncement>();
    if (group.MarkAsBigWave) return Make<BigWaveAnnouncement>();
    if (group.MarkAsObjectiveGuardian && announcesGuardians) return Make<ObjectiveGuardianAnnouncement>();
    // Null is an ordinary result, also for a group marked only as guardians when
    // announcesGuardians is false. Callers must check for it.
    return nullptr;
}

void RegisterSpawnDefinitions() {
    RegisterTypes<SpawnStyleStandard, SpawnStyleUsePreset, SpawnStyleLine, SpawnStyleCircleArc, SpawnStyleDisk,
                  SpawnStyleDiskNoOverlap, SpawnStyleRandomBox, EliteSpawn, BigWaveAnnouncement, BossWaveAnnouncement,
                  CustomAnnouncement, EliteWaveAnnouncement, GenericAnnouncement, GoldRushWaveAnnouncement,
                  ObjectiveGuardianAnnouncement, ObjectiveWaveAnnouncement>();
}

}  // namespace Tarnwick
