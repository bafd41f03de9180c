/*
 * Holds the rules for a pass's life and its points, working only on the record, the definitions
 * and the clock it is given; nothing here saves. A caller runs UpdateStatus first, which moves a
 * run on to Downtime or Expired, and then UpdateBattlePass, which acts only on an Inactive or
 * Expired record. That one asks GetBattlePassDefinition for a successor and either activates the
 * record on it or clears it.
 */
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"

#include <algorithm>

#include "game_logic/requirements/shared/Requirements.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"

namespace Tarnwick::BattlePassExtensions {

namespace {

DateTime FirstOfMonth(DateTime date) {
    return DateTime(date.Year(), date.Month(), 1, 0, 0, 0, DateTimeKind::Utc);
}

/// Where a run on the definition would start now.
DateTime StartOfRun(const IBattlePassDefinition& definition, DateTime now) {
    // Tested first, so a monthly pass ignores any date window. A run begun on 20 May still starts
    // on 1 May and has only the rest of the month left.
    if (definition.IsRepeatingEveryMonth) return FirstOfMonth(now);
    if (const auto window = As<RequirementDate>(definition.Requirement)) return window->WindowAt(now).first;
    return now;
}

bool IsOneTime(const IBattlePassDefinition& definition) {
    // A requirement of another type gives null here and so counts as repeatable.
    const auto plain = As<Requirement>(definition.Requirement);
    return plain && plain->OneTimeEvent;
}

}  // namespace

DateTime GetTotalDuration(const IBattlePass& battlePass, const IBattlePassDefinition& definition) {
    // Taken from the start of the month, with Duration and DownTime left out: a run of 1 March
    // ends on 1 April. Otherwise both are added, so 20 days and a DownTime of 2 end after 22.
    if (definition.IsRepeatingEveryMonth) return FirstOfMonth(battlePass.StartingDate).AddMonths(1);
    return battlePass.StartingDate.AddClamped(definition.Duration).AddClamped(definition.DownTime);
}

bool IsBattlePassActive(const IBattlePass& battlePass) {
    return battlePass.Status != BattlePassStatus::Inactive && battlePass.Status != BattlePassStatus::Expired;
}

Ref<IRewardTableDefinition> GetRewardTable(const BattlePassStageReward& reward) {
    if (reward.IsSelectionReward) return reward.SelectionRewardDefinition.Get();
    return reward.RewardDefinition;
}

void UpdateStatus(IBattlePass& battlePass, const IBattlePassDefinition& definition, const ITime& time) {
    // The status only moves forward here; leaving Inactive or Expired is up to UpdateBattlePass.
    if (battlePass.Status != BattlePassStatus::Active && battlePass.Status != BattlePassStatus::Downtime) return;
    const DateTime now = time.DateTime();
    const DateTime end = GetTotalDuration(battlePass, definition);
    // Checked before the downtime, so a run not looked at for long goes straight from Active to
    // Expired. At exactly the end it is not yet expired.
    if (now > end) {
        battlePass.Status = BattlePassStatus::Expired;
    } else if (now > end.AddClamped(-definition.DownTime)) {
        battlePass.Status = BattlePassStatus::Downtime;
    }
}

void ActivateBattlePass(IBattlePass& battlePass, const IBattlePassDefinition& definition, const ITime& time) {
    battlePass.IsAdvancedPassActive = false;
    battlePass.IsPremiumPassActive = false;
    battlePass.DefinitionId = definition.Id;
    // CreateStages appends, so the old stages must go first or the new run would keep them and
    // their claims.
    battlePass.Stages.clear();
    battlePass.StartingDate = StartOfRun(definition, time.DateTime());
    battlePass.Status = BattlePassStatus::Active;
    battlePass.LastRewardClaimedCount = 0;
    CreateStages(battlePass, definition);
}

// DefinitionId, StartingDate and LastRewardClaimedCount keep their old values until
// ActivateBattlePass overwrites them.
void ClearBattlePass(IBattlePass& battlePass) {
    battlePass.IsAdvancedPassActive = false;
    battlePass.IsPremiumPassActive = false;
    battlePass.Stages.clear();
    battlePass.Status = BattlePassStatus::Inactive;
}

void CreateStages(IBattlePass& battlePass, const IBattlePassDefinition& definition) {
    for (size_t index = 0; index < definition.StageDefinitions.size(); ++index)
        battlePass.Stages.push_back({.DefinitionSlotIndex = static_cast<int32_t>(index)});
}

int32_t GetCurrentStageIndex(const IBattlePassDefinition& definition, int32_t points) {
    int64_t sum = 0;
    const auto& stages = definition.StageDefinitions;
    for (size_t index = 0; index < stages.size(); ++index) {
        sum += stages[index].RequiredBattlePassPoints;
        // Reaching a total exactly completes the stage: with stages of 10, 20 and 30 points, 9
        // points give index 0, 10 give 1, and 60 or more stay on 2.
        if (sum > points) return static_cast<int32_t>(index);
    }
    return stages.empty() ? 0 : static_cast<int32_t>(stages.size() - 1);
}

int32_t GetRequiredAmount(const IBattlePass& battlePass, const IBattlePassDefinition& definition, int32_t stageIndex,
                          bool& isLastStage) {
    const auto& stages = definition.StageDefinitions;
    if (stageIndex >= static_cast<int32_t>(stages.size()))
        throw IndexOutOfRangeException("No stage " + std::to_string(stageIndex) + " in " + definition.Name);
    int32_t sum = 0;
    for (int32_t index = 0; index <= stageIndex; ++index)
        sum = Numeric::SaturatingAdd(sum, stages[index].RequiredBattlePassPoints);
    isLastStage = stageIndex == static_cast<int32_t>(stages.size()) - 1;
    if (isLastStage && definition.IsLastRewardClaimableMultipleTimes) {
        // Each earlier claim adds the last stage once more: with stages of 10, 20 and 30 the first
        // claim needs 60, and after two claims the next needs 120. The product is taken in 64 bits
        // and clamped before the cast, so it cannot wrap.
        const int64_t repeats =
            int64_t{stages[stageIndex].RequiredBattlePassPoints} * battlePass.LastRewardClaimedCount;
        sum = Numeric::SaturatingAdd(sum, static_cast<int32_t>(std::clamp<int64_t>(repeats, INT32_MIN, INT32_MAX)));
    }
    return sum;
}

bool IsStageIndexValid(const IBattlePass& battlePass, const IBattlePassDefinition& definition, int32_t stageIndex) {
    // Both lists are checked because the record's stages may differ in number from the
    // definition's.
    return stageIndex >= 0 && stageIndex < static_cast<int32_t>(battlePass.Stages.size()) &&
           stageIndex < static_cast<int32_t>(definition.StageDefinitions.size());
}

Ref<IBattlePassDefinition> GetBattlePassDefinition(const Definitions& definitions, IBattlePass& battlePass,
                                                   const Ref<IBattlePassDefinition>& current,
                                                   const RequirementTest& isMet, const ITime& time) {
    // A monthly pass succeeds itself, without a look at its requirement or at the other
    // definitions.
    if (current->IsRepeatingEveryMonth) return current;
    const DateTime now = time.DateTime();
    for (const auto& candidate : definitions) {
        if (!candidate || candidate->Type != current->Type) continue;
        const bool oneTime = IsOneTime(*candidate);
        if (oneTime && std::ranges::find(battlePass.OneTimeBattlePassDefinitions, candidate->Id) !=
                           battlePass.OneTimeBattlePassDefinitions.end())
            continue;
        if (!isMet(candidate->Requirement)) continue;
        // A run that starts at the opening of a date window may be over already; starting it would only expire it
        // again at once, and clear the player's claims each time.
        if (!candidate->IsRepeatingEveryMonth) {
            // With a window opened on 1 June, a Duration of 7 days and a DownTime of 1, the
            // candidate is passed over once 9 June has begun.
            const DateTime start = StartOfRun(*candidate, now);
            if (now > start.AddClamped(candidate->Duration).AddClamped(candidate->DownTime)) continue;
        }
        // Choosing a one-time definition uses it up, so a second call would pass it over. A caller
        // must start the run that it gets back.
        if (oneTime) battlePass.OneTimeBattlePassDefinitions.push_back(candidate->Id);
        return candidate;
    }
    return nullptr;
}

Ref<IBattlePassDefinition> UpdateBattlePass(IBattlePass& battlePass, const Ref<IBattlePassDefinition>& current,
                                            const RequirementTest& isMet, const ITime& time, const ResetAction& reset,
                                            const Definitions& definitions) {
    // Null means that no run was started: the old one still goes on, or there is no successor.
    if (battlePass.Status != BattlePassStatus::Inactive && battlePass.Status != BattlePassStatus::Expired)
        return nullptr;
    const auto next = GetBattlePassDefinition(definitions, battlePass, current, isMet, time);
    if (battlePass.Status == BattlePassStatus::Inactive) {
        if (!next) return nullptr;
        ActivateBattlePass(battlePass, *next, time);
        reset(*next);
        return next;
    }
    if (!next) {
        // Without a successor, the reset can only use the definition of the run that ended.
        reset(*current);
        ClearBattlePass(battlePass);
        return nullptr;
    }
    reset(*next);
    ActivateBattlePass(battlePass, *next, time);
    return next;
}

}  // namespace Tarnwick::BattlePassExtensions
