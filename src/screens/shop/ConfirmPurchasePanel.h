// Asks the player to confirm a purchase for game currency: the item's name, what it gives, the price against what
// the player owns, and Buy, which buys, or leads to the gold or gem offers when those are short. One shared panel of
// the interface; the shop and its popup take it while they are shown, and the purchase handler shows it.
#pragma once

#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game/widgets/RewardItemWidget.h"
#include "screens/shop/ShopEvents.h"
#include "ui/extension/Panels.h"
#include "ui/navigation/GameView.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class APlayable;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class CurrencyCostWithOwnedWidget;
class ShopStateHandler;

class ConfirmPurchasePanelView final : public GameView {
public:
    static void Describe(TypeBuilder<ConfirmPurchasePanelView> type);

    SelectionField HardCurrency;
    SelectionField SoftCurrency;
    Ref<UIButton> CloseButton;
    Ref<UIButton> BuyButton;
    std::vector<Ref<CurrencyCostWithOwnedWidget>> Costs;
    Ref<Label> ItemName;
    Ref<Label> Amount;
    Ref<SceneObject> NotEnoughLabel;
    Ref<UIAddressableImage> GenericImage;
    Ref<RewardItemWidget> RewardWidgetPrefab;
    Ref<Transform> RewardSlotsContentArea;
    Ref<APlayable> ShowPlayable;
    Ref<APlayable> HidePlayable;
};

class ConfirmPurchasePanel final : public APanel {
public:
    static void Describe(TypeBuilder<ConfirmPurchasePanel> type);

    using APanel::Show;
    /// Ends when the panel has opened.
    Task<> Show(Ref<ShopStateHandler> shopStateHandler, Ref<IStoreItemModel> itemModel, Ref<ShopItemWidget> itemWidget,
                int32_t specialAmount);
    Task<> Hide() override;
    /// Whether the panel is open and takes a confirmation.
    bool IsShowing() const { return showing; }
    /// Open, or still hiding: a confirmed purchase starts only once it has hidden.
    bool IsOnScreen() const { return GetSceneObject()->IsActiveSelf(); }

protected:
    void OnCreated() override;

private:
    void BindButtons();
    Task<> SetupRewards();
    Task<bool> SetupCosts();
    bool WillRedirectToResourcesInShop() const;
    void Redirect();
    Task<> BuyShopItem();

    Ref<ConfirmPurchasePanelView> view;
    BuyShopItemEvent confirmedBuyEvent;
    Ref<IStoreItemModel> itemModel;
    Ref<ShopStateHandler> shopStateHandler;
    std::optional<UIContentLoader<RewardItemWidget>> rewardSlotsLoader;
    bool canPay = false;
    /// Set by Show and spent by the first confirmation, so that a second tap while the panel hides buys nothing.
    bool showing = false;
};

}  // namespace Tarnwick
