/*
 * Drives the popup from opening to leaving. The window takes the events and the purchase flow,
 * while the controller loads one category into the view: it looks up the layout, picks a frame,
 * takes a header from the pool, has the layout builder fill the content area and reports the popup
 * as seen. Purchases run under the window's block, and a shop refresh waits for that block so that
 * it does not rebuild the content under a running purchase. Leaving clears the blocks and gives
 * the header back.
 */
#include "screens/shop/ShopPopupWindow.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/assets/PoolRequests.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/widgets/ShopTimer.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "screens/shop/ConfirmPurchasePanel.h"
#include "screens/shop/ShopPopupHeader.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

Ref<ConfirmPurchasePanel> ConfirmPanel() {
    const auto panels = CommonLocator::TryGet<IPanelManager>();
    return panels ? panels->GetPanel<ConfirmPurchasePanel>() : nullptr;
}

}  // namespace

void ShopPopupFrame::Describe(TypeBuilder<ShopPopupFrame> type) {
    type.Fields(FIELD(FullFrame), FIELD(ContentArea), FIELD(ContentAreaCanvasGroup));
}

void ShopPopupView::Describe(TypeBuilder<ShopPopupView> type) {
    type.Base<AWindowView>().Fields(FIELD(ViewComponent), FIELD(HeaderParent), FIELD(ScrollFrame), FIELD(CustomFrame));
}

// --- The controller ---

Ref<SharedShopViewComponent> ShopPopupViewController::ViewComponent() const {
    return HasView() ? View()->ViewComponent : nullptr;
}

Task<> ShopPopupViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    storeApi = CommonLocator::TryGet<IStoreApi>();
    dialogParameters = info ? info->GetData<OpenShopPopupEvent>() : nullptr;
    // The cache needs the store API and the builder needs the cache, so they are made in this
    // order before the first build.
    storeItemCache = Make<StoreItemCache>(storeApi);
    layoutBuilder = Make<LayoutBuilder>(storeItemCache, View()->ViewComponent, eventBuilder, OnCustomRefresh);
    // Used for a category that brings no popup properties of its own: close after a purchase, the
    // default header key, and an area value that selects the custom frame.
    DefaultProperties = Make<ShopPopupProperties>();
    DefaultProperties->CloseAfterPurchase = true;
    DefaultProperties->HeaderKey = "DefaultHeader";
    DefaultProperties->PopupArea = PopupArea::Empty;
    // The content is built before the view is shown, so the popup does not appear half filled.
    co_await Populate(dialogParameters ? dialogParameters->ShopCategoryName : std::string());
    TransitionInFinished();
    co_await View()->Show();
}

Task<> ShopPopupViewController::Populate(std::string categoryName) {
    // The lambda holds a counted reference, so the controller outlives the build even if the
    // window lets go of it meanwhile.
    return block.Guard([self = Ref<ShopPopupViewController>(this), categoryName] { return self->Build(categoryName); });
}

// The order of the steps matters: the frame comes first, since it decides the content area read
// further down, then the header, since the blocks are handed it, then the cache, before the blocks
// are populated.
Task<> ShopPopupViewController::Build(std::string categoryName) {
    const Ref<ShopPopupViewController> self(this);
    const auto offers = CommonLocator::TryGet<IShopOffersManager>();
    Ref<IStoreLayoutDefinition> layout;
    Ref<ShopLayoutCategory> category;
    // An unknown category closes the popup through the same event as the close button, instead of
    // leaving it open and empty.
    if (!offers || !offers->TryGetLayoutCategory(categoryName, layout, category)) {
        Log::Error("No shop layout category exists " + categoryName, {}, {},
                   LogSite{"Populate", "ShopPopupViewController"});
        eventBuilder->FireEvent(GoBackEvent{});
        co_return;
    }
    const auto properties = category->ShopPopupProperties ? category->ShopPopupProperties : DefaultProperties;
    CloseAfterPurchase = properties->CloseAfterPurchase;
    InitializeContentArea(properties->PopupArea);
    co_await InitializeHeader(properties->HeaderKey);
    storeItemCache->Init(*layout);
    if (activeHeader) activeHeader->SetupCaption(LocalizationExtensions::ToLocalized(category->DisplayCategoryName));
    const auto jobs = Make<PopulationJobs>();
    const auto area = View()->ViewComponent ? View()->ViewComponent->ContentArea : nullptr;
    for (const auto& element : category->Elements)
        co_await layoutBuilder->PopulateLayoutBlock(element, activeHeader, area, jobs);
    // The loop walks a copy, so a job added during an await cannot invalidate its iterators. The
    // timer check below has to follow the jobs, as they may still start the countdown.
    for (auto& job : std::vector(jobs->Tasks)) co_await job;
    // The header shows its countdown only when a block counts with it: an idle one would show a bare clock.
    if (activeHeader && activeHeader->ShopTimer) {
        activeHeader->ShopTimer->GetSceneObject()->SetActive(activeHeader->ShopTimer->Remaining().has_value());
    }
    // Sent at the end of each successful build, so a repopulation is reported as seen again.
    Report(PopupTrigger::See);
}

