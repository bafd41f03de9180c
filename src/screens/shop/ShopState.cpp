/*
 * Runs the shop screen: the state takes events and purchases, and the controller chooses a tab and
 * builds its content. On entry the controller fetches its services, picks the tab from the
 * redirect data and fills one group per shown category, and then scrolls to the requested item or
 * section. Tab clicks, sold-out items and shop refreshes go through ForcePopulate, which keeps
 * rebuilds from overlapping. Purchases run under the state's block and builds under the
 * controller's own, so a purchase can await a rebuild. The types, the screen and the popup are
 * registered at the end.
 */
#include "screens/shop/ShopState.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/TwoStateWidget.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "screens/shop/BlockPopulators.h"
#include "screens/shop/ConfirmPurchasePanel.h"
#include "screens/shop/ShopItemMods.h"
#include "screens/shop/ShopItemWidget.h"
#include "screens/shop/ShopPopupHeader.h"
#include "screens/shop/ShopPopupWindow.h"
#include "screens/shop/ShopWidgets.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/IUINotificationsContainer.h"
#include "ui/extension/Scrolling.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

Ref<ConfirmPurchasePanel> ConfirmPanel() {
    const auto panels = CommonLocator::TryGet<IPanelManager>();
    return panels ? panels->GetPanel<ConfirmPurchasePanel>() : nullptr;
}

// Null categories and elements are skipped. A layout without the item gives false, and
// InitializeTabs then tries the next tab.
bool Offers(const IStoreLayoutDefinition& layout, int64_t storeItemId) {
    for (const auto& category : layout.Categories) {
        if (!category) continue;
        for (const auto& element : category->Elements) {
            if (!element) continue;
            const auto ids = element->GetStoreItemIds();
            if (std::find(ids.begin(), ids.end(), storeItemId) != ids.end()) return true;
        }
    }
    return false;
}

bool HasCategory(const IStoreLayoutDefinition& layout, const std::string& name) {
    return std::any_of(layout.Categories.begin(), layout.Categories.end(),
                       [&](const auto& category) { return category && category->CategoryName == name; });
}

// An item can sell out here only if its availability is in Limited mode. A remaining count of 0 is
// then sold out and 1 is not; missing availability data counts as still on sale.
bool IsSoldOut(const IStoreItemModel& model) {
    const auto& availability = model.Definition()->AvailabilityDefinition;
    if (!availability || availability->TimeLimitMode != TimeLimitMode::Limited) return false;
    const auto item = model.Item();
    return item && item->Availability && item->Availability->RemainingCount < 1;
}

// The controller shares this file with the screen: its failures are logged under its own name.
constexpr LogSite InitializeTabsSite{"InitializeTabs", "ShopViewController"};

/// Clears a flag on every way out of a scope.
struct FlagScope {
    // The flag is held by reference, so it has to outlive the scope.
    explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

}  // namespace

void ShopTabButton::Describe(TypeBuilder<ShopTabButton> type) {
    type.Base<Behaviour>().Fields(FIELD(ShopLayoutId), FIELD(TwoStateWidget), FIELD(Button));
}

void ShopGroupWidget::Describe(TypeBuilder<ShopGroupWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(Label), FIELD(Content));
}

void ShopView::Describe(TypeBuilder<ShopView> type) {
    // Groups is not among the fields, since Build fills it at run time.
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(ShopTabs), FIELD(ContentArea), FIELD(ContentAreaCanvasGroup),
                                    FIELD(GroupPrefab), FIELD(ScrollRect), FIELD(EmptyHeader),
                                    FIELD(FirstPurchaseInfoBubble), FIELD(ViewComponent), FIELD(EmptyNote));
}

// --- The controller ---

Ref<SharedShopViewComponent> ShopViewController::ViewComponent() const {
    return HasView() ? View()->ViewComponent : nullptr;
}

Task<> ShopViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (!HasView() || !View()->TopBar) return CompletedTask();
    return View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void ShopViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher);
}

void ShopViewController::ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->TopBar) View()->TopBar->Release(switcher);
}

// Gives an empty function when there is no view or top bar, so a caller has to test the result
// before calling it.
std::function<void()> ShopViewController::GetTopBarPopulator() const {
    const auto view = EnsuredView();
    return view && view->TopBar ? view->TopBar->GetInvalidatablePopulator() : std::function<void()>{};
}

