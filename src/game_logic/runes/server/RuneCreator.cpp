/*
 * Rolls rune rewards from templates and books rewards into the player's stacks. The two steps are
 * separate: a roll changes no stored data, and its result takes effect once it is passed to
 * AddRuneRewards. That method updates or creates the stacks, saves them once for the whole batch,
 * then reports the total to the statistics and the changed stacks to the client.
 */
#include "game_logic/runes/server/RuneCreator.h"

#include "framework/core/Generators.h"
#include "framework/core/RandomExtensions.h"
#include "framework/logging/Log.h"
#include "game_logic/gear/server/GearCreator.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

RuneCreator::RuneCreator(ServerRegistry& server) : ServerPart(server), random(Make<XorShift128p>()) {}

std::optional<RuneReward> RuneCreator::TryCreateFromTemplate(int64_t templateId) {
    std::vector<Ref<RuneDefinition>> definitions;
    if (!Content().TryGetAll(definitions)) {
        Log::Error("Failed to find rune definitions");
        return std::nullopt;
    }
    Ref<RuneTemplateDefinition> recipe;
    if (!Content().TryGet(templateId, recipe)) {
        Log::Error(Format("Failed to find the rune template{0}", templateId));
        return std::nullopt;
    }
    const ItemTier tier = GearCreator::GetRandomRarity(random->NextDouble(), recipe->TierChances);
    std::vector<Ref<RuneDefinition>> candidates;
    for (const auto& definition : definitions) {
        // A template without an element leaves every definition as a candidate.
        if (!recipe->OptionalElement || definition->Element == *recipe->OptionalElement)
            candidates.push_back(definition);
    }
    const auto chosen = RandomExtensions::RandomElement(candidates, *random);
    // Reached when no candidate is left, for instance because no definition has the template's
    // element.
    if (!chosen) {
        Log::Error("Failed to randomly select the rune definition");
        return std::nullopt;
    }
    const int32_t amount = random->Next(recipe->MinAmount, recipe->MaxAmount);
    return RuneReward{.RuneDefinitionId = chosen->Id, .Tier = tier, .Amount = amount};
}

void RuneCreator::AddRuneRewards(const ActionContext& context, const std::vector<RuneReward>& rewards) {
    const int64_t userId = context->Session->UserId;
    const auto changed = Make<RuneUpdateContextData>();
    int64_t total = 0;
    for (const RuneReward& reward : rewards) {
        auto stack = runes->Get(userId, reward.RuneDefinitionId, reward.Tier);
        if (stack) {
            // Stops at the numeric limit, where a plain addition would overflow.
            stack->Amount = Numeric::SaturatingAdd(stack->Amount, reward.Amount);
        } else {
            stack = Make<Rune>();
            stack->UserId = userId;
            stack->Amount = reward.Amount;
            stack->Tier = reward.Tier;
            stack->Definition = reward.RuneDefinitionId;
            runes->Add(stack);
        }
        // Sums the granted amounts in 64 bits, so a stack held at its limit does not lower the
        // statistic.
        total += reward.Amount;
        changed->UpdatedRunes.push_back(stack);
    }
    runes->Save();

    const auto settings = Content().FirstOrDefault<GameSettingsDefinition>();
    auto* statistics = server.Find<IStatisticsCollector>();
    // The statistic is optional. Without settings, collector or a configured statistic, the runes
    // are still saved and sent.
    if (settings && statistics && !settings->GetRuneStatisticDefinition.IsEmpty())
        statistics->UpdateStatistic(context, settings->GetRuneStatisticDefinition, total);
    // The client's handler for this data overwrites stacks by id, so one listed twice does no
    // harm.
    context->Add(changed);
}

}  // namespace Tarnwick
