/*
 * Answers the pass requests from the stored passes and the player's currency balances. A claim or
 * a purchase first looks the pass up for the session's player, updates its status, lets the rules
 * start the next run and opens the tracks that the premium currency records. A claim then compares
 * the points with the stage and hands out rewards; a purchase takes the price and adds the missing
 * points. The client repeats the resets, prices and payments made here in its own wallet, so both
 * sides must count alike. Records are changed in place and written by Save.
 */
#include "game_logic/battle_pass/server/BattlePassService.h"

#include <cmath>

#include "game_logic/battle_pass/shared/BattlePassAnalytics.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/RewardGenerator.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace BattlePassServiceConstants;
namespace Rules = BattlePassExtensions;

namespace {

/// Raised by one for every claim through a rewarded video.
constexpr int64_t AdWatchStatistic = 17;
// Cause of the rewards of a claim and of the video token spent on it, with the pass name as the
// sub-cause.
constexpr auto ClaimCause = "BattlePass";
// Cause of both halves of a purchase, the price and the points. The sub-cause is the pass name and
// the stage index, such as Name_3.
constexpr auto PurchaseCause = "BattlePassStagePurchase";

std::string NotFound(int64_t id) {
    return Format("BattlePass with id {0} was not found", id);
}

std::string DefinitionNotFound(const Selection<IBattlePassDefinition>& definition) {
    return Format("BattlePass definition with id {0} was not found", definition.ToString());
}

std::string Closed(int64_t id, BattlePassStatus status, int32_t stage) {
    return Format("BattlePass with id {0} is {1} while trying to claim stage {2}", id, EnumName(status), stage);
}

std::string NoStage(int64_t id, int32_t stage) {
    return Format("BattlePass with id {0} has no stage {1}", id, stage);
}

// Any other status leaves the pass open for claims and purchases.
bool IsClosed(const IBattlePass& battlePass) {
    return battlePass.Status == BattlePassStatus::Inactive || battlePass.Status == BattlePassStatus::Expired;
}

// Analytics are optional: without a registered service the event is dropped and the action goes
// on.
void SendEvent(ServerRegistry& server, Ref<AAnalyticsEvent> event) {
    if (auto* analytics = server.Find<IAnalyticsService>()) analytics->SendEvent(std::move(event));
}

}  // namespace

// Stores a pass that is not running yet: inactive, with the lowest date as its start. The caller
// has to activate it and reset the points, as LoadBattlePass does.
Ref<IBattlePass> BattlePassCreator::Create(const ActionContext& context, const IBattlePassDefinition& definition) {
    const auto battlePass = Make<BattlePass>();
    battlePass->UserId = context->Session->UserId;
    battlePass->DefinitionId = definition.Id;
    battlePass->StartingDate = DateTime::MinValue;
    battlePass->Status = BattlePassStatus::Inactive;
    // Only a requirement of the plain Requirement type can mark a one-time event; with another
    // kind, or none, the list stays empty.
    if (const auto plain = As<Requirement>(definition.Requirement); plain && plain->OneTimeEvent)
        battlePass->OneTimeBattlePassDefinitions.push_back(definition.Id);
    Rules::CreateStages(*battlePass, definition);
    battlePassDataRepository->Add(battlePass);
    battlePassDataRepository->Save();
    return battlePass;
}

// Ties each action constant to its handler; an action left out here would have no handler in this
// service.
BattlePassService::BattlePassService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_BATTLEPASS, &BattlePassService::LoadBattlePass);
    RegisterAction(CLAIM_STAGE, &BattlePassService::ClaimStage);
    RegisterAction(BUY_STAGE, &BattlePassService::BuyStage);
    RegisterAction(CHEAT_PREMIUM, &BattlePassService::CheatPremium);
    RegisterAction(CHECK_BATTLE_PASS_FOR_ACTIVATION, &BattlePassService::CheckBattlePassForActivation);
}

Rules::Definitions BattlePassService::AllDefinitions() const {
    return server.Get<IBattlePassDefinitionsRepository>().GetAll();
}