// The services come first, as InitializeTabs needs the version content and the shop filter. The
// tab has to be chosen before Populate, which builds currentLayoutId, and the redirect data is
// processed afterwards, because it looks for widgets that exist only once they are built.
Task<> ShopViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    versionContent = CommonLocator::TryGet<IVersionContent>();
    storeApi = CommonLocator::TryGet<IStoreApi>();
    shopOffersManager = CommonLocator::TryGet<IShopOffersManager>();
    InitializeTabs(info ? info->GetData<Shop::RedirectParameter>() : nullptr);
    storeItemCache = Make<StoreItemCache>(storeApi);
    layoutBuilder = Make<LayoutBuilder>(storeItemCache, View()->ViewComponent, eventBuilder, OnCustomRefresh);
    co_await Populate();
    ProcessInData(info ? info->Data() : Boxed());
    TransitionInFinished();
    co_await View()->Show();
}

// Starts from the first tab and lets the redirect change it, first by product and then by section.
// If the product is found in the second tab and the section in the third, the third opens. A
// search without a match is logged and leaves the choice as it was.
void ShopViewController::InitializeTabs(const Ref<Shop::RedirectParameter>& parameter) {
    const auto view = View();
    if (view->ShopTabs.empty()) {
        Log::Error("The shop has no tabs", {}, {}, InitializeTabsSite);
        return;
    }
    currentLayoutId = view->ShopTabs.front()->ShopLayoutId.DefinitionId;
    // Null without version content or for an unknown layout; such a tab matches neither search and
    // is hidden below.
    const auto layoutOf = [this](const Ref<ShopTabButton>& tab) {
        return versionContent ? versionContent->Find<StoreLayoutDefinition>(tab->ShopLayoutId.DefinitionId) : nullptr;
    };
    if (parameter && parameter->PurchaseProductId) {
        const int64_t id = *parameter->PurchaseProductId;
        const auto tab = std::find_if(view->ShopTabs.begin(), view->ShopTabs.end(), [&](const auto& candidate) {
            const auto layout = layoutOf(candidate);
            return layout && Offers(*layout, id);
        });
        if (tab == view->ShopTabs.end()) {
            Log::Error(Format("No category in shop corresponds to the store item definition with id {0}", id), {}, {},
                       InitializeTabsSite);
        } else {
            currentLayoutId = (*tab)->ShopLayoutId.DefinitionId;
        }
    }
    if (parameter && !parameter->Section.empty()) {
        const auto tab = std::find_if(view->ShopTabs.begin(), view->ShopTabs.end(), [&](const auto& candidate) {
            const auto layout = layoutOf(candidate);
            return layout && HasCategory(*layout, parameter->Section);
        });
        if (tab == view->ShopTabs.end()) {
            Log::Error("No category in shop corresponds to the store layout category " + parameter->Section, {}, {},
                       InitializeTabsSite);
        } else {
            currentLayoutId = (*tab)->ShopLayoutId.DefinitionId;
        }
    }
    const auto filter = shopOffersManager ? shopOffersManager->ShopFilter() : nullptr;
    for (const auto& tab : view->ShopTabs) {
        const auto layout = layoutOf(tab);
        const bool shown = layout && (!filter || filter->CanShowLayout(*layout));
        tab->GetSceneObject()->SetActive(shown);
        if (!shown || !tab->Button) continue;
        const int64_t layoutId = tab->ShopLayoutId.DefinitionId;
        tab->Button->AddEventTrigger(this, [this, layoutId] { SelectTab(layoutId); });
    }
    UpdateTabs();
}

// A click on the open tab does nothing. The id and the scroll flag are set before the rebuild is
// requested, because one already running reads them later. The tabs are repainted without waiting
// for the content.
void ShopViewController::SelectTab(int64_t layoutId) {
    if (layoutId == currentLayoutId) return;
    currentLayoutId = layoutId;
    scrollToTop = true;
    ForcePopulate().Forget();
    UpdateTabs();
}

void ShopViewController::UpdateTabs() {
    const auto view = EnsuredView();
    if (!view) return;
    for (const auto& tab : view->ShopTabs) {
        if (tab->TwoStateWidget) tab->TwoStateWidget->SetState(tab->ShopLayoutId.DefinitionId == currentLayoutId);
    }
}

// Adds to the groups already there, so a rebuild has to call ClearGroups first, as ForcePopulate
// does.
Task<> ShopViewController::Populate() {
    return block.Guard([self = Ref<ShopViewController>(this)] { return self->Build(); });
}

