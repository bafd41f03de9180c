/*
 * Answers the player's quest actions: loading, claiming one quest, claiming all quests of a
 * collection, claiming a track stage, and the cheat restart. Loading leaves renewal to the
 * creator, while claims work on the records as they are stored. A claim finds its record, proves
 * through the collection that it belongs to the session's player, checks that it is earned and
 * unclaimed, then pays, marks and saves. In the single claims a failed check returns a failure
 * before anything is paid or marked; claiming all passes over what does not qualify.
 */
#include "game_logic/quests/server/PersonalQuestService.h"

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace PersonalQuestServiceConstants;

namespace {

// Both quest claims build their payment here, so a quest pays the same amount alone or among all.
Ref<CurrencyTransactionDefinition> RewardOf(const IPersonalQuestDefinition& definition) {
    return MakeTransaction(definition.CurrencyRewardSelection.DefinitionId, definition.RewardAmount);
}

// Logs the refusal under the handler's name and returns the same text to the caller; the failure
// converts to whichever result type the handler returns.
Result::Failure Refused(const std::string& error, std::string_view member) {
    Log::Error(error, member);
    return Result::Failure(error);
}

}  // namespace

PersonalQuestService::PersonalQuestService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_QUESTS, &PersonalQuestService::LoadPersonalQuest);
    RegisterAction(COLLECT_QUEST, &PersonalQuestService::CollectPersonalQuest);
    RegisterAction(COLLECT_TRACK_REWARD, &PersonalQuestService::CollectTrackReward);
    RegisterAction(COLLECT_ALL_QUESTS, &PersonalQuestService::CollectAllPersonalQuests);
    RegisterAction(CHEAT_RESTART_QUESTS, &PersonalQuestService::CheatRestartPersonalQuests);
}

// Null both for an unknown id and for another player's collection, so callers cannot tell the two
// apart. Quests and tracks are checked through their CollectionId, which makes this the ownership
// test for all three claims.
Ref<IPersonalQuestCollection> PersonalQuestService::OwnCollection(const Session& session, int64_t collectionId) const {
    const auto collection = collections->Get(collectionId);
    return collection && collection->UserId == session.UserId ? collection : nullptr;
}

// Reaching the amount exactly is enough: with an Amount of 10, progress 10 passes and 9 does not.
bool PersonalQuestService::IsCompleted(const ActionContext& context, const IPersonalQuest& quest,
                                       const IPersonalQuestDefinition& definition) const {
    const auto statistic = statistics->GetUserStatistic(context, definition.StatisticDefinition.DefinitionId);
    return int64_t{PersonalQuestExtension::GetCurrentProgress(quest, statistic.Get())} >= definition.Amount;
}

Ref<LoadPersonalQuestsResult> PersonalQuestService::LoadPersonalQuest(const ActionContext& context,
                                                                      const Ref<LoadPersonalQuestsRequest>&) {
    PersonalQuestData data = server.Get<IPersonalQuestCreator>().Refresh(context);
    const auto result = Make<LoadPersonalQuestsResult>();
    result->PersonalQuestCollections = std::move(data.PersonalQuestCollections);
    result->PersonalQuests = std::move(data.PersonalQuests);
    result->PersonalQuestTracks = std::move(data.PersonalQuestTracks);
    result->ResetQuestTrackIds = std::move(data.ResetPersonalQuestTrackIds);
    result->CurrencyAmountByDefinitionId = std::move(data.CurrencyAmountByDefinitionId);
    return result;
}

Ref<ClaimPersonalQuestResult> PersonalQuestService::CollectPersonalQuest(
    const ActionContext& context, const Ref<ClaimPersonalQuestRequest>& request) {
    const auto quest = quests->Get(request->PersonalQuestId);
    const auto definition = quest ? Content().Find(quest->Definition) : nullptr;
    // The order matters: a null quest ends the test before its CollectionId is read.
    if (!quest || !definition || !OwnCollection(*context->Session, quest->CollectionId))
        return Result::Failure(Format("Missing personal quest with id {0}", request->PersonalQuestId));
    // Tested before completion, because a claimed quest still has its progress and would pass that
    // test again.
    if (quest->IsClaimed) return Result::Failure(ALREADY_CLAIMED);
    if (!IsCompleted(context, *quest, *definition)) return Refused(NOT_COMPLETED, "CollectPersonalQuest");

    const auto reward = RewardOf(*definition);
    // Paid before the quest is marked, so an exception thrown by the transaction leaves the quest
    // unclaimed.
    server.Get<ICurrencyTeller>().ProceedAddTransaction(context, {reward}, {"Quests", definition->Name});
    quest->IsClaimed = true;
    quests->Save();

    const auto result = Make<ClaimPersonalQuestResult>();
    result->PersonalQuest = quest;
    result->Reward = reward;
    return result;
}

