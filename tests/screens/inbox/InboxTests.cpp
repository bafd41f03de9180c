/*
 * Exercises the inbox and message windows against an in-memory inbox. A test opens a window,
 * clicks through its view and settles, then checks the visible texts and the requests collected in
 * `sent`. Reading and deleting change the shared message list at once but only queue their ids;
 * `RunCachedMessages` turns the queues into requests, ahead of a claim or when the inbox closes.
 * The badge test asks the notification manager about the same list, with no window open.
 */
#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/notifications/NotificationManager.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Inspector.h"
#include "screens/inbox/InboxWindow.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

/// The client's list, with the requests it would send. A claim is accepted unless `refuseClaims`.
class RecordingInbox final : public IInboxApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> LoadInbox() override { co_return; }
    Task<> ReadMessage(std::vector<int64_t> ids) override {
        sent.push_back("read " + Join(ids));
        co_return;
    }
    Task<> ClaimMessage(std::vector<int64_t> ids) override {
        // Flushes the queues first, so a message that was opened and then claimed gives "read 1"
        // before "claim 1".
        co_await RunCachedMessages();
        sent.push_back("claim " + Join(ids));
        // A refused claim has already been recorded in `sent`, but leaves the list as it was.
        if (refuseClaims) co_return;
        for (auto& message : messages) {
            // Looks at the first id alone, so the caller must pass at least one, and further ids
            // would not be marked as claimed.
            if (message->Id != ids.front()) continue;
            message = message->Copy();  // The server's list replaces the client's.
            // Set on the copy: code that still holds the earlier message sees its reward as
            // unclaimed until it fetches the list again.
            message->RewardClaimed = true;
        }
    }
    Task<> DeleteMessage(std::vector<int64_t> ids) override {
        sent.push_back("delete " + Join(ids));
        co_return;
    }
    const std::vector<Ref<InboxMessage>>& GetMessages() const override { return messages; }
    // Queues the id without looking for it first, so an unknown id or a repeated one is queued as
    // well.
    void CacheReadMessage(int64_t id) override {
        reads.push_back(id);
        for (const auto& message : messages) {
            if (message->Id == id) message->Read = true;
        }
    }
    void CacheDeleteMessage(int64_t id) override {
        deletes.push_back(id);
        // Shrinks the vector that `GetMessages` hands out by reference, so a caller must not be
        // iterating over it during this call.
        std::erase_if(messages, [id](const Ref<InboxMessage>& message) { return message->Id == id; });
    }
    // Sends one request per non-empty queue, reads before deletions. `std::exchange` empties a
    // queue as it passes the ids on, so a second call sends nothing again.
    Task<> RunCachedMessages() override {
        if (!reads.empty()) co_await ReadMessage(std::exchange(reads, {}));
        if (!deletes.empty()) co_await DeleteMessage(std::exchange(deletes, {}));
    }

    // The comma goes in front of each id except the first: {1, 2} gives "1,2", and an empty list
    // gives an empty text.
    static std::string Join(const std::vector<int64_t>& ids) {
        std::string text;
        for (const auto id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
        return text;
    }

    std::vector<Ref<InboxMessage>> messages;
    std::vector<int64_t> reads;
    std::vector<int64_t> deletes;
    // Requests in the order in which they were sent; ids that are still queued do not appear here.
    std::vector<std::string> sent;
    bool refuseClaims = false;
};

