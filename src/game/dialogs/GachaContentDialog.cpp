/*
 * Data passes through three steps: ProcessRewardTables flattens the tables into entries with
 * probabilities, GroupByChance turns those into percentages and groups, and OnShow spawns one
 * section for each group, which in turn spawns a slot for each entry. TotalProbability changes its
 * unit in the second step, so entries must not go through GroupByChance twice. The dialog keeps
 * its sections and each section its slots, and OnClear takes them down in the reverse order.
 */
#include "game/dialogs/GachaContentDialog.h"

#include <cmath>
#include <set>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/RewardItemWidget.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "platform/assets/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {
namespace {

/// One entry for each tier that a gear or rune template can give, named after the template and the tier.
template <class Template>
void TierChanceCalculation(const Template& definition, const std::string& type, float probability,
                           std::vector<GachaContentItem>& items) {
    for (const auto& tier : definition.TierChances) {
        if (tier.Chance == 0) continue;
        // The tier is part of the name, so the later merge by name keeps tiers apart. A template
        // "Sword" at 0.2 with a chance of 0.5 for Common gives "SwordCommon" at 0.1.
        items.push_back({type, definition.Name + std::string(EnumName(tier.Tier)), definition.Id,
                         tier.Chance * probability, tier.Tier});
    }
}

// The factor is the product of the probabilities on the way down: a row of 0.5 in a table reached
// through a row of 0.2 counts 0.1. The set holds the nested tables now being expanded.
void ProcessRewardTable(const IRewardTableDefinition& table, float factor, const IVersionContent& content,
                        std::set<int64_t>& visited, std::vector<GachaContentItem>& items) {
    for (const auto& row : table.RewardRowDefinitions) {
        if (!row) continue;
        const auto kind = row->Reference.Kind();
        // The type text has to match the enum's name exactly; other rows are left out.
        if (!kind || row->Reference.Type != EnumName(*kind)) continue;
        const int64_t id = row->Reference.DefinitionId();
        const float probability = row->Probability * factor;
        // A definition that the content lacks adds no entry, so the percentages later spread over
        // the remaining ones. The tier stays at its default, Common.
        const auto add = [&](const auto& definition) {
            if (definition) items.push_back({row->Reference.Type, definition->Name, definition->Id, probability});
        };
        switch (*kind) {
            case RewardType::GearItem: add(content.Find<GearDefinition>(id)); break;
            case RewardType::Currency: add(content.Find<CurrencyDefinition>(id)); break;
            case RewardType::Skin: add(content.Find<SkinDefinition>(id)); break;
            case RewardType::GearTemplate:
                if (const auto gear = content.Find<GearTemplateDefinition>(id))
                    TierChanceCalculation(*gear, row->Reference.Type, probability, items);
                break;
            case RewardType::RuneTemplate:
                if (const auto rune = content.Find<RuneTemplateDefinition>(id))
                    TierChanceCalculation(*rune, row->Reference.Type, probability, items);
                break;
            case RewardType::NestedTable:
                if (const auto nested = content.Find<RewardTableDefinition>(id); nested && !visited.contains(id)) {
                    visited.insert(id);
                    ProcessRewardTable(*nested, probability, content, visited, items);
                    // Removed again after the expansion, so two rows can name the same nested
                    // table and both count, while a nested table that leads back to itself is not
                    // entered again.
                    visited.erase(id);
                }
                break;
            default: break;  // Experience, energy and the end of advertisements are no contents.
        }
    }
}

}  // namespace

std::vector<GachaContentItem> ProcessRewardTables(const std::vector<Ref<IRewardTableDefinition>>& tables,
                                                  const IVersionContent& content) {
    std::vector<GachaContentItem> items;
    for (const auto& table : tables) {
        if (!table) continue;
        std::set<int64_t> visited;
        // Each table starts at the full weight of 1. Two tables with one certain reward each
        // therefore add up to 2, and GroupByChance shows 50 percent for either reward.
        ProcessRewardTable(*table, 1, content, visited, items);
    }
    return items;
}