// The id comes from the client, so the owner is compared as well. A pass of another player gives
// none, just like an id that does not exist, and the caller cannot tell the two apart.
Ref<IBattlePass> BattlePassService::FindOwned(const Session& session, int64_t id) const {
    const auto battlePass = battlePassDataRepository->Get(id);
    return battlePass && battlePass->UserId == session.UserId ? battlePass : nullptr;
}

int32_t BattlePassService::Balance(const Session& session, int64_t currency) const {
    return server.Get<ICurrencyTeller>().GetBalance(session, currency);
}

// True only if one token was really taken. Missing settings or a token id of 0 mean that there is
// no such currency, and the claim then pays its plain amount.
bool BattlePassService::SpendVideoToken(const ActionContext& context, const std::string& passName) {
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    const int64_t token = settings ? settings->InternalAdCurrency.DefinitionId : 0;
    if (token == 0 || Balance(*context->Session, token) < 1) return false;
    const auto spent = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, {MakeTransaction(token, 1)},
                                                                                {ClaimCause, passName});
    // The balance test above is not enough by itself: the doubling depends on the subtraction
    // having gone through.
    return !spent->HasError();
}

// Lets the rules start the next run and tells whether they did. The reset action writes the
// balances of the new definition at once, where the client's only queues a check.
bool BattlePassService::Roll(const ActionContext& context, IBattlePass& battlePass,
                             const Ref<IBattlePassDefinition>& definition) {
    const auto isMet = [&](const Ref<IRequirement>& requirement) {
        return server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, requirement);
    };
    const auto reset = [&](const IBattlePassDefinition& next) { ResetAccumulatedPoints(next, *context->Session); };
    return Rules::UpdateBattlePass(battlePass, definition, isMet, *server.Time, reset, AllDefinitions()) != nullptr;
}

Ref<IBattlePassDefinition> BattlePassService::BringUpToDate(const ActionContext& context, IBattlePass& battlePass,
                                                            const Ref<IBattlePassDefinition>& definition) {
    // The status has to be current before the rules look for a next run, or a pass that has just
    // run out would still count as running.
    Rules::UpdateStatus(battlePass, *definition, *server.Time);
    Roll(context, battlePass, definition);
    // A roll-over may have moved the pass to another definition: the rest of the action works on that one, so that
    // the old run's balances and rewards are not taken for the new one's.
    return Content().Find(battlePass.DefinitionId);
}

// Fits the stored stages to a definition whose number of stages has changed. Five stored stages
// with last slot 4 and a definition of seven get slots 5 and 6; seven stored stages and a
// definition of five lose the last two with their claim marks.
void BattlePassService::CheckForMissingStages(const IBattlePassDefinition& definition, IBattlePass& battlePass) {
    const size_t wanted = definition.StageDefinitions.size();
    auto& stages = battlePass.Stages;
    if (stages.size() >= wanted) {
        stages.resize(wanted);
        return;
    }
    // There is no last slot to go on from, so an empty list stays empty.
    if (stages.empty()) return;
    // Numbering goes on from the last stage's slot, so the existing stages and their claims stay
    // untouched.
    for (int32_t slot = stages.back().DefinitionSlotIndex + 1; slot < static_cast<int32_t>(wanted); ++slot)
        stages.push_back({.DefinitionSlotIndex = slot});
}

// Drops passes whose definition is no longer in the content, from the caller's list and from the
// table. LoadBattlePass runs it first, so that the player can get a new pass of that type and the
// load is not refused for the old one.
void BattlePassService::ClearBattlePassEntities(std::vector<Ref<IBattlePass>>& battlePasses) {
    // Collected first and erased in a second loop, because erasing from the list while walking
    // through it would invalidate the loop's iterators.
    std::vector<Ref<IBattlePass>> retired;
    for (const auto& battlePass : battlePasses) {
        if (!Content().Find(battlePass->DefinitionId)) retired.push_back(battlePass);
    }
    if (retired.empty()) return;
    for (const auto& battlePass : retired) {
        std::erase(battlePasses, battlePass);
        battlePassDataRepository->Remove(battlePass->Id);
    }
    battlePassDataRepository->Save();
}

