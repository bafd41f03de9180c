// Keeps a player's personal quests current, at every load of the feature: one collection for each collection
// definition, its quests drawn at random from the definitions of its pool when a period starts, and its track.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/quests/server/QuestServerParts.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Random.h"

namespace Tarnwick {

class PersonalQuestCreator final : public IPersonalQuestCreator, ServerPart {
public:
    /// The quest definitions of each collection definition id, in table order.
    using DefinitionsIndex = OrderedMap<int64_t, std::vector<Ref<IPersonalQuestDefinition>>>;

    using ServerPart::ServerPart;

    PersonalQuestData Refresh(const ActionContext& context) override;

    DefinitionsIndex GetPersonalQuestsDefinitions() const;
    /// The period's quests, stored; none when the pool or the level range is missing.
    std::vector<Ref<IPersonalQuest>> GenerateQuests(const ActionContext& context,
                                                    const IPersonalQuestCollection& collection,
                                                    const IPersonalQuestCollectionDefinition& definition,
                                                    const DefinitionsIndex& index);
    void RemoveQuests(const IPersonalQuestCollection& collection);
    std::vector<Ref<IPersonalQuest>> RegenerateQuests(const ActionContext& context,
                                                      const IPersonalQuestCollection& collection,
                                                      const IPersonalQuestCollectionDefinition& definition,
                                                      const DefinitionsIndex& index);

private:
    /// None when the collection has no track, or its track does not resolve.
    Ref<IPersonalQuestTrackDefinition> TrackDefinitionOf(
        const Ref<IPersonalQuestCollectionDefinition>& definition) const;
    Ref<IPersonalQuestTrack> AddTrack(int64_t collectionId, const IPersonalQuestTrackDefinition& definition);
    /// Raises the point balance to what the claimed quests of the period paid in points; never lowers it.
    void TopUpPoints(const ActionContext& context, const std::vector<Ref<IPersonalQuest>>& kept,
                     const IPersonalQuestTrackDefinition& track, PersonalQuestData& data);
    /// A new period: no stage claimed and no points. Left alone while the player has no record of the points.
    void ResetTrack(const ActionContext& context, IPersonalQuestTrack& track,
                    const IPersonalQuestTrackDefinition& definition, PersonalQuestData& data);

    Part<IPersonalQuestCollectionDataRepository> collections{server};
    Part<IPersonalQuestDataRepository> quests{server};
    Part<IPersonalQuestTrackDataRepository> tracks{server};
    Part<IStatisticsCollector> statistics{server};
    Random random;
};

}  // namespace Tarnwick
