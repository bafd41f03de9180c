/*
 * Runs a player's battles on the server, from the start through the wave reports to the finish,
 * the doubled reward or the abandon. One ActiveStage row carries the run between actions:
 * StartStage resets and fills it, GenerateWaveReward overwrites its state and adds to its
 * AccumulatedReward, FinishStage pays that table out and clears the stage, and DoubleReward pays
 * its currencies once more. Reported results are held against the stage's definition and the
 * server's uptime before they are stored or paid. The start times and earlier kills used for that
 * last only for one launch, so a resumed battle is bounded differently from a fresh one.
 */
#include "game_logic/stage/server/StageService.h"

#include <algorithm>

#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/data_library/server/ILibraryTracker.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/Module.h"
#include "game_logic/stage/server/ChapterCounter.h"
#include "game_logic/stage/server/StageGates.h"
#include "game_logic/stage/shared/RewardTableExtension.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

using namespace StageServiceConstants;
using RewardTableExtension::CreateRewardRow;
using RewardTableExtension::ModifyValueReward;

std::string StageNotFound(int64_t id) {
    return Format("Failed to find stage definition id {0}", id);
}

// Zero counts pass, and so does an empty map.
bool NoneNegative(const CountsById& counts) {
    return std::ranges::none_of(counts, [](const auto& entry) { return entry.second < 0; });
}

/// A forged result must not mint currencies nor store what no battle counts: amounts and counts are never negative,
/// and safes are few.
bool IsPlausible(const StageResult& result) {
    // The upper limit also bounds the work of RollEndReward, which rolls a reward table for each
    // safe reported.
    if (result.SafesCollected < 0 || result.SafesCollected > StageService::MAX_SAFES) return false;
    if (result.GoldCollected < 0 || result.BossesKilled < 0) return false;
    // The battle's clock starts from nought, and a resumed battle's again: a time below it would leave an endless
    // stage without a bound.
    if (!(result.TimeReachedSec >= 0)) return false;
    return NoneNegative(result.currencyCollected) && NoneNegative(result.EnemyKills);
}

/// The state of a battle after a wave, which a resumed battle starts from: no count of it is below nought.
bool IsPlausible(const WaveRewardRequest& report) {
    if (report.CollectedGold < 0 || report.BossesKilled < 0 || report.HealthAfterWave < 0) return false;
    return NoneNegative(report.UnlockedAbilitiesAfterWave) && NoneNegative(report.EnemyKills) &&
           NoneNegative(report.CurrencyCollected);
}

}  // namespace

// Binds each action id to its handler. The handlers return their failures before they change the
// run, so a refused request leaves the stored battle as it was.
StageService::StageService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_STAGES, &StageService::LoadStages);
    RegisterAction(START_STAGE, &StageService::StartStage);
    RegisterAction(FINISH_STAGE, &StageService::FinishStage);
    RegisterAction(DOUBLE_REWARD, &StageService::DoubleReward);
    RegisterAction(WAVE_REWARD, &StageService::GenerateWaveReward);
    RegisterAction(ABANDON_STAGE, &StageService::AbandonStage);
    RegisterAction(USE_REVIVE, &StageService::UseRevive);
}

Ref<LoadStagesResult> StageService::LoadStages(const Ref<Session>& session) {
    const auto result = Make<LoadStagesResult>();
    result->Stages = stages->GetAllStages(session->UserId);
    result->ActiveStage = activeStages->GetActiveStage(session->UserId);
    // The row is made on the player's first load and reused for every later battle. The other
    // actions do not create it: without a row they answer with a failure. The data version of -1
    // is the same value that ResetRun gives a row with no battle.
    if (!result->ActiveStage) {
        const auto run = Make<ActiveStage>();
        run->UserId = session->UserId;
        run->DataVersion = -1;
        result->ActiveStage = activeStages->Add(run);
        activeStages->Save();
    }
    return result;
}

