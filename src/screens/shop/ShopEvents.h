// What the shop's item widgets, their mods, the block populators and the confirm panel tell the shop screen or the
// shop popup that shows them, on that displayable's event bus. Plain data: every raiser builds a new event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

class IStoreItemModel;
class ShopItemWidget;

/// A request to buy a store item on behalf of a widget.
struct BuyShopItemEvent : AbstractEvent {
    BuyShopItemEvent() = default;
    BuyShopItemEvent(Ref<IStoreItemModel> storeItemModel, Ref<ShopItemWidget> shopItemWidget, int32_t purchaseAmount,
                     bool skipConfirm, bool reloadTab, std::vector<Ref<IStoreItemModel>> joinedPurchases = {})
        : shopItemWidget(std::move(shopItemWidget)),
          storeItemModel(std::move(storeItemModel)),
          purchaseAmount(purchaseAmount),
          skipConfirm(skipConfirm),
          reloadTab(reloadTab),
          joinedPurchases(std::move(joinedPurchases)) {}

    /// Where the reward effects start, and what is refreshed after the purchase.
    Ref<ShopItemWidget> shopItemWidget;
    Ref<IStoreItemModel> storeItemModel;
    /// 1 except for a batch.
    int32_t purchaseAmount = 1;
    /// Buys at once, without the confirm panel.
    bool skipConfirm = false;
    /// After a purchase the whole tab is built again, not only the offers with an advertisement.
    bool reloadTab = false;
    /// Bought in the same step; their rewards are shown with the main one. Empty, never absent, for none.
    std::vector<Ref<IStoreItemModel>> joinedPurchases;
};

/// The content of a block changed with time: the shop builds it again.
struct RefreshShopEvent : AbstractEvent {};

struct ChangeShopCategoryEvent : AbstractEvent {
    explicit ChangeShopCategoryEvent(std::string category) : Category(std::move(category)) {}
    std::string Category;
};

struct WatchAdForItemEvent : AbstractEvent {
    WatchAdForItemEvent(Ref<IStoreItemModel> storeItemModel, Ref<ShopItemWidget> shopItemWidget)
        : shopItemWidget(std::move(shopItemWidget)), storeItemModel(std::move(storeItemModel)) {}
    Ref<ShopItemWidget> shopItemWidget;
    Ref<IStoreItemModel> storeItemModel;
};

}  // namespace Tarnwick
