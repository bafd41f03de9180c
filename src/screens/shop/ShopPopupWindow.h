// The shop popup: one category of the shop's layouts as a window over the current screen, under a pooled header with
// its caption, description, timer and close button. Purchases go through the shared purchase handler; afterwards the
// popup closes or refreshes its advertisement offers, as the category's popup properties say.
#pragma once

#include "game/redirections/ShopRedirections.h"
#include "screens/shop/LayoutBuilder.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class CanvasGroup;
class RectTransform;
}  // namespace Quorvel

namespace Tarnwick {

// The fixed underlying type lets Report be declared here without the analytics header.
enum class PopupTrigger : int32_t;

// One of the two ways the view frames its content. The area and its canvas group are copied into
// the shared component when this frame is chosen.
struct ShopPopupFrame {
    Ref<SceneObject> FullFrame;
    Ref<RectTransform> ContentArea;
    Ref<CanvasGroup> ContentAreaCanvasGroup;

    static void Describe(TypeBuilder<ShopPopupFrame> type);
};

class ShopPopupView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ShopPopupView> type);

    Ref<SharedShopViewComponent> ViewComponent;
    Ref<Transform> HeaderParent;
    ShopPopupFrame ScrollFrame;
    ShopPopupFrame CustomFrame;
};

// Builds the category into the view and owns the pooled header. The window keeps the purchase flow
// to itself and asks this class to populate, refresh and report.
class ShopPopupViewController final : public AWindowViewController<ShopPopupView> {
public:
    std::string OnGetViewKey() const override { return "ShopPopupView"; }

    Task<> Populate(std::string categoryName);
    // A rebuild with fades that clears the old blocks first; Populate alone leaves them in place.
    Task<> ForcePopulate(std::string categoryName);
    Task<> Refresh();
    void InitializeContentArea(PopupArea area);
    Task<> InitializeHeader(std::string headerKey);

    Ref<SharedShopViewComponent> ViewComponent() const;
    bool ShouldCloseAfterPurchase() const { return CloseAfterPurchase; }
    const Ref<ShopPopupHeader>& ActiveHeader() const { return activeHeader; }
    const Ref<LayoutBuilder>& Builder() const { return layoutBuilder; }
    /// Reports the popup to analytics.
    void Report(PopupTrigger trigger) const;

    std::function<void()> OnCustomRefresh;
    // Overwritten by each build from the category's popup properties, or from the defaults if it
    // has none.
    bool CloseAfterPurchase = true;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Task<> Build(std::string categoryName);
    void DespawnHeader();

    Ref<IStoreApi> storeApi;
    Ref<LayoutBuilder> layoutBuilder;
    Ref<StoreItemCache> storeItemCache;
    // Covers builds and is separate from the window's block, which covers purchases.
    AsyncBlock block;
    // The event the popup was opened with; null if the transition brought none.
    Ref<OpenShopPopupEvent> dialogParameters;
    Ref<ShopPopupProperties> DefaultProperties;
    // Null while the next header is being spawned, and after a spawn that failed.
    Ref<ShopPopupHeader> activeHeader;
};

class ShopPopupWindow final : public ExtendedDisplayable<ShopPopupViewController> {
public:
    Task<> BuyShopItem(BuyShopItemEvent event);
    Task<> RefreshShop();
    void GoBack();
    const Ref<ShopPopupViewController>& Controller() const { return viewController; }
    const Ref<ShopStateHandler>& Handler() const { return shopStateHandler; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnPreTransitionIn(bool isFirst) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override { return CompletedTask(); }
    Task<> OnRefresh(Boxed) override { return CompletedTask(); }

private:
    Task<> Buy(BuyShopItemEvent event);

    Ref<ShopStateHandler> shopStateHandler;
    // Kept so that RefreshShop can rebuild the same category.
    Ref<OpenShopPopupEvent> openEvent;
    // Held for the length of a purchase; RefreshShop waits until it is free.
    AsyncBlock block;
    // True from the first GoBack until the next transition in.
    bool closing = false;
};

}  // namespace Tarnwick
