/*
 * Makes gear items for a player from definitions or a random template, and stores them. The
 * single-item overload does the lookup and the adding; the list overloads call it without saving,
 * then save and update the statistics once for the batch. Random creation first filters the
 * definitions, then rolls a tier by weight. Unknown ids are logged and yield no item, so callers
 * must expect null or a shorter list.
 */
#include "game_logic/gear/server/GearCreator.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

/// Raises a statistic that holds a highest value reached up to `reached`; it never goes down.
void RaiseToAtLeast(IStatisticsCollector& statistics, const ActionContext& context, int64_t definitionId,
                    int64_t reached) {
    // An id of 0 stands for a statistic that is not configured.
    if (definitionId == 0) return;
    const int64_t current = statistics.GetUserStatistic(context, definitionId)->Value;
    // The collector takes a difference, not a new value: with 3 stored and 5 reached, 2 is sent.
    if (reached > current) statistics.UpdateStatistic(context, definitionId, reached - current);
}

}  // namespace

// Each tier owns a stretch of the total as wide as its weight. With weights 70, 25 and 5 the total
// is 100, and the sorted order is 5, 25, 70. A roll of 0.2 gives 20: it is not below 5, so 15
// remains, which is below 25 and picks that tier. The weights need not add up to 100 or to 1.
ItemTier GearCreator::GetRandomRarity(double roll, const std::vector<TierChance>& chances) {
    double total = 0;
    for (const auto& chance : chances) total += chance.Chance;
    std::vector<TierChance> sorted = chances;
    // Stable, so tiers of equal weight keep their listed order and the same roll gives the same
    // tier.
    std::ranges::stable_sort(sorted, {}, &TierChance::Chance);
    double threshold = total * roll;
    for (const auto& chance : sorted) {
        if (threshold < chance.Chance) return chance.Tier;
        threshold -= chance.Chance;
    }
    // Reached when the list is empty, when the weights are all zero, or when rounding carries the
    // walk past the last entry. An empty list gives Common.
    ItemTier lowest = chances.empty() ? ItemTier::Common : chances.front().Tier;
    for (const auto& chance : chances) lowest = std::min(lowest, chance.Tier);
    return lowest;
}

Ref<GearItem> GearCreator::CreateFromDefinition(const ActionContext& context, int64_t definitionId,
                                                std::optional<ItemTier> tier, bool save) {
    const auto definition = definitions->Get(definitionId);
    if (!definition) {
        Log::Error(Format("Gear definition {0} not found", definitionId));
        return nullptr;
    }
    const auto item = Make<GearItem>();
    item->Definition = definitionId;
    item->Tier = tier.value_or(definition->Tier);
    item->UserId = context->Session->UserId;
    items->Add(item);
    // With save off, the item is added but neither saved nor counted; the caller must do both, as
    // the list overloads below do.
    if (!save) return item;

    items->Save();
    UpdateStatistics(context, {item});
    return item;
}

std::vector<Ref<GearItem>> GearCreator::CreateFromDefinition(const ActionContext& context,
                                                             const std::vector<int64_t>& definitionIds,
                                                             std::optional<ItemTier> tier) {
    std::vector<Ref<GearItem>> created;
    for (const int64_t id : definitionIds) {
        // Unknown ids drop out, so positions in the result need not match positions in
        // definitionIds. An id named twice makes two items.
        if (const auto item = CreateFromDefinition(context, id, tier, false)) created.push_back(item);
    }
    if (created.empty()) return created;
    items->Save();
    UpdateStatistics(context, created);
    return created;
}

// Here each entry brings its own tier. The parameter hides the repository member of the same name,
// so the lookup has to happen in the single-item overload.
std::vector<Ref<GearItem>> GearCreator::CreateFromDefinition(
    const ActionContext& context, const std::vector<std::pair<int64_t, ItemTier>>& definitions) {
    std::vector<Ref<GearItem>> created;
    for (const auto& [id, tier] : definitions) {
        if (const auto item = CreateFromDefinition(context, id, tier, false)) created.push_back(item);
    }
    if (created.empty()) return created;
    items->Save();
    UpdateStatistics(context, created);
    return created;
}

Ref<GearItem> GearCreator::CreateFromTemplate(const ActionContext& context, int64_t templateId) {
    std::vector<Ref<GearDefinition>> kept;
    for (const auto& definition : definitions->GetAll()) {
        // Tokens and withdrawn definitions must not come out of a random draw.
        if (!definition->Token && !definition->IsRemoved) kept.push_back(definition);
    }
    const auto recipe = templates->Get(templateId);
    if (!recipe) {
        Log::Error(Format("Gear template {0} not found", templateId));
        return nullptr;
    }
    const auto item = GearCalculator::CreateRandomGear(
        kept, recipe->OptionalItemSlot, context->Session->UserId,
        [&](double roll) { return GetRandomRarity(roll, recipe->TierChances); }, recipe->RelicChance);
    items->Add(item);
    items->Save();
    UpdateStatistics(context, {item});
    return item;
}

void GearCreator::UpdateStatistics(const ActionContext& context, const std::vector<Ref<GearItem>>& created) {
    const auto settings = mergeSettings->GetDefault();
    auto* statistics = server.Find<IStatisticsCollector>();
    if (!settings || !statistics || created.empty()) return;

    // Rises by one per call, however many items the batch holds.
    if (!settings->GetGearStatisticDefinition.IsEmpty())
        statistics->UpdateStatistic(context, settings->GetGearStatisticDefinition, 1);
    int64_t best = 0;
    // The statistic holds the tier's number plus one, so a tier numbered 4 is stored as 5.
    for (const auto& item : created) best = std::max<int64_t>(best, static_cast<int64_t>(item->Tier) + 1);
    RaiseToAtLeast(*statistics, context, settings->ReachGearRarityStatisticDefinition, best);
    RaiseToAtLeast(*statistics, context, settings->ReachGearLevelStatisticDefinition, 1);
}

}  // namespace Tarnwick
