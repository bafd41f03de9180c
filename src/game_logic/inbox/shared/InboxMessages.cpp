/*
 * Describes the inbox's records, requests and answers to the type system and registers them
 * together. A field left out of its description is unknown to whatever works from these
 * descriptions.
 */
#include "game_logic/inbox/shared/InboxMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

Ref<InboxMessage> InboxMessage::Copy() const {
    // Copies member by member: the strings and the image list are duplicated, while the reward
    // table behind OptionalRewards is shared with the original.
    return Make<InboxMessage>(*this);
}

void InboxMessage::Describe(TypeBuilder<InboxMessage> type) {
    type.Base<SerializableObject>().Fields(FIELD(Id), FIELD(Header), FIELD(Body), FIELD(Read), FIELD(OptionalImages),
                                           FIELD(MessagePrefab), FIELD(OptionalRewards), FIELD(RewardClaimed));
}

void InboxData::Describe(TypeBuilder<InboxData> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Messages), FIELD(LastTimeCheck));
}

void GlobalMessageData::Describe(TypeBuilder<GlobalMessageData> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Message), FIELD(ActiveFrom), FIELD(InboxFilter));
}

// No base is named, since the request derives straight from Object.
void HandleMessageRequest::Describe(TypeBuilder<HandleMessageRequest> type) {
    type.Fields(FIELD(MessageId));
}

// The Result base brings the error that a refusal sets beside the inbox.
void LoadInboxResult::Describe(TypeBuilder<LoadInboxResult> type) {
    type.Base<Result>().Fields(FIELD(InboxData), FIELD(OptionalReward));
}

void GetGlobalMessagesResult::Describe(TypeBuilder<GetGlobalMessagesResult> type) {
    type.Base<Result>().Fields(FIELD(GlobalMessages));
}

void GetUserMessagesResult::Describe(TypeBuilder<GetUserMessagesResult> type) {
    type.Base<Result>().Fields(FIELD(InboxData));
}

void RegisterInboxMessages() {
    RegisterTypes<InboxMessage, InboxData, GlobalMessageData, HandleMessageRequest, LoadInboxResult,
                  GetGlobalMessagesResult, GetUserMessagesResult>();
}

}  // namespace Tarnwick
