// The actions of the data library service, and the context data that carries changed records to the client.
#pragma once

#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "game_logic/rewards/shared/Reward.h"

namespace Tarnwick {

struct LoadDataLibraryStateRequest : Object {};

struct LoadDataLibraryStateResult : Result {
    std::vector<Ref<ILibraryRecord>> LibraryRecords;  // The visible ones.

    static void Describe(TypeBuilder<LoadDataLibraryStateResult> type);
};

// Serves both collect actions. The message does not say which reward is meant; only the action it
// is sent with tells the unlock reward from the bounty reward.
struct CollectLibraryRewardRequest : Object {
    int64_t LibraryRecordId = 0;  // The record's id, not its definition's.

    CollectLibraryRewardRequest() = default;
    explicit CollectLibraryRewardRequest(int64_t libraryRecordId) : LibraryRecordId(libraryRecordId) {}

    static void Describe(TypeBuilder<CollectLibraryRewardRequest> type);
};

struct CollectLibraryRewardResult : Result {
    // Null until it is set, so a fresh result carries no reward.
    Ref<Reward> RecordReward;

    static void Describe(TypeBuilder<CollectLibraryRewardResult> type);
};

struct CheatSetAllRecordsRequest : Object {
    // The one state asked for on behalf of all records; a request made without an argument asks
    // for Unknown.
    LibraryRecordState RecordState = LibraryRecordState::Unknown;

    CheatSetAllRecordsRequest() = default;
    explicit CheatSetAllRecordsRequest(LibraryRecordState state) : RecordState(state) {}

    static void Describe(TypeBuilder<CheatSetAllRecordsRequest> type);
};

struct CheatSetAllRecordsResult : Result {};

/// The whole records that an action created or changed, in the order they were produced.
struct LibraryRecordContextUpdate : IContextData {
    std::vector<Ref<ILibraryRecord>> UpdatedRecords;

    LibraryRecordContextUpdate() = default;
    // Takes the list by value and moves it in: a caller that is done with its list can move it
    // here without a copy, and one that passes it plainly keeps its own.
    explicit LibraryRecordContextUpdate(std::vector<Ref<ILibraryRecord>> updatedRecords)
        : UpdatedRecords(std::move(updatedRecords)) {}

    static void Describe(TypeBuilder<LibraryRecordContextUpdate> type);
};

namespace DataLibraryServiceConstants {
inline constexpr uint8_t SERVICE_ID = 37;
// The second number tells the actions of this service apart, so it must differ for each, and
// client and server must agree on it.
inline constexpr ServiceAction<LoadDataLibraryStateRequest, LoadDataLibraryStateResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<CollectLibraryRewardRequest, CollectLibraryRewardResult> COLLECT_UNLOCK_REWARD{
    SERVICE_ID, 2};
// Has the same request and result types as COLLECT_UNLOCK_REWARD, so the compiler does not notice
// when the two are swapped; only the number 3 instead of 2 separates them.
inline constexpr ServiceAction<CollectLibraryRewardRequest, CollectLibraryRewardResult> COLLECT_BOUNTY_REWARD{
    SERVICE_ID, 3};
inline constexpr ServiceAction<CheatSetAllRecordsRequest, CheatSetAllRecordsResult> CHEAT_SET_ALL_RECORDS{SERVICE_ID,
                                                                                                          4};

// The upper end of the range that LibraryRecord states for its RecordCounter.
inline constexpr int64_t MAX_KILL_COUNT = 99999999;
// With auto this is a plain character pointer, as is the next one: compare the text, not the
// pointers.
inline constexpr auto NO_REWARD = "No reward to collect";
inline constexpr auto NOTHING_TO_COLLECT = "Nothing to collect";
}  // namespace DataLibraryServiceConstants

void RegisterDataLibraryMessages();

}  // namespace Tarnwick
