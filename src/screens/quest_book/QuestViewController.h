// The view side of the quest book: the row of tabs (achievements, the daily login calendar and one for each personal
// quest collection), the claim-all buttons, the tab dots, the info panels over the tabs, the top bar and the currency
// fly effects of claimed rewards. It holds no game state; QuestState drives it.
#pragma once

#include <functional>
#include <optional>

#include "runtime/OrderedMap.h"
#include "screens/quest_book/QuestBookEvents.h"
#include "ui/extension/Window.h"

namespace Quorvel {
class ITextsApi;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class AchievementTabView;
class ATimerView;
class CurrencyCollectionEffect;
class DailyLoginInfoPanel;
class DailyLoginTabView;
class PersonalCollectionInfoPanel;
class PersonalQuestTabView;
class TopBarController;
class TwoStateWidget;
class UIHighlightNotification;
enum class InternalNotificationType : int32_t;

/// One personal quest collection's tab button, copied from the view's reference button.
class QuestTabButton final : public Behaviour {
public:
    static void Describe(TypeBuilder<QuestTabButton> type);

    Task<> ShowNotification();
    /// The time left to the collection's end, which may be negative.
    void UpdateTimer(const ITime& time);
    Ref<UIHighlightNotification> Badge() const;

    Ref<UIButton> Button;
    Ref<Label> BackgroundText;
    Ref<ATimerView> Timer;
    DateTime ExpirationDate{};
};

class QuestButtonTabGroup final : public Behaviour {
public:
    static void Describe(TypeBuilder<QuestButtonTabGroup> type);

    /// A key already present is an error.
    void AddButton(const std::string& text, const std::string& key, std::function<void()> action, int32_t siblingIndex,
                   DateTime expirationDate, InternalNotificationType notificationType);
    void SelectButton(const std::string& key);
    Task<> UpdateNotification(const std::string& key);
    /// The copies are destroyed.
    void Clear();
    /// None when the child at that place is not a tab button.
    Ref<UIButton> GetTabButton(int32_t index) const;
    void UdpateTime(const ITime& time);
    /// Some collection's tab has reached its end.
    bool AnyExpired(const ITime& time) const;

    const OrderedMap<std::string, Ref<QuestTabButton>>& Buttons() const { return buttons; }

private:
    Ref<Transform> questButtonsContainer;
    Ref<QuestTabButton> buttonReference;
    OrderedMap<std::string, Ref<QuestTabButton>> buttons;
};

class QuestView final : public AWindowView {
public:
    static void Describe(TypeBuilder<QuestView> type);

    Ref<UIButton> CloseScreenBtn;
    Ref<Tarnwick::QuestButtonTabGroup> QuestButtonTabGroup;
    Ref<Tarnwick::AchievementTabView> AchievementTabView;
    Ref<Tarnwick::PersonalQuestTabView> PersonalQuestTabView;
    Ref<Tarnwick::DailyLoginTabView> DailyLoginTabView;
    Ref<Label> TitleTxt;
    Ref<Tarnwick::PersonalCollectionInfoPanel> PersonalCollectionInfoPanel;
    Ref<Tarnwick::DailyLoginInfoPanel> DailyLoginInfoPanel;
    Ref<TopBarController> TopBar;
    Ref<UIButton> DailyLoginTabButton;
    Ref<UIButton> AchievementTabButton;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
};

class QuestViewController final : public AWindowViewController<QuestView> {
public:
    /// While a collection shown has ended, the window asks for its successor again this often: the first ask may
    /// have been dropped while another action ran, as the calendar's own reload at the same midnight, refused, or
    /// answered by a server whose clock had not yet reached the end.
    static constexpr float ReloadRetrySeconds = 5;

    /// The dot of a collection's tab, by the collection definition's id.
    static InternalNotificationType NotificationTypeOf(int64_t collectionDefinitionId);

    std::string OnGetViewKey() const override { return std::string(QuestConstants::QUEST_VIEW); }
    void OnTimerTick() override;
    Task<> OnSetup() override;

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(Ref<IDisplayableSwitcher> switcher);
    Task<> LoadTabs(OrderedMap<int64_t, Ref<IPersonalQuestCollection>> collections);
    /// The tabs built again from these collections, once the old ones are gone; gives the key of the tab that was
    /// shown, or none when the view has gone meanwhile.
    Task<std::optional<std::string>> ReloadTabs(OrderedMap<int64_t, Ref<IPersonalQuestCollection>> collections);
    bool IsBound(const std::string& tabKey) const { return tabBinding.Find(tabKey) != nullptr; }
    /// The whole switch: info panels, the tab, and its claim-all button.
    Task<> ShowTab(std::string tabKey);
    /// Only the tab itself. The key must be bound.
    Task<> ShowTab(std::string tabKey, QuestTabListeners listeners, std::function<void()> onStatisticCompleted);
    Task<> UpdateNotification(std::string tabKey);
    /// Throws for a key that is not bound.
    Task<> UpdateTabItem(std::string tabKey, int64_t itemId);
    /// Shown while two or more quests can be claimed.
    void UpdateCollectAllQuestsButton(const PersonalQuestListeners& listeners);
    void UpdateCollectAllAchievementsButton(const AchievementListeners& listeners);
    void InitializePersonalCollectionInfoPanel(Ref<IPersonalQuestCollection> collection);
    void PopulatePersonalCollectionInfoPanel();
    void HidePersonalCollectionInfoPanel();
    void ShowDailyLoginInfoPanel(Ref<IDailyLogin> dailyLogin);
    void HideDailyLoginInfoPanel();
    std::function<void()> GetTopBarPopulator();
    std::function<void()> GetQuestProgressTrackPopulator();
    Task<> AnimateCurrency(Ref<Transform> transform, Ref<IGameReward> reward);
    Task<> AnimateCurrency(Ref<IGameReward> reward);
    Task<> AnimateCurrency(Ref<Transform> transform, Ref<CurrencyTransactionDefinition> reward);
    Task<> AnimateCurrency(Ref<Transform> transform, std::vector<Ref<CurrencyTransactionDefinition>> reward);
    bool IsAnimatedCurrency(int64_t currencyId) const;

    const Ref<IQuestTabController>& CurrentTab() const { return currentTabController; }
    std::string CurrentTabKey() const;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void SetButton(const std::string& key, Ref<IQuestTabController> tabController, const Ref<UIButton>& button);
    Task<> CheckBadgeOf(const Ref<UIButton>& button) const;

    OrderedMap<std::string, Ref<IQuestTabController>> tabBinding;
    Ref<IQuestTabController> currentTabController;
    /// When the window last asked for the collections that have ended, by the frame clock.
    std::optional<float> reloadAskedAt;
    Ref<ITextsApi> textsApi;
    Ref<IAchievementApi> achievementApi;
    Ref<IPersonalQuestApi> personalQuestApi;
    Ref<IDailyLoginApi> dailyLoginApi;
    Ref<ITime> time;
};

}  // namespace Tarnwick