Ref<StartStageResult> StageService::StartStage(const ActionContext& context, const Ref<StartStageRequest>& request) {
    const Session& session = *context->Session;
    const auto stage = FindStage(request->StageId);
    if (!stage) return Result::Failure(StageNotFound(request->StageId));
    const auto run = activeStages->GetActiveStage(session.UserId);
    if (!run) return Result::Failure(NO_ACTIVE_BATTLE);
    // The chapter road, a dungeon or a running event must have opened it; the tutorial is the road's first stage.
    if (!StageGates::Of(server).Opens(context, stage->Id))
        return Result::Failure(Format("Stage definition id {0} is locked", stage->Id));

    // The cost is taken after every other check and before the reset, so a locked stage costs
    // nothing and a failed payment leaves the earlier run untouched.
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, stage->StartCost,
                                                                               {"StageStarted", stage->Name});
    if (paid->HasError()) return Result::Failure(paid->Error);

    const int32_t collectedGold = run->CollectedGold;
    const auto advancedAbilities = run->AdvancedUnlockedAbilitiesAfterWave;
    // A run still in progress ends here without a payout: its accumulated wave rewards are
    // replaced by an empty table.
    ResetRun(*run);
    run->Stage = stage->Id;
    run->CollectedGold = collectedGold;
    run->AdvancedUnlockedAbilitiesAfterWave = advancedAbilities;
    run->DataVersion = session.DataVersion;
    run->BattleStartTime = Now();
    // Two clocks are noted: BattleStartTime is the game's date and is stored with the run, while
    // this uptime is what LongestBattleSeconds measures from and does not outlast the launch.
    battleStarts[session.UserId] = server.Uptime();
    // A new battle has no kills from an earlier launch. An entry left by a resumed battle would
    // raise the limits in IsWithinTheWaves by those old kills.
    killsBeforeLaunch.erase(session.UserId);
    activeStages->Save();
    // What the battle's drops can carry is found now, while the battle loads, and not in the frame that ends it; so is
    // what the game data alone decides of the library's records.
    Drops().CurrenciesOf(stage->Id);
    if (const auto library = server.Find<ILibraryTracker>()) library->PrepareForStage();

    const auto result = Make<StartStageResult>();
    result->ChangedAdActivities = ResetInBattleAdActivities(session, *stage);
    result->ActiveStage = run;
    return result;
}

// Refills the watches of the stage's in-battle advertisements, so that each battle starts with the
// full amount. Only placements that reset manually are touched; the others keep their count. The
// changed activities are returned for StartStage to pass on, and the list is empty when the stage
// has no configuration.
std::vector<Ref<IAdActivity>> StageService::ResetInBattleAdActivities(const Session& session,
                                                                      const StageDefinition& stage) {
    const auto configuration = Content().Find(stage.Configuration);
    if (!configuration) return {};

    std::vector<Ref<IAdActivity>> changed;
    for (const auto& selection : configuration->InBattleAdActivities) {
        if (selection.IsEmpty()) continue;
        const auto placement = server.Get<IAdActivityDefinitionsRepository>().Get(selection.DefinitionId);
        if (!placement || placement->ResetType != AdActivityResetType::Manual) continue;
        const auto activity = adActivities->GetAdActivityByDefinition(session.UserId, placement->Id);
        if (!activity) continue;
        activity->WatchAmountLeft = placement->WatchAmount;
        activity->LastResetTime = Now();
        changed.push_back(activity);
    }
    adActivities->Save();
    return changed;
}

