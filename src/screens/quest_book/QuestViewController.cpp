/*
 * Drives the quest book's view: it builds a button and a tab controller for each section, binds
 * them by key, and shows one tab at a time. Taps become events that the window state answers, and
 * its handlers call back here to refresh cards, badges and claim-all buttons or to start currency
 * flights. The binding map and the current controller are the shared state: tabs must be loaded
 * before one is shown, and both are cleared on a reload and on closing. The timer tick updates the
 * countdowns and asks for new quests once a tab has expired.
 */
#include "screens/quest_book/QuestViewController.h"

#include "framework/core/CommonLocator.h"
#include "game/notifications/UIHighlightNotification.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/PurchaseEffect.h"
#include "game/widgets/TimerView.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/TwoStateWidget.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "screens/quest_book/DailyLoginTab.h"
#include "screens/quest_book/QuestCards.h"
#include "screens/quest_book/QuestProgressTrack.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

// Buttons without a TwoStateWidget, or a missing button, are left alone, so a view need not have
// every tab button.
void SetTwoState(const Ref<UIButton>& button, bool on) {
    if (!button) return;
    if (const auto look = button->GetSceneObject()->GetComponent<TwoStateWidget>()) look->SetState(on);
}

// The button's own badge comes first, then one among its children. Inactive children are searched
// too, since a badge that is switched off must still be found to be checked again.
Ref<UIHighlightNotification> BadgeUnder(const Ref<UIButton>& button) {
    if (!button) return nullptr;
    if (const auto own = button->GetSceneObject()->GetComponent<UIHighlightNotification>()) return own;
    return button->GetSceneObject()->FindInChildren<UIHighlightNotification>(Inactive::Include);
}

// Decides whether a claim-all button is worth showing. Null listeners are not counted: of four
// entries with one null and two that qualify the count is 2 and the answer true, while a single
// one is left to its own card.
template <class Listeners, class Qualifies>
bool TwoOrMore(const Listeners& listeners, Qualifies qualifies) {
    int count = 0;
    for (const auto& [id, listener] : listeners) {
        if (listener && qualifies(*listener)) ++count;
    }
    return count >= 2;
}

}  // namespace

// ExpirationDate is not among these fields: it belongs to a running collection and is set by
// AddButton on each copy.
void QuestTabButton::Describe(TypeBuilder<QuestTabButton> type) {
    type.Base<Behaviour>().Fields(FIELD(Button), FIELD(BackgroundText), FIELD(Timer));
}

Ref<UIHighlightNotification> QuestTabButton::Badge() const {
    return GetSceneObject()->FindInChildren<UIHighlightNotification>(Inactive::Include);
}

// A tab without a badge yields a finished task, so callers can await the result either way.
Task<> QuestTabButton::ShowNotification() {
    const auto badge = Badge();
    return badge ? badge->CheckHighlight() : CompletedTask();
}

void QuestTabButton::UpdateTimer(const ITime& time) {
    // The time left is the end minus now: for an end at 10:00:00 it is 90 seconds at 09:58:30. It
    // turns negative after the end, until the reload replaces the button.
    if (Timer) Timer->SetTime(ExpirationDate - time.DateTime());
}

void QuestButtonTabGroup::Describe(TypeBuilder<QuestButtonTabGroup> type) {
    type.Base<Behaviour>().Fields(FIELD(questButtonsContainer), FIELD(buttonReference));
}

// Makes one tab button from the template, files it under its key for selection and badges, and
// puts it at its place in the row, where GetTabButton looks for it by index.
void QuestButtonTabGroup::AddButton(const std::string& text, const std::string& key, std::function<void()> action,
                                    int32_t siblingIndex, DateTime expirationDate,
                                    InternalNotificationType notificationType) {
    // The template is switched off before it is copied, so the copy starts inactive and is
    // switched on only at the end, once its text, date and badge type are set.
    buttonReference->GetSceneObject()->SetActive(false);
    const auto copy = Instantiate(buttonReference, questButtonsContainer);
    copy->GetTransform()->SetSiblingIndex(siblingIndex);
    if (copy->Button) {
        copy->Button->AddEventTrigger(std::move(action));
        copy->Button->SetLabel(text);
    }
    if (copy->BackgroundText) copy->BackgroundText->SetText(text);
    // UpdateTimer counts down to this date and AnyExpired compares it with the clock, so it has to
    // be set before the next tick.
    copy->ExpirationDate = expirationDate;
    buttons.Add(key, copy);
    // The badge gets its type before the button becomes active, so that its first check already
    // knows what to report.
    if (const auto badge = copy->GetSceneObject()->FindInChildren<UIHighlightNotification>(Inactive::Include)) {
        badge->AddNotificationType(notificationType);
    }
    copy->GetSceneObject()->SetActive(true);
}

