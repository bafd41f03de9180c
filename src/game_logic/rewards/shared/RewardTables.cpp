/*
 * Names the serialized fields of reward tables, converts between reward types and their stored
 * text, and merges two rolled tables. Merge copies the rows of the first table, then folds in
 * those of the second, with Stacks deciding which may share a row. It works on fresh rows from
 * BareCopy, so both inputs stay as they were.
 */
#include "game_logic/rewards/shared/RewardTables.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RewardTypeReference::Describe(TypeBuilder<RewardTypeReference> type) {
    type.Fields(FIELD(Name), FIELD(SelectionDefinition).With(RowReference{}), FIELD(Type));
}

void RewardInfo::Describe(TypeBuilder<RewardInfo> type) {
    type.Fields(FIELD(Name), FIELD(Asset2DKey));
}

void RewardRowDefinition::Describe(TypeBuilder<RewardRowDefinition> type) {
    type.Base<SerializableObject>().Fields(FIELD(Reference), FIELD(Min), FIELD(Max), FIELD(Probability),
                                           FIELD(ScalableDefinition), FIELD(PityDefinition));
}

void RewardTableDefinition::Describe(TypeBuilder<RewardTableDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(RewardRowDefinitions), FIELD(IsCumulative), FIELD(RewardInfo));
}

void RewardRow::Describe(TypeBuilder<RewardRow> type) {
    type.Base<SerializableObject>().Fields(FIELD(Reference), FIELD(Amount), FIELD(SeenVideo), FIELD(Claimed),
                                           FIELD(ScalableDefinition), FIELD(PityDefinition));
}

void RewardTable::Describe(TypeBuilder<RewardTable> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Rewards), FIELD(RewardInfo), FIELD(Index));
}

RewardTypeReference RewardTypeReference::To(RewardType type, int64_t definitionId) {
    // Name stays empty; the type is stored as its enum name, the form that Is compares with.
    return {.SelectionDefinition = definitionId, .Type = std::string(EnumName(type))};
}

// Tries the names first, then reads the text as a number by the enum's order: "2" gives Currency.
// Is compares names alone, so for that same text Is(Currency) is false.
std::optional<RewardType> RewardTypeReference::Kind() const {
    for (const RewardType kind : EnumValues<RewardType>()) {
        if (Is(kind)) return kind;
    }
    if (const auto number = TryParse<int32_t>(Type)) return static_cast<RewardType>(*number);
    return std::nullopt;
}

namespace {

// Gear and rune templates stay apart even when their references are equal, so each row remains a
// roll of its own. Letter case is ignored here, though the match in Merge is exact.
bool Stacks(const RewardTypeReference& reference) {
    constexpr RewardType rolledOneByOne[] = {RewardType::GearTemplate, RewardType::GearItem, RewardType::RuneTemplate};
    return std::ranges::none_of(
        rolledOneByOne, [&](RewardType kind) { return Text::EqualsIgnoreCase(reference.Type, EnumName(kind)); });
}

// Keeps just type, definition id and amount; the name and the seen and claimed marks fall back to
// their defaults. Being a new object, it can take a larger amount without changing the source row.
Ref<RewardRow> BareCopy(const RewardRow& row) {
    return Make<RewardRow>(
        RewardTypeReference{.SelectionDefinition = row.Reference.DefinitionId(), .Type = row.Reference.Type},
        row.Amount);
}

}  // namespace

Ref<RewardTable> RewardTableOperations::Merge(const RewardTable& first, const RewardTable& second) {
    const auto merged = Make<RewardTable>();
    // Either a name or an asset key is enough for the first table's info to win. It is taken
    // whole, so the two infos are not mixed.
    const bool firstHasInfo = !first.RewardInfo.Name.empty() || !first.RewardInfo.IsEmpty();
    merged->RewardInfo = firstHasInfo ? first.RewardInfo : second.RewardInfo;
    // Equal rows within the first table are not folded together.
    for (const auto& row : first.Rewards) merged->Rewards.push_back(BareCopy(*row));

    for (const auto& row : second.Rewards) {
        // The search also covers rows just added from the second table, so its own duplicates
        // stack too: 10 of a currency, then 3 and 4 more, end as one row of 17.
        const auto same = std::ranges::find_if(merged->Rewards, [&](const Ref<RewardRow>& other) {
            return other->Reference.Type == row->Reference.Type &&
                   other->Reference.DefinitionId() == row->Reference.DefinitionId();
        });
        if (same != merged->Rewards.end() && Stacks(row->Reference)) {
            (*same)->Amount = Numeric::SaturatingAdd((*same)->Amount, row->Amount);
        } else {
            merged->Rewards.push_back(BareCopy(*row));
        }
    }
    return merged;
}

void RegisterRewardTables() {
    RegisterDefinitions<RewardTableDefinition>();
    RegisterTypes<RewardRowDefinition, RewardRow, RewardTable>();
}

}  // namespace Tarnwick