// Waves must be reported in order, counted from zero. With WavesFinished at 3, a report of wave 3
// is the next one: it is paid and raises the count to 4. The same report sent again then equals 4
// - 1 and counts as a retry, which updates the state but pays nothing. Waves 2 and 5 would be
// refused at that point.
Ref<WaveRewardResult> StageService::GenerateWaveReward(const Ref<Session>& session,
                                                       const Ref<WaveRewardRequest>& request) {
    const auto run = activeStages->GetActiveStage(session->UserId);
    if (!run) return Result::Failure(NO_ACTIVE_BATTLE);
    if (request->StageId != run->Stage.DefinitionId) return Result::Failure("Wrong stage");
    const bool isNext = request->Wave == run->WavesFinished;
    const bool isRepeat = request->Wave == run->WavesFinished - 1;
    if (!isNext && !isRepeat) return Result::Failure(INCORRECT_WAVE);
    const auto stage = FindStage(request->StageId);
    if (!stage) return Result::Failure(StageNotFound(request->StageId));
    if (!IsWaveOfStage(*stage, request->Wave)) return Result::Failure(INCORRECT_WAVE);
    // What a report holds is where a resumed battle starts from, and the finish counts on from it.
    if (!IsPlausible(*request) || !IsWithinTheWaves(session->UserId, *run, *stage, request->EnemyKills, 0))
        return Result::Failure(INVALID_WAVE_REPORT);

    const auto result = Make<WaveRewardResult>();
    // Taken before the merge below, so that the reply shows the total without this wave beside the
    // wave's own reward.
    result->PreviousReward = run->AccumulatedReward;
    // A retry repeats the last report: it brings the battle's state up to date, but the wave was paid already.
    result->NewReward = isNext ? Roll(stage->WaveReward) : Make<RewardTable>();
    if (isNext) {
        run->WavesFinished += 1;
        run->AccumulatedReward = RewardTableOperations::Merge(*run->AccumulatedReward, *result->NewReward);
    }

    // A report carries the battle's totals so far, not what the last wave added, so the values
    // replace the stored ones. After a report of 25 kills, one of 40 leaves 40 and not 65. This is
    // also why a retry can be stored again without counting anything twice.
    run->CollectedGold = request->CollectedGold;
    run->UnlockedAbilitiesAfterWave = request->UnlockedAbilitiesAfterWave;
    run->AdvancedUnlockedAbilitiesAfterWave = request->AdvancedUnlockedAbilitiesAfterWave;
    run->EnemyKills = request->EnemyKills;
    run->CurrencyCollected = request->CurrencyCollected;
    run->BossesKilled = request->BossesKilled;
    run->HealthAfterWave = request->HealthAfterWave;
    run->PreBattleBoostAbility = request->PreBattleBoostAbility;
    activeStages->Save();

    result->ActiveStage = run;
    return result;
}

// The waves of the normal setup and of the optional gold rush count together: with 10 and 3 of
// them, the valid indices are 0 to 12. A setup that is not found adds none. If either one is
// endless there is no last wave, and only the caller's check for the next or repeated wave limits
// the index.
bool StageService::IsWaveOfStage(const StageDefinition& stage, int32_t wave) const {
    int64_t waves = 0;
    for (const auto* setup : {&stage.EnemySetup, &stage.OptionalGoldRushSetup}) {
        const auto enemies = Content().Find(*setup);
        if (!enemies) continue;
        if (enemies->Endless) return true;
        waves += std::ssize(enemies->StageWaves);
    }
    return wave >= 0 && wave < waves;
}

Ref<ReviveResult> StageService::UseRevive(const ActionContext& context) {
    const auto run = activeStages->GetActiveStage(context->Session->UserId);
    // A missing row, a run not in progress, an unknown stage and a missing configuration all end
    // as a null configuration, so the one check below answers them all.
    const auto stage = run && run->IsInProgress() ? FindStage(run->Stage.DefinitionId) : nullptr;
    const auto configuration = stage ? Content().Find(stage->Configuration) : nullptr;
    if (!configuration || configuration->ReviveGemCosts.empty()) return Result::Failure(NO_ACTIVE_BATTLE);

    const auto& prices = configuration->ReviveGemCosts;
    // Each revive of a battle takes the next price, and the last price repeats. With prices 0, 30
    // and 60, the first revive is free, the second costs 30, and the third and all later ones cost
    // 60. The list is known not to be empty here; otherwise size() - 1 would wrap around.
    const int32_t price = prices[std::min<size_t>(std::max(run->ReviveCount, 0), prices.size() - 1)];
    const auto result = Make<ReviveResult>();
    // A free revive makes no transaction and returns an empty cost, but it still counts below and
    // so moves the next one to the following price.
    if (price > 0) {
        const int64_t gems = server.Get<IGameSettingsDefinitionsRepository>().GetDefault()->GemsCurrency.DefinitionId;
        result->Cost.push_back(MakeTransaction(gems, price));
        const auto paid =
            server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, result->Cost, {"Battle", "Revive"});
        if (paid->HasError()) return Result::Failure(paid->Error);
    }
    run->ReviveCount += 1;
    activeStages->Save();
    return result;
}