// Compares types and not definition ids: a pass that has moved on to another definition of its
// type still fills the place. A pass without a known definition does not count.
bool BattlePassService::DoesBattlePassTypeExist(const IBattlePassDefinition& definition,
                                                const std::vector<Ref<IBattlePass>>& battlePasses) const {
    for (const auto& battlePass : battlePasses) {
        const auto own = Content().Find(battlePass->DefinitionId);
        if (own && own->Type == definition.Type) return true;
    }
    return false;
}

// Reads the premium currency as a code: 1 opens the advanced track, 2 the premium track, 3 both,
// and anything else neither. It must run after a roll-over and with the definition then in force,
// so that a balance from the last run, set to 0 by the reset, opens nothing in the new one.
void BattlePassService::PremiumCheck(const ActionContext& context, IBattlePass& battlePass,
                                     const IBattlePassDefinition& definition) {
    bool changed = false;
    const int64_t currency = definition.PremiumBattlePassCurrencyDefinition.DefinitionId;
    if (!battlePass.IsAdvancedPassActive) {
        const int32_t code = Balance(*context->Session, currency);
        if (code == 1 || code == 3) battlePass.IsAdvancedPassActive = changed = true;
    }
    if (!battlePass.IsPremiumPassActive) {
        const int32_t code = Balance(*context->Session, currency);
        if (code == 2 || code == 3) battlePass.IsPremiumPassActive = changed = true;
    }
    // Written only after a change, since this runs on loads, checks, claims and purchases alike.
    if (changed) battlePassDataRepository->Save();
}

// Starts a run's balances: no premium currency and the first stage's points, whatever was held
// before. The records are written directly and not through the teller. The client's method of the
// same name must come to the same figures, or its wallet drifts from the server.
void BattlePassService::ResetAccumulatedPoints(const IBattlePassDefinition& definition, const Session& session) {
    auto& currencies = server.Get<ICurrencyRepository>();
    const int64_t points = definition.PointsCurrencyDefinition.DefinitionId;
    const int64_t premium = definition.PremiumBattlePassCurrencyDefinition.DefinitionId;
    const int32_t firstStage =
        definition.StageDefinitions.empty() ? 0 : definition.StageDefinitions.front().RequiredBattlePassPoints;
    // A missing premium record needs no replacement, as there is nothing to clear.
    if (const auto record = currencies.GetCurrencyByDefinition(session.UserId, premium)) record->Amount = 0;
    if (const auto record = currencies.GetCurrencyByDefinition(session.UserId, points)) {
        record->Amount = firstStage;
    } else {
        // A player who never held the points gets a record here, so that the first stage's points
        // are not lost.
        const auto created = Make<Currency>();
        created->CurrencyDefinitionId = points;
        created->UserId = session.UserId;
        created->Amount = firstStage;
        currencies.Add(created);
    }
    currencies.Save();
}

// Brings the player's passes up to date, then creates one for each type that is open to the player
// and not held yet. The passes are answered in two groups; those under true have begun a new run,
// which tells the client to reset its wallet too.
Ref<LoadBattlePassResult> BattlePassService::LoadBattlePass(const ActionContext& context,
                                                            const Ref<LoadBattlePassRequest>&) {
    std::vector<Ref<IBattlePass>> battlePasses =
        battlePassDataRepository->GetBattlePassesUsingUserId(context->Session->UserId);
    ClearBattlePassEntities(battlePasses);
    const auto result = Make<LoadBattlePassResult>();
    Rules::Definitions definitions;
    // Without definitions there is nothing to update or create, and the answer carries no passes.
    if (!Content().TryGetAll(definitions)) return result;

    OrderedMap<bool, std::vector<Ref<IBattlePass>>> grouped;
    for (const auto& battlePass : battlePasses) {
        const auto definition = Content().Find(battlePass->DefinitionId);
        if (!definition) return Result::Failure(DefinitionNotFound(battlePass->DefinitionId));
        CheckForMissingStages(*definition, *battlePass);
        Rules::UpdateStatus(*battlePass, *definition, *server.Time);
        const bool restarted = Roll(context, *battlePass, definition);
        // Looked up again, because Roll may have moved the pass to another definition with its own
        // premium currency.
        if (const auto current = Content().Find(battlePass->DefinitionId)) PremiumCheck(context, *battlePass, *current);
        grouped[restarted].push_back(battlePass);
    }

    for (const auto& definition : definitions) {
        if (!server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, definition->Requirement))
            continue;
        // Built anew for each definition, so that a pass created in an earlier turn counts as
        // well: of two open definitions of one type, only the first gets a pass.
        std::vector<Ref<IBattlePass>> all;
        for (const auto& [restarted, group] : grouped) all.insert(all.end(), group.begin(), group.end());
        if (DoesBattlePassTypeExist(*definition, all)) continue;
        const auto created = battlePassCreator->Create(context, *definition);
        // Create stores an inactive pass. Activation and the reset make it a running one, and it
        // joins the restarted group because its balances are new.
        Rules::ActivateBattlePass(*created, *definition, *server.Time);
        ResetAccumulatedPoints(*definition, *context->Session);
        grouped[true].push_back(created);
    }
    // One write for the stages, statuses and activations changed in both loops.
    battlePassDataRepository->Save();
    result->BattlePasses = std::move(grouped);
    return result;
}

