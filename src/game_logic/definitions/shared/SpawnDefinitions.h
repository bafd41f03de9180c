// Who comes in a wave, in what shape a group arrives, and the banners that announce it.
#pragma once

#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct EnemyWaveSpawn {
    Selection<IEnemyDefinition> Enemy;
    float SpawnMultiplier = 1;  // Per batch, fractions carried over; in an elite group, the count.
    float AttackScalingMultiplier = 1;
    float HealthScalingMultiplier = 1;

    static void Describe(TypeBuilder<EnemyWaveSpawn> type);
};

enum class ShapeSpawnOrigin { Default, Player, ElitePosition, RandomPosition };
ENUM_NAMES(ShapeSpawnOrigin, Default, Player, ElitePosition, RandomPosition);

/// What becomes of a member with no mesh near its place.
enum class SpawnFailPolicy { Skip, RandomPosition };
ENUM_NAMES(SpawnFailPolicy, Skip, RandomPosition);

struct AEliteSpawnStyle : SerializableObject {
    static void Describe(TypeBuilder<AEliteSpawnStyle> type);
};

struct SpawnStyleStandard : AEliteSpawnStyle {};

struct SpawnStyleUsePreset : AEliteSpawnStyle {
    std::string OptionalPresetSpotId;  // Empty means any.

    static void Describe(TypeBuilder<SpawnStyleUsePreset> type);
};

/// Lays the group out round a centre at some distance from the origin.
struct AShapedSpawnStyle : AEliteSpawnStyle {
    ShapeSpawnOrigin Origin{};
    SpawnFailPolicy SpawnFailPolicy{};

    static void Describe(TypeBuilder<AShapedSpawnStyle> type);
};

struct SpawnStyleLine : AShapedSpawnStyle {
    float Distance = 0;
    float Length = 0;

    static void Describe(TypeBuilder<SpawnStyleLine> type);
};

struct SpawnStyleCircleArc : AShapedSpawnStyle {
    float CenterDistance = 0;
    float Radius = 0;
    float Angle = 360;  // Degrees.

    static void Describe(TypeBuilder<SpawnStyleCircleArc> type);
};

struct SpawnStyleDisk : AShapedSpawnStyle {
    float CenterDistance = 0;
    float Radius = 0;

    static void Describe(TypeBuilder<SpawnStyleDisk> type);
};

struct SpawnStyleDiskNoOverlap : AShapedSpawnStyle {
    float CenterDistance = 0;
    float OffsetRadius = 1;

    static void Describe(TypeBuilder<SpawnStyleDiskNoOverlap> type);
};

struct SpawnStyleRandomBox : AShapedSpawnStyle {
    float Distance = 0;
    float Length = 0;
    float Thickness = 0;

    static void Describe(TypeBuilder<SpawnStyleRandomBox> type);
};

/// A group that arrives at one moment. A marked one is announced first and comes 3 s later.
struct EliteSpawn : SerializableObject {
    float SpawnTime = 0;    // Wave time.
    float SpawnChance = 1;  // Not consulted.
    Ref<IEliteSpawnStyle> SpawnStyle = Make<SpawnStyleUsePreset>();
    std::vector<EnemyWaveSpawn> Enemies;
    bool MarkAsElite = false;
    bool MarkAsBigWave = false;
    bool MarkAsObjectiveGuardian = false;
    bool UseTeleport = false;

    static void Describe(TypeBuilder<EliteSpawn> type);
};

/// A banner. Each kind presets its text key, which the data may replace.
struct AAnnouncement : SerializableObject {
    float SpawnTime = 0;
    std::string DescriptionText;

    const std::string& GetDescriptionText() const { return DescriptionText; }

    static void Describe(TypeBuilder<AAnnouncement> type);
};

struct BigWaveAnnouncement : AAnnouncement {
    BigWaveAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/BigWaveAnnouncement"; }
};

struct BossWaveAnnouncement : AAnnouncement {
    BossWaveAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/BossWaveAnnouncement"; }
};

struct CustomAnnouncement : AAnnouncement {
    CustomAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/CustomAnnouncement"; }
};

struct EliteWaveAnnouncement : AAnnouncement {
    EliteWaveAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/EliteWaveAnnouncement"; }
};

struct GenericAnnouncement : AAnnouncement {
    GenericAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/GenericAnnouncement"; }
};

struct GoldRushWaveAnnouncement : AAnnouncement {
    GoldRushWaveAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/GoldRushWaveAnnouncement"; }
};

struct ObjectiveGuardianAnnouncement : AAnnouncement {
    ObjectiveGuardianAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/ObjectiveGuardianAnnouncement"; }
};

struct ObjectiveWaveAnnouncement : AAnnouncement {
    ObjectiveWaveAnnouncement() { DescriptionText = "UI/States/Battle/Announcement/ObjectiveWaveAnnouncement"; }
};

/// Seconds from the banner of a group's mark, which shows at the group's SpawnTime, to the group's arrival: as long as
/// the banner counts down.
inline constexpr float MarkAnnouncementLead = 3;

/// The banner that the group's marks bring: the elite wave's, else the big wave's, else the objective guardians' where
/// the wave announces guardians (a kill-them-all wave does not); none for a group without such a mark.
Ref<AAnnouncement> MakeMarkAnnouncement(const EliteSpawn& group, bool announcesGuardians);

void RegisterSpawnDefinitions();

}  // namespace Tarnwick
