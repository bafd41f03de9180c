// The shop screen: a tab for each of the main store layouts, and in the selected tab a group for each category with
// its blocks of offers. The state answers the screen's events (purchases, refreshes, the energy button) and holds the
// shared bars; the controller builds the tabs and the content, scrolls to what a redirect names and rebuilds after a
// tab change, a purchase that asks for it, or a refresh.
#pragma once

#include <memory>
#include <vector>

#include "game/redirections/ShopRedirections.h"
#include "screens/shop/LayoutBuilder.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class CanvasGroup;
class ScrollView;
}  // namespace Quorvel

namespace Tarnwick {

class IShopOffersManager;
class IStoreApi;
class ShopStateHandler;
class TopBarController;
class TwoStateWidget;

class ShopTabButton final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopTabButton> type);

    SelectionField ShopLayoutId;
    Ref<Tarnwick::TwoStateWidget> TwoStateWidget;
    Ref<UIButton> Button;
};

/// One category: its heading and its blocks.
class ShopGroupWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopGroupWidget> type);

    Ref<Quorvel::Label> Label;
    Ref<Transform> Content;
};

class ShopView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ShopView> type);

    Ref<TopBarController> TopBar;
    std::vector<Ref<ShopTabButton>> ShopTabs;
    std::vector<Ref<ShopGroupWidget>> Groups;
    Ref<RectTransform> ContentArea;
    Ref<CanvasGroup> ContentAreaCanvasGroup;
    Ref<ShopGroupWidget> GroupPrefab;
    Ref<ScrollView> ScrollRect;
    Ref<ShopPopupHeader> EmptyHeader;
    Ref<SceneObject> FirstPurchaseInfoBubble;
    Ref<SharedShopViewComponent> ViewComponent;
    /// Shown while the tab offers nothing.
    Ref<SceneObject> EmptyNote;
};

class ShopViewController final : public AWindowViewController<ShopView> {
public:
    std::string OnGetViewKey() const override { return "ShopView"; }

    Ref<SharedShopViewComponent> ViewComponent() const;
    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) const;
    void ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) const;
    std::function<void()> GetTopBarPopulator() const;
    /// Scrolls to what a redirect names; other data does nothing.
    void ProcessInData(const Boxed& data);
    /// Presses the claim button, or the advertisement button of an ad-free player; false without a card.
    bool TryToClaimOrWatchOnItem(int64_t storeItemDefinitionId);
    Ref<ShopItemWidget> FindShopItemWidget(int64_t storeItemDefinitionId) const;
    /// Hides the confirm panel and builds the current tab again, behind a fade.
    Task<> ForcePopulate();
    Task<> RefreshAdItems();
    Task<> RefreshCommonElements();
    void RefreshNotifications();
    bool CanShow(const Ref<IShopDisplayConditionDefinition>& condition) const;

    int64_t CurrentLayoutId() const { return currentLayoutId; }
    const Ref<LayoutBuilder>& Builder() const { return layoutBuilder; }
    std::function<void()> OnCustomRefresh;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void InitializeTabs(const Ref<Shop::RedirectParameter>& parameter);
    void SelectTab(int64_t layoutId);
    void UpdateTabs();
    Task<> Populate();
    Task<> Build();
    bool HasValidContent(const ShopLayoutCategory& category) const;
    void ClearGroups();
    void ScrollToWidget(const Ref<ShopItemWidget>& widget);
    void ScrollToSection(const std::string& name);

    Ref<IStoreApi> storeApi;
    Ref<IVersionContent> versionContent;
    Ref<IShopOffersManager> shopOffersManager;
    Ref<LayoutBuilder> layoutBuilder;
    Ref<StoreItemCache> storeItemCache;
    AsyncBlock block;
    int64_t currentLayoutId = 0;
    /// A tab asked for while a rebuild runs; the rebuild that ends builds it.
    bool repopulateRequested = false;
    bool rebuilding = false;
    bool scrollToTop = false;
};

class ShopState final : public ExtendedDisplayable<ShopViewController> {
public:
    ShopState();

    Task<> ConfirmShopItem(BuyShopItemEvent event);
    void BuyShopItem(BuyShopItemEvent event);
    Task<> RefreshShop();
    void BuyEnergyHandler();
    const Ref<ShopViewController>& Controller() const { return viewController; }
    const Ref<ShopStateHandler>& Handler() const { return shopStateHandler; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnPreTransitionIn(bool isFirst) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnRefresh(Boxed data) override;

private:
    Task<> Purchase(BuyShopItemEvent event, bool confirm);

    Ref<ShopStateHandler> shopStateHandler;
    AsyncBlock block;
    int64_t currentLanguageId = 0;
};

void RegisterShopScreen();

}  // namespace Tarnwick