// Checks the result, ends the run, pays the reward and then updates the player's record, the
// library and the statistics. The reward is made of the wave rewards gathered during the run, the
// end reward rolled here, and the gold and currencies that the battle collected.
Ref<FinishStageResult> StageService::FinishStage(const ActionContext& context, const Ref<FinishStageRequest>& request) {
    const Session& session = *context->Session;
    if (!request->Result) return Result::Failure("Missing stage result");
    const StageResult& outcome = *request->Result;
    const auto stage = FindStage(outcome.StageDefinitionId);
    if (!stage) return Result::Failure(StageNotFound(outcome.StageDefinitionId));
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    const auto run = activeStages->GetActiveStage(session.UserId);
    if (!run || run->Stage.DefinitionId != outcome.StageDefinitionId)
        return Result::Failure("Attempting to finish a wrong stage");
    // The order matters: IsWithinTheStage takes the reported time as given when it works out the
    // most gold and bosses, so IsWithinTheRun has to limit that time first.
    if (!IsPlausible(outcome) || !IsWithinTheRun(session.UserId, outcome) || !IsWithinTheStage(*stage, outcome) ||
        !IsWithinTheWaves(session.UserId, *run, *stage, outcome.EnemyKills, outcome.TimeReachedSec))
        return Result::Failure("Invalid stage result");
    battleStarts.erase(session.UserId);
    killsBeforeLaunch.erase(session.UserId);

    run->RewardsDoubled = false;
    run->CollectedGold = outcome.GoldCollected;
    auto record = stages->GetStageByDefinitionId(session.UserId, stage->Id);

    // The first-win reward stays open until a victory is recorded, so a player who lost the stage
    // before still gets it with the first win.
    const auto endReward = RollEndReward(*stage, outcome, !record || !record->Completed);
    run->AccumulatedReward = RewardTableOperations::Merge(*endReward, *run->AccumulatedReward);
    const int64_t gold = settings->GoldCurrency.DefinitionId;
    ModifyValueReward(
        *run->AccumulatedReward, [gold](const RewardTypeReference& row) { return IsRewardRowCurrency(row, gold); },
        CreateRewardRow(RewardType::Currency, gold, outcome.GoldCollected));
    // Clearing the stage ends the run: a repeated finish of the same battle no longer matches it
    // and is refused above. AccumulatedReward is kept on purpose, because DoubleReward pays from
    // it afterwards; the next start empties it.
    run->Stage = {};
    for (const auto& [currency, amount] : outcome.currencyCollected) {
        ModifyValueReward(
            *run->AccumulatedReward,
            [currency](const RewardTypeReference& row) { return IsRewardRowCurrency(row, currency); },
            CreateRewardRow(RewardType::Currency, currency, amount));
    }
    run->ReviveCount = 0;
    run->UnlockedAbilitiesAfterWave = {};
    run->EnemyKills = {};
    run->CurrencyCollected = {};
    activeStages->Save();

    const auto reward =
        server.Get<IRewardDistributor>().Distribute(context, run->AccumulatedReward, {"StageFinished", stage->Name});
    // Each best is kept by itself and may come from a different battle. A record of 3 bosses and
    // 200 seconds that meets a result of 2 bosses and 260 seconds becomes 3 and 260. Completed
    // never goes back to false after a later loss.
    if (record) {
        record->Completed = record->Completed || outcome.Victory;
        record->BossesKilled = std::max(record->BossesKilled, outcome.BossesKilled);
        record->MaxTimeReachedSec = std::max(record->MaxTimeReachedSec, outcome.TimeReachedSec);
    } else {
        record = Make<Stage>();
        record->UserId = session.UserId;
        record->Definition = stage->Id;
        record->Completed = outcome.Victory;
        record->BossesKilled = outcome.BossesKilled;
        record->MaxTimeReachedSec = outcome.TimeReachedSec;
        stages->Add(record);
    }
    if (const auto library = server.Find<ILibraryTracker>())
        library->EvaluateStageResult(context, outcome.AbilityLevels, outcome.Abilities, outcome.EnemyKills);
    stages->Save();
    UpdateStatistics(context, outcome);

    const auto result = Make<FinishStageResult>();
    result->Stage = record;
    result->StageReward = reward;
    result->ActiveStage = run;
    return result;
}