// Each button is set on or off by comparing keys, so at most one is lit. A key that is not in this
// group, such as that of the achievements, turns them all off.
void QuestButtonTabGroup::SelectButton(const std::string& key) {
    for (const auto& [name, button] : buttons) {
        if (const auto look = button->GetSceneObject()->GetComponent<TwoStateWidget>()) look->SetState(name == key);
    }
}

Task<> QuestButtonTabGroup::UpdateNotification(const std::string& key) {
    // Find yields a pointer to the stored button, or null for a key without one, which then counts
    // as nothing to do.
    const auto* button = buttons.Find(key);
    return button ? (*button)->ShowNotification() : CompletedTask();
}

void QuestButtonTabGroup::Clear() {
    // The objects stay in the row until the end of the frame, though the map is emptied at once.
    // Buttons added in the same frame would be found at the wrong index, which is why ReloadTabs
    // waits for a frame.
    for (const auto& [key, button] : buttons) Destroy(Ref<SceneObject>(button->GetSceneObject()));
    buttons.clear();
}

// Looks at the row's children and not at the map, so the index is a place on screen. With two
// children, index 2 or -1 gives null, and so does a child that is not a tab button.
Ref<UIButton> QuestButtonTabGroup::GetTabButton(int32_t index) const {
    const auto& children = questButtonsContainer->GetChildren();
    if (index < 0 || index >= static_cast<int32_t>(children.size())) return nullptr;
    const auto tab = children[static_cast<size_t>(index)]->GetSceneObject()->GetComponent<QuestTabButton>();
    return tab ? tab->Button : nullptr;
}

void QuestButtonTabGroup::UdpateTime(const ITime& time) {
    for (const auto& [key, button] : buttons) button->UpdateTimer(time);
}

bool QuestButtonTabGroup::AnyExpired(const ITime& time) const {
    const DateTime now = time.DateTime();
    // The end itself counts as expired: a date of 00:00 is over at exactly 00:00. With no buttons
    // the answer is false, so an empty row never asks for a reload.
    return std::ranges::any_of(buttons, [&](const auto& entry) { return entry.second->ExpirationDate <= now; });
}

void QuestView::Describe(TypeBuilder<QuestView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseScreenBtn), FIELD(QuestButtonTabGroup), FIELD(AchievementTabView),
                                    FIELD(PersonalQuestTabView), FIELD(DailyLoginTabView), FIELD(TitleTxt),
                                    FIELD(PersonalCollectionInfoPanel), FIELD(DailyLoginInfoPanel), FIELD(TopBar),
                                    FIELD(DailyLoginTabButton), FIELD(AchievementTabButton), FIELD(CollectionEffects));
}

// Takes the id of the collection's definition, not that of the running collection. Definitions
// other than 1 and 2 get a type that never notifies, so a new kind of collection needs its own
// case here for its badge to work.
InternalNotificationType QuestViewController::NotificationTypeOf(int64_t collectionDefinitionId) {
    switch (collectionDefinitionId) {
        case 1: return InternalNotificationType::DailyQuests;
        case 2: return InternalNotificationType::WeeklyQuests;
        default: return InternalNotificationType::NeverNotify;
    }
}

Task<> QuestViewController::OnSetup() {
    textsApi = CommonLocator::Get<ITextsApi>();
    // OnTimerTick tests this pointer, so a tick that comes before the setup does no timed work.
    time = CommonLocator::Get<ITime>();
    achievementApi = CommonLocator::Get<IAchievementApi>();
    personalQuestApi = CommonLocator::Get<IPersonalQuestApi>();
    dailyLoginApi = CommonLocator::Get<IDailyLoginApi>();
    return CompletedTask();
}

// A window view shows only once it is told to, so the window waits for its appearance before it reports it open.
Task<> QuestViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const Ref<QuestViewController> self(this);
    co_await WindowControllerBase::OnTransitionIn(info);
    // The close button only fires an event; the window state answers it by going back to the
    // previous checkpoint.
    FireOnTap(View()->CloseScreenBtn, GoBackEvent{});
    co_await View()->Show();
    TransitionInFinished();
}

