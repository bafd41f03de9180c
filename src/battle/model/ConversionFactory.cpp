/*
 * Keeps a table from a definition's class to the function that builds its logic object, and looks
 * it up on each conversion. Creators must be added before the first definition of their class is
 * converted, since a failed lookup yields none. The templates in the header add the types around
 * this shared part.
 */
#include "battle/model/ConversionFactory.h"

#include "battle/model/BattleConfiguration.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AConversionFactory::Add(const std::type_info& definitionType, Creator creator) {
    // emplace leaves an existing entry alone, so the first creator stays.
    if (factories.emplace(definitionType, creator).second) return;
    Log::Error("This factory manager already contains a factory for " + TypeOf(definitionType).Name());
}

Ref<Object> AConversionFactory::Convert(Object* definition) const {
    if (!definition) return nullptr;
    // typeid of the object gives its run-time class, so a subclass of a registered definition is
    // not found.
    const auto found = factories.find(typeid(*definition));
    if (found != factories.end()) return found->second(configurator, *definition);
    Log::Error("Failed to find a factory for type " + TypeOf(*definition).Name());
    return nullptr;
}

int32_t MinionLogicFactory::GetBaseAttack() const {
    return configuration.PlayerDefinition->AttackPower;
}

int32_t MinionLogicFactory::GetBaseHealth() const {
    return configuration.PlayerDefinition->Health;
}

void RegisterConversionFactories(IConfigurator& world) {
    // Created by the world because its constructor also needs the battle configuration; the others
    // take only the world.
    world.CreateAndRegister<IMinionLogicFactory>();
    world.Register<IEnemyLogicFactory>(Make<IEnemyLogicFactory>(world));
    world.Register<IUnitEventReactionFactory>(Make<IUnitEventReactionFactory>(world));
    world.Register<IStatusFactory>(Make<IStatusFactory>(world));
    world.Register<IProjectileGeneratorFactory>(Make<IProjectileGeneratorFactory>(world));
    world.Register<IUnitSpecialActionFactory>(Make<IUnitSpecialActionFactory>(world));
    world.Register<IObjectiveLogicFactory>(Make<IObjectiveLogicFactory>(world));
    world.Register<IDropTransferAnimationFactory>(Make<IDropTransferAnimationFactory>(world));
}

}  // namespace Tarnwick