std::vector<std::vector<GachaContentItem>> GroupByChance(const std::vector<GachaContentItem>& items) {
    std::vector<GachaContentItem> merged;
    // Runs parallel to merged: sums[i] belongs to merged[i], so both must grow together. Adding in
    // double keeps many small probabilities from losing precision before the one conversion to
    // float.
    std::vector<double> sums;
    for (const auto& item : items) {
        auto same = std::ranges::find(merged, item.RewardName, &GachaContentItem::RewardName);
        if (same == merged.end()) {
            // The first entry of a name supplies the type, id and tier for all later ones.
            merged.push_back(item);
            sums.push_back(item.TotalProbability);
        } else {
            sums[size_t(same - merged.begin())] += item.TotalProbability;
        }
    }
    double total = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        merged[i].TotalProbability = float(sums[i]);
        total += merged[i].TotalProbability;
    }
    std::vector<std::vector<GachaContentItem>> groups;
    for (auto& item : merged) {
        // If no entry has a probability above 0, all get 0 percent instead of a division by zero.
        const float share = total > 0 ? item.TotalProbability * 100.f / float(total) : 0.f;
        // One of three equal entries has 33.333 percent, which becomes 3333.3, then 3333, then
        // 33.33. The three add up to 99.99.
        item.TotalProbability = float(std::nearbyint(double(share) * 100) / 100);  // Ties go to even.
        // Comparing floats exactly works because both sides went through the same rounding: 33.331
        // and 33.334 are both 33.33 by now.
        const auto group = std::ranges::find_if(
            groups, [&item](const auto& entries) { return entries.front().TotalProbability == item.TotalProbability; });
        if (group == groups.end()) {
            groups.push_back({item});
        } else {
            group->push_back(item);
        }
    }
    return groups;
}

void GachaContentWidget::Describe(TypeBuilder<GachaContentWidget> type) {
    type.Base<Poolable>().Fields(FIELD(rewardContainer), FIELD(headerText), FIELD(slotTemplate));
}

void GachaContentWidget::Clear() {
    for (const auto& slot : spawnedPoolables) Destroy(slot);
    spawnedPoolables.clear();
}

Task<> GachaContentWidget::Load(std::vector<GachaContentItem> items) {
    // Keeps the section alive while the loads below are awaited.
    const Ref<GachaContentWidget> self(this);
    Clear();
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    std::string percentage = "%";
    if (!items.empty()) {
        // All entries of a group share one percentage, so the first speaks for the section.
        const float chance = items.front().TotalProbability;
        percentage = formatting ? formatting->FormatPercentageLocalized(chance, false) : Format("{0}%", chance);
    }
    if (headerText)
        SetLocalized(headerText,
                     LocalizationExtensions::ToLocalized("UI/Gacha/ChanceInfo", {{"percentage", percentage}}));
    std::vector<Task<>> loads;
    for (const auto& item : items) {
        if (!rewardContainer) break;
        const auto slot = Assets::Instantiate(slotTemplate, rewardContainer);
        // Recorded before its load is awaited, so Clear also finds slots that are still loading.
        spawnedPoolables.push_back(slot);
        // The chance heads the section, so the entries show none of their own.
        if (const auto widget = slot->GetComponent<RewardItemWidget>())
            loads.push_back(widget->SetupFromReward(RewardItemWidgetData{
                .Type = item.RewardType, .DefinitionId = item.DefinitionId, .ItemTier = item.ItemTier}));
    }
    for (auto& load : loads) co_await load;
}

void GachaContentDialog::Describe(TypeBuilder<GachaContentDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(infoText), FIELD(otherInfoText), FIELD(boxImage), FIELD(contentParent),
                                    FIELD(sectionTemplate));
}

Task<> GachaContentDialog::OnShow(Ref<GachaContentDialogData> data) {
    const Ref<GachaContentDialog> self(this);
    const auto content = CommonLocator::Get<IVersionContent>();
    // The image is awaited before any section is created; an empty key leaves the view's image
    // alone.
    if (boxImage && !data->Asset2DKey.empty()) co_await boxImage->SetImage(data->Asset2DKey);
    std::vector<Task<>> loads;
    for (auto& group : GroupByChance(ProcessRewardTables(data->Rewards, *content))) {
        if (!contentParent) break;
        const auto section = Assets::Instantiate(sectionTemplate, contentParent)->GetComponent<GachaContentWidget>();
        contentWidgets.push_back(section);
        loads.push_back(section->Load(std::move(group)));
    }
    for (auto& load : loads) co_await load;
}

void GachaContentDialog::OnClear() {
    for (const auto& section : contentWidgets) {
        // The slots go first, because the section's own list is the only record of them.
        section->Clear();
        Destroy(Ref<SceneObject>(section->GetSceneObject()));
    }
    contentWidgets.clear();
}

}  // namespace Tarnwick
