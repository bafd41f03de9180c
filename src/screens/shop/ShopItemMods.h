// The mods of a shop card that change how its item is had (an advertisement beside it, a daily advertisement, a
// batch, alternative items, the price against what is owned, a contents dialog) and what it shows of its content
// (the item's picture and amount, its rewards, a queue of items in turn, the rotating offer, the daily drop). Each is
// a component on the card's object; the populators call their own set-up operations, the card its hooks.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/widgets/RewardItemWidget.h"
#include "platform/math/Vector.h"
#include "screens/shop/ShopItemWidget.h"

namespace Quorvel {
class UIAddressableImage;
}

namespace Tarnwick {

class ATimerView;
class SingleLineTimer;
class RewardItemWidget;
class CurrencyCostWithOwnedWidget;
class UiRedirectionButtonExtension;
class IShopOfferPoolManager;

using ElementModelQueue = std::vector<std::pair<Ref<StoreItemElement>, Ref<IStoreItemModel>>>;

class ShopAdOptionMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopAdOptionMod> type);

    void SetupAd(Selection<IAdActivityDefinition> adOption, Ref<IStoreItemModel> adItem, Ref<ShopItemWidget> widget);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;
    void Clear() override;
    void AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                          const std::function<void()>& customAction) override;
    const Ref<UIAdButton>& AdButton() const { return adButton; }

private:
    void Apply(const Ref<ShopItemWidget>& widget);

    Ref<SceneObject> buyButtonArea;
    Ref<UIAdButton> adButton;
    Ref<SceneObject> notification;
    Ref<IStoreItemModel> defaultItem;
    Ref<IStoreItemModel> adStoreItem;
    std::optional<Selection<IAdActivityDefinition>> adActivityDefinition;
};

class ShopDailyAdMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopDailyAdMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;
    Task<> AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;

private:
    Ref<SceneObject> adButtonSkin;
    Ref<SceneObject> freeButtonSkin;
    Ref<SceneObject> soldOutButtonSkin;
    Ref<UIAdButton> adButton;
    Ref<Label> adButtonText;
    Ref<Label> limitLabel;
};

class ShopBatchOptionMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopBatchOptionMod> type);
    Task<> Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget>) override { return CompletedTask(); }
    Task<> SetupBatch(Ref<IStoreItemModel> batchItem, int32_t amount, int32_t batchAmount, std::string buttonTextId);
    void HideBatch();
    void AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                          const std::function<void()>& customAction) override;

private:
    Ref<SceneObject> batchParent;
    Ref<UIPriceButton> batchButton;
    Ref<Label> singleAmountLabel;
    Ref<Label> multiAmountLabel;
    Ref<IStoreItemModel> batchItemModel;
    int32_t batchAmount = 0;
};

class ShopAltItemsMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopAltItemsMod> type);
    /// The model to show: the first that is sold for money or that the player can pay, else the last.
    Ref<IStoreItemModel> SetAltItems(Ref<IStoreItemModel> defaultItem, std::vector<Ref<IStoreItemModel>> altItems);
    Task<> Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget>) override { return CompletedTask(); }
    Task<> BeforeRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;

private:
    Ref<IStoreItemModel> CurrentChoice() const;
    std::vector<Ref<IStoreItemModel>> priority;
};

class ShopInventoryCostMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopInventoryCostMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;

private:
    Ref<CurrencyCostWithOwnedWidget> currencyCost;
    Ref<SceneObject> buyButtonContent;
    Ref<SceneObject> redDot;
    Ref<IStoreItemModel> itemModel;
};

/// An info button that opens the chest's contents.
class InfoDialogMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<InfoDialogMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) override;
    void AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                          const std::function<void()>& customAction) override;

private:
    Ref<UIButton> adButton;
    Ref<IStoreItemModel> storeItemModel;
};

class ShopSingleItemMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopSingleItemMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;

private:
    Ref<UIAddressableImage> image;
    Ref<Label> amount;
};

class ShopSingleRewardSourceMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopSingleRewardSourceMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;

private:
    Ref<RewardItemWidget> itemWidget;
};

class ShopMultipleContentOfferMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopMultipleContentOfferMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;

private:
    Ref<UIAddressableImage> image;
    std::vector<Ref<RewardItemWidget>> rewardWidgets;
};

/// Items bought one after another: after each purchase the card slides on to the next unclaimed one.
class ShopSequentialCollectionMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopSequentialCollectionMod> type);
    Task<> Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget>) override { return CompletedTask(); }
    Task<> BeforeRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;
    Task<> AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) override;
    void SetItemQueue(ElementModelQueue queue) { ItemQueue = std::move(queue); }

    ElementModelQueue ItemQueue;

private:
    Ref<Transform> content;
};

/// The rotating offer: counts down to the pool's next change and slides the next offer in.
class ShopSequentialTimerMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<ShopSequentialTimerMod> type);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) override;
    void SetupTimerSequence(ElementModelQueue queue);
    Task<> TriggerTransition(int32_t index);

protected:
    void OnUpdate() override;

private:
    Ref<Transform> content;
    Ref<ATimerView> timer;
    DateTime timeOfNextChange{};
    Weak<ShopItemWidget> owner;
    TimeSpan lastTime = TimeSpan::MinValue;
    int32_t currentIndex = 0;
    bool initialized = false;
    ElementModelQueue itemQueue;
};

/// The rotating offer's time left beside a redirection button, which follows each change.
class ShopRedirectionSequentialTimerMod final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopRedirectionSequentialTimerMod> type);

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    Ref<SingleLineTimer> timerLabel;
    Ref<UiRedirectionButtonExtension> limitedOfferRedirection;
    Ref<IShopOfferPoolManager> offerPoolManager;
    int32_t lastIndex = 0;
};

/// The daily drop before it is bought: what it gives now and over the days.
class LimitedDailyDropUnlockMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<LimitedDailyDropUnlockMod> type);
    static constexpr const char* DAYS_TEXT_ID_2 = "UI/Shop/XGemsNow!";
    static constexpr const char* DAYS_TEXT_ID_3 = "UI/Shop/XGemsForYDays";

    void Init(const LargeLimitedDailyDropBlock& block);
    Task<> Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget>) override { return CompletedTask(); }
    void AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                          const std::function<void()>& customAction) override;
    /// The unlock and the first day's drop, bought together.
    void UnlockSequence();

private:
    Ref<Label> initialAmountLabel;
    Ref<Label> dailyAmountLabel;
    Ref<Label> initialMessageLabel;
    Ref<Label> dailyMessageLabel;
    Ref<Label> messageLabel;
    Ref<IStoreItemModel> dailyItemModel;
    Weak<EventBuilder> events;
    Weak<ShopItemWidget> owner;
};

/// The daily drop once bought: each day's collection spends a token.
class LimitedDailyDropProgressMod final : public AShopItemWidgetMod {
public:
    static void Describe(TypeBuilder<LimitedDailyDropProgressMod> type);

    void Init(const LargeLimitedDailyDropBlock& block, int32_t currentAmount);
    Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) override;
    void AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                          const std::function<void()>& customAction) override;
    void Collect();

private:
    Ref<IStoreItemModel> itemModel;
    int64_t tokenCurrencyDefinitionId = 0;
    Weak<EventBuilder> events;
    Weak<ShopItemWidget> owner;
};

}  // namespace Tarnwick