class Inbox : public UiTest {
protected:
    Inbox() {
        RegisterInboxWindows();
        // The inbox closes onto the home screen.
        DeclareDisplayable(DisplayableDefinition{
            "MainState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
        CommonLocator::Register<IInboxApi>(inbox);
        inbox->messages = {Message(1, "Inbox/Welcome", true), Message(2, "Inbox/Update", false)};
        // Message 1 stays unread with a reward, while message 2 is read and has none, so each
        // state has one message to stand for it.
        inbox->messages[1]->Read = true;
    }

    static Ref<InboxMessage> Message(int64_t id, std::string key, bool withReward) {
        const auto message = Make<InboxMessage>();
        message->Id = id;
        message->Header = key + "/Header";
        message->Body = key + "/Body";
        if (withReward) {
            message->OptionalRewards = Make<RewardTableDefinition>();
            const auto xp = Make<RewardRowDefinition>();
            xp->Reference = RewardTypeReference::To(RewardType::Xp);
            // Equal bounds leave the row a single possible amount, the "250" that a test looks for
            // on screen.
            xp->Min = xp->Max = 250;
            message->OptionalRewards->RewardRowDefinitions.push_back(xp);
        }
        return message;
    }
    // Gives null when the list has no row for the id, which is how a test sees that a message is
    // gone. The inbox view must be showing.
    Ref<MessagePreviewVisual> Row(int64_t id) const {
        return Showing<InboxView>()->PreviewVisuals.Find(id) ? *Showing<InboxView>()->PreviewVisuals.Find(id) : nullptr;
    }
    void OpenMessage(int64_t id) {
        // The row is used unchecked, so the message must still be listed.
        Row(id)->OpenButton->Click();
        Settle();
    }
    void CloseMessage() {
        Showing<MessageView>()->CloseButton->Click();
        Settle();
    }
    // Also false when a parent of the button is hidden, not just the button itself.
    bool Shown(const Ref<UIButton>& button) const { return button->GetSceneObject()->IsActiveInHierarchy(); }

    // Declared before `inbox`, so it is built first and destroyed last; both exist by the time the
    // constructor body runs.
    AppServices services;
    Ref<RecordingInbox> inbox = Make<RecordingInbox>();
};

TEST_F(Inbox, AMessageWithAnUnclaimedRewardIsClaimedBeforeItCanBeDeleted) {
    Open("InboxWindow");
    EXPECT_TRUE(IsShowing("Welcome to the graveyard"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("inbox_window");
    EXPECT_TRUE(Row(1)->DeleteButton->LooksDisabled());
    EXPECT_FALSE(Row(2)->DeleteButton->LooksDisabled()) << "Without a reward it can go";

    OpenMessage(1);
    EXPECT_EQ(Top(), "MessageWindow");
    EXPECT_TRUE(IsShowing("250"));
    // The experience wears the star that the top bar and the victory window give it.
    const auto pictures = Showing<MessageView>()->GetSceneObject()->FindAllInChildren<UIAddressableImage>();
    EXPECT_TRUE(std::ranges::any_of(pictures, [](const auto& image) { return image->IsSameAssetKeyLoaded("Star"); }));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("inbox_message");
    // Held from before the click, so the same button can be checked once the claim has hidden it.
    const auto claim = Showing<MessageView>()->ClaimButton;
    claim->Click();
    Settle();
    EXPECT_FALSE(Shown(claim));
    EXPECT_TRUE(IsShowing("Collected"));
    EXPECT_EQ(inbox->sent, (std::vector<std::string>{"read 1", "claim 1"})) << "The read goes before the claim";

    CloseMessage();
    EXPECT_EQ(Top(), "InboxWindow");
    EXPECT_FALSE(Row(1)->DeleteButton->LooksDisabled());
}

TEST_F(Inbox, ARefusedClaimLeavesTheRewardOnTheMessage) {
    inbox->refuseClaims = true;
    Open("InboxWindow");
    OpenMessage(1);
    const auto claim = Showing<MessageView>()->ClaimButton;
    claim->Click();
    Settle();
    EXPECT_TRUE(Shown(claim)) << "The player may try again";
    EXPECT_FALSE(IsShowing("Collected"));
    CloseMessage();
    EXPECT_TRUE(Row(1)->DeleteButton->LooksDisabled()) << "Its reward is still unpaid";
}

TEST_F(Inbox, AMessageWindowOpenedWithoutItsMessageIsLoggedUnderItsControllerAndStillCloses) {
    Open("InboxWindow");
    Open("MessageWindow");
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"MessageViewController::OnTransitionIn: Missing message or event."});
    // With no message there is no reward to offer, so the button must be hidden.
    EXPECT_FALSE(Shown(Showing<MessageView>()->ClaimButton));
    CloseMessage();
    EXPECT_EQ(Top(), "InboxWindow");
}

TEST_F(Inbox, BadgesTellOfUnreadAndUnclaimedMessages) {
    RegisterGameNotifications();
    const auto manager = Spawn("Manager:\n  NotificationManager: {}\n")->GetComponent<NotificationManager>();
    Await(manager->Initialize());
    Await(manager->Load());
    using Key = InternalNotificationType;
    // Message 1 alone raises both badges here, since message 2 is read and carries no reward.
    EXPECT_TRUE(Await(manager->IsActiveNotification(Key::UnreadMessage)));
    EXPECT_TRUE(Await(manager->IsActiveNotification(Key::UnclaimedMessage)));
    // Changed directly in the list, without any event, so the next answers are right only if the
    // manager reads the messages again.
    inbox->messages[0]->Read = true;
    inbox->messages[0]->RewardClaimed = true;
    EXPECT_FALSE(Await(manager->IsActiveNotification(Key::UnreadMessage))) << "Not cached: asked again";
    EXPECT_FALSE(Await(manager->IsActiveNotification(Key::UnclaimedMessage)));
}

TEST_F(Inbox, AnEmptyInboxShowsItsLetterboxInASmallerWindow) {
    // Looks the frame up on every call, so the heights before and after the deletion are both
    // measured fresh. `at(0)` throws if no frame is found.
    const auto frameHeight = [] { return Inspector::FindByName("InboxWindow/Frame").at(0)->GetScreenRect().height; };
    // Removes the message with the reward; the one left can be deleted straight away, and deleting
    // it empties the list.
    inbox->messages.erase(inbox->messages.begin());
    Open("InboxWindow");
    EXPECT_FALSE(IsShowing("No mail from the living or the dead."));
    const float full = frameHeight();

    Row(2)->DeleteButton->Click();
    Settle();
    EXPECT_TRUE(IsShowing("No mail from the living or the dead.")) << "The last deletion empties it";
    EXPECT_FALSE(Showing<InboxView>()->MessageList->IsActiveInHierarchy());
    EXPECT_LT(frameHeight(), full / 2) << "The window shrinks to its note";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("inbox_empty");

    constexpr int64_t Arabic = 3;
    // The language changes while the window is open, so the note already on screen has to be
    // replaced.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    Settle();
    EXPECT_TRUE(IsShowing("لا بريد من الأحياء ولا من الأموات."));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("inbox_empty_arabic");
}

TEST_F(Inbox, ReadsAndDeletionsGoInOneBatchWhenTheInboxCloses) {
    Open("InboxWindow");
    OpenMessage(2);
    CloseMessage();
    EXPECT_TRUE(inbox->sent.empty()) << "An already read message queues no read";
    Row(2)->DeleteButton->Click();
    // A single step is enough for the row to go, since the deletion does not wait for a request.
    Step();
    EXPECT_FALSE(Row(2));
    EXPECT_EQ(inbox->messages.size(), 1u);
    Showing<InboxView>()->CloseButton->Click();
    Settle();
    // Nothing was sent until the close, which flushes the one queued deletion.
    EXPECT_EQ(inbox->sent, (std::vector<std::string>{"delete 2"}));
}

}  // namespace
}  // namespace Tarnwick