// Shows one of the two frames and points the shared component at it, so that fades and cleanup
// work on the chosen one. FrameScroll selects the scroll frame, and any other value, such as
// Empty, the custom frame.
void ShopPopupViewController::InitializeContentArea(PopupArea area) {
    const auto view = View();
    const bool scroll = area == PopupArea::FrameScroll;
    const auto& frame = scroll ? view->ScrollFrame : view->CustomFrame;
    if (view->ViewComponent) {
        view->ViewComponent->ContentArea = frame.ContentArea;
        view->ViewComponent->ContentAreaCanvasGroup = frame.ContentAreaCanvasGroup;
    }
    if (view->CustomFrame.FullFrame) view->CustomFrame.FullFrame->SetActive(!scroll);
    if (view->ScrollFrame.FullFrame) view->ScrollFrame.FullFrame->SetActive(scroll);
}

// Does nothing without a header, so a second call is harmless. The timer is stopped before the
// header returns to the pool, so that it does not count on in an unused header.
void ShopPopupViewController::DespawnHeader() {
    if (!activeHeader) return;
    if (activeHeader->ShopTimer) activeHeader->ShopTimer->Stop();
    if (const auto pool = CommonLocator::TryGet<IPoolManager>()) pool->Despawn(activeHeader);
    activeHeader = nullptr;
}

Task<> ShopPopupViewController::InitializeHeader(std::string headerKey) {
    const Ref<ShopPopupViewController> self(this);
    // A repopulation replaces the header: the old one goes back to the pool first, so that a timer's refresh never
    // stacks a second header over the first.
    DespawnHeader();
    const auto pool = CommonLocator::TryGet<IPoolManager>();
    if (!pool) co_return;
    const auto header = co_await SpawnInterfaceAsync<ShopPopupHeader>(
        *pool, SpawnData(headerKey, Vector3{}, Quaternion::Identity, View()->HeaderParent));
    // Since the despawn above there is no active header. A missing pool or a failed spawn leaves
    // it that way, and Build then goes on without a caption or timer.
    if (!header) co_return;
    // A pooled header may still carry what its last use left in it, so the timer and description
    // are reset before any block fills them.
    if (header->ShopTimer) header->ShopTimer->Stop();
    if (header->Description) header->SetupDescription({});
    if (header->CloseButton) {
        // The button's callback holds the events weakly, so it neither keeps them alive nor fires
        // into an object that is gone.
        const Weak<EventBuilder> events(eventBuilder);
        header->CloseButton->AddEventTrigger(this, [this, events] {
            Report(PopupTrigger::Close);
            if (const auto bus = events.Lock()) bus->FireEvent(GoBackEvent{});
        });
    }
    activeHeader = header;
}

// Fades the content out, clears the blocks while they are invisible, builds again and fades in.
// Without a canvas group the same steps run without the fades.
Task<> ShopPopupViewController::ForcePopulate(std::string categoryName) {
    const Ref<ShopPopupViewController> self(this);
    const auto component = ViewComponent();
    const auto group = component ? component->ContentAreaCanvasGroup : nullptr;
    if (group) co_await Tweens::Fade(group, 0.f, 0.15f).ToTask();
    if (layoutBuilder) layoutBuilder->Clear();
    co_await Populate(std::move(categoryName));
    if (group) co_await Tweens::Fade(group, 1.f, 0.15f).ToTask();
}

Task<> ShopPopupViewController::Refresh() {
    return layoutBuilder ? layoutBuilder->RefreshAdItems() : CompletedTask();
}

void ShopPopupViewController::Report(PopupTrigger trigger) const {
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    if (!hub) return;
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    // For example, chapter 3 and stage 12 give "3-12"; without a profile the context is "0-0".
    const std::string context = profile ? Format("{0}-{1}", profile->ChapterUnlocked(ProgressMode::Base),
                                                 profile->StageUnlocked(ProgressMode::Base))
                                        : std::string("0-0");
    hub->LogPopup("ShopPopupWindow", trigger, PopupType::Offer, PopupPlacement::MainScreen, PopupCallToAction::Purchase,
                  dialogParameters ? dialogParameters->ShopCategoryName : std::string(), context);
}

