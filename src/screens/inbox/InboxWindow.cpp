/*
 * Lists the player's messages and shows one at a time, with its rewards to claim. The inbox
 * controller makes a row for each message; opening one fires an event that InboxWindow passes on,
 * boxed, to MessageWindow, whose controller fills a content visual chosen by the message's prefab
 * key. On closing, MessageWindow hands back a MessageChangeInfo, from which the inbox updates that
 * one row without building the list again. Reads and deletions are only cached with the inbox
 * service while the windows are in use and are run as the inbox closes, whereas a claim is sent at
 * once.
 */
#include "screens/inbox/InboxWindow.h"

#include "data/assets/IAssetManager.h"
#include "data/assets/PoolRequests.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/launch/EndGameParameters.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/rewards/client/ScalableSystemClient.h"
#include "platform/assets/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// The key's text through the label's localization; empty for an empty key.
void Write(const Ref<Label>& label, std::string_view textKey) {
    if (!label) return;
    if (textKey.empty()) {
        label->SetText({});
    } else {
        SetLocalized(label, LocalizationExtensions::ToLocalized(textKey));
    }
}

/// The amounts as the server will grant them, scaled to the player's progress.
std::string AmountOf(const Ref<RewardRowDefinition>& row, const std::string& tableName) {
    // Equal bounds give one number and a proper range gives both: 5 and 5 read "5", 10 and 20 read
    // "10-20". If the upper bound lies below the lower, the lower stands alone.
    const auto [min, max] = ScalableSystemClient::ScaleReward(row, tableName);
    return min == max || max < min ? std::to_string(min) : std::to_string(min) + "-" + std::to_string(max);
}

/// The picture of a row of a reward table; empty for rows that are not shown.
std::string IconOf(const RewardRowDefinition& row) {
    if (row.Reference.Is(RewardType::Xp)) return "Star";
    if (row.Reference.Is(RewardType::Energy)) return "Energy";
    if (!row.Reference.Is(RewardType::Currency)) return {};
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto currency = content ? content->Find<CurrencyDefinition>(row.Reference.DefinitionId()) : nullptr;
    // A currency that cannot be looked up gives an empty key too, and ShowRewards then leaves its
    // row out.
    return currency ? currency->Asset2DKey.Asset2DKey : std::string();
}

/// The message window's steps are reported under its controller, which takes them, and not under this file, which holds
/// the inbox's windows.
constexpr LogSite MessageSite(const char* member = __builtin_FUNCTION()) {
    // As a default argument, the builtin yields the name of the function that calls MessageSite,
    // so each log names its own method.
    return {member, "MessageViewController"};
}

}  // namespace

// The one test behind the row's marker, its delete button, the rewards area and the claim button.
// A message without a reward table is never unclaimed, whatever its RewardClaimed says.
bool HasUnclaimedReward(const InboxMessage& message) {
    return !message.RewardClaimed && message.OptionalRewards;
}

void MessagePreviewVisual::Describe(TypeBuilder<MessagePreviewVisual> type) {
    type.Base<Behaviour>().Fields(FIELD(readIcon), FIELD(unReadIcon), FIELD(unClaimedIcon), FIELD(header),
                                  FIELD(OpenButton), FIELD(DeleteButton));
}

void MessagePreviewVisual::Setup(std::string_view headerText, bool read, bool unclaimed) {
    Write(header, headerText);
    SetupRead(read);
    SetupUnClaimed(unclaimed);
}

void MessagePreviewVisual::SetupRead(bool read) {
    if (readIcon) readIcon->SetActive(read);
    if (unReadIcon) unReadIcon->SetActive(!read);
}

// Marker and delete button change together, so that a message cannot be deleted from its row while
// a reward waits on it.
void MessagePreviewVisual::SetupUnClaimed(bool unclaimed) {
    if (unClaimedIcon) unClaimedIcon->SetActive(unclaimed);
    if (DeleteButton) DeleteButton->SetState(unclaimed ? ButtonState::Disabled : ButtonState::Default);
}

void InboxView::Describe(TypeBuilder<InboxView> type) {
    type.Base<AWindowView>().Fields(FIELD(BasePrefab), FIELD(CloseButton), FIELD(Content), FIELD(EmptyNote),
                                    FIELD(MessageList));
}

Task<> InboxViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogUIScreen(*this, "Inbox", ScreenCategory::Inbox);
    }
    // Set before the rows are made, because their delete buttons use it.
    inboxApi = CommonLocator::Get<IInboxApi>();
    messages = inboxApi->GetMessages();
    PopulateInbox();
    SetupButtons();
    co_await View()->Show();
    TransitionInFinished();
}

// Null when no message has the id; callers must check or pass the null on.
Ref<InboxMessage> InboxViewController::Find(int64_t id) const {
    for (const auto& message : messages) {
        if (message && message->Id == id) return message;
    }
    return nullptr;
}