// The client sends the ids of passes whose next run it has started by its own clock. The server
// decides again by its own time and requirements and answers with the passes as they are stored.
Ref<CheckBattlePassForActivationResult> BattlePassService::CheckBattlePassForActivation(
    const ActionContext& context, const Ref<CheckBattlePassForActivationRequest>& request) {
    const Session& session = *context->Session;
    const auto definitions = AllDefinitions();
    std::vector<Ref<IBattlePass>> answered;
    for (const int64_t id : request->BattlePassIds) {
        const auto battlePass = FindOwned(session, id);
        // An unknown id, or one of another player, is left out of the answer without an error.
        if (!battlePass) continue;
        const auto definition = Content().Find(battlePass->DefinitionId);
        if (!definition) return Result::Failure(DefinitionNotFound(battlePass->DefinitionId));
        CheckForMissingStages(*definition, *battlePass);
        if (definition->DisplayName == "Test Battle Pass") {
            // A pass for testing starts again at every check, whatever its state.
            const auto isMet = [&](const Ref<IRequirement>& requirement) {
                return server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, requirement);
            };
            const auto next = Rules::GetBattlePassDefinition(definitions, *battlePass, definition, isMet, *server.Time);
            if (!next) {
                // With no definition open for it, the pass is cleared and stays out of the answer.
                Rules::ClearBattlePass(*battlePass);
                continue;
            }
            Rules::ActivateBattlePass(*battlePass, *next, *server.Time);
            PremiumCheck(context, *battlePass, *next);
            answered.push_back(battlePass);
            continue;
        }
        // The tracks are checked against the definition that the roll-over left in force, not the
        // one found above.
        if (const auto current = BringUpToDate(context, *battlePass, definition))
            PremiumCheck(context, *battlePass, *current);
        answered.push_back(battlePass);
    }
    battlePassDataRepository->Save();
    const auto result = Make<CheckBattlePassForActivationResult>();
    result->BattlePasses = std::move(answered);
    return result;
}

// Rolls the reward table, doubles the rolled amounts if a video counts, and only then distributes,
// so that what is granted and what is answered agree. A reward without a table adds nothing to the
// list.
void BattlePassService::GenerateAndDistributeReward(const ActionContext& context, const BattlePassStageReward& reward,
                                                    std::vector<Ref<Reward>>& rewards, bool isVideo,
                                                    const std::string& passName) {
    const auto table = Rules::GetRewardTable(reward);
    if (!table) return;
    const auto rolled = server.Get<IRewardGenerator>().GenerateReward(*table);
    // Only a reward that allows it is doubled by a video, whatever the client says.
    const int32_t factor = isVideo && reward.HasVideo ? 2 : 1;
    // With factor 2 a row of 10 becomes 20. The multiplication saturates, so a huge amount stays
    // at the limit and does not wrap to a negative one.
    for (const auto& row : rolled->Rewards) row->Amount = Numeric::SaturatingMultiply(row->Amount, factor);
    rewards.push_back(server.Get<IRewardDistributor>().Distribute(context, rolled, {ClaimCause, passName}));
}