Task<> ShopViewController::Build() {
    const Ref<ShopViewController> self(this);
    // A rebuild that waited for a fade or a purchase may find the shop already left: there is nothing to fill then.
    if (!HasView()) co_return;
    const auto view = View();
    const auto filter = shopOffersManager && shopOffersManager->ShopFilter() ? shopOffersManager->ShopFilter()
                                                                             : Ref<IShopFilter>(Make<ShopNoFilter>());
    if (view->FirstPurchaseInfoBubble) {
        const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
        // Without a profile the player counts as not having paid, so the filter alone decides.
        view->FirstPurchaseInfoBubble->SetActive(!(profile && profile->IsPayer()) && filter->CanShowIAPMessage());
    }
    const auto layout = versionContent ? versionContent->Find<StoreLayoutDefinition>(currentLayoutId) : nullptr;
    if (!layout) {
        Log::Error(Format("Wrong or missing store with layout id {0}", currentLayoutId), {}, {},
                   LogSite{"Populate", "ShopViewController"});
        co_return;
    }
    const auto jobs = Make<PopulationJobs>();
    // The cache has to be set up for this layout before HasValidContent, which looks up the items
    // in it.
    storeItemCache->Init(*layout);
    std::vector<Ref<ShopLayoutCategory>> categories;
    for (const auto& category : layout->Categories) {
        if (category && HasValidContent(*category)) categories.push_back(category);
    }
    for (const auto& category : categories) {
        std::vector<Ref<IShopLayoutElement>> elements;
        for (const auto& element : category->Elements) {
            if (element && filter->CanShowLayoutElement(*element)) elements.push_back(element);
        }
        // A category whose elements are all filtered out gets no group, so no heading stands over
        // an empty space.
        if (elements.empty() || !view->GroupPrefab) continue;
        const auto group = Quorvel::Instantiate(view->GroupPrefab, view->ContentArea);
        group->GetSceneObject()->SetActive(true);
        // ClearGroups destroys what is in this list, and the item and section searches walk it; a
        // group missing from it would stay on screen after a rebuild.
        view->Groups.push_back(group);
        if (group->Label)
            SetLocalized(group->Label, LocalizationExtensions::ToLocalized(category->DisplayCategoryName));
        // The tag lets ScrollToSection find the group by category name, and gives ScrollToWidget
        // its target for an item inside the group.
        group->GetSceneObject()->AddComponent<ScrollTag>()->Id = category->CategoryName;
        std::vector<Task<>> blocks;
        for (const auto& element : elements)
            blocks.push_back(layoutBuilder->PopulateLayoutBlock(element, view->EmptyHeader, group->Content, jobs));
        for (auto& populated : blocks) co_await populated;
    }
    for (auto& job : std::vector(jobs->Tasks)) co_await job;
    // Decided from the groups really built, so the note also appears when categories exist but all
    // of them were filtered out.
    if (view->EmptyNote) view->EmptyNote->SetActive(view->Groups.empty());
}

// A category is worth a group when its display requirement holds and at least one active element
// has a known model that is not sold out. With remaining counts of 0, 0 and 2, the third item is
// enough. Without a requirement checker the requirement is taken as met; without an offers manager
// the category is left out.
bool ShopViewController::HasValidContent(const ShopLayoutCategory& category) const {
    if (category.DisplayRequirement) {
        const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
        if (checker && !checker->Evaluate(category.DisplayRequirement)) return false;
    }
    if (!shopOffersManager) return false;
    for (const auto& element : shopOffersManager->GetActiveElements(category)) {
        const auto model = element ? storeItemCache->Get(element->ItemDefinition.DefinitionId) : nullptr;
        if (model && !IsSoldOut(*model)) return true;
    }
    return false;
}

