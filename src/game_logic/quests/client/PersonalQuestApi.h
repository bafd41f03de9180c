// The client's store of the player's personal quests: the collections of the last load, their quests with one live
// listener each, and their point tracks. The loading flow loads it forced; the quest book reloads it, unforced, when
// it opens, which asks the server only when a period has ended. Claims apply their answers to the caches, the wallet
// and the reward API.
#pragma once

#include "communication/IApi.h"
#include "game_logic/quests/client/QuestStatisticListeners.h"
#include "game_logic/quests/shared/PersonalQuestMessages.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

using PersonalQuestListeners = OrderedMap<int64_t, Ref<IPersonalQuestStatisticListener>>;

class IPersonalQuestApi : public virtual IApi {
public:
    /// None when nothing had to be asked: the cache holds collections, none has expired, and no reload is forced.
    /// An error leaves the caches as they were.
    virtual Task<Ref<Result>> Load(bool forceReload) = 0;
    /// Empties the collections, the quests and their listeners; the tracks stay.
    virtual void Clear() = 0;
    /// In the server's order.
    virtual const OrderedMap<int64_t, Ref<IPersonalQuestCollection>>& GetCollections() const = 0;
    /// The listeners of a cached collection, by quest id; throws for any other id.
    virtual const PersonalQuestListeners& GetQuestsByCollectionId(int64_t collectionId) const = 0;
    virtual bool TryGetQuestTrackByCollectionId(int64_t collectionId, Ref<IPersonalQuestTrack>& track) const = 0;
    /// The first cached collection of that definition, or none.
    virtual Ref<IPersonalQuestCollection> GetQuestsCollectionByDefinitionId(int64_t collectionDefinitionId) const = 0;
    /// Sent for any cached quest; the server decides.
    virtual Task<Ref<ClaimPersonalQuestResult>> CollectPersonalQuest(int64_t questId) = 0;
    virtual Task<Ref<ClaimAllPersonalQuestsResult>> CollectAllPersonalQuests(int64_t questCollectionId) = 0;
    virtual Task<Ref<ClaimPersonalQuestTrackResult>> CollectPersonalQuestTrackReward(int64_t personalQuestTrackId,
                                                                                     int32_t stage) = 0;
    /// The definition of the cached quest's collection, or none.
    virtual Ref<IPersonalQuestCollectionDefinition> GetCollectionDefinitionByQuestId(int64_t questId) const = 0;
    /// Whether some quest is completed and not yet claimed.
    virtual bool AnyQuestComplete() const = 0;
    /// A cheat: the collections expire now, so that the next load renews them.
    virtual Task<Ref<CheatRestartQuestsResult>> CheatRestartQuests() = 0;
};

/// The clock, the hub, the version content, the statistics API and the wallet must be in the common locator.
Ref<IPersonalQuestApi> MakePersonalQuestApi();

}  // namespace Tarnwick
