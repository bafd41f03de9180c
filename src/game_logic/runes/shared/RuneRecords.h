// Runes: stacks of one definition and tier that a player owns, the four slots they are worn in, and the rune tables of
// the data. Each rune serves a minion family and an element, and unlocks gear bonuses by tier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct RuneDefinition;
using IRuneDefinition = RuneDefinition;
struct AUnlockCondition;
struct IRequirement;

/// A player holds at most one stack for each definition and tier.
struct Rune : SerializableObjectWithId {
    int64_t UserId = 0;
    int32_t Amount = 0;  // Never below 0; a merge deletes a stack that it empties.
    ItemTier Tier{};
    Selection<IRuneDefinition> Definition;

    static void Describe(TypeBuilder<Rune> type);
};

using IRune = Rune;

/// Four entries, each the id of the stack in that slot or 0.
struct EquippedRunes : SerializableObjectWithId {
    int64_t UserId = 0;
    std::vector<int64_t> Slots;

    static void Describe(TypeBuilder<EquippedRunes> type);
};

using IEquippedRunes = EquippedRunes;

/// One rune of `NewTier` out of `RequiredAmount` + 1 of `Tier`, of the same definition.
struct RuneMergeRecipe : SerializableObject {
    ItemTier Tier{};
    ItemTier NewTier{};
    int32_t RequiredAmount = 0;

    static void Describe(TypeBuilder<RuneMergeRecipe> type);
};

/// The stacks that a server action changed, in the order of the changes. A stack of 0 is gone.
struct RuneUpdateContextData : IContextData {
    std::vector<Ref<IRune>> UpdatedRunes;

    static void Describe(TypeBuilder<RuneUpdateContextData> type);
};

struct RuneDefinition : VersionContentDefinition {
    std::string DisplayName;  // "Rune/Name/..."
    Asset2DKeyDefinition Icon;
    std::string Description;  // "Rune/Description/..."
    EntityElement Element{};
    Selection<IMinionFamilyDefinition> MinionFamily;  // At most one worn rune for each family.
    std::vector<GearBonusSetup> Bonuses;              // A stack unlocks those of its tier and below.

    static void Describe(TypeBuilder<RuneDefinition> type);
};

/// Only the first row is read.
struct RuneSettingsDefinition : VersionContentDefinition {
    std::vector<Ref<RuneMergeRecipe>> MergeRecipes;
    [[deprecated("Remove this property after version 1.0.1")]] std::vector<Ref<AUnlockCondition>> SlotUnlocks;
    /// Each one met unlocks a slot; the first also opens the rune book.
    std::vector<Ref<IRequirement>> SlotRequirements;

    static void Describe(TypeBuilder<RuneSettingsDefinition> type);
};

using IRuneSettingsDefinition = RuneSettingsDefinition;

/// A random rune reward: a tier by weight, a definition (of one element, when set) and an amount.
struct RuneTemplateDefinition : VersionContentDefinition {
    Asset2DKeyDefinition Icon;
    std::vector<TierChance> TierChances;
    int32_t MinAmount = 0;
    int32_t MaxAmount = 0;  // Exclusive; equal to MinAmount for a fixed amount.
    std::optional<EntityElement> OptionalElement;

    static void Describe(TypeBuilder<RuneTemplateDefinition> type);
};

using IRuneTemplateDefinition = RuneTemplateDefinition;

/// The bonuses of the stack's definition that its tier has reached; none without a definition.
std::vector<Ref<IGearBonus>> UnlockedBonusesOf(const IRune& rune, const IRuneDefinition* definition);

void RegisterRuneRecords();

}  // namespace Tarnwick