Ref<ClaimAllPersonalQuestsResult> PersonalQuestService::CollectAllPersonalQuests(
    const ActionContext& context, const Ref<ClaimAllPersonalQuestsRequest>& request) {
    const auto result = Make<ClaimAllPersonalQuestsResult>();
    // A collection that is missing or not the player's gives an empty result here, not a failure.
    if (OwnCollection(*context->Session, request->PersonalQuestCollectionId)) {
        const int64_t id = request->PersonalQuestCollectionId;
        for (const auto& quest : quests->GetByCollectionId(id)) {
            if (quest->IsClaimed) continue;
            const auto definition = Content().Find(quest->Definition);
            // An unfinished quest, or one whose definition is gone, is skipped without stopping
            // the rest and stays unclaimed.
            if (!definition || !IsCompleted(context, *quest, *definition)) continue;
            result->Rewards.push_back(RewardOf(*definition));
            quest->IsClaimed = true;
            result->CollectedQuests.push_back(quest);
        }
    }
    // With nothing to pay, no transaction is made.
    if (!result->Rewards.empty())
        server.Get<ICurrencyTeller>().ProceedAddTransaction(context, result->Rewards, {"Quests", "AllPersonalQuests"});
    quests->Save();
    return result;
}

Ref<ClaimPersonalQuestTrackResult> PersonalQuestService::CollectTrackReward(
    const ActionContext& context, const Ref<ClaimPersonalQuestTrackRewardRequest>& request) {
    const Session& session = *context->Session;
    const auto track = tracks->Get(request->PersonalQuestTrackId);
    const auto definition = track ? Content().Find(track->Definition) : nullptr;
    if (!track || !definition || !OwnCollection(session, track->CollectionId))
        return Result::Failure(Format("Missing personal quest track with id {0}", request->PersonalQuestTrackId));

    const int32_t index = request->Stage;
    const int64_t trackId = definition->Id;
    // The index comes from the request and must be checked before the cast to size_t below. With
    // three stages, 0 to 2 pass, while -1 and 3 are refused.
    if (index < 0 || index >= static_cast<int64_t>(definition->Stages.size()))
        return Refused(Format("Missing stage {0} in personal quest track definition {1}", index, trackId),
                       "CollectTrackReward");
    const auto& stage = definition->Stages[static_cast<size_t>(index)];
    const int64_t points = definition->PointCurrency.DefinitionId;
    const auto balance = server.Get<ICurrencyRepository>().GetCurrencyByDefinition(session.UserId, points);
    if (!balance) return Refused(Format("Missing currency with definition id {0}", points), "CollectTrackReward");
    // The balance is only compared. With 100 points, stages that need 50 and 80 can both be
    // claimed, in either order, since no earlier stage is required.
    if (balance->Amount < stage.RequiredPoints)
        return Refused(Format("Not enough points to claim stage {0} of track definition {1}", index, trackId),
                       "CollectTrackReward");
    // ClaimedStages holds stage indexes. As the balance still suffices after a claim, this list
    // alone stops a second payout of the same stage.
    if (std::ranges::find(track->ClaimedStages, index) != track->ClaimedStages.end())
        return Refused(Format("Already claimed stage {0} of track definition {1}", index, trackId),
                       "CollectTrackReward");
    // Resolved before the roll, so a stage without a reward table is refused and not recorded as
    // claimed.
    const auto table = Content().Find(stage.Reward);
    if (!table)
        return Refused(Format("Missing reward in stage {0} of track definition {1}", index, trackId),
                       "CollectTrackReward");

    const auto rolled = server.Get<IRewardGenerator>().GenerateReward(*table);
    // The client receives what the distributor returns, not the raw roll.
    const auto reward = server.Get<IRewardDistributor>().Distribute(context, rolled);
    track->ClaimedStages.push_back(index);
    tracks->Save();

    const auto result = Make<ClaimPersonalQuestTrackResult>();
    result->Reward = reward;
    result->ClaimedStage = index;
    return result;
}

Ref<CheatRestartQuestsResult> PersonalQuestService::CheatRestartPersonalQuests(const ActionContext& context) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto result = Make<CheatRestartQuestsResult>();
    for (const auto& collection : collections->GetByUserId(context->Session->UserId)) {
        // Only the date changes here; the quests and tracks stay as they are until a load runs the
        // creator's Refresh.
        collection->ExpirationDate = Now().Date();
        result->ResetCollections.push_back(collection);
    }
    collections->Save();
    return result;
}

}  // namespace Tarnwick