Task<> ShopPopupViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<ShopPopupViewController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    if (layoutBuilder) layoutBuilder->Clear();
    if (!HasView()) co_return;
    const auto view = View();
    if (view->ViewComponent && view->ViewComponent->ContentArea) {
        // The child list is copied, since destroying a child may change the list being walked.
        for (const auto& child : std::vector(view->ViewComponent->ContentArea->GetChildren()))
            Destroy(child->GetSceneObject());
    }
    DespawnHeader();
    co_await view->Hide();
}

// --- The window ---

void ShopPopupWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    shopStateHandler = Make<ShopStateHandler>(Ref<IDisplayableSwitcher>(this), viewController->ViewComponent());
    events.AddListener<BuyShopItemEvent>(this, &ShopPopupWindow::BuyShopItem);
    events.AddListener<RefreshShopEvent>(this, &ShopPopupWindow::RefreshShop);
    events.AddListener<GoBackEvent>(this, &ShopPopupWindow::GoBack);
}

Task<> ShopPopupWindow::OnPreTransitionIn(bool) {
    if (GetPanel<ConfirmPurchasePanel>()) AcquirePanel<ConfirmPurchasePanel>(false);
    return CompletedTask();
}

// When the confirm panel hands back a purchase event, the window carries that purchase out under
// its block. The lambda holds its own reference to the handler, which keeps it alive until the
// purchase ends.
Task<> ShopPopupWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    // Cleared on entry, because GoBack does nothing while the flag is set.
    closing = false;
    openEvent = info ? info->GetData<OpenShopPopupEvent>() : nullptr;
    const auto confirmed = info ? info->GetData<BuyShopItemEvent>() : std::nullopt;
    if (info && info->SourceState == "ConfirmPurchasePanel" && confirmed) {
        const auto handler = shopStateHandler;
        const auto event = *confirmed;
        return block.Guard([handler, event] { return handler->BuyShopItem(event); });
    }
    return CompletedTask();
}

Task<> ShopPopupWindow::BuyShopItem(BuyShopItemEvent event) {
    return block.Guard([self = Ref<ShopPopupWindow>(this), event] { return self->Buy(event); });
}

Task<> ShopPopupWindow::Buy(BuyShopItemEvent event) {
    const Ref<ShopPopupWindow> self(this);
    const auto handler = shopStateHandler;
    handler->Reset();
    co_await handler->ConfirmShopItem(event);
    // The confirm panel buys later, through the same handler: the popup stays while the panel is open and decides
    // once the purchase it confirmed has ended.
    const auto panel = ConfirmPanel();
    while ((panel && panel->IsOnScreen()) || handler->IsBuying()) co_await NextFrame();
    viewController->Report(PopupTrigger::Cta);
    // After a failed purchase, or in a category that stays open, the ad items are refreshed and
    // the window remains.
    if (!viewController->ShouldCloseAfterPurchase() || !handler->PurchaseSuceeded()) {
        co_await viewController->Refresh();
        co_return;
    }
    // The handler may have switched screens itself; going back on top of that would be a second
    // switch.
    if (!handler->SwitchedDisplayableState()) GoBack();
}

Task<> ShopPopupWindow::RefreshShop() {
    const Ref<ShopPopupWindow> self(this);
    while (block.IsBlocked()) co_await NextFrame();
    // The purchase waited for may have closed the popup, and a rebuild would then fill a window on
    // its way out.
    if (closing) co_return;
    co_await viewController->ForcePopulate(openEvent ? openEvent->ShopCategoryName : std::string());
}

// The close button, a finished purchase and the return from the reward window can all ask to
// leave. The first request wins and the flag turns the others into no-ops, so one visit goes back
// a single checkpoint.
void ShopPopupWindow::GoBack() {
    if (closing) return;
    closing = true;
    SwitchToPreviousCheckpoint();
}

Task<> ShopPopupWindow::OnFocusGained(Ref<TransitionInfo> info) {
    // Only a purchase opens the reward window over the popup.
    if (viewController->ShouldCloseAfterPurchase() && info && info->SourceState == "RewardWindow") GoBack();
    return CompletedTask();
}

Task<> ShopPopupWindow::OnTransitionOut(Ref<TransitionInfo>) {
    if (const auto panel = GetPanel<ConfirmPurchasePanel>()) {
        panel->Hide().Forget();
        ReleasePanel<ConfirmPurchasePanel>();
    }
    return CompletedTask();
}

}  // namespace Tarnwick
