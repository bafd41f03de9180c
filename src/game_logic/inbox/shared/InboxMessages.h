// The records of the inbox and the actions of the inbox service. A message that came from a global message carries
// that message's id; one sent to named players has a negative id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/SerializableObject.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/inbox/shared/InboxFilters.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct InboxMessage : SerializableObject {
    int64_t Id = 0;
    std::string Header;  // Text key of the title; empty hides it.
    std::string Body;    // Text key; empty hides it.
    bool Read = false;
    std::vector<Asset2DKeyDefinition> OptionalImages;  // The first is the header image.
    Asset3DKeyDefinition MessagePrefab;                // Empty: the screen's default template.
    Ref<IRewardTableDefinition> OptionalRewards;       // None: the message has no reward.
    bool RewardClaimed = false;

    /// A copy with its own lists, so that changing it leaves this one alone.
    Ref<InboxMessage> Copy() const;

    static void Describe(TypeBuilder<InboxMessage> type);
};

/// One player's inbox, in arrival order.
struct InboxData : SerializableObjectWithId {
    int64_t UserId = 0;
    std::vector<Ref<InboxMessage>> Messages;
    /// Global messages active from before this time have been considered for this player.
    DateTime LastTimeCheck{};

    static void Describe(TypeBuilder<InboxData> type);
};

using IInboxData = InboxData;

/// A message for every player whom its filter admits, delivered by the first load after `ActiveFrom`.
struct GlobalMessageData : SerializableObjectWithId {
    Ref<InboxMessage> Message;
    DateTime ActiveFrom{};
    Ref<IInboxFilter> InboxFilter;  // None admits nobody.

    static void Describe(TypeBuilder<GlobalMessageData> type);
};

using IGlobalMessageData = GlobalMessageData;

struct HandleMessageRequest : Object {
    HandleMessageRequest() = default;
    explicit HandleMessageRequest(std::vector<int64_t> ids) : MessageId(std::move(ids)) {}

    std::vector<int64_t> MessageId;

    static void Describe(TypeBuilder<HandleMessageRequest> type);
};

struct LoadInboxResult : Result {
    LoadInboxResult() = default;
    LoadInboxResult(Ref<IInboxData> inbox, std::vector<Ref<Reward>> rewards)
        : InboxData(std::move(inbox)), OptionalReward(std::move(rewards)) {}

    Ref<IInboxData> InboxData;
    std::vector<Ref<Reward>> OptionalReward;  // One for each rewarded message of a claim, in request order.

    static void Describe(TypeBuilder<LoadInboxResult> type);
};

struct GetGlobalMessagesResult : Result {
    std::vector<Ref<IGlobalMessageData>> GlobalMessages;

    static void Describe(TypeBuilder<GetGlobalMessagesResult> type);
};

struct GetUserMessagesResult : Result {
    Ref<IInboxData> InboxData;

    static void Describe(TypeBuilder<GetUserMessagesResult> type);
};

namespace InboxServiceConstants {
inline constexpr uint8_t SERVICE_ID = 40;
inline constexpr ServiceAction<void, LoadInboxResult> LOAD_INBOX{SERVICE_ID, 1};
inline constexpr ServiceAction<HandleMessageRequest, LoadInboxResult> READ_MESSAGE{SERVICE_ID, 2};
inline constexpr ServiceAction<HandleMessageRequest, LoadInboxResult> CLAIM_MESSAGE{SERVICE_ID, 3};
inline constexpr ServiceAction<HandleMessageRequest, LoadInboxResult> DELETE_MESSAGE{SERVICE_ID, 4};

inline constexpr auto MISSING_INBOX = "Missing player inbox.";
inline constexpr auto MISSING_MESSAGE = "Missing particular message.";
}  // namespace InboxServiceConstants

void RegisterInboxMessages();

}  // namespace Tarnwick
