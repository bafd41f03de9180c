/*
 * Fills one world's conversion factories with the behaviours that definitions convert to. Each
 * factory is resolved from the world and passed by reference to the functions that register with
 * it. Every resolved pointer is dereferenced at once, so the factories themselves must be in the
 * world before this runs.
 */
#include "battle/behaviours/Module.h"

#include "battle/behaviours/actions/APhasedAction.h"
#include "battle/behaviours/enemies/EnemyLogics.h"
#include "battle/behaviours/generators/ProjectileGenerators.h"
#include "battle/behaviours/minions/AMinionLogic.h"
#include "battle/behaviours/objectives/ObjectiveLogics.h"
#include "battle/behaviours/reactions/Reactions.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/model/ConversionFactory.h"
#include "battle/visuals/DropTransferAnimation.h"

namespace Tarnwick {

void RegisterBehaviourConversions(IConfigurator& world) {
    // One factory takes all three families of minion logic, so it is resolved once and shared.
    auto& minionLogics = *world.Resolve<IMinionLogicFactory>();
    RegisterRoamingMinionLogics(minionLogics);
    RegisterFormationMinionLogics(minionLogics);
    RegisterLivingBulletLogic(minionLogics);

    RegisterEnemyLogics(*world.Resolve<IEnemyLogicFactory>());
    RegisterReactions(*world.Resolve<IUnitEventReactionFactory>());
    RegisterStatusSources(*world.Resolve<IStatusFactory>());
    RegisterProjectileGenerators(*world.Resolve<IProjectileGeneratorFactory>());
    RegisterObjectiveLogics(*world.Resolve<IObjectiveLogicFactory>());

    // Shared, enemy and minion actions also go into a single factory.
    auto& actions = *world.Resolve<IUnitSpecialActionFactory>();
    RegisterSharedActions(actions);
    RegisterEnemyActions(actions);
    RegisterMinionActions(actions);

    // Registered in place, by pairing the definition type with its logic directly.
    world.Resolve<IDropTransferAnimationFactory>()
        ->CreateFactory<ObjectDropTransferAnimationDefinition, ObjectDropTransferAnimationLogic>();
}

}  // namespace Tarnwick
