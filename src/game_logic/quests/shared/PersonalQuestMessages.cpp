/*
 * Describes the fields of the personal quest service's messages and registers their types. Results
 * start from the description of Result through Base, while requests derive straight from Object
 * and list only their own fields. A field added to a message struct must also be added to its
 * Describe here, or the description leaves it out.
 */
#include "game_logic/quests/shared/PersonalQuestMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadPersonalQuestsResult::Describe(TypeBuilder<LoadPersonalQuestsResult> type) {
    type.Base<Result>().Fields(FIELD(PersonalQuestCollections), FIELD(PersonalQuests), FIELD(PersonalQuestTracks),
                               FIELD(ResetQuestTrackIds), FIELD(CurrencyAmountByDefinitionId));
}

void ClaimPersonalQuestRequest::Describe(TypeBuilder<ClaimPersonalQuestRequest> type) {
    type.Fields(FIELD(PersonalQuestId));
}

void ClaimPersonalQuestResult::Describe(TypeBuilder<ClaimPersonalQuestResult> type) {
    type.Base<Result>().Fields(FIELD(PersonalQuest), FIELD(Reward));
}

void ClaimPersonalQuestTrackRewardRequest::Describe(TypeBuilder<ClaimPersonalQuestTrackRewardRequest> type) {
    type.Fields(FIELD(PersonalQuestTrackId), FIELD(Stage));
}

void ClaimPersonalQuestTrackResult::Describe(TypeBuilder<ClaimPersonalQuestTrackResult> type) {
    type.Base<Result>().Fields(FIELD(Reward), FIELD(ClaimedStage));
}

void ClaimAllPersonalQuestsRequest::Describe(TypeBuilder<ClaimAllPersonalQuestsRequest> type) {
    type.Fields(FIELD(PersonalQuestCollectionId));
}

void ClaimAllPersonalQuestsResult::Describe(TypeBuilder<ClaimAllPersonalQuestsResult> type) {
    type.Base<Result>().Fields(FIELD(CollectedQuests), FIELD(Rewards));
}

void CheatRestartQuestsResult::Describe(TypeBuilder<CheatRestartQuestsResult> type) {
    type.Base<Result>().Fields(FIELD(ResetCollections));
}

// LoadPersonalQuestsRequest has no fields and no Describe of its own, yet it is registered with
// the others. The records that the messages carry, such as PersonalQuest and PersonalQuestTrack,
// are registered by RegisterPersonalQuests instead.
void RegisterPersonalQuestMessages() {
    RegisterTypes<LoadPersonalQuestsRequest, LoadPersonalQuestsResult, ClaimPersonalQuestRequest,
                  ClaimPersonalQuestResult, ClaimPersonalQuestTrackRewardRequest, ClaimPersonalQuestTrackResult,
                  ClaimAllPersonalQuestsRequest, ClaimAllPersonalQuestsResult, CheatRestartQuestsResult>();
}

}  // namespace Tarnwick