// The common start of a claim and a purchase. A filled Error means refusal; only when it is empty
// may the callers use Pass and Definition, which are then both set.
BattlePassService::NamedPass BattlePassService::OpenNamedPass(const ActionContext& context, int64_t id) {
    NamedPass named;
    named.Pass = FindOwned(*context->Session, id);
    if (!named.Pass) {
        named.Error = NotFound(id);
        return named;
    }
    if (const auto resolved = Content().Find(named.Pass->DefinitionId)) {
        named.Definition = BringUpToDate(context, *named.Pass, resolved);
    }
    // Reached when the stored definition is unknown, or when the one that the roll-over moved to
    // is.
    if (!named.Definition) {
        named.Error = DefinitionNotFound(named.Pass->DefinitionId);
        return named;
    }
    // A track bought since the last request is opened here, so a claim on it needs no reload
    // first.
    PremiumCheck(context, *named.Pass, *named.Definition);
    return named;
}

// Tests everything first, then spends the video token, pays the tracks and marks them. The order
// matters: no refusal may follow once the token is spent or a reward is handed out.
Ref<BattlePassClaimResult> BattlePassService::ClaimStage(const ActionContext& context,
                                                         const Ref<BattlePassClaimRequest>& request) {
    const Session& session = *context->Session;
    const int64_t id = request->BattlePassId;
    const int32_t index = request->StageIndex;
    const NamedPass named = OpenNamedPass(context, id);
    if (!named.Error.empty()) return Result::Failure(named.Error);
    const Ref<IBattlePass>& battlePass = named.Pass;
    const Ref<IBattlePassDefinition>& definition = named.Definition;
    if (IsClosed(*battlePass)) {
        // Opening the pass may have changed its status or stages, and that is kept although the
        // claim is refused.
        battlePassDataRepository->Save();
        return Result::Failure(Closed(id, battlePass->Status, index));
    }
    if (!Rules::IsStageIndexValid(*battlePass, *definition, index)) return Result::Failure(NoStage(id, index));

    bool isLastStage = false;
    // Also sets isLastStage, which decides below whether the stage is marked and the claim
    // counted.
    const int32_t required = Rules::GetRequiredAmount(*battlePass, *definition, index, isLastStage);
    // The points are a threshold and are not taken: 300 points serve every stage that requires up
    // to 300.
    if (Balance(session, definition->PointsCurrencyDefinition.DefinitionId) < required)
        return Result::Failure(
            Format("BattlePass with id {0} doesnt have enough points to claim stage {1}", id, index));
    // A reference into the stored pass, so the marks set below are what Save writes. The list of
    // stages must not be resized while it is in use.
    BattlePassStage& stage = battlePass->Stages[index];
    // One claimed track refuses the whole request: with the free track already claimed, asking for
    // free and advanced together pays neither.
    if ((stage.ClaimedFree && request->IsFree) || (stage.ClaimedAdvanced && request->IsAdvanced) ||
        (stage.ClaimedPremium && request->IsPremium))
        return Result::Failure(Format("BattlePass with id {0} stage {1} is already claimed", id, index));
    // Every track asked for is tested before anything is paid, so that a refusal pays nothing.
    if (request->IsAdvanced && !battlePass->IsAdvancedPassActive)
        return Result::Failure(Format("BattlePass with id {0} doesnt have advanced pass active", id));
    if (request->IsPremium && !battlePass->IsPremiumPassActive)
        return Result::Failure(Format("BattlePass with id {0} doesnt have premium pass active", id));

    const BattlePassStageDefinition& stageDefinition = definition->StageDefinitions[index];
    // A video doubles only a reward that offers one, and only for an advertisement watched for it: every rewarded
    // watch pays one advertisement token, which the doubling spends. Without one the claim pays as without a video,
    // and only a claim that a video doubled counts as an advertisement watched.
    const bool offersVideo = request->IsVideo && ((request->IsAdvanced && stageDefinition.AdvancedReward.HasVideo) ||
                                                  (request->IsPremium && stageDefinition.PremiumReward.HasVideo) ||
                                                  (request->IsFree && stageDefinition.FreeReward.HasVideo));
    // One token covers the whole request, however many tracks it doubles. If only the free reward
    // offers a video, a claim of free and advanced doubles the free one and pays the advanced one
    // once. Without an offer the token is not touched.
    const bool doubledByVideo = offersVideo && SpendVideoToken(context, definition->Name);
    // Every track of a stage pays once; only a repeatable last stage pays again, for its points once more.
    const bool marks = !isLastStage || !definition->IsLastRewardClaimableMultipleTimes;
    std::vector<Ref<Reward>> rewards;
    bool advanced = false;
    bool premium = false;
    bool free = false;
    if (request->IsAdvanced) {
        GenerateAndDistributeReward(context, stageDefinition.AdvancedReward, rewards, doubledByVideo, definition->Name);
        advanced = true;
        if (marks) stage.ClaimedAdvanced = true;
    }
    if (request->IsPremium) {
        GenerateAndDistributeReward(context, stageDefinition.PremiumReward, rewards, doubledByVideo, definition->Name);
        premium = true;
        if (marks) stage.ClaimedPremium = true;
    }
    if (request->IsFree) {
        GenerateAndDistributeReward(context, stageDefinition.FreeReward, rewards, doubledByVideo, definition->Name);
        free = true;
        if (marks) stage.ClaimedFree = true;
    }
    const bool granted = advanced || premium || free;
    // Counts claims and not tracks: three tracks of the last stage taken in one request raise it
    // by 1. A request that names no track leaves it alone.
    if (granted && isLastStage) ++battlePass->LastRewardClaimedCount;
    // A claim whose rewards have no table still marks its tracks but sends no event.
    if (!rewards.empty()) {
        const auto event = Make<ClaimBattlePassStageAnalyticsEvent>();
        event->BattlePassDefinitionId = definition->Id;
        event->StageIndex = index;
        event->IsFree = free;
        event->IsAdvanced = advanced;
        event->IsPremium = premium;
        // Tells whether the doubling took place, not whether the client asked for it.
        event->IsVideo = doubledByVideo;
        SendEvent(server, event);
    }
    if (doubledByVideo) server.Get<IStatisticsCollector>().UpdateStatistic(context, AdWatchStatistic, 1);
    battlePassDataRepository->Save();
    const auto result = Make<BattlePassClaimResult>();
    // The whole pass goes back, because the client replaces its cached one with it.
    result->BattlePass = battlePass;
    result->Rewards = std::move(rewards);
    return result;
}