// Hides the confirm panel, fades the content out, rebuilds it while it is inactive and fades it
// in. A call that arrives meanwhile builds nothing itself: it sets the request flag and waits
// until the running one has ended.
Task<> ShopViewController::ForcePopulate() {
    const Ref<ShopViewController> self(this);
    // Rebuilds follow one another: a request during one makes it build the latest tab once more when it ends, so
    // two quick tab clicks end on the second tab's whole content.
    if (rebuilding) {
        repopulateRequested = true;
        while (rebuilding) co_await NextFrame();
        co_return;
    }
    // Declared after self and so destroyed before it, which means the flag is cleared while the
    // controller is still held.
    const FlagScope running(rebuilding);
    if (const auto panel = ConfirmPanel()) co_await panel->Hide();
    const auto view = EnsuredView();
    if (!view) co_return;
    const auto group = view->ContentAreaCanvasGroup;
    if (group) co_await Tweens::Fade(group, 0.f, 0.15f).ToTask();
    if (view->ContentArea) view->ContentArea->GetSceneObject()->SetActive(false);
    do {
        // Cleared before the build, so that a request made during it is still seen by the loop
        // condition. If the second tab is clicked while the first one builds, currentLayoutId
        // already names the second, and the next pass builds that.
        repopulateRequested = false;
        ClearGroups();
        co_await Populate();
    } while (repopulateRequested && EnsuredView());
    if (view->ContentArea) view->ContentArea->GetSceneObject()->SetActive(true);
    // Another tab starts at its top.
    if (std::exchange(scrollToTop, false) && view->ScrollRect) {
        view->ScrollRect->StopMovement();
        view->ScrollRect->SetVerticalPosition(1);
    }
    if (group) co_await Tweens::Fade(group, 1.f, 0.15f).ToTask();
}

void ShopViewController::ClearGroups() {
    if (layoutBuilder) layoutBuilder->Clear();
    if (!HasView()) return;
    const auto view = View();
    for (const auto& group : view->Groups) {
        if (group) Destroy(group->GetSceneObject());
    }
    view->Groups.clear();
}

// Returns the first match among the built groups. An item that the filter or its category's
// requirement kept out has no widget and gives null.
Ref<ShopItemWidget> ShopViewController::FindShopItemWidget(int64_t storeItemDefinitionId) const {
    const auto view = EnsuredView();
    if (!view) return nullptr;
    for (const auto& group : view->Groups) {
        if (!group || !group->Content) continue;
        for (const auto& widget : group->Content->FindAllInChildren<ShopItemWidget>()) {
            const auto& model = widget->ItemModel();
            if (model && model->Definition()->Id == storeItemDefinitionId) return widget;
        }
    }
    return nullptr;
}

// Scrolls to the group the widget belongs to, found through the tag above it, and not to the
// widget itself.
void ShopViewController::ScrollToWidget(const Ref<ShopItemWidget>& widget) {
    if (!widget) {
        Log::Error("Null widget to scroll to", {}, {}, LogSite{"ScrollToWidget", "ShopViewController"});
        return;
    }
    const auto view = EnsuredView();
    const auto tag = widget->GetSceneObject()->FindInParents<ScrollTag>();
    if (view && view->ScrollRect && tag) ScrollRectExtension::ScrollTo(view->ScrollRect, tag->GetTransform());
}

// Names are compared with the tags set in Build, so a category that exists but got no group is
// logged as missing too.
void ShopViewController::ScrollToSection(const std::string& name) {
    const auto view = EnsuredView();
    if (!view) return;
    for (const auto& group : view->Groups) {
        const auto tag = group ? group->GetSceneObject()->GetComponent<ScrollTag>() : nullptr;
        if (!tag || tag->Id != name) continue;
        if (view->ScrollRect) ScrollRectExtension::ScrollTo(view->ScrollRect, tag->GetTransform());
        return;
    }
    Log::Error("Cannot scroll to section: " + name + " in shop, no such section exists", {}, {},
               LogSite{"ScrollToSection", "ShopViewController"});
}

// Data of another type, or none, is ignored. With both a product and a section, the section's
// scroll is requested last.
void ShopViewController::ProcessInData(const Boxed& data) {
    const auto parameter = As<Shop::RedirectParameter>(data.AsObject());
    if (!parameter) return;
    if (parameter->PurchaseProductId) ScrollToWidget(FindShopItemWidget(*parameter->PurchaseProductId));
    if (!parameter->Section.empty()) ScrollToSection(parameter->Section);
}

// Returns whether the item has a widget, not whether a button was pressed: the result is also true
// when neither button is usable. The claim button goes first, and the ad button is pressed only
// for a player whose profile is ad-free.
bool ShopViewController::TryToClaimOrWatchOnItem(int64_t storeItemDefinitionId) {
    const auto widget = FindShopItemWidget(storeItemDefinitionId);
    if (!widget) return false;
    // A press from code has to respect the button's state: it must be active along with its
    // parents, interactable and not styled as disabled.
    const auto usable = [](const Ref<UIButton>& button) {
        return button && button->GetSceneObject()->IsActiveInHierarchy() && button->IsInteractable() &&
               !button->LooksDisabled();
    };
    if (usable(widget->ClaimButton())) {
        widget->ClaimButton()->Click();
        return true;
    }
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (usable(widget->AdButton()) && profile && profile->IsAdFree()) widget->AdButton()->Click();
    return true;
}

