// Forward declarations of the services that the systems, the director and the behaviours take in their constructors.
#pragma once

#include "battle/model/Fwd.h"

namespace Tarnwick {

class AnimationStateSystem;
class BattleAssetManager;
class BattleSession;
class BattleVersionContent;
class EntityFactory;
class GamePoolManager;
class IBattleSession;
class IEntityFactory;
class IUIBattle;
class MinionFormationSystem;
class NavMeshHelper;
class Targeting;
class TargetingMatrix;
class TriggerActionFactory;
using IAnimationStateChangeQueue = AnimationStateSystem;
using IBattleAssetManager = BattleAssetManager;
using IBattleVersionContent = BattleVersionContent;
using IGamePoolManager = GamePoolManager;
using IMinionFormationGuide = MinionFormationSystem;
using INavMeshLocator = NavMeshHelper;
using ITargeting = Targeting;
using ITriggerActionFactory = TriggerActionFactory;

}  // namespace Tarnwick
