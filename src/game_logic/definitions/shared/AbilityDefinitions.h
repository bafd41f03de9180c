// What level-ups offer: abilities, the trees that group them, and the pools that chests draw from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class AbilityRarity { Common, Uncommon, Rare, Epic, Legendary, Evolution, Unlock };
ENUM_NAMES(AbilityRarity, Common, Uncommon, Rare, Epic, Legendary, Evolution, Unlock);

struct RaritySettings {
    AbilityRarity Rarity{};
    int32_t Weight = 0;

    static void Describe(TypeBuilder<RaritySettings> type);
};

/// Withdraws an ability from the offers.
struct IAbilityExclusivity : SerializableObject {
    bool Disjunctive = false;  // Any one entry withdraws it; otherwise it takes all of them.

    static void Describe(TypeBuilder<IAbilityExclusivity> type);
};

struct AbilityDefinitionExclusivity : IAbilityExclusivity {
    std::vector<Selection<IAbilityDefinition>> LeaveOnAbility;

    static void Describe(TypeBuilder<AbilityDefinitionExclusivity> type);
};

struct AbilityTreeDefinitionExclusivity : IAbilityExclusivity {
    std::vector<Selection<IAbilityTreeDefinition>> LeaveOnAbility;

    static void Describe(TypeBuilder<AbilityTreeDefinitionExclusivity> type);
};

struct MultipleExclusivity : IAbilityExclusivity {
    std::vector<Ref<IAbilityExclusivity>> Exclusivities;

    static void Describe(TypeBuilder<MultipleExclusivity> type);
};

struct AbilityDefinition : VersionContentDefinition {
    std::string DisplayName;
    int32_t Weight = 0;
    Asset2DKeyDefinition Icon;
    std::string Description;
    std::vector<Ref<IAbilityOperation>> Operations;
    AbilityRarity Rarity{};
    int32_t LevelAmount = 0;  // The levels that its tree gains.
    std::string UpgradeType;  // One offer never holds two of a tree with the same label.
    std::string StatsValue;
    std::string StatsText;
    bool TrackCapacity = true;  // Counts towards the tree's bounds.
    Ref<IAbilityExclusivity> ExclusivityCondition;

    static void Describe(TypeBuilder<AbilityDefinition> type);
};

enum class AbilityType { Weapon, Minion, Hex, Passive, None };
ENUM_NAMES(AbilityType, Weapon, Minion, Hex, Passive, None);

enum class AbilityBoundType { Min, Max };
ENUM_NAMES(AbilityBoundType, Min, Max);

/// A limit on the total that a tree's abilities add to one property.
struct AbilityBounds {
    using BoundType = AbilityBoundType;

    std::string Path;
    AbilityBoundType Border{};
    float Amount = 0;

    static void Describe(TypeBuilder<AbilityBounds> type);
};

/// One line of upgrades: a weapon, a family, a hex or a passive.
struct AbilityTreeDefinition : VersionContentDefinition {
    int32_t AccountLevelUnlock = 0;
    int32_t MinLevel = 0;  // Offered only above this battle level.
    bool ActiveAbility = false;
    bool Evolution = false;  // Evolves at LevelOfEvo.
    bool IgnoreRarities = false;
    bool WeaponAbility = false;
    std::string AbilityTreeDependency;  // Obsolete.
    Selection<IMinionFamilyDefinition> OptionalMinionFamily;
    Selection<IAbilityTreeDefinition> EvolutionDependency;  // Must be owned before the evolution is offered.
    std::vector<Selection<IAbilityDefinition>> Abilities;
    std::vector<Selection<IAbilityDefinition>> SkeletalAbilities;
    std::vector<Selection<IAbilityDefinition>> SpectralAbilities;
    std::vector<Selection<IAbilityDefinition>> DemonicAbilities;
    std::vector<Selection<IAbilityDefinition>> Evolutions;
    int32_t Weight = 0;
    int32_t LevelOfEvo = 0;
    float WeightMultiplierPerLevel = 1;
    bool DoNotAutoInclude = false;  // Obsolete.
    std::vector<Tarnwick::AbilityBounds> AbilityBounds;
    AbilityType AbilityType{};

    static void Describe(TypeBuilder<AbilityTreeDefinition> type);
};

enum class AbilityPoolTypes { Evolved, Default, SpecialPool, PassiveDefault, ActiveDefault };
ENUM_NAMES(AbilityPoolTypes, Evolved, Default, SpecialPool, PassiveDefault, ActiveDefault);

/// A named special pool.
struct AbilityPoolSelection {
    std::string PoolName;
    std::vector<Selection<IAbilityTreeDefinition>> AbilityTrees;

    static void Describe(TypeBuilder<AbilityPoolSelection> type);
};

struct AbilityPoolType {
    AbilityPoolTypes AbilityPool{};
    std::string SpecialPoolName;

    static void Describe(TypeBuilder<AbilityPoolType> type);
};

namespace AbilityTreeDefinitionInterfaceExtension {
/// The tree's list for an element; a passive tree has only one. With no element, a hex takes Skeletal and any other
/// tree that of its family's default minion. Neutral is logged as an error and read as Skeletal.
const std::vector<Selection<IAbilityDefinition>>& PickAbilities(const IAbilityTreeDefinition& tree,
                                                                std::optional<EntityElement> element = {});
}  // namespace AbilityTreeDefinitionInterfaceExtension

void RegisterAbilityDefinitions();

}  // namespace Tarnwick