// Takes the tabs down before the view hides: the current tab is hidden while its controller still
// exists, then the bindings go, and the base class finishes last. The next opening loads the tabs
// anew and expects none to be left.
Task<> QuestViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<QuestViewController> self(this);
    if (currentTabController) currentTabController->Hide();
    currentTabController = nullptr;
    tabBinding.clear();
    if (HasView()) {
        const auto view = View();
        // These two buttons belong to the view and outlast the tabs, so they are given an empty
        // action. The quest tabs' buttons are destroyed with their group.
        for (const auto& button : {view->AchievementTabButton, view->DailyLoginTabButton}) {
            if (button) button->AddEventTrigger([] {});
        }
        if (view->QuestButtonTabGroup) view->QuestButtonTabGroup->Clear();
        co_await view->Hide();
    }
    co_await WindowControllerBase::OnTransitionOut(info);
}

void QuestViewController::OnTimerTick() {
    ViewController::OnTimerTick();
    if (currentTabController) currentTabController->OnTimerTick();
    // The current tab has had its tick by now. The rest needs the view and the clock, and either
    // can be missing.
    if (!HasView() || !time) return;
    const auto view = View();
    if (view->PersonalCollectionInfoPanel) view->PersonalCollectionInfoPanel->UpdateTime(*time);
    if (view->DailyLoginInfoPanel) view->DailyLoginInfoPanel->UpdateTime(*time);
    if (view->QuestButtonTabGroup) view->QuestButtonTabGroup->UdpateTime(*time);
    // At a day's or week's end the tabs take the new quests, as the calendar takes its new day: the window asks until
    // they have come.
    if (!view->QuestButtonTabGroup || !view->QuestButtonTabGroup->AnyExpired(*time)) return;
    // Real time is used, not the scaled time of the scene, so a paused or slowed scene does not
    // stretch the wait between two asks.
    const float now = FrameTime::UnscaledNow();
    // The first ask goes out at once, as nothing is stored yet. If ReloadRetrySeconds were 10, an
    // ask at 100 would hold back a tick at 109.5 and let one at 110 through. Without this test
    // every tick would ask again while the server still answers with the old day.
    if (reloadAskedAt && now - *reloadAskedAt < ReloadRetrySeconds) return;
    reloadAskedAt = now;
    // The window state takes this under its guard. If a claim is running the event is dropped, and
    // the next one follows after the retry time.
    eventBuilder->FireEvent(ReloadQuestCollectionsEvent{});
}

Task<> QuestViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (!HasView() || !View()->TopBar) co_return;
    co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void QuestViewController::AcquireTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

// Binds a tab controller to its key and, where there is a button, lets a tap ask for that tab. The
// tab is not switched here, because a switch has to pass the guard of the window state.
void QuestViewController::SetButton(const std::string& key, Ref<IQuestTabController> tabController,
                                    const Ref<UIButton>& button) {
    if (button) {
        const Weak<QuestViewController> weak(this);
        // The controller is held weakly, as the button belongs to a view that the controller
        // itself holds. The binding is looked up at the tap, so after a reload the same key finds
        // the new controller.
        button->AddEventTrigger([weak, key] {
            const auto self = weak.Lock();
            if (!self) return;
            const auto* bound = self->tabBinding.Find(key);
            // A tap on the tab already shown fires nothing, which spares hiding it and building
            // its cards again.
            if (bound && *bound == self->currentTabController) return;
            self->eventBuilder->FireEvent(QuestChangeTabEvent{.TabKey = key});
        });
        button->SetLabel(textsApi ? textsApi->GetText(key) : key);
    }
    // Bound even when there is no button, so that the tab can still be shown by its key.
    tabBinding.Add(key, std::move(tabController));
}

// Rebuilds all tabs for new collections without showing one; the caller shows the tab whose key is
// returned. An empty key means that no tab was current, while no value means that the view has
// gone.
Task<std::optional<std::string>> QuestViewController::ReloadTabs(
    OrderedMap<int64_t, Ref<IPersonalQuestCollection>> collections) {
    const Ref<QuestViewController> self(this);
    // Read before the teardown, since the key is found through the bindings and the current
    // controller, both of which are cleared below.
    std::string shown = CurrentTabKey();
    if (!HasView()) co_return std::nullopt;
    if (currentTabController) currentTabController->Hide();
    currentTabController = nullptr;
    tabBinding.clear();
    if (View()->QuestButtonTabGroup) View()->QuestButtonTabGroup->Clear();
    // The old tab buttons leave their row at the end of the frame; the new ones find their places after that.
    co_await NextFrame();
    // Tested again, as the window may have lost its view during the frame just waited for.
    if (!HasView()) co_return std::nullopt;
    co_await LoadTabs(std::move(collections));
    co_return shown;
}