Task<> ShopViewController::RefreshAdItems() {
    return layoutBuilder ? layoutBuilder->RefreshAdItems() : CompletedTask();
}

Task<> ShopViewController::RefreshCommonElements() {
    const Ref<ShopViewController> self(this);
    const auto view = EnsuredView();
    if (view && view->TopBar) co_await view->TopBar->Populate();
    RefreshNotifications();
    if (OnCustomRefresh) OnCustomRefresh();
}

void ShopViewController::RefreshNotifications() {
    const auto view = EnsuredView();
    if (!view) return;
    if (const auto badges = view->GetNearestUINotificationsContainer()) badges->Check();
}

// No condition, or a kind not handled here, passes. The premium condition fails without a profile.
// The availability condition needs at least one listed item that has a model and is not currently
// claimed: one claimed and one unclaimed item pass, while an empty list fails.
bool ShopViewController::CanShow(const Ref<IShopDisplayConditionDefinition>& condition) const {
    if (!condition) return true;
    if (As<PremiumAccountOnlyCondition>(condition)) {
        const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
        return profile && profile->IsPremium();
    }
    if (const auto available = As<ShowWhenAvailableCondition>(condition)) {
        return std::any_of(available->StoreItems.begin(), available->StoreItems.end(), [this](const auto& item) {
            const auto model = storeItemCache ? storeItemCache->Get(item.DefinitionId) : nullptr;
            return model && !model->IsCurrentlyClaimed();
        });
    }
    return true;
}

Task<> ShopViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<ShopViewController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    if (!HasView()) co_return;
    const auto view = View();
    for (const auto& tab : view->ShopTabs) {
        if (tab->Button) tab->Button->AddEventTrigger(std::function<void()>{});
    }
    ClearGroups();
    co_await view->Hide();
}

// --- The state ---

ShopState::ShopState() = default;

void ShopState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<OpenBuyEnergyEvent>(this, &ShopState::BuyEnergyHandler);
    // Purchases that arrive as events take the confirming path; BuyShopItem is the direct path for
    // callers of this class.
    events.AddListener<BuyShopItemEvent>(this, &ShopState::ConfirmShopItem);
    events.AddListener<RefreshShopEvent>(this, &ShopState::RefreshShop);
    // The handler's callback holds the controller weakly, so it does not keep it alive and yields
    // an empty function once it is gone.
    const Weak<ShopViewController> controller(viewController);
    shopStateHandler =
        Make<ShopStateHandler>(Ref<IDisplayableSwitcher>(this), viewController->ViewComponent(), [controller] {
            const auto held = controller.Lock();
            return held ? held->GetTopBarPopulator() : std::function<void()>{};
        });
}

// The top bar is filled before it is acquired. On the first entry the bottom bar's buttons are
// switched off, and OnPostTransitionIn switches them on again, so they stay inactive while the
// screen comes in.
Task<> ShopState::OnPreTransitionIn(bool isFirst) {
    const Ref<ShopState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBar(holder);
    const bool hasBar = GetPanel<BottomBarController>() != nullptr;
    const auto bar = hasBar ? AcquirePanel<BottomBarController>() : nullptr;
    if (bar && isFirst) bar->SetButtonsActive(false);
    if (GetPanel<ConfirmPurchasePanel>()) AcquirePanel<ConfirmPurchasePanel>(false);
    if (bar) co_await bar->Init(ScreenLocation::Shop);
}

Task<> ShopState::OnTransitionIn(Ref<TransitionInfo> info) {
    // Remembered so that OnFocusGained can tell whether the language has changed since.
    if (const auto texts = CommonLocator::TryGet<ITextsApi>()) currentLanguageId = texts->CurrentLanguageId();
    const auto redirect = info ? info->GetData<Shop::RedirectParameter>() : nullptr;
    if (redirect && redirect->PurchaseProductId) viewController->TryToClaimOrWatchOnItem(*redirect->PurchaseProductId);
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Shop", ScreenCategory::Shop);
    return CompletedTask();
}

Task<> ShopState::OnPostTransitionIn() {
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(true);
    return CompletedTask();
}

