/*
 * Caches the player's quest collections, quests and reward tracks, and registers a statistics
 * listener for each quest that belongs to a loaded collection. A load replaces the whole cache,
 * while claims go to the server and then update the cached objects and pay out the reward. Quests
 * are grouped by collection for display and also kept by id for claims. The listeners hold the
 * same quest objects as the id map, so a claim shows in both.
 */
#include "game_logic/quests/client/PersonalQuestApi.h"

#include "communication/AApi.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "platform/device/Console.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

using namespace PersonalQuestServiceConstants;

/// Every call is filtered: a second claim within the same second is refused here, whatever it carries.
class PersonalQuestServiceFacade final : public AServiceFacade {
public:
    PersonalQuestServiceFacade() : AServiceFacade({.ForceEnable = true, .FilterPeriod = TimeSpan::FromSeconds(1)}) {}

    auto LoadPersonalQuest() { return SendMessageAsync(LOAD_QUESTS, Make<LoadPersonalQuestsRequest>()); }
    auto CollectQuest(int64_t questId) {
        return SendMessageAsync(COLLECT_QUEST, Make<ClaimPersonalQuestRequest>(questId));
    }
    auto CollectTrackReward(int64_t trackId, int32_t stage) {
        return SendMessageAsync(COLLECT_TRACK_REWARD, Make<ClaimPersonalQuestTrackRewardRequest>(trackId, stage));
    }
    auto CollectAllQuests(int64_t collectionId) {
        return SendMessageAsync(COLLECT_ALL_QUESTS, Make<ClaimAllPersonalQuestsRequest>(collectionId));
    }
    auto CheatRestartQuests() { return SendMessageAsync(CHEAT_RESTART_QUESTS); }
};

class PersonalQuestApi final : public AApi<PersonalQuestServiceFacade>, public IPersonalQuestApi {
public:
    Task<Ref<Result>> Load(bool forceReload) override {
        // A null result means that the cache is still good and nothing was sent, so callers must
        // test for it before looking for an error. An empty cache or one expired collection is
        // enough to ask the server.
        if (!forceReload && !questCollections.empty() && !AnyExpired()) co_return nullptr;
        const auto result = co_await serviceFacade->LoadPersonalQuest();
        if (result->HasError()) co_return result;
        // Reached only after a success, so a failed load keeps the old cache.
        Replace(*result);
        co_return result;
    }

    void Clear() override {
        // Must come before the maps are cleared, because the listeners to remove are found through
        // them.
        Unregister();
        // With no collections left, the next Load asks the server even when not forced.
        questCollections.clear();
        questStatisticListeners.clear();
        quests.clear();
    }

    const OrderedMap<int64_t, Ref<IPersonalQuestCollection>>& GetCollections() const override {
        return questCollections;
    }

    // Throws for a collection that isn't loaded, whereas a loaded one without quests gives an
    // empty list. The reference is good only until the next Clear or reload.
    const PersonalQuestListeners& GetQuestsByCollectionId(int64_t collectionId) const override {
        const auto* listeners = questStatisticListeners.Find(collectionId);
        if (!listeners) throw KeyNotFoundException(Format("No personal quest collection {0} is loaded", collectionId));
        return *listeners;
    }

    bool TryGetQuestTrackByCollectionId(int64_t collectionId, Ref<IPersonalQuestTrack>& track) const override {
        // The caller's track is overwritten in either case, with null when there is none.
        track = questTrackByCollectionId.GetOr(collectionId);
        return track != nullptr;
    }

    // The map is keyed by collection id, so a definition id has to be searched for; the first
    // match wins.
    Ref<IPersonalQuestCollection> GetQuestsCollectionByDefinitionId(int64_t definitionId) const override {
        for (const auto& [id, collection] : questCollections) {
            if (collection->Definition.DefinitionId == definitionId) return collection;
        }
        return nullptr;
    }

    Task<Ref<ClaimPersonalQuestResult>> CollectPersonalQuest(int64_t questId) override {
        const auto quest = quests.GetOr(questId);
        if (!quest) co_return Result::Failure(QUEST_NOT_FOUND);
        const auto result = co_await serviceFacade->CollectQuest(questId);
        if (result->HasError()) co_return result;
        // The quest's listener was made from this same object, so AnyQuestComplete stops counting
        // it.
        quest->IsClaimed = true;
        if (result->Reward) Wallet()->ProceedIncome(result->Reward);
        co_return result;
    }

    Task<Ref<ClaimAllPersonalQuestsResult>> CollectAllPersonalQuests(int64_t collectionId) override {
        if (!questCollections.Find(collectionId)) co_return Result::Failure(COLLECTION_NOT_FOUND);
        const auto result = co_await serviceFacade->CollectAllQuests(collectionId);
        if (result->HasError()) co_return result;
        for (const auto& collected : result->CollectedQuests) {
            const auto cached = quests.GetOr(collected->Id);
            // A quest that isn't cached is logged and skipped, without holding up the others or
            // the payout below.
            if (!cached) {
                Log::Error(Format("Updated quest with id {0} doesn't exist", collected->Id));
                continue;
            }
            cached->IsClaimed = true;
        }
        Wallet()->ProceedIncome(result->Rewards);
        co_return result;
    }

