// The player's inbox: a window that lists the messages, and a second one that shows a message with its pictures, its
// text and its reward, which is claimed there. Reads and deletions apply to the client's list at once and reach the
// server in one batch when the inbox closes; a claim goes at once.
#pragma once

#include "data/assets/Poolable.h"
#include "game_logic/inbox/shared/InboxMessages.h"
#include "runtime/OrderedMap.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

using namespace Quorvel;

class IInboxApi;

struct OpenMessageEvent : AbstractEvent {
    Ref<InboxMessage> Message;
};
struct ClaimRewardEvent : AbstractEvent {};

/// What the message window tells the inbox when it returns.
struct MessageChangeInfo final : Object {
    int64_t MessageId = 0;
    bool Claimed = false;
    bool Deleted = false;
};

/// One row of the inbox.
class MessagePreviewVisual final : public Behaviour {
public:
    static void Describe(TypeBuilder<MessagePreviewVisual> type);

    void Setup(std::string_view headerText, bool read, bool unclaimed);
    void SetupRead(bool read);
    /// A message with an unclaimed reward cannot be deleted.
    void SetupUnClaimed(bool unclaimed);

    Ref<UIButton> OpenButton;
    Ref<UIButton> DeleteButton;

private:
    Ref<SceneObject> readIcon;
    Ref<SceneObject> unReadIcon;
    Ref<SceneObject> unClaimedIcon;
    Ref<Label> header;
};

class InboxView final : public AWindowView {
public:
    static void Describe(TypeBuilder<InboxView> type);

    Ref<SceneObject> BasePrefab;
    Ref<UIButton> CloseButton;
    Ref<Transform> Content;
    Ref<SceneObject> EmptyNote;
    /// Hidden while the empty note shows, so that a window sized to its rows shrinks to the note.
    Ref<SceneObject> MessageList;
    OrderedMap<int64_t, Ref<MessagePreviewVisual>> PreviewVisuals;
};

class InboxViewController final : public AWindowViewController<InboxView> {
public:
    std::string OnGetViewKey() const override { return "InboxWindow"; }
    Task<> OnFocusGained(Ref<TransitionInfo> info);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void PopulateInbox();
    void SetupButtons();
    void ShowEmptyNote();
    Ref<InboxMessage> Find(int64_t id) const;

    Ref<IInboxApi> inboxApi;
    std::vector<Ref<InboxMessage>> messages;
};

class InboxWindow final : public ExtendedDisplayable<InboxViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void ReturnHandler();
    void OpenHandler(const OpenMessageEvent& event);
};

/// The content of a message; a message may name its own.
class AMessageContentVisual : public Poolable {
public:
    virtual Task<> SetupMessage(Ref<InboxMessage> message) = 0;
    virtual Task<> ClaimRewardVisual() = 0;
};

class MessageContentVisual final : public AMessageContentVisual {
public:
    static void Describe(TypeBuilder<MessageContentVisual> type);

    Task<> SetupMessage(Ref<InboxMessage> message) override;
    Task<> ClaimRewardVisual() override;

private:
    Task<> ShowRewards(Ref<IRewardTableDefinition> rewards);

    Ref<UIAddressableImage> headerImage;
    Ref<SceneObject> rewardsArea;
    Ref<SceneObject> alreadyClaimed;
    Ref<Transform> rewards;
    std::string rewardEntry;
    Ref<Label> header;
    Ref<Label> messageText;
};

class MessageView final : public AWindowView {
public:
    static void Describe(TypeBuilder<MessageView> type);

    Ref<UIButton> ClaimButton;
    Ref<UIButton> CloseButton;
    Ref<Transform> Content;
    std::string BaseMessagePrefab;
    OrderedMap<std::string, Ref<AMessageContentVisual>> ViewVisuals;
};

class MessageViewController final : public AWindowViewController<MessageView> {
public:
    std::string OnGetViewKey() const override { return "MessageWindow"; }
    /// True when the server took the claim: only then does the window show the reward as claimed.
    Task<bool> ClaimReward();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Task<> SetupMessage();
    Task<Ref<AMessageContentVisual>> Spawn(std::string key);

    Ref<IInboxApi> inboxApi;
    Ref<InboxMessage> message;
    std::string currentAddressable;
    bool claiming = false;
};

class MessageWindow final : public ExtendedDisplayable<MessageViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;

private:
    void ReturnHandler();
    Task<> ClaimHandler();

    Ref<MessageChangeInfo> returnInfo;
};

/// The message has a reward that is not claimed yet.
bool HasUnclaimedReward(const InboxMessage& message);

void RegisterInboxWindows();

}  // namespace Tarnwick