Task<> ShopState::OnTransitionOut(Ref<TransitionInfo>) {
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    // The panel's hiding is not awaited, so it does not hold up the screen's own way out.
    if (const auto panel = GetPanel<ConfirmPurchasePanel>()) {
        panel->Hide().Forget();
        ReleasePanel<ConfirmPurchasePanel>();
    }
    return CompletedTask();
}

Task<> ShopState::OnFocusGained(Ref<TransitionInfo>) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    // Without a texts service the known id is compared with itself, so nothing is rebuilt. If the
    // id went from 1 to 2, the shop is built again and its headings are localised anew.
    const int64_t language = texts ? texts->CurrentLanguageId() : currentLanguageId;
    if (language == currentLanguageId) return CompletedTask();
    currentLanguageId = language;
    return RefreshShop();
}

Task<> ShopState::OnRefresh(Boxed data) {
    viewController->ProcessInData(data);
    return CompletedTask();
}

// Shared by both purchase paths, which differ in the handler call and in the badge check at the
// end. Both run it inside the state's block. The event is taken by value, so it lives in the
// coroutine through each wait.
Task<> ShopState::Purchase(BuyShopItemEvent event, bool confirm) {
    const Ref<ShopState> self(this);
    const auto handler = shopStateHandler;
    if (confirm) {
        co_await handler->ConfirmShopItem(event);
    } else {
        co_await handler->BuyShopItem(event);
    }
    if (!handler->PurchaseSuceeded()) co_return;
    // A card whose last unit sold has hidden itself; the tab is built again so that its heading goes too.
    const bool soldOut = event.shopItemWidget && !event.shopItemWidget->GetSceneObject()->IsActiveSelf();
    if (event.reloadTab || soldOut) {
        // Goes to the controller and not to RefreshShop, which waits for the block this purchase
        // holds; the purchase would be waiting for itself.
        co_await viewController->ForcePopulate();
    } else {
        co_await viewController->RefreshAdItems();
    }
    if (confirm) viewController->RefreshNotifications();
}

Task<> ShopState::ConfirmShopItem(BuyShopItemEvent event) {
    return block.Guard([self = Ref<ShopState>(this), event] { return self->Purchase(event, true); });
}

void ShopState::BuyShopItem(BuyShopItemEvent event) {
    block.Guard([self = Ref<ShopState>(this), event] { return self->Purchase(event, false); }).Forget();
}

// A refresh asked for during a purchase starts after it, so the card being bought is not destroyed
// while the purchase still uses it.
Task<> ShopState::RefreshShop() {
    const Ref<ShopState> self(this);
    while (block.IsBlocked()) co_await NextFrame();
    co_await block.Guard([self] { return self->viewController->ForcePopulate(); });
}

void ShopState::BuyEnergyHandler() {
    ShowDisplayable("EnergyWindow");
}

}  // namespace Tarnwick

namespace Tarnwick {

// Registers the types that the shop's views, cards and panels are made of, then declares the shop
// screen and the popup window that use them.
void RegisterShopScreen() {
    RegisterTypes<ShopItemWidget, PityComponent, BackgroundStyle, ShopAdOptionMod, ShopDailyAdMod, ShopBatchOptionMod,
                  ShopAltItemsMod, ShopInventoryCostMod, InfoDialogMod, ShopSingleItemMod, ShopSingleRewardSourceMod,
                  ShopMultipleContentOfferMod, ShopSequentialCollectionMod, ShopSequentialTimerMod,
                  ShopRedirectionSequentialTimerMod, LimitedDailyDropUnlockMod, LimitedDailyDropProgressMod>();
    RegisterTypes<ChapterPackMod, SequentialRoadArrow, SequentialRoadCollectionMod, UpsellRewardImageOverrideSettings,
                  UpsellOfferMod, CardIndicatorDot, ShopCardIndicator, ShopGrid, ArrowTransformOffset, ArrowComponent,
                  ShopArrows, ShopAdditionalSection, ShopLimitedPurchaseTimerInitializer, ShopCategoryTimerInitializer,
                  CostSetter, SharedShopViewComponent, ShopPopupHeader, ConfirmPurchasePanelView,
                  ConfirmPurchasePanel>();
    RegisterTypes<ShopTabButton, ShopGroupWidget, ShopView, ShopPopupFrame, ShopPopupView, ResourceWidget,
                  ShopItemSparkle>();
    DeclareScreen<ShopState>({.IsFirstCheckpoint = true});
    DeclareWindow<ShopPopupWindow>();
}

}  // namespace Tarnwick
