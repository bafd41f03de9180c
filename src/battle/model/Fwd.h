// Forward declarations of the battle's model, and of what its records refer to in the modules above it.
#pragma once

#include <vector>

#include "ecs/Fwd.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Object.h"
#include "runtime/Recycler.h"

namespace Quorvel {
// Declared in its own namespace, because a declaration inside Tarnwick would introduce a second,
// unrelated class of the same name.
class Transform;
}

namespace Tarnwick {

struct AbilityTree;
struct AoeStats;
struct AReactiveStats;
struct AuraStats;
// Only the full definition shows that it derives from IECSService, so code that converts it to
// that base needs the header.
struct BattleConfiguration;
struct EnemyStats;
struct HexStats;
struct IAttackStats;
struct MinionStats;
struct ObjectiveStats;
struct PlayerStats;
struct ProjectileStats;
using IAbilityTree = AbilityTree;
using IBattleConfiguration = BattleConfiguration;
using IUnitReactions = AReactiveStats;

// Several of these are the outputs of the factory aliases below, paired there with the definitions
// they are built from.
class IEnemyLogic;
class IMinionLogic;
class IObjectiveLogic;
class IProjectileGenerator;
class IStatusSource;
class IUnitEventReaction;
class IUnitSpecialAction;
/// Copied into every blow that carries it, frame after frame: its room comes from the runtime's recycled memory.
using StatusList = std::vector<Ref<IStatusSource>, Recycler::Allocator<Ref<IStatusSource>>>;
using ReactionList = std::vector<Ref<IUnitEventReaction>>;

class ADirectorState;
class AimVisual;
class AVisualComponent;
class IDropTransferAnimationLogic;
class IHealthBar;
class LootsplosionAnimationCurves;
class ObjectiveConditionalTriggerAction;
class ObjectiveSpecialVisualComponent;
class ObjectiveVisualComponent;
class TelegraphAreaVisual;

struct DinoSetConfiguration;
struct LichLordSetConfiguration;
struct PowerUpsConfiguration;
struct ShadowSetConfiguration;
struct ShamanSetConfiguration;
struct VampireSetConfiguration;
struct WinterSetConfiguration;

struct ActiveStage;
struct AimingDefinition;
// BattleConfiguration and GameOverEvent have a member of this same name, so they write the type
// with its namespace.
struct ElementalDungeonModel;
struct IEventSpawnConfiguration;
struct PreBattleBoostDefinition;
using IActiveStage = ActiveStage;

// The aliases below only name specialisations, which does not instantiate them. Calling Create or
// CreateAll needs ConversionFactory.h.
template <class TInput, class TOutput>
class ConversionFactory;
// A class of its own rather than a plain specialisation, because it adds the hero's base attack
// and health.
class MinionLogicFactory;
using IDropTransferAnimationFactory = ConversionFactory<IDropTransferAnimationDefinition, IDropTransferAnimationLogic>;
using IEnemyLogicFactory = ConversionFactory<IEnemyLogicDefinition, IEnemyLogic>;
using IMinionLogicFactory = MinionLogicFactory;
using IObjectiveLogicFactory = ConversionFactory<IObjectiveCondition, IObjectiveLogic>;
using IProjectileGeneratorFactory = ConversionFactory<IProjectileGeneratorDefinition, IProjectileGenerator>;
using IStatusFactory = ConversionFactory<IStatusDefinition, IStatusSource>;
using IUnitEventReactionFactory = ConversionFactory<IUnitEventReactionDefinition, IUnitEventReaction>;
using IUnitSpecialActionFactory = ConversionFactory<IUnitSpecialActionDefinition, IUnitSpecialAction>;

// Two aliases below name this one class, so overloads that differ only in IAsyncTaskProcessor and
// IBattleEvents would clash.
class BattleEventController;
class EntityTools;
class GameDirectorLookup;
class IPlayerInputSystem;
class IRandomProvider;
class PlayerLookup;
class ScreenFootprint;
class StatisticManager;
class StatsCache;
using IAsyncTaskProcessor = BattleEventController;
using IBattleEvents = BattleEventController;
using IEntityTools = EntityTools;
using IGameDirectorLookup = GameDirectorLookup;
using IPlayerLookup = PlayerLookup;
using IStatisticManager = StatisticManager;
using IStatsCache = StatsCache;

}  // namespace Tarnwick
