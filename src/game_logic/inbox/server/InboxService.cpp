/*
 * Answers a player's inbox actions on the stored record of that player. Loading copies newly
 * active global messages into the inbox and moves its time mark forward; the other actions find
 * messages by id in that same list. Each of those first looks for the inbox, then for the ids, and
 * ends in a refusal or in a save. The answer to a success carries the whole inbox, so the client
 * need not work out the change itself.
 */
#include "game_logic/inbox/server/InboxService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/RewardGenerator.h"

namespace Tarnwick {

using namespace InboxServiceConstants;

InboxDataRepository::Records InboxDataRepository::GetDataByUserIds(const std::vector<int64_t>& userIds) const {
    return Where([&](const InboxData& inbox) { return std::ranges::find(userIds, inbox.UserId) != userIds.end(); });
}

namespace {

using Messages = std::vector<Ref<InboxMessage>>;

// Finds the first message with the id, or the end of the list; callers must rule out the end
// before they dereference the result.
Messages::const_iterator FindMessage(const Messages& messages, int64_t id) {
    return std::ranges::find_if(messages, [id](const auto& message) { return message->Id == id; });
}

// True for an empty list of ids, so such a request succeeds and changes nothing.
bool HoldsAll(const Messages& messages, const std::vector<int64_t>& ids) {
    return std::ranges::all_of(ids, [&](int64_t id) { return FindMessage(messages, id) != messages.end(); });
}

}  // namespace

InboxService::InboxService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_INBOX, &InboxService::LoadInbox);
    RegisterAction(READ_MESSAGE, &InboxService::ReadMessage);
    RegisterAction(CLAIM_MESSAGE, &InboxService::ClaimMessage);
    RegisterAction(DELETE_MESSAGE, &InboxService::DeleteMessage);
}

// Changes and saves nothing. The inbox goes back with the error, or null when the player has none.
Ref<LoadInboxResult> InboxService::Refuse(const Ref<InboxData>& inbox, const char* error, const char* action) {
    Log::Error(error, action);
    const auto result = Make<LoadInboxResult>(inbox, std::vector<Ref<Reward>>{});
    result->Error = error;
    return result;
}

Ref<LoadInboxResult> InboxService::LoadInbox(const ActionContext& context) {
    const Session& session = *context->Session;
    // One reading of the clock serves as both the upper limit of this load and the lower limit of
    // the next. With two readings, a message active between them would be lost. After a check at
    // 10:00, a load at 11:00 takes messages active from 10:00 up to but not including 11:00; one
    // active at exactly 11:00 comes with the next load.
    const DateTime now = Now();
    auto inbox = inboxes->GetDataByUserId(session.UserId);
    if (!inbox) inbox = inboxes->AddNew(session.UserId);

    const auto candidates = globalMessages->GetDataFromDate(inbox->LastTimeCheck);
    for (const auto& global : filterHandler->FilterMessages(session, candidates)) {
        // A message that becomes active later waits for a later load.
        if (global->ActiveFrom >= now || !global->Message) continue;
        // The copy keeps one player's Read and RewardClaimed marks off the global record and out
        // of other inboxes.
        inbox->Messages.push_back(global->Message->Copy());
    }
    // The mark also passes messages whose filter refused the player: reaching the required level
    // later does not bring them back.
    inbox->LastTimeCheck = now;
    inboxes->Save();
    return Make<LoadInboxResult>(inbox, std::vector<Ref<Reward>>{});
}

Ref<LoadInboxResult> InboxService::ReadMessage(const ActionContext& context, const Ref<HandleMessageRequest>& request) {
    const auto inbox = inboxes->GetDataByUserId(context->Session->UserId);
    if (!inbox) return Refuse(nullptr, MISSING_INBOX, "ReadMessage");
    if (!HoldsAll(inbox->Messages, request->MessageId)) return Refuse(inbox, MISSING_MESSAGE, "ReadMessage");

    // The check above guarantees that every lookup here finds a message.
    for (const int64_t id : request->MessageId) (*FindMessage(inbox->Messages, id))->Read = true;
    inboxes->Save();
    return Make<LoadInboxResult>(inbox, std::vector<Ref<Reward>>{});
}

Ref<LoadInboxResult> InboxService::ClaimMessage(const ActionContext& context,
                                                const Ref<HandleMessageRequest>& request) {
    const auto inbox = inboxes->GetDataByUserId(context->Session->UserId);
    if (!inbox) return Refuse(nullptr, MISSING_INBOX, "ClaimMessage");
    if (!HoldsAll(inbox->Messages, request->MessageId)) return Refuse(inbox, MISSING_MESSAGE, "ClaimMessage");

    std::vector<Ref<Reward>> rewards;
    for (const int64_t id : request->MessageId) {
        const auto& message = *FindMessage(inbox->Messages, id);
        // Messages without a reward or already claimed are passed over without an error. Since the
        // mark is set within the loop, ids 7, 7 pay once when the inbox holds one message 7.
        if (!message->OptionalRewards || message->RewardClaimed) continue;
        const auto rolled = server.Get<IRewardGenerator>().GenerateReward(*message->OptionalRewards);
        rewards.push_back(server.Get<IRewardDistributor>().Distribute(context, rolled, {"Inbox", "claim"}));
        message->RewardClaimed = true;
    }
    inboxes->Save();
    return Make<LoadInboxResult>(inbox, std::move(rewards));
}

Ref<LoadInboxResult> InboxService::DeleteMessage(const ActionContext& context,
                                                 const Ref<HandleMessageRequest>& request) {
    const auto inbox = inboxes->GetDataByUserId(context->Session->UserId);
    if (!inbox) return Refuse(nullptr, MISSING_INBOX, "DeleteMessage");

    // On a copy, so that an id repeated more often than the inbox holds it refuses the whole request.
    Messages kept = inbox->Messages;
    // With messages 5, 5, 8 in the inbox, a request for 5, 5 leaves 8, while 5, 5, 5 fails at the
    // third id and the stored list stays whole.
    for (const int64_t id : request->MessageId) {
        const auto found = FindMessage(kept, id);
        if (found == kept.end()) return Refuse(inbox, MISSING_MESSAGE, "DeleteMessage");
        kept.erase(found);
    }
    inbox->Messages = std::move(kept);
    inboxes->Save();
    return Make<LoadInboxResult>(inbox, std::vector<Ref<Reward>>{});
}

}  // namespace Tarnwick
