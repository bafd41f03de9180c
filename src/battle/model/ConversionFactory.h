// Turns a definition into its logic object, by the definition's exact class. The world makes the object, so its
// constructor gets the definition and whatever services it names.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "battle/model/Fwd.h"
#include "ecs/IConfigurator.h"

namespace Tarnwick {

/// The part that is compiled once.
class AConversionFactory : public virtual IECSService {
public:
    explicit AConversionFactory(IConfigurator& configurator) : configurator(configurator) {}

protected:
    using Creator = Ref<Object> (*)(IConfigurator&, Object& definition);

    void Add(const std::type_info& definitionType, Creator creator);
    Ref<Object> Convert(Object* definition) const;

private:
    IConfigurator& configurator;
    std::unordered_map<std::type_index, Creator> factories;
};

template <class TInput, class TOutput>
class ConversionFactory : public AConversionFactory {
public:
    using AConversionFactory::AConversionFactory;

    /// A new object each time. None for no definition, and, with an error logged, for a class that has no creator.
    Ref<TOutput> Create(const Ref<TInput>& definition) const { return Cast<TOutput>(Convert(definition.GetObject())); }

    /// Leaves out what converts to none.
    template <class List = std::vector<Ref<TOutput>>>
    List CreateAll(const std::vector<Ref<TInput>>& definitions) const {
        List logics;
        for (const auto& definition : definitions) {
            if (auto logic = Create(definition)) logics.push_back(std::move(logic));
        }
        return logics;
    }

    /// A second creator for one class is logged and ignored.
    template <std::derived_from<TInput> TDefinition, std::derived_from<TOutput> TLogic>
    void CreateFactory() {
        Add(typeid(TDefinition), [](IConfigurator& world, Object& definition) -> Ref<Object> {
            return world.Create<TLogic>(Ref<TDefinition>(Cast<TDefinition>(&definition)));
        });
    }
};

class MinionLogicFactory final : public ConversionFactory<IMinionLogicDefinition, IMinionLogic> {
public:
    MinionLogicFactory(IConfigurator& configurator, IBattleConfiguration& configuration)
        : ConversionFactory(configurator), configuration(configuration) {}

    // The hero's, which a minion's multipliers scale.
    int32_t GetBaseAttack() const;
    int32_t GetBaseHealth() const;

private:
    IBattleConfiguration& configuration;
};

/// Registers the eight factories with a world that holds its configuration. They start empty.
void RegisterConversionFactories(IConfigurator& world);

}  // namespace Tarnwick