    Task<Ref<ClaimPersonalQuestTrackResult>> CollectPersonalQuestTrackReward(int64_t trackId, int32_t stage) override {
        const auto track = questTrackById.GetOr(trackId);
        if (!track) co_return Result::Failure(Format("Missing personal quest track with id {0}", trackId));
        const auto result = co_await serviceFacade->CollectTrackReward(trackId, stage);
        if (result->HasError()) co_return result;
        // Records the stage that the server says was claimed, not the one asked for.
        track->ClaimedStages.push_back(result->ClaimedStage);
        // Track rewards go through the reward API, if there is one, while quest rewards are paid
        // straight into the wallet.
        if (const auto rewards = CommonLocator::TryGet<IRewardApi>()) rewards->DistributeReward(result->Reward);
        co_return result;
    }

    // Goes from the quest to its collection and on to the definition, giving null if the quest or
    // collection isn't loaded.
    Ref<IPersonalQuestCollectionDefinition> GetCollectionDefinitionByQuestId(int64_t questId) const override {
        const auto quest = quests.GetOr(questId);
        const auto collection = quest ? questCollections.GetOr(quest->CollectionId) : nullptr;
        return collection ? collection->Definition.GetOrDefault() : nullptr;
    }

    bool AnyQuestComplete() const override {
        for (const auto& [collection, listeners] : questStatisticListeners) {
            for (const auto& [id, listener] : listeners) {
                // A claimed quest stays completed, so the claim flag is needed to tell whether
                // anything is left to collect.
                if (listener->IsCompleted() && !listener->PersonalQuest()->IsClaimed) return true;
            }
        }
        return false;
    }

    Task<Ref<CheatRestartQuestsResult>> CheatRestartQuests() override {
        const auto result = co_await serviceFacade->CheatRestartQuests();
        if (result->HasError()) co_return result;
        for (const auto& reset : result->ResetCollections) {
            // Only the expiry date changes here; the quests stay as they are. Once that date has
            // passed, an unforced Load fetches the new ones.
            if (const auto cached = questCollections.GetOr(reset->Id)) cached->ExpirationDate = reset->ExpirationDate;
        }
        co_return result;
    }

private:
    bool AnyExpired() const {
        for (const auto& [id, collection] : questCollections) {
            if (PersonalQuestExtension::IsExpired(*collection, *time)) return true;
        }
        return false;
    }

    // Puts new objects in place of the old ones, so a quest or collection held from before gets no
    // more updates. Collections are entered first, because each quest is filed under its own.
    void Replace(const LoadPersonalQuestsResult& result) {
        Clear();
        // Clear leaves the two track maps alone, so they are emptied here.
        questTrackByCollectionId.clear();
        questTrackById.clear();
        for (const auto& collection : result.PersonalQuestCollections) {
            // Entered even when no quest follows, so that a loaded collection can always be looked
            // up.
            questStatisticListeners.Add(collection->Id, {});
            questCollections.Add(collection->Id, collection);
            for (const auto& track : result.PersonalQuestTracks) {
                if (track->CollectionId != collection->Id) continue;
                questTrackByCollectionId.Add(collection->Id, track);
                // A collection shows the first track that names it; any further ones can be
                // reached only by track id.
                break;
            }
        }
        for (const auto& quest : result.PersonalQuests) {
            auto* listeners = questStatisticListeners.Find(quest->CollectionId);
            // A quest without its collection gets no listener and no entry by id, so claiming it
            // is refused as not found.
            if (!listeners) {
                Console::Error(Format("Missing Quest Collection {0}", quest->CollectionId));
                continue;
            }
            const auto listener = Make<PersonalQuestStatisticListener>(quest);
            statisticsApi->RegisterListener(listener);
            quests[quest->Id] = quest;
            listeners->Add(quest->Id, listener);
        }
        for (const auto& track : result.PersonalQuestTracks) questTrackById[track->Id] = track;
        // These are totals, not gains: a wallet at 40 that receives 100 ends at 100, not 140.
        for (const auto& [currency, amount] : result.CurrencyAmountByDefinitionId)
            Wallet()->GetCurrencyByDefinitionId(currency)->Amount = amount;
    }

    /// The listeners of an earlier load follow nothing that is still shown.
    void Unregister() {
        for (const auto& [collection, listeners] : questStatisticListeners) {
            for (const auto& [id, listener] : listeners) statisticsApi->RemoveListener(listener);
        }
    }

    // Looked up on first use, so making this object doesn't need the wallet yet; the clock and the
    // statistics API are fetched at once.
    Ref<ICurrencyApi> Wallet() const {
        if (!currencyApi) currencyApi = CommonLocator::Get<ICurrencyApi>();
        return currencyApi;
    }

    OrderedMap<int64_t, Ref<IPersonalQuestCollection>> questCollections;
    OrderedMap<int64_t, PersonalQuestListeners> questStatisticListeners;
    OrderedMap<int64_t, Ref<IPersonalQuest>> quests;
    OrderedMap<int64_t, Ref<IPersonalQuestTrack>> questTrackByCollectionId;
    OrderedMap<int64_t, Ref<IPersonalQuestTrack>> questTrackById;
    const Ref<ITime> time = CommonLocator::Get<ITime>();
    const Ref<IStatisticsApi> statisticsApi = CommonLocator::Get<IStatisticsApi>();
    mutable Ref<ICurrencyApi> currencyApi;
};

}  // namespace

Ref<IPersonalQuestApi> MakePersonalQuestApi() {
    return Make<PersonalQuestApi>();
}

}  // namespace Tarnwick
