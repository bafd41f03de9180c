/*
 * Describes the fields of the library's messages to the type system and registers the message
 * types. The results build on Result, so its description comes before their own fields.
 */
#include "game_logic/data_library/shared/DataLibraryMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadDataLibraryStateResult::Describe(TypeBuilder<LoadDataLibraryStateResult> type) {
    type.Base<Result>().Fields(FIELD(LibraryRecords));
}

void CollectLibraryRewardRequest::Describe(TypeBuilder<CollectLibraryRewardRequest> type) {
    type.Fields(FIELD(LibraryRecordId));
}

void CollectLibraryRewardResult::Describe(TypeBuilder<CollectLibraryRewardResult> type) {
    type.Base<Result>().Fields(FIELD(RecordReward));
}

void CheatSetAllRecordsRequest::Describe(TypeBuilder<CheatSetAllRecordsRequest> type) {
    type.Fields(FIELD(RecordState));
}

void LibraryRecordContextUpdate::Describe(TypeBuilder<LibraryRecordContextUpdate> type) {
    type.Fields(FIELD(UpdatedRecords));
}

void RegisterDataLibraryMessages() {
    // The load request and the cheat result are listed too, though they add no field and so have
    // no Describe. The records that the messages carry are registered by RegisterLibraryRecords.
    RegisterTypes<LoadDataLibraryStateRequest, LoadDataLibraryStateResult, CollectLibraryRewardRequest,
                  CollectLibraryRewardResult, CheatSetAllRecordsRequest, CheatSetAllRecordsResult,
                  LibraryRecordContextUpdate>();
}

}  // namespace Tarnwick
