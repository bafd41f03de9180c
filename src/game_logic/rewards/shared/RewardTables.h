// What a reward can give before it is rolled, and what a roll produced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct PityDefinition;
using IPityDefinition = PityDefinition;

enum class RewardType { GearItem, GearTemplate, Currency, Xp, Energy, AdFreeUnlock, NestedTable, RuneTemplate, Skin };
ENUM_NAMES(RewardType, GearItem, GearTemplate, Currency, Xp, Energy, AdFreeUnlock, NestedTable, RuneTemplate, Skin);

/// Stored like a Selection, but not bound to one table.
struct AnySelection : IDefinitionSelection {
    AnySelection(int64_t definitionId = 0) { DefinitionId = definitionId; }
};

struct RewardTypeReference {
    std::string Name;
    AnySelection SelectionDefinition;  // A row of the table that `Type` implies.
    std::string Type;                  // The name of a RewardType.

    static RewardTypeReference To(RewardType type, int64_t definitionId = 0);

    int64_t DefinitionId() const { return SelectionDefinition; }
    bool Is(RewardType kind) const { return Type == EnumName(kind); }
    /// None when `Type` is neither a member's exact name nor a number.
    std::optional<RewardType> Kind() const;

    static void Describe(TypeBuilder<RewardTypeReference> type);
};

struct RewardInfo {
    std::string Name;
    std::string Asset2DKey;

    bool IsEmpty() const { return Asset2DKey.empty(); }

    static void Describe(TypeBuilder<RewardInfo> type);
};

struct RewardRowDefinition : SerializableObject {
    RewardTypeReference Reference{};
    int32_t Min = 0;  // Both included: the amount, or how often a nested table is rolled.
    int32_t Max = 0;
    float Probability = 0;  // From 0 to 1; a weight in a cumulative table.
    Selection<IScalableDefinition> ScalableDefinition;
    Selection<IPityDefinition> PityDefinition;

    bool IsNestedTable() const { return Reference.Is(RewardType::NestedTable); }
    bool IsGearTemplateTable() const { return Reference.Is(RewardType::GearTemplate); }

    static void Describe(TypeBuilder<RewardRowDefinition> type);
};

using IRewardRowDefinition = RewardRowDefinition;

struct RewardTableDefinition : VersionContentDefinition {
    std::vector<Ref<RewardRowDefinition>> RewardRowDefinitions;
    bool IsCumulative = false;  // One row is picked by weight; otherwise each is rolled by itself.
    RewardInfo RewardInfo{};

    static void Describe(TypeBuilder<RewardTableDefinition> type);
};

struct RewardRow : SerializableObject {
    RewardTypeReference Reference{};
    int32_t Amount = 0;
    bool SeenVideo = false;
    bool Claimed = false;
    Selection<IScalableDefinition> ScalableDefinition;
    Selection<IPityDefinition> PityDefinition;

    RewardRow() = default;
    RewardRow(RewardTypeReference reference, int32_t amount) : Reference(std::move(reference)), Amount(amount) {}

    static void Describe(TypeBuilder<RewardRow> type);
};

using IRewardRow = RewardRow;

/// The outcome of a roll.
struct RewardTable : SerializableObjectWithId {
    std::vector<Ref<RewardRow>> Rewards;
    RewardInfo RewardInfo{};
    int32_t Index = 0;

    void AddRange(const std::vector<Ref<RewardRow>>& rows) { Rewards.insert(Rewards.end(), rows.begin(), rows.end()); }
    void AddRange(const RewardTable& other) { AddRange(other.Rewards); }

    static void Describe(TypeBuilder<RewardTable> type);
};

namespace RewardTableOperations {
/// A new table in which the rows of `second` stack onto equal rows, except gear and runes. Its rows carry neither
/// scaling nor pity.
Ref<RewardTable> Merge(const RewardTable& first, const RewardTable& second);
}  // namespace RewardTableOperations

void RegisterRewardTables();

}  // namespace Tarnwick