// Copies the prefab once for each message and keys the copy's visual by message id, so that a
// deletion or a returning message window can find its row. Null messages are skipped.
void InboxViewController::PopulateInbox() {
    const auto view = View();
    // The prefab serves as the pattern and is not a row itself: it is switched off here, and each
    // copy is switched on below.
    if (view->BasePrefab) view->BasePrefab->SetActive(false);
    for (const auto& message : messages) {
        if (!message || !view->BasePrefab) continue;
        const auto row = Instantiate(view->BasePrefab, view->Content);
        row->SetActive(true);
        const auto visual = row->GetComponent<MessagePreviewVisual>();
        if (!visual) continue;
        visual->Setup(message->Header, message->Read, HasUnclaimedReward(*message));
        view->PreviewVisuals[message->Id] = visual;
        const int64_t id = message->Id;
        if (visual->DeleteButton) {
            // Takes the row away at once but only caches the deletion. The message stays in the
            // controller's list, so PreviewVisuals, not that list, tells what is still shown.
            visual->DeleteButton->AddEventTrigger(this, [this, id, row] {
                const auto held = EnsuredView();
                if (!held) return;
                Destroy(row);
                held->PreviewVisuals.Remove(id);
                inboxApi->CacheDeleteMessage(id);
                ShowEmptyNote();
            });
        }
        if (visual->OpenButton) {
            visual->OpenButton->AddEventTrigger(this, [this, id] {
                OpenMessageEvent event;
                // Looked up at the tap. If it is not found, the event carries null, which the
                // message window logs before it opens without content.
                event.Message = Find(id);
                eventBuilder->FireEvent(event);
            });
        }
    }
    ShowEmptyNote();
}

// Counts the rows and not the messages, since a deleted message loses its row but stays in the
// list. Deleting the last row therefore swaps the list for the note.
void InboxViewController::ShowEmptyNote() {
    const auto view = EnsuredView();
    if (!view) return;
    const bool empty = view->PreviewVisuals.empty();
    SetActive(view->EmptyNote, empty);
    SetActive(view->MessageList, !empty);
}

void InboxViewController::SetupButtons() {
    FireOnTap(View()->CloseButton, ReturnEvent{});
}

// Runs whenever the inbox is uncovered, but acts only when a message window has handed back what
// changed; without that info, or for an unknown id, the rows stay as they are.
Task<> InboxViewController::OnFocusGained(Ref<TransitionInfo> info) {
    const auto change = info ? info->GetData<MessageChangeInfo>() : nullptr;
    if (!change) co_return;
    const auto message = Find(change->MessageId);
    if (!message) co_return;
    // The message is updated before the row is looked for, so it is right even when its row is
    // gone.
    message->Read = true;
    // The value handed back starts from the message's own state in MessageWindow, so a reward
    // claimed earlier stays claimed here.
    message->RewardClaimed = change->Claimed;
    const auto view = EnsuredView();
    const auto* row = view ? view->PreviewVisuals.Find(change->MessageId) : nullptr;
    if (!row) co_return;
    (*row)->SetupRead(true);
    // Also turns the row's delete button on, now that no reward would be lost.
    if (message->RewardClaimed) (*row)->SetupUnClaimed(false);
}

Task<> InboxViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    // Keeps the controller through the waits below, the last of which comes after the view has
    // been taken down.
    const Ref<InboxViewController> self(this);
    if (HasView()) {
        const auto view = View();
        co_await view->Hide();
        // The rows go only once the view is hidden, so the player does not see them vanish. They
        // must go, because the next opening makes a full set again and would otherwise add to
        // these.
        for (const auto& [id, row] : view->PreviewVisuals) Destroy(Ref<SceneObject>(row->GetSceneObject()));
        view->PreviewVisuals.clear();
    }
    co_await WindowControllerBase::OnTransitionOut(info);
    // Comes last, when the rows and their buttons are gone and no further deletion can be cached
    // from them.
    if (inboxApi) co_await inboxApi->RunCachedMessages();
}

void InboxWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, &InboxWindow::ReturnHandler);
    events.AddListener<OpenMessageEvent>(this, &InboxWindow::OpenHandler);
}

// Leads to the main state by name, not to the previous checkpoint as the message window does.
void InboxWindow::ReturnHandler() {
    ShowDisplayable("MainState");
}

void InboxWindow::OpenHandler(const OpenMessageEvent& event) {
    ShowDisplayable("MessageWindow", Boxed(event));
}

Task<> InboxWindow::OnFocusGained(Ref<TransitionInfo> info) {
    co_await viewController->OnFocusGained(std::move(info));
}

