/*
 * Lets an administrator manage the global messages and the inboxes of single players. Global
 * messages live in their own repository and adding one touches no inbox here, while a message to
 * named users is copied straight into each user's inbox. Changes are made on the records in the
 * repositories and then saved once per call. Bad input is reported in two ways: a null argument or
 * an unknown single user throws, other refusals come back as a Result with its Error set.
 */
#include "game_logic/inbox/server/InboxAdminService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/inbox/server/InboxService.h"
#include "game_logic/user/server/UserService.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

Ref<Result> Failed(const std::string& error) {
    const auto result = Make<Result>();
    result->Error = error;
    return result;
}

}  // namespace

Ref<Result> InboxAdminService::AddGlobalMessage(const Ref<IGlobalMessageData>& data) {
    if (!data || !data->Message) throw ArgumentNullException("data");
    auto& messages = server.Get<IGlobalMessageRepository>();
    messages.Add(data);
    // Every player's copy carries the global id.
    data->Message->Id = data->Id;
    // Saved after the id is copied, so the message already carries it when the save runs.
    messages.Save();
    return Make<Result>();
}

Ref<Result> InboxAdminService::DeleteGlobalMessages(const std::vector<int64_t>& messageIds) {
    auto& messages = server.Get<IGlobalMessageRepository>();
    // All ids are checked before the first removal, so one unknown id leaves every global message
    // in place.
    for (const int64_t id : messageIds) {
        if (messages.Get(id)) continue;
        const std::string error = Format("Requested to delete global message with nonexistent ID: {0}", id);
        Log::Error(error, "DeleteGlobalMessages");
        return Failed(error);
    }
    for (const int64_t id : messageIds) messages.Remove(id);
    messages.Save();
    return Make<Result>();
}

std::vector<Ref<IGlobalMessageData>> InboxAdminService::GetGlobalMessages() {
    return server.Get<IGlobalMessageRepository>().GetAll();
}

Ref<Result> InboxAdminService::AddMessageToUsers(const Ref<InboxMessage>& message,
                                                 const std::vector<std::string>& userIdentifiers) {
    if (!message) throw ArgumentNullException("message");
    // The answer is keyed by identifier, which lets the error below name those that were not
    // found. This happens before any inbox is touched, so a refused call delivers to nobody.
    const auto userIds = server.Get<IUserRepository>().TranslateUserIdentifiers(userIdentifiers);
    if (userIds.size() < userIdentifiers.size()) {
        std::string missing;
        for (const auto& identifier : userIdentifiers) {
            if (userIds.contains(identifier)) continue;
            if (!missing.empty()) missing += ", ";
            missing += identifier;
        }
        const std::string error = "Missing users with ids: " + missing;
        Log::Error(error, "AddMessageToUsers");
        return Failed(error);
    }

    auto& inboxes = server.Get<IInboxRepository>();
    for (const auto& [identifier, userId] : userIds) {
        auto inbox = inboxes.GetDataByUserId(userId);
        // A user without an inbox gets one here, so delivery doesn't depend on an earlier visit.
        if (!inbox) inbox = inboxes.AddNew(userId);
        // Starting from 0 makes the new id negative and lower than any in this inbox, so it can't
        // clash with a held message or a positive id. An inbox holding 5 and 9 gets -1, and the
        // next message gets -2.
        int64_t smallest = 0;
        for (const auto& held : inbox->Messages) smallest = std::min(smallest, held->Id);
        // A copy is needed because the id is worked out per inbox and may differ between users.
        const auto copy = message->Copy();
        copy->Id = smallest - 1;
        inbox->Messages.push_back(copy);
    }
    inboxes.Save();
    return Make<Result>();
}

// Turns an identifier into the user's id for the two methods below, and throws rather than return
// a value they would have to check.
int64_t InboxAdminService::RequireUserId(const std::string& userIdentifier) const {
    const auto user = server.Get<IUserRepository>().GetUserByIdentifier(userIdentifier);
    if (!user) throw ArgumentException("User with identifier '" + userIdentifier + "' not found!", "userIdentifier");
    return user->Id;
}

Ref<Result> InboxAdminService::DeleteUserMessages(const std::string& userIdentifier,
                                                  const std::vector<int64_t>& messageIds) {
    auto& inboxes = server.Get<IInboxRepository>();
    const auto inbox = inboxes.GetDataByUserId(RequireUserId(userIdentifier));
    if (!inbox) return Failed("User '" + userIdentifier + "' has no inbox yet.");
    // Ids that match nothing are ignored, unlike in DeleteGlobalMessages, and the call still
    // succeeds.
    std::erase_if(inbox->Messages,
                  [&](const auto& message) { return std::ranges::find(messageIds, message->Id) != messageIds.end(); });
    inboxes.Save();
    return Make<Result>();
}

// Gives null for a known user who has no inbox yet; none is created by looking.
Ref<IInboxData> InboxAdminService::GetUserInbox(const std::string& userIdentifier) {
    return server.Get<IInboxRepository>().GetDataByUserId(RequireUserId(userIdentifier));
}

}  // namespace Tarnwick
