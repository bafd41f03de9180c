// What happens between a tap on a shop offer and the shop showing what was bought, for the shop screen and the shop
// popup alike: whether to confirm, the guarded purchase, the reward applied and shown, the card refreshed. Also the
// store item models of one layout, and the view parts that the screen and the popup share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game/widgets/CollectionEffect.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "screens/shop/ShopEvents.h"
#include "ui/extension/IDisplayableSwitcher.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class CanvasGroup;
class RectTransform;
}  // namespace Quorvel

namespace Tarnwick {

class IStoreApi;
class ShopItemWidget;
class ShopLayoutBlock;

/// The store item models of one layout, by definition id; the first category that offers an item wins.
class StoreItemCache final : public Object {
public:
    explicit StoreItemCache(Ref<IStoreApi> storeApi);

    void Init(const IStoreLayoutDefinition& layout);
    Ref<IStoreItemModel> Get(int64_t id) const;
    bool TryGetValue(int64_t id, Ref<IStoreItemModel>& model) const;
    Ref<IStoreItemModel> operator[](int64_t id) const { return Get(id); }

private:
    Ref<IStoreApi> storeApi;
    std::unordered_map<int64_t, Ref<IStoreItemModel>> storeItemCache;
};

/// The block templates, the content area and the reward flights of a shop view.
class SharedShopViewComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<SharedShopViewComponent> type);

    bool IsAnimatedCurrency(int64_t currencyId) const;
    /// True when the reward cannot be shown by currency flights alone.
    bool HasAnimatedCurrency(const Reward& reward) const;
    Task<> AnimateReward(Ref<ShopItemWidget> widget, Ref<Reward> reward,
                         std::function<std::function<void()>()> getTopBarPopulator);

    Ref<ShopLayoutBlock> HugeBlockPrefab;
    Ref<ShopLayoutBlock> HugeStarterPackBlockPrefab;
    Ref<ShopLayoutBlock> LargeBlockPrefab;
    Ref<ShopLayoutBlock> MediumBlockPrefab;
    Ref<ShopLayoutBlock> SmallBlockPrefab;
    Ref<ShopLayoutBlock> ShopTimerBlockPrefab;
    Ref<ShopLayoutBlock> ShopLargeTimerCollectionBlockPrefab;
    Ref<ShopLayoutBlock> ShopLargeSequentialCollectionBlockPrefab;
    Ref<ShopLayoutBlock> SmallSequentialRoadBlockPrefab;
    Ref<ShopLayoutBlock> MediumSequentialRoadBlockPrefab;
    Ref<ShopLayoutBlock> SequentialOfferRoadBlockPrefab;
    Ref<ShopLayoutBlock> UpsellBlockPrefab;
    Ref<ShopLayoutBlock> ChapterBlockPrefab;
    Ref<RectTransform> ContentArea;
    Ref<CanvasGroup> ContentAreaCanvasGroup;
    std::vector<SelectionField> AnimatedCurrencies;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
};

class ShopStateHandler final : public Object {
public:
    using TopBarPopulator = std::function<std::function<void()>()>;

    ShopStateHandler(Ref<IDisplayableSwitcher> displayableSwitcher, Ref<SharedShopViewComponent> shopViewComponent,
                     TopBarPopulator getTopBarPopulator = {});

    /// Buys at once, or opens the confirm panel and returns.
    Task<> ConfirmShopItem(BuyShopItemEvent event);
    /// One purchase at a time; another tap meanwhile does nothing.
    Task<> BuyShopItem(BuyShopItemEvent event);
    Task<> ProcessPurchase(BuyShopItemEvent event, Purchase purchase);
    /// False with the text to show when the player cannot pay the item's current price.
    std::pair<bool, std::string> CanPurchase(const IStoreItemModel& model) const;
    Task<> ProcessRewards(Ref<ShopItemWidget> widget, Ref<Reward> reward);
    void Reset() { switchedDisplayableState = false; }

    bool SwitchedDisplayableState() const { return switchedDisplayableState; }
    bool PurchaseSuceeded() const { return purchaseSuceeded; }
    const TopBarPopulator& getTopBarPopulator() const { return topBarPopulator; }
    /// Whether a purchase runs now.
    bool IsBuying() const { return block.IsBlocked(); }

private:
    Task<> Buy(BuyShopItemEvent event);
    bool NeedsConfirmation(const BuyShopItemEvent& event) const;
    bool IsPaidWithAdvertisement(const IStoreItemDefinition& definition) const;
    void TellTutorial(Ref<Object> change) const;
    /// The shop's own unlock overlay, which the premium account plays.
    Task<> PlayShopUnlock();

    int64_t goldCurrencyId = 0;
    int64_t adCurrencyId = 0;
    int64_t chestGoldKeyCurrencyId = 0;
    int64_t chestSilverKeyCurrency = 0;
    Weak<IDisplayableSwitcher> displayableSwitcher;
    Ref<SharedShopViewComponent> shopViewComponent;
    AsyncBlock block;
    TopBarPopulator topBarPopulator;
    bool switchedDisplayableState = false;
    bool purchaseSuceeded = false;
};

}  // namespace Tarnwick