// Charges the missing points at the stage's rate. They can exceed the stage's own points, and the
// price then exceeds the listed one: 150 missing points at 9 for 100 give 1.5 * 9 = 13.5, rounded
// to 14. The client shows and books the price from the same steps in single precision, so a change
// here has to be made there as well.
int32_t BattlePassService::StagePrice(int32_t missingPoints, const BattlePassStageDefinition& stage) {
    const float amount = static_cast<float>(stage.Price->Amount);
    // Avoids a division by 0: a stage without a points figure costs its listed price, with a
    // negative one counted as 0.
    if (stage.RequiredBattlePassPoints <= 0) return std::max(stage.Price->Amount, 0);
    const float product =
        static_cast<float>(missingPoints) / static_cast<float>(stage.RequiredBattlePassPoints) * amount;
    // Halves go to the even neighbour, as the default rounding mode does.
    const double rounded = std::nearbyint(static_cast<double>(product));
    // Clamped as a double, which holds INT32_MAX exactly, so the conversion to int32_t stays in
    // range.
    return static_cast<int32_t>(std::clamp(rounded, 0.0, static_cast<double>(INT32_MAX)));
}

// Sells the points that are missing for the stage and claims nothing: the player still has to ask
// for the rewards through ClaimStage.
Ref<BattlePassBuyStageResult> BattlePassService::BuyStage(const ActionContext& context,
                                                          const Ref<BattlePassBuyStageRequest>& request) {
    const Session& session = *context->Session;
    const int64_t id = request->BattlePassId;
    const int32_t index = request->StageIndex;
    const NamedPass named = OpenNamedPass(context, id);
    if (!named.Error.empty()) return Result::Failure(named.Error);
    const Ref<IBattlePass>& battlePass = named.Pass;
    const Ref<IBattlePassDefinition>& definition = named.Definition;
    // Points bought into a closed pass could never be claimed.
    if (IsClosed(*battlePass)) return Result::Failure(Closed(id, battlePass->Status, index));
    if (!Rules::IsStageIndexValid(*battlePass, *definition, index)) return Result::Failure(NoStage(id, index));

    bool isLastStage = false;
    const int32_t required = Rules::GetRequiredAmount(*battlePass, *definition, index, isLastStage);
    const int64_t pointsCurrency = definition->PointsCurrencyDefinition.DefinitionId;
    const int32_t missing = Numeric::SaturatingSubtract(required, Balance(session, pointsCurrency));
    // Nothing is missing, so there is nothing to sell; without this test a reached stage would go
    // on with a price of 0 and a points transaction of 0 or less.
    if (missing <= 0) return Result::Failure(Format("BattlePass with id {0} has reached stage {1} already", id, index));

    const BattlePassStageDefinition& stage = definition->StageDefinitions[index];
    const int32_t amount = StagePrice(missing, stage);
    // Takes the currency, statistics and cause from the stage's price but its own amount, and
    // leaves the shared definition unchanged.
    const auto price = Make<CurrencyTransactionDefinition>();
    price->CurrencyDefinitionId = stage.Price->CurrencyDefinitionId;
    price->Amount = amount;
    price->StatisticDefinitionIds = stage.Price->StatisticDefinitionIds;
    price->Cause = stage.Price->Cause;
    const auto points = MakeTransaction(pointsCurrency, missing);
    const std::string subCause = Format("{0}_{1}", definition->Name, index);
    auto& teller = server.Get<ICurrencyTeller>();
    // Both ways to fail for lack of money give the same answer, with the flag that the client's
    // own refusal sets too.
    const auto notEnough = [] {
        const Ref<BattlePassBuyStageResult> refused = Result::Failure(NOT_ENOUGH_CURRENCIES);
        refused->NotEnoughCurrency = true;
        return refused;
    };
    if (Balance(session, price->DefinitionId()) < amount) return notEnough();
    // The price is taken before the points are added, so a payment that fails gives no points.
    if (teller.ProceedSubtractTransaction(context, {price}, {PurchaseCause, subCause})->HasError()) return notEnough();
    teller.ProceedAddTransaction(context, {points}, {PurchaseCause, subCause});
    battlePassDataRepository->Save();

    const auto event = Make<BuyStageBattlePassAnalyticsEvent>();
    event->BattlePassId = id;
    event->BattlePassDefinitionId = definition->Id;
    event->StageIndex = index;
    event->Price = amount;
    SendEvent(server, event);

    const auto result = Make<BattlePassBuyStageResult>();
    result->BattlePass = battlePass;
    // The client books this transaction in its wallet, so it must be the one that was added here.
    result->BattlePassPointsReward = points;
    return result;
}

// Works only where cheats are enabled, and on the first pass found for the player. It sets the
// track flags directly, 1 for advanced, 2 for premium and 3 for both, and leaves the premium
// currency as it is. Another amount changes nothing but still answers with the pass.
Ref<CheatBattlePassResult> BattlePassService::CheatPremium(const ActionContext& context,
                                                           const Ref<CheatBattlePassRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto battlePass = battlePassDataRepository->GetBattlePassUsingUserId(context->Session->UserId);
    if (!battlePass) return Result::Failure("The player has no battle pass");
    if (request->Amount == 1 || request->Amount == 3) battlePass->IsAdvancedPassActive = true;
    if (request->Amount == 2 || request->Amount == 3) battlePass->IsPremiumPassActive = true;
    battlePassDataRepository->Save();
    const auto result = Make<CheatBattlePassResult>();
    result->CurrentBattlePass = battlePass;
    return result;
}

}  // namespace Tarnwick