void MessageContentVisual::Describe(TypeBuilder<MessageContentVisual> type) {
    type.Base<Poolable>().Fields(FIELD(headerImage), FIELD(rewardsArea), FIELD(alreadyClaimed), FIELD(rewards),
                                 FIELD(rewardEntry), FIELD(header), FIELD(messageText));
}

// Sets each part on or off anew, because the same visual is used again for later messages with the
// same prefab and would otherwise keep parts of the one before.
Task<> MessageContentVisual::SetupMessage(Ref<InboxMessage> message) {
    const Ref<MessageContentVisual> self(this);
    // Of the images, only the first counts; an empty list or an empty key hides the header image.
    const bool hasImage = !message->OptionalImages.empty() && !message->OptionalImages.front().Asset2DKey.empty();
    SetActive(headerImage, hasImage);
    if (hasImage && headerImage) co_await headerImage->SetImage(message->OptionalImages.front().Asset2DKey);
    Write(header, message->Header);
    SetActive(header, !message->Header.empty());
    Write(messageText, message->Body);
    SetActive(messageText, !message->Body.empty());
    // The claimed note and the rewards area exclude each other, and a message without a reward
    // table shows neither.
    if (alreadyClaimed) alreadyClaimed->SetActive(message->RewardClaimed && message->OptionalRewards);
    const bool unclaimed = HasUnclaimedReward(*message);
    if (rewardsArea) rewardsArea->SetActive(unclaimed);
    if (unclaimed) co_await ShowRewards(message->OptionalRewards);
}

Task<> MessageContentVisual::ShowRewards(Ref<IRewardTableDefinition> table) {
    if (!rewards) co_return;
    const Ref<MessageContentVisual> self(this);
    // Entries of an earlier message are cleared first. The loop runs over a copy of the children,
    // so that destroying them cannot disturb the list it walks through.
    for (const auto& child : std::vector(rewards->GetChildren())) Destroy(Ref<SceneObject>(child->GetSceneObject()));
    for (const auto& row : table->RewardRowDefinitions) {
        if (!row) continue;
        const std::string icon = IconOf(*row);
        // Kinds of reward without a picture are left out here, though the claim is still made for
        // the whole message.
        if (icon.empty() || rewardEntry.empty()) continue;
        const auto entry = Assets::Instantiate(rewardEntry, rewards);
        if (const auto label = entry->FindInChildren<Label>()) label->SetText(AmountOf(row, table->Name));
        if (const auto image = entry->FindInChildren<UIAddressableImage>()) co_await image->SetImage(icon);
    }
}

// Switches to what SetupMessage would show for a claimed message, without loading the images
// again.
Task<> MessageContentVisual::ClaimRewardVisual() {
    if (alreadyClaimed) alreadyClaimed->SetActive(true);
    if (rewardsArea) rewardsArea->SetActive(false);
    return CompletedTask();
}

void MessageView::Describe(TypeBuilder<MessageView> type) {
    type.Base<AWindowView>().Fields(FIELD(ClaimButton), FIELD(CloseButton), FIELD(Content), FIELD(BaseMessagePrefab));
}

Task<> MessageViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogUIPopup(*this, "Inbox Message", ScreenCategory::Inbox);
    }
    const auto view = View();
    // Wired before the message is checked, so that a window opened without one can still be
    // closed.
    FireOnTap(view->CloseButton, ReturnEvent{});
    // Hidden until SetupMessage finds an unclaimed reward; when the message or its visual is
    // missing, it stays hidden.
    SetActive(view->ClaimButton, false);
    const auto event = info->GetData<OpenMessageEvent>();
    if (!event || !event->Message) {
        Log::Error("Missing message or event.", {}, {}, MessageSite());
    } else {
        message = event->Message;
        inboxApi = CommonLocator::Get<IInboxApi>();
        if (!message->Read) inboxApi->CacheReadMessage(message->Id);
        co_await SetupMessage();
    }
    co_await view->Show();
    TransitionInFinished();
}

// Gives null when loading fails, when no object comes or when the object has no content visual, so
// the caller needs one check for all three. The object stays inactive until it has been filled.
Task<Ref<AMessageContentVisual>> MessageViewController::Spawn(std::string key) {
    const auto assets = CommonLocator::Get<IAssetManager>();
    const auto spawned = co_await Try(assets->InstantiateAsyncUnderParent(SpawnData(key, View()->Content)));
    const Ref<SceneObject> object = spawned ? *spawned.Value : nullptr;
    if (!object) co_return nullptr;
    object->SetActive(false);
    co_return object->GetComponent<AMessageContentVisual>();
}