bool StageService::IsWithinTheRun(int64_t userId, const StageResult& result) {
    // A battle's clock may be run faster, or on past the end, only by a cheat.
    if (!server.CheatsEnabled) {
        // The uptime is stretched by a factor and a fixed allowance, because the battle's clock
        // and the server's need not agree exactly. The test below is written as a negated
        // comparison so that a time that is not a number fails as well.
        const double longest = LongestBattleSeconds(userId) * BATTLE_PACE_ALLOWANCE + BATTLE_TIME_ALLOWANCE_SECONDS;
        if (!(result.TimeReachedSec <= longest)) return false;
    }
    // Only what a drop of this stage's battle carries can be collected.
    const auto droppable = Drops().CurrenciesOf(result.StageDefinitionId);
    // An entry of zero passes for any currency. Gold is not among the droppable currencies, so
    // gold with an amount is refused in this map and has to come as GoldCollected.
    return std::ranges::all_of(result.currencyCollected,
                               [&](const auto& entry) { return entry.second == 0 || droppable.contains(entry.first); });
}

// A bound without a value means that there is no limit to hold the result to, so that part passes.
bool StageService::IsWithinTheStage(const StageDefinition& stage, const StageResult& result) {
    // No fair battle brings home more gold than its waves let drop with every bonus at its most, nor fells more
    // bosses than they bring.
    const auto gold = Bounds().MostGold(stage, result.TimeReachedSec);
    if (gold && result.GoldCollected > *gold) return false;
    const auto bosses = Bounds().MostBosses(stage, result.TimeReachedSec);
    return !bosses || result.BossesKilled <= *bosses;
}

// Holds the reported kills to two limits: one for each kind of enemy, and one for all kinds
// together. Both allow the kills from before this launch on top of what the waves can bring in the
// time. If 5 of a kind were killed before and the waves can bring 10 more, 15 pass and 16 do not.
// Wave reports pass zero seconds, so for them the server's clock alone decides.
bool StageService::IsWithinTheWaves(int64_t userId, const ActiveStage& run, const StageDefinition& stage,
                                    const CountsById& kills, double reportedSeconds) {
    // The time that the battle can have taken: by its own clock, which leaves its boss fights out, and by the
    // server's since it began in this launch, which counts them. A developer's cheats run the battle's clock faster
    // than the server's, and their stepped games run faster than time: there the game's date counts as well.
    double seconds =
        std::max(reportedSeconds, LongestBattleSeconds(userId) * BATTLE_PACE_ALLOWANCE + BATTLE_TIME_ALLOWANCE_SECONDS);
    if (server.CheatsEnabled) seconds = std::max(seconds, (Now() - run.BattleStartTime).TotalSeconds());
    const auto most = Bounds().MostKills(stage, seconds);
    if (!most) return true;
    // A battle begun in an earlier launch resumes with the kills of its last report, which were bounded then.
    if (!battleStarts.contains(userId)) killsBeforeLaunch.try_emplace(userId, run.EnemyKills);
    // Gives the reference below something to bind to when there are no earlier kills; it is static
    // so that no copy of the map is needed.
    static const CountsById none;
    // The entry is made at the first check after a launch and try_emplace leaves it alone
    // afterwards. This matters because each accepted report overwrites run.EnemyKills: taking the
    // newest value as the base would grant the full wave limit again with every report.
    const auto resumed = killsBeforeLaunch.find(userId);
    const CountsById& before = resumed == killsBeforeLaunch.end() ? none : resumed->second;

    int64_t total = 0;
    int64_t totalBefore = 0;
    for (const auto& [enemy, count] : before) totalBefore += std::max(0, count);
    for (const auto& [enemy, count] : kills) {
        if (count <= 0) continue;
        const auto ofKind = most->OfKind.find(enemy);
        const int64_t earlier = before.Find(enemy) ? std::max(0, *before.Find(enemy)) : 0;
        // A kind that the waves do not bring has a limit of zero, so no more of it may be reported
        // than before the launch.
        if (count > earlier + (ofKind == most->OfKind.end() ? 0 : ofKind->second)) return false;
        total += count;
    }
    // The kinds can each be within their limit and still be too many together. With 8 kills before
    // and at most 20 from the waves, the sum may reach 28.
    return total <= totalBefore + most->Total;
}

