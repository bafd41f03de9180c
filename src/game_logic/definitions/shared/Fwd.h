// Forward declarations of the stage and battle definitions, with the names by which the game reads them.
#pragma once

#include "data/version_contents/Fwd.h"

namespace Tarnwick {

// Rows of the tables.
struct AbilityDefinition;
using IAbilityDefinition = AbilityDefinition;
// The struct is only declared, so a header can name it in a Selection or a Ref without pulling in
// its definition. Code that reads its fields must include the header that defines it. The alias is
// the very same type under a second name, not an interface: overloads or specialisations for both
// names would collide.
struct AbilityTreeDefinition;
using IAbilityTreeDefinition = AbilityTreeDefinition;
struct AoeDefinition;
using IAoeDefinition = AoeDefinition;
struct AuraDefinition;
using IAuraDefinition = AuraDefinition;
struct BuildingDefinition;
using IBuildingDefinition = BuildingDefinition;
struct BuildingEntity;
using IBuildingEntity = BuildingEntity;
struct ChapterDefinition;
using IChapterDefinition = ChapterDefinition;
struct ChapterProgressionDefinition;
using IChapterProgressionDefinition = ChapterProgressionDefinition;
struct DestructibleDefinition;
using IDestructibleDefinition = DestructibleDefinition;
// DropPoolItem has a member called DropDefinition, the same as this struct, and names the type
// through the IDropDefinition alias.
struct DropDefinition;
using IDropDefinition = DropDefinition;
struct EnemyArchetypeDefinition;
using IEnemyArchetypeDefinition = EnemyArchetypeDefinition;
struct EnemyDefinition;
using IEnemyDefinition = EnemyDefinition;
struct GlobalBattleDefinition;
using IGlobalBattleDefinition = GlobalBattleDefinition;
struct HexDefinition;
using IHexDefinition = HexDefinition;
struct LootsplosionDefinition;
using ILootsplosionDefinition = LootsplosionDefinition;
struct MinigameDefinition;
using IMinigameDefinition = MinigameDefinition;
struct MinionDefinition;
using IMinionDefinition = MinionDefinition;
struct MinionFamilyDefinition;
using IMinionFamilyDefinition = MinionFamilyDefinition;
struct ObjectiveDefinition;
using IObjectiveDefinition = ObjectiveDefinition;
struct ObjectiveWaveSettingsDefinition;
using IObjectiveWaveSettingsDefinition = ObjectiveWaveSettingsDefinition;
struct PlayerDefinition;
using IPlayerDefinition = PlayerDefinition;
struct PlayerWeaponDefinition;
using IPlayerWeaponDefinition = PlayerWeaponDefinition;
struct ProjectileDefinition;
using IProjectileDefinition = ProjectileDefinition;
struct SkinDefinition;
using ISkinDefinition = SkinDefinition;
struct StageDefinition;
using IStageDefinition = StageDefinition;
struct StageEnemiesDefinition;
using IStageEnemiesDefinition = StageEnemiesDefinition;
struct StageXpDefinition;
using IStageXpDefinition = StageXpDefinition;

// Rows of other features that these refer to.
struct AdActivityDefinition;
using IAdActivityDefinition = AdActivityDefinition;
// Only the name is needed for a link between features: DropDefinition holds a Selection of
// ICurrencyDefinition, for instance.
struct CurrencyDefinition;
using ICurrencyDefinition = CurrencyDefinition;
struct GearDefinition;
using IGearDefinition = GearDefinition;
struct RewardTableDefinition;
using IRewardTableDefinition = RewardTableDefinition;
struct ScalableDefinition;
using IScalableDefinition = ScalableDefinition;
struct StoreItemDefinition;
using IStoreItemDefinition = StoreItemDefinition;
struct UnlockableDefinition;
using IUnlockableDefinition = UnlockableDefinition;

// The roots of the polymorphic families.
struct AStatusDefinition;
using IStatusDefinition = AStatusDefinition;
// The alias adds "Unit", which the struct's name lacks. A search for one name will not find the
// uses of the other.
struct ASpecialActionDefinition;
using IUnitSpecialActionDefinition = ASpecialActionDefinition;
struct AUnitEventReactionDefinition;
using IUnitEventReactionDefinition = AUnitEventReactionDefinition;
struct AProjectileGeneratorDefinition;
using IProjectileGeneratorDefinition = AProjectileGeneratorDefinition;
struct AMinionLogicDefinition;
using IMinionLogicDefinition = AMinionLogicDefinition;
// An alias of a root stands for the whole family: the combat values of an enemy hold a Ref to this
// one, and any logic derived from the root fits there. Table rows are held through Selection in
// the enemy and drop definitions instead.
struct AEnemyLogicDefinition;
using IEnemyLogicDefinition = AEnemyLogicDefinition;
// This alias drops the "Definition" ending, unlike those of the other roots that have one.
struct AStageWaveDefinition;
using IStageWave = AStageWaveDefinition;
struct AEliteSpawnStyle;
using IEliteSpawnStyle = AEliteSpawnStyle;
struct AAnnouncement;
using IAnnouncement = AAnnouncement;
struct ATriggerAction;
using ITriggerAction = ATriggerAction;
struct AAreaShape;
using IAreaShape = AAreaShape;
struct AObjectiveCondition;
using IObjectiveCondition = AObjectiveCondition;
struct ADropTransferAnimationDefinition;
using IDropTransferAnimationDefinition = ADropTransferAnimationDefinition;
struct AAbilityOperation;
using IAbilityOperation = AAbilityOperation;
struct ABuildingType;
using IBuildingType = ABuildingType;
struct AGearBonus;
using IGearBonus = AGearBonus;
struct AMinigameSettings;
using IMinigameSettings = AMinigameSettings;
struct IAbilityExclusivity;
struct IAoeOptionalData;
struct IRequirement;
struct IUnlockable;

struct MinionSpawnerDefinition;
struct ProjectileUpgradeDefinition;

}  // namespace Tarnwick
