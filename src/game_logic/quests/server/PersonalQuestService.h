// Server service 27: a player's personal quests. Loading refreshes them through the creator; a quest pays its currency
// once when its statistic has grown by its amount; a track's chest pays once a period when the point balance reaches
// it, without spending the points.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/quests/server/QuestServerParts.h"
#include "game_logic/quests/server/QuestServices.h"
#include "game_logic/quests/shared/PersonalQuestMessages.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"

namespace Tarnwick {

class PersonalQuestService final : public GameService, public IPersonalQuestService {
public:
    explicit PersonalQuestService(ServerRegistry& server);

    Ref<LoadPersonalQuestsResult> LoadPersonalQuest(const ActionContext& context,
                                                    const Ref<LoadPersonalQuestsRequest>& request);
    /// A quest of another player is answered as one that does not exist.
    Ref<ClaimPersonalQuestResult> CollectPersonalQuest(const ActionContext& context,
                                                       const Ref<ClaimPersonalQuestRequest>& request);
    /// Every completed, unclaimed quest of the collection, paid in one transaction; the expiry is not considered.
    Ref<ClaimAllPersonalQuestsResult> CollectAllPersonalQuests(const ActionContext& context,
                                                               const Ref<ClaimAllPersonalQuestsRequest>& request);
    Ref<ClaimPersonalQuestTrackResult> CollectTrackReward(const ActionContext& context,
                                                          const Ref<ClaimPersonalQuestTrackRewardRequest>& request);
    /// A cheat: every collection of the player expires at today's midnight, so that the next load renews it.
    Ref<CheatRestartQuestsResult> CheatRestartPersonalQuests(const ActionContext& context);

private:
    Ref<IPersonalQuestCollection> OwnCollection(const Session& session, int64_t collectionId) const;
    bool IsCompleted(const ActionContext& context, const IPersonalQuest& quest,
                     const IPersonalQuestDefinition& definition) const;

    Part<IPersonalQuestCollectionDataRepository> collections{server};
    Part<IPersonalQuestDataRepository> quests{server};
    Part<IPersonalQuestTrackDataRepository> tracks{server};
    Part<IStatisticsCollector> statistics{server};
};

}  // namespace Tarnwick