// Visuals are kept in the view by prefab key, so a second message with the same prefab loads
// nothing. A prefab that cannot be spawned is replaced by the base one.
Task<> MessageViewController::SetupMessage() {
    const Ref<MessageViewController> self(this);
    const auto view = View();
    std::string key =
        message->MessagePrefab.Asset3DKey.empty() ? view->BaseMessagePrefab : message->MessagePrefab.Asset3DKey;
    Ref<AMessageContentVisual> visual;
    if (const auto* held = view->ViewVisuals.Find(key)) {
        visual = *held;
        visual->GetSceneObject()->SetActive(true);
    } else {
        visual = co_await Spawn(key);
        if (!visual) {
            Log::Error("Failed to Spawn message prefab. Spawning base message.", {}, {}, MessageSite());
            // The key changes along with the visual. If prefab "A" fails and the base is "B", the
            // visual is kept under "B" and currentAddressable becomes "B", which is how
            // ClaimReward finds it later.
            key = view->BaseMessagePrefab;
            if (const auto* base = view->ViewVisuals.Find(key)) {
                visual = *base;
            } else {
                visual = co_await Spawn(key);
            }
            if (!visual) {
                Log::Error("Failed to Spawn base message. You are screwed, man.", {}, {}, MessageSite());
                co_return;
            }
        }
        view->ViewVisuals[key] = visual;
    }
    co_await visual->SetupMessage(message);
    // A newly spawned visual becomes visible only now, with its texts, image and rewards in place.
    visual->GetSceneObject()->SetActive(true);
    SetActive(view->ClaimButton, HasUnclaimedReward(*message));
    FireOnTap(view->ClaimButton, ClaimRewardEvent{});
    currentAddressable = key;
}

// The claim is shown only once the service's copy of the message says so: a refused claim leaves the reward on the
// message, so that it can be tried again and the message cannot be deleted with its reward unpaid.
Task<bool> MessageViewController::ClaimReward() {
    // The exchange tests and sets the flag in one step, and is reached only when there is a
    // message and a service. A second tap during a claim finds it true and returns false without
    // sending anything.
    if (!message || !inboxApi || std::exchange(claiming, true)) co_return false;
    const Ref<MessageViewController> self(this);
    const int64_t id = message->Id;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogUIPopup(*this, "Inbox Message", ScreenCategory::Inbox, InteractionType::Click);
    }
    // Try turns an exception into a failed outcome, so the flag is released and the message's
    // state is read on either path.
    const auto done = Try(inboxApi->ClaimMessage({id}));
    const auto outcome = co_await done;
    claiming = false;
    bool claimed = false;
    // The service's list decides, not the outcome: a claim that reported a failure still counts if
    // the message is now marked as claimed, and one that went through without the mark does not.
    for (const auto& held : inboxApi->GetMessages()) {
        if (held && held->Id == id) claimed = held->RewardClaimed;
    }
    if (!outcome) Log::Error("The claim of message " + std::to_string(id) + " failed.", {}, {}, MessageSite());
    const auto view = EnsuredView();
    // With the view gone there is nothing to redraw, but the true answer is still returned, so the
    // window can record the claim.
    if (!view || !claimed) co_return claimed;
    message->RewardClaimed = true;
    SetActive(view->ClaimButton, false);
    if (const auto* visual = view->ViewVisuals.Find(currentAddressable)) co_await (*visual)->ClaimRewardVisual();
    co_return true;
}

Task<> MessageViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    if (HasView()) {
        co_await View()->Hide();
        // The visuals are switched off and kept for reuse. One left on would show beside the next
        // message if that one uses another prefab.
        for (const auto& [key, visual] : View()->ViewVisuals) visual->GetSceneObject()->SetActive(false);
    }
    co_await WindowControllerBase::OnTransitionOut(info);
}

void MessageWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, &MessageWindow::ReturnHandler);
    events.AddListener<ClaimRewardEvent>(this, &MessageWindow::ClaimHandler);
}

Task<> MessageWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto event = info->GetData<OpenMessageEvent>();
    // A new object for each opening, so that nothing of the previous message is handed back to the
    // inbox.
    returnInfo = Make<MessageChangeInfo>();
    if (event && event->Message) {
        returnInfo->MessageId = event->Message->Id;
        returnInfo->Claimed = event->Message->RewardClaimed;
    }
    return CompletedTask();
}

void MessageWindow::ReturnHandler() {
    SwitchToPreviousCheckpoint(Boxed(returnInfo));
}

Task<> MessageWindow::ClaimHandler() {
    const Ref<MessageWindow> self(this);
    // Held here because the next opening replaces returnInfo: a claim that ends late then marks
    // its own message and not the next one. A result of false leaves Claimed as it was, so an
    // earlier claim is not undone.
    const auto change = returnInfo;
    if (co_await viewController->ClaimReward()) change->Claimed = true;
}

void RegisterInboxWindows() {
    RegisterTypes<MessagePreviewVisual, MessageContentVisual>();
    DeclareWindow<InboxWindow>();
    DeclareWindow<MessageWindow>();
}

}  // namespace Tarnwick
