// The actions of the personal quest service and their messages.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/quests/shared/PersonalQuests.h"
#include "game_logic/rewards/shared/Reward.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

// Has no fields, but LOAD_QUESTS still names it as its request type.
struct LoadPersonalQuestsRequest : Object {};

struct LoadPersonalQuestsResult : Result {
    std::vector<Ref<IPersonalQuestCollection>> PersonalQuestCollections;
    // One flat list across the collections; a quest is matched to its collection by CollectionId,
    // and so is a track.
    std::vector<Ref<IPersonalQuest>> PersonalQuests;
    std::vector<Ref<IPersonalQuestTrack>> PersonalQuestTracks;
    std::vector<int64_t> ResetQuestTrackIds;                    // Tracks whose period this load reset.
    OrderedMap<int64_t, int32_t> CurrencyAmountByDefinitionId;  // Point balances that this load set.

    static void Describe(TypeBuilder<LoadPersonalQuestsResult> type);
};

struct ClaimPersonalQuestRequest : Object {
    int64_t PersonalQuestId = 0;

    // Declaring the constructor below suppresses the implicit default one, so it is asked for
    // here; the other requests with an id do the same.
    ClaimPersonalQuestRequest() = default;
    explicit ClaimPersonalQuestRequest(int64_t personalQuestId) : PersonalQuestId(personalQuestId) {}

    static void Describe(TypeBuilder<ClaimPersonalQuestRequest> type);
};

struct ClaimPersonalQuestResult : Result {
    Ref<IPersonalQuest> PersonalQuest;
    // A quest pays a single currency transaction, whereas a track's chest pays a Reward.
    Ref<CurrencyTransactionDefinition> Reward;

    static void Describe(TypeBuilder<ClaimPersonalQuestResult> type);
};

struct ClaimPersonalQuestTrackRewardRequest : Object {
    int64_t PersonalQuestTrackId = 0;
    // Runs from 0 to one less than the number of stages. The default is itself a valid index, so a
    // stage left unset means the first chest.
    int32_t Stage = 0;  // An index into the track's stages.

    ClaimPersonalQuestTrackRewardRequest() = default;
    ClaimPersonalQuestTrackRewardRequest(int64_t personalQuestTrackId, int32_t stage)
        : PersonalQuestTrackId(personalQuestTrackId), Stage(stage) {}

    static void Describe(TypeBuilder<ClaimPersonalQuestTrackRewardRequest> type);
};

struct ClaimPersonalQuestTrackResult : Result {
    // The qualified type name is needed because the member has the same name as the type and hides
    // it inside the struct.
    Ref<Tarnwick::Reward> Reward;
    // 0 is also the index of the first chest, so this value alone does not tell whether anything
    // was claimed.
    int32_t ClaimedStage = 0;

    static void Describe(TypeBuilder<ClaimPersonalQuestTrackResult> type);
};

// Names one collection; claiming across several collections takes one request for each.
struct ClaimAllPersonalQuestsRequest : Object {
    int64_t PersonalQuestCollectionId = 0;

    ClaimAllPersonalQuestsRequest() = default;
    explicit ClaimAllPersonalQuestsRequest(int64_t collectionId) : PersonalQuestCollectionId(collectionId) {}

    static void Describe(TypeBuilder<ClaimAllPersonalQuestsRequest> type);
};

struct ClaimAllPersonalQuestsResult : Result {
    std::vector<Ref<IPersonalQuest>> CollectedQuests;
    Transactions Rewards;  // One for each collected quest, in the same order.

    static void Describe(TypeBuilder<ClaimAllPersonalQuestsResult> type);
};

struct CheatRestartQuestsResult : Result {
    std::vector<Ref<IPersonalQuestCollection>> ResetCollections;

    static void Describe(TypeBuilder<CheatRestartQuestsResult> type);
};

namespace PersonalQuestServiceConstants {
// Each action below pairs this id with its own number, 1 to 5, and fixes its request and result
// types as template arguments. A new action needs a number that is not yet taken.
inline constexpr uint8_t SERVICE_ID = 27;
inline constexpr ServiceAction<LoadPersonalQuestsRequest, LoadPersonalQuestsResult> LOAD_QUESTS{SERVICE_ID, 1};
inline constexpr ServiceAction<ClaimPersonalQuestRequest, ClaimPersonalQuestResult> COLLECT_QUEST{SERVICE_ID, 2};
inline constexpr ServiceAction<ClaimPersonalQuestTrackRewardRequest, ClaimPersonalQuestTrackResult>
    COLLECT_TRACK_REWARD{SERVICE_ID, 3};
inline constexpr ServiceAction<ClaimAllPersonalQuestsRequest, ClaimAllPersonalQuestsResult> COLLECT_ALL_QUESTS{
    SERVICE_ID, 4};
// Takes void as its request type, so there is a result struct for it but no request struct.
inline constexpr ServiceAction<void, CheatRestartQuestsResult> CHEAT_RESTART_QUESTS{SERVICE_ID, 5};

// These are plain character pointers: == between two of them compares addresses, not text.
inline constexpr auto NOT_COMPLETED = "PersonalQuest is not completed";
inline constexpr auto ALREADY_CLAIMED = "PersonalQuest is already claimed";
inline constexpr auto QUEST_NOT_FOUND = "Quest not found";
inline constexpr auto COLLECTION_NOT_FOUND = "Quest collection not found";
}  // namespace PersonalQuestServiceConstants

void RegisterPersonalQuestMessages();

}  // namespace Tarnwick