// Expects an empty binding map and an empty button row, as OnTransitionOut and ReloadTabs leave
// them. It makes the controllers and buttons only, and no tab is shown yet.
Task<> QuestViewController::LoadTabs(OrderedMap<int64_t, Ref<IPersonalQuestCollection>> collections) {
    const auto view = View();
    SetButton(std::string(QuestConstants::ACHIEVEMENT_TAB_KEY),
              Make<AchievementTabController>(view->AchievementTabView, eventBuilder), view->AchievementTabButton);
    SetButton(std::string(QuestConstants::DAILY_LOGIN_TAB_KEY),
              Make<DailyLoginTabController>(view->DailyLoginTabView, eventBuilder), view->DailyLoginTabButton);
    for (const auto& [id, collection] : collections) {
        const auto definition = collection ? collection->Definition.Get() : nullptr;
        if (!definition) continue;
        // The localized text is only the label; the raw NameKey is what binds, selects and
        // refreshes the tab. The action is empty because SetButton adds the real one right after.
        view->QuestButtonTabGroup->AddButton(
            LocalizationExtensions::ToLocalized(definition->NameKey), definition->NameKey, [] {}, definition->TabIndex,
            collection->ExpirationDate, NotificationTypeOf(definition->Id));
        // The quest collections each have their own controller, but all of these share one view.
        // The controller shown before must therefore be hidden before the next one is shown. The
        // button is read back from the same TabIndex before another is added.
        SetButton(definition->NameKey, Make<PersonalQuestTabController>(view->PersonalQuestTabView, eventBuilder),
                  view->QuestButtonTabGroup->GetTabButton(definition->TabIndex));
    }
    return CompletedTask();
}

// Searches by controller, as the current key is not stored. With no current tab nothing matches,
// because bound controllers are not null, and the key is empty.
std::string QuestViewController::CurrentTabKey() const {
    for (const auto& [key, tab] : tabBinding) {
        if (tab == currentTabController) return key;
    }
    return {};
}

Task<> QuestViewController::ShowTab(std::string tabKey, QuestTabListeners listeners,
                                    std::function<void()> onStatisticCompleted) {
    // The old tab is hidden even when the same one is shown again, so its cards are set up anew
    // and not added to the old ones.
    if (currentTabController) currentTabController->Hide();
    // The key must be bound, so LoadTabs has to have run and the key must name a fixed tab or a
    // collection with a definition.
    currentTabController = tabBinding.at(tabKey);
    const auto view = View();
    // All three places are set on each switch, so the mark of the previous tab goes out as the new
    // one lights up.
    SetTwoState(view->DailyLoginTabButton, tabKey == QuestConstants::DAILY_LOGIN_TAB_KEY);
    SetTwoState(view->AchievementTabButton, tabKey == QuestConstants::ACHIEVEMENT_TAB_KEY);
    if (view->QuestButtonTabGroup) view->QuestButtonTabGroup->SelectButton(tabKey);
    return currentTabController->Show(std::move(listeners), std::move(onStatisticCompleted));
}