// The bounds are kept between calls and built anew when Content() is a different object, which is
// told by its address. A returned reference should not be held across a change of content, since
// the rebuild destroys the old object.
StageBounds& StageService::Bounds() {
    if (!bounds || boundsContent != &Content()) {
        bounds = std::make_unique<StageBounds>(Content());
        boundsContent = &Content();
    }
    return *bounds;
}

double StageService::LongestBattleSeconds(int64_t userId) const {
    // The battle's clock counts the frames that it has played since its start, and starts again from nought when a
    // battle is resumed after the game was closed. So it has run no longer than since its start in this launch, or,
    // for a run begun in an earlier launch, than this launch. The uptime does not move with the device's date.
    const TimeSpan now = server.Uptime();
    // A battle started at an uptime of 100 seconds and asked about at 340 can have run for 240.
    // Without an entry, or with a start later than now, the whole 340 count.
    const auto start = battleStarts.find(userId);
    const bool startedNow = start != battleStarts.end() && start->second <= now;
    return (startedNow ? now - start->second : now).TotalSeconds();
}

// Follows the same rule as Bounds. The object has to outlive the call, so that what StartStage had
// it find is still there at the finish, and it must be replaced with the content, to which it
// holds a reference.
StageDrops& StageService::Drops() {
    if (!drops || dropsContent != &Content()) {
        drops = std::make_unique<StageDrops>(Content());
        dropsContent = &Content();
    }
    return *drops;
}

// A victory rolls the win reward and, if it is the first, the first-win reward on top; a defeat
// rolls the loss reward. Safes count in either case.
Ref<RewardTable> StageService::RollEndReward(const StageDefinition& stage, const StageResult& result,
                                             bool firstVictory) const {
    Ref<RewardTable> reward = Make<RewardTable>();
    if (result.Victory) {
        if (!stage.WinReward.IsEmpty()) reward = Roll(stage.WinReward);
        if (firstVictory && !stage.FirstWinReward.IsEmpty())
            reward = RewardTableOperations::Merge(*reward, *Roll(stage.FirstWinReward));
    } else if (!stage.LossReward.IsEmpty()) {
        reward = Roll(stage.LossReward);
    }
    const auto& safes = stage.SpecialRewards;
    // Each safe rolls the table at its own position, and further safes repeat the last table: with
    // two tables, three safes roll the first, the second and the second again. The check for an
    // empty list must come before size() - 1 is used.
    for (int32_t safe = 0; !safes.empty() && safe < result.SafesCollected; ++safe) {
        const auto& table = safes[std::min<size_t>(safe, safes.size() - 1)];
        if (!table.IsEmpty()) reward = RewardTableOperations::Merge(*reward, *Roll(table));
    }
    return reward;
}

// Each statistic is optional in the settings and skipped when it is not set. A battle counts as
// played whether won or lost, a hell mode battle only when won, and bosses are added by their
// number.
void StageService::UpdateStatistics(const ActionContext& context, const StageResult& result) {
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    auto& statistics = server.Get<IStatisticsCollector>();
    if (!settings->PlayBattlesStatisticDefinition.IsEmpty())
        statistics.UpdateStatistic(context, settings->PlayBattlesStatisticDefinition.DefinitionId, 1);
    if (!settings->PlayHellModeBattlesStatisticDefinition.IsEmpty() && result.IsHellMode && result.Victory)
        statistics.UpdateStatistic(context, settings->PlayHellModeBattlesStatisticDefinition.DefinitionId, 1);
    if (!settings->DefeatBossesStatisticDefinition.IsEmpty() && result.BossesKilled > 0)
        statistics.UpdateStatistic(context, settings->DefeatBossesStatisticDefinition.DefinitionId,
                                   result.BossesKilled);
}

