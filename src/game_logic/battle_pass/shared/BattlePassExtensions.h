// The stateless rules of the season passes, which the server, the client and the screens share: when a run ends,
// which status a record has, how a run starts and ends, which stage a points total has reached, what a stage pays,
// and which definition a record moves on to. Records are changed in place.
#pragma once

#include <functional>
#include <vector>

#include "framework/core/ITime.h"
#include "game_logic/battle_pass/shared/BattlePass.h"

namespace Tarnwick::BattlePassExtensions {

/// Whether a requirement holds for the player, on whichever side asks.
using RequirementTest = std::function<bool(const Ref<IRequirement>& requirement)>;
/// Restarts the player's points for a run of that definition.
using ResetAction = std::function<void(const IBattlePassDefinition& definition)>;
using Definitions = std::vector<Ref<IBattlePassDefinition>>;

/// The end of the current run, as a date: a calendar month from its first day, or the duration and down time.
DateTime GetTotalDuration(const IBattlePass& battlePass, const IBattlePassDefinition& definition);
/// Active or in its down time.
bool IsBattlePassActive(const IBattlePass& battlePass);
/// None, logged, when the table that the reward names is missing.
Ref<IRewardTableDefinition> GetRewardTable(const BattlePassStageReward& reward);

/// Moves an Active or Downtime record on by the clock.
void UpdateStatus(IBattlePass& battlePass, const IBattlePassDefinition& definition, const ITime& time);
/// Starts a run: no paid tracks, fresh stages, Active.
void ActivateBattlePass(IBattlePass& battlePass, const IBattlePassDefinition& definition, const ITime& time);
/// Ends the run without successor; the definition and the start date stay.
void ClearBattlePass(IBattlePass& battlePass);
/// Appends one unclaimed stage for each stage of the definition.
void CreateStages(IBattlePass& battlePass, const IBattlePassDefinition& definition);

/// The first stage that the points have not reached, or the last one.
int32_t GetCurrentStageIndex(const IBattlePassDefinition& definition, int32_t points);
/// The points that reaching the stage takes, with the repeats of a repeatable last stage. Throws
/// IndexOutOfRangeException for an index past the last stage.
int32_t GetRequiredAmount(const IBattlePass& battlePass, const IBattlePassDefinition& definition, int32_t stageIndex,
                          bool& isLastStage);
/// Whether the index names a stage of both the record and the definition.
bool IsStageIndexValid(const IBattlePass& battlePass, const IBattlePassDefinition& definition, int32_t stageIndex);

/// The definition of the record's next run: a monthly one again, else the first of its type in table order whose
/// requirement holds, that it has not run once already if it may run only once, and whose date window has not
/// closed. None when there is no such definition. A one-time definition that is chosen is noted on the record.
Ref<IBattlePassDefinition> GetBattlePassDefinition(const Definitions& definitions, IBattlePass& battlePass,
                                                   const Ref<IBattlePassDefinition>& current,
                                                   const RequirementTest& isMet, const ITime& time);
/// Starts the next run of an Inactive or Expired record, or clears an Expired one that has none, resetting the
/// points either way. Gives the definition of the run that it started, or none.
Ref<IBattlePassDefinition> UpdateBattlePass(IBattlePass& battlePass, const Ref<IBattlePassDefinition>& current,
                                            const RequirementTest& isMet, const ITime& time, const ResetAction& reset,
                                            const Definitions& definitions);

inline constexpr BattlePassType BattlePass = BattlePassType::BattlePass;
inline constexpr BattlePassType LiveOpsEvent = BattlePassType::LiveOpsEvent;

}  // namespace Tarnwick::BattlePassExtensions