// Gathers what a tab needs, the listeners, the info panel and the claim-all action, and then lets
// the other overload do the switch. A key that matches no section only hides the panels.
Task<> QuestViewController::ShowTab(std::string tabKey) {
    const Ref<QuestViewController> self(this);
    // Both panels are hidden first, and only the branch that needs one opens it again; the
    // achievements have neither.
    HidePersonalCollectionInfoPanel();
    HideDailyLoginInfoPanel();
    const Weak<QuestViewController> weak(this);
    if (tabKey == QuestConstants::ACHIEVEMENT_TAB_KEY) {
        // Each listener keeps this handler: it holds the controller weakly and reads the listeners when called, so
        // that no listener holds itself or the service that holds it.
        co_await ShowTab(tabKey, {.Achievements = achievementApi->AchievementStatisticListeners()}, [weak] {
            if (const auto held = weak.Lock())
                held->UpdateCollectAllAchievementsButton(held->achievementApi->AchievementStatisticListeners());
        });
        const auto claimAll = View()->AchievementTabView->ClaimAllBtn;
        if (claimAll) {
            const Ref<EventBuilder> events = eventBuilder;
            // The action is stored by the button itself, so a strong reference would make the
            // button keep itself alive. Its place is read at the tap, and without one the fly
            // starts from the view's own position.
            const Weak<UIButton> button(claimAll);
            claimAll->AddEventTrigger([events, button] {
                const auto pressed = button.Lock();
                events->FireEvent(ClaimAllAchievementsEvent{
                    .ButtonPosition = pressed ? Ref<Transform>(pressed->GetTransform()) : nullptr});
            });
        }
        // Set once here as well, because the handler given above runs only when a listener reports
        // a change, and two achievements may be complete already.
        UpdateCollectAllAchievementsButton(achievementApi->AchievementStatisticListeners());
        co_return;
    }
    if (tabKey == QuestConstants::DAILY_LOGIN_TAB_KEY) {
        ShowDailyLoginInfoPanel(dailyLoginApi->DailyLogin());
        co_await ShowTab(tabKey, {}, nullptr);
        co_return;
    }
    // A copy is walked, because the loop waits while the tab is shown and the service may replace
    // its collections meanwhile.
    const auto collections = personalQuestApi->GetCollections();
    for (const auto& [id, collection] : collections) {
        const auto definition = collection ? collection->Definition.Get() : nullptr;
        if (!definition || definition->NameKey != tabKey) continue;
        InitializePersonalCollectionInfoPanel(collection);
        const PersonalQuestListeners listeners = personalQuestApi->GetQuestsByCollectionId(id);
        // The id is copied into the handler, which can be called long after this loop and its
        // entry are gone. The quests are fetched again at that time, so the count is taken from
        // the current ones.
        co_await ShowTab(tabKey, {.Quests = listeners}, [weak, collectionId = id] {
            if (const auto held = weak.Lock())
                held->UpdateCollectAllQuestsButton(held->personalQuestApi->GetQuestsByCollectionId(collectionId));
        });
        const auto claimAll = View()->PersonalQuestTabView->ClaimAllBtn;
        if (claimAll) {
            const Ref<EventBuilder> events = eventBuilder;
            const Weak<UIButton> button(claimAll);
            // Copied for the same reason: the action must not refer to the loop's collection when
            // the button is tapped later.
            const int64_t collectionId = collection->Id;
            claimAll->AddEventTrigger([events, button, collectionId] {
                const auto pressed = button.Lock();
                events->FireEvent(ClaimAllPersonalQuestsEvent{
                    .QuestCollectionId = collectionId,
                    .ButtonPosition = pressed ? Ref<Transform>(pressed->GetTransform()) : nullptr});
            });
        }
        UpdateCollectAllQuestsButton(listeners);
    }
}

Task<> QuestViewController::CheckBadgeOf(const Ref<UIButton>& button) const {
    const auto badge = BadgeUnder(button);
    return badge ? badge->CheckHighlight() : CompletedTask();
}

// The two fixed tabs carry their badge on or under their own button; any other key is taken for a
// quest tab and left to the group, which ignores a key it does not hold.
Task<> QuestViewController::UpdateNotification(std::string tabKey) {
    if (!HasView()) return CompletedTask();
    const auto view = View();
    if (tabKey == QuestConstants::ACHIEVEMENT_TAB_KEY) return CheckBadgeOf(view->AchievementTabButton);
    if (tabKey == QuestConstants::DAILY_LOGIN_TAB_KEY) return CheckBadgeOf(view->DailyLoginTabButton);
    return view->QuestButtonTabGroup ? view->QuestButtonTabGroup->UpdateNotification(tabKey) : CompletedTask();
}

// The meaning of the id depends on the tab: an achievement's id, a quest's id, or the index of a
// day in the login calendar. The key must be bound.
Task<> QuestViewController::UpdateTabItem(std::string tabKey, int64_t itemId) {
    return tabBinding.at(tabKey)->UpdateItem(itemId);
}

void QuestViewController::UpdateCollectAllQuestsButton(const PersonalQuestListeners& listeners) {
    const auto view = EnsuredView();
    if (!view || !view->PersonalQuestTabView || !view->PersonalQuestTabView->ClaimAllBtn) return;
    // A claimed quest stays completed, so it has to be ruled out by its flag. With three completed
    // quests, one of them claimed, two are left and the button shows; after one more claim it is
    // hidden.
    const bool shown = TwoOrMore(listeners, [](const IPersonalQuestStatisticListener& listener) {
        return listener.IsCompleted() && !listener.PersonalQuest()->IsClaimed;
    });
    view->PersonalQuestTabView->ClaimAllBtn->GetSceneObject()->SetActive(shown);
}