// Pays the currencies of the finished battle's reward a second time. The advertisement watch is
// taken last among the checks, so that a refusal for another reason does not use it up.
Ref<DoubledStageRewardResult> StageService::DoubleReward(const ActionContext& context) {
    const auto run = activeStages->GetActiveStage(context->Session->UserId);
    if (!run) return Result::Failure(NO_ACTIVE_BATTLE);
    if (run->RewardsDoubled) return Result::Failure("Rewards already doubled");
    // During a run the table holds the wave rewards so far, and finishing clears the flag: it would pay again.
    if (run->IsInProgress()) return Result::Failure("Rewards can be doubled only after a battle");
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    // The victory window shows the placement's advertisement first, which the ads service counts; each watch pays
    // one doubling.
    if (!TakeUnpaidAdWatch(server, context->Session->UserId, settings->DoubleRewardAdActivity.DefinitionId))
        return Result::Failure(NO_AD_WATCHED);

    const auto& forbidden = settings->ForbiddenDoubleReward;
    const auto doubled = Make<RewardTable>();
    doubled->RewardInfo = run->AccumulatedReward->RewardInfo;
    for (const auto& row : run->AccumulatedReward->Rewards) {
        // Only currencies are doubled, and of those not the ones that the settings forbid. The
        // remaining rows go into a new table, which leaves the run's own reward unchanged.
        if (!row->Reference.Is(RewardType::Currency)) continue;
        const int64_t currency = row->Reference.DefinitionId();
        if (std::ranges::any_of(forbidden, [&](const auto& entry) { return entry.DefinitionId == currency; })) continue;
        doubled->Rewards.push_back(row);
    }
    const auto reward = server.Get<IRewardDistributor>().Distribute(context, doubled, {"StageDoubleReward", ""});
    // Blocks a second doubling of the same battle until FinishStage or ResetRun clears the flag.
    run->RewardsDoubled = true;
    activeStages->Save();

    const auto result = Make<DoubledStageRewardResult>();
    result->StageReward = reward;
    result->ActiveStage = run;
    return result;
}

// Ends the run without a payout: the wave rewards gathered so far are dropped, and the start cost
// is not given back. The call also succeeds when no battle is in progress.
Ref<AbandonStageResult> StageService::AbandonStage(const ActionContext& context) {
    const auto run = activeStages->GetActiveStage(context->Session->UserId);
    if (!run) return Result::Failure(NO_ACTIVE_BATTLE);
    const int32_t collectedGold = run->CollectedGold;
    const auto advancedAbilities = run->AdvancedUnlockedAbilitiesAfterWave;
    const DateTime startTime = run->BattleStartTime;
    ResetRun(*run);
    run->CollectedGold = collectedGold;
    run->AdvancedUnlockedAbilitiesAfterWave = advancedAbilities;
    run->BattleStartTime = startTime;
    activeStages->Save();

    const auto result = Make<AbandonStageResult>();
    result->ActiveStage = run;
    return result;
}

// Brings the row back to the state between battles, but leaves UserId, CollectedGold,
// AdvancedUnlockedAbilitiesAfterWave and BattleStartTime as they are. It does not save; the
// callers do so after setting their own values.
void StageService::ResetRun(ActiveStage& run) {
    run.Stage = {};
    run.WavesFinished = 0;
    // The table must exist even when empty, because the wave and finish merges and DoubleReward
    // dereference it without a check.
    run.AccumulatedReward = Make<RewardTable>();
    run.RewardsDoubled = false;
    run.UnlockedAbilitiesAfterWave = {};
    run.BossesKilled = 0;
    run.EnemyKills = {};
    run.CurrencyCollected = {};
    run.HealthAfterWave.reset();
    run.DataVersion = -1;
    run.ReviveCount = 0;
    run.PreBattleBoostAbility = 0;
}

// Both parts are compared because an id alone does not tell a currency from a reward of another
// type.
bool StageService::IsRewardRowCurrency(const RewardTypeReference& reference, int64_t currencyId) {
    return reference.DefinitionId() == currencyId && reference.Type == EnumName(RewardType::Currency);
}

Ref<StageDefinition> StageService::FindStage(int64_t id) const {
    return server.Get<IStageDefinitionRepository>().Get(id);
}

// An unknown table gives an empty reward and not null, so callers can merge the result without a
// check.
Ref<RewardTable> StageService::Roll(const Selection<IRewardTableDefinition>& table) const {
    const auto definition = Content().Find(table);
    return definition ? server.Get<IRewardGenerator>().GenerateReward(*definition) : Make<RewardTable>();
}

// The counter is one object entered under its own type and both of its interfaces. The library
// tracker is not entered here; the service looks it up when needed and works without it.
void RegisterStageServer(ServerRegistry& server) {
    RegisterStageRepositories(server);
    server.Add<ChapterCounter, IChapterCounter, IStageProgress>();
    server.AddService<StageService>();
}

}  // namespace Tarnwick