void QuestViewController::UpdateCollectAllAchievementsButton(const AchievementListeners& listeners) {
    const auto view = EnsuredView();
    if (!view || !view->AchievementTabView || !view->AchievementTabView->ClaimAllBtn) return;
    // Completion alone decides here, without the test for claimed ones that the quests have.
    const bool shown =
        TwoOrMore(listeners, [](const IAchievementStatisticListener& listener) { return listener.IsCompleted(); });
    view->AchievementTabView->ClaimAllBtn->GetSceneObject()->SetActive(shown);
}

void QuestViewController::InitializePersonalCollectionInfoPanel(Ref<IPersonalQuestCollection> collection) {
    // Filling the panel is started and not awaited, so the tab's cards need not wait for it.
    if (HasView() && View()->PersonalCollectionInfoPanel)
        View()->PersonalCollectionInfoPanel->Initialize(std::move(collection), eventBuilder).Forget();
}

void QuestViewController::PopulatePersonalCollectionInfoPanel() {
    // Draws the panel again for the collection it already has, as after a track claim, without
    // passing the collection in again.
    if (HasView() && View()->PersonalCollectionInfoPanel) View()->PersonalCollectionInfoPanel->Populate().Forget();
}

void QuestViewController::HidePersonalCollectionInfoPanel() {
    if (HasView() && View()->PersonalCollectionInfoPanel) View()->PersonalCollectionInfoPanel->Hide();
}

void QuestViewController::ShowDailyLoginInfoPanel(Ref<IDailyLogin> dailyLogin) {
    if (HasView() && View()->DailyLoginInfoPanel) View()->DailyLoginInfoPanel->Show(std::move(dailyLogin));
}

void QuestViewController::HideDailyLoginInfoPanel() {
    if (HasView() && View()->DailyLoginInfoPanel) View()->DailyLoginInfoPanel->Hide();
}

std::function<void()> QuestViewController::GetTopBarPopulator() {
    // An action that does nothing is returned, not an empty function, because a caller may invoke
    // the result directly, as the track claim does.
    if (!HasView() || !View()->TopBar) return [] {};
    return View()->TopBar->GetInvalidatablePopulator();
}

std::function<void()> QuestViewController::GetQuestProgressTrackPopulator() {
    if (!HasView() || !View()->PersonalCollectionInfoPanel) return [] {};
    return View()->PersonalCollectionInfoPanel->GetInvalidatablePopulator();
}

Task<> QuestViewController::AnimateCurrency(Ref<Transform> transform, Ref<IGameReward> reward) {
    return PurchaseEffect::AnimateResourcePurchase(std::move(transform), std::move(reward), View()->CollectionEffects);
}

Task<> QuestViewController::AnimateCurrency(Ref<IGameReward> reward) {
    return PurchaseEffect::AnimateResourcePurchase(View()->GetTransform()->GetPosition(), std::move(reward),
                                                   View()->CollectionEffects);
}

Task<> QuestViewController::AnimateCurrency(Ref<Transform> transform, Ref<CurrencyTransactionDefinition> reward) {
    // The start is read at the call, not when the effect runs, so a card that moves or goes during
    // its refresh does not shift it. Without a transform the fly starts from the view's position.
    const Vector3 origin = transform ? transform->GetPosition() : View()->GetTransform()->GetPosition();
    return PurchaseEffect::AnimateResourcePurchase(origin, std::move(reward), View()->CollectionEffects);
}

Task<> QuestViewController::AnimateCurrency(Ref<Transform> transform,
                                            std::vector<Ref<CurrencyTransactionDefinition>> reward) {
    const Vector3 origin = transform ? transform->GetPosition() : View()->GetTransform()->GetPosition();
    return PurchaseEffect::AnimateResourcePurchase(origin, std::move(reward), View()->CollectionEffects);
}

// The effects set on the view decide which currencies can fly: with effects for 1 and 2, currency
// 3 goes to the reward window. Without a view the answer is false, so AnimateCurrency, which reads
// the view, is not called.
bool QuestViewController::IsAnimatedCurrency(int64_t currencyId) const {
    if (!HasView()) return false;
    for (const auto& effect : View()->CollectionEffects) {
        if (effect && effect->CurrencyId() == currencyId) return true;
    }
    return false;
}

}  // namespace Tarnwick
