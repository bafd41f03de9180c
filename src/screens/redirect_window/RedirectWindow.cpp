/*
 * Carries a wish for more gold or gems from an opened window to the shop. On the way in, the view
 * controller reads the wanted placement from the transition's data, binds the buttons to events
 * and shows the matching offer. The window listens for those events: one returns to the previous
 * checkpoint, the other asks the redirection manager by placement name and either leaves for the
 * shop or shows a toast. The event is all that passes between the two halves, so it carries both
 * the placement and the section name.
 */
#include "screens/redirect_window/RedirectWindow.h"
#include "runtime/TypeInfo.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/launch/EndGameParameters.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {

namespace {

constexpr const char* NoneLeftTodayTextId = "Toasts/ShopHasNoneLeftToday";

}  // namespace

void RedirectWindowView::Describe(TypeBuilder<RedirectWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(BackButton), FIELD(RedirectGemsButton), FIELD(RedirectGoldButton),
                                    FIELD(GemsContainer), FIELD(GoldContainer), FIELD(GemSectionName),
                                    FIELD(GoldSectionName));
}

// Without a parameter the window falls back to the gold offer. The gold button names the gold
// placement itself, while the gems button passes on the placement it was opened with, so
// SHOP_POPUP_GEMS reaches the redirection unchanged.
Task<> RedirectWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    const auto parameter = info->GetData<RedirectParameter>();
    const RedirectionPlacements placement = parameter ? parameter->Placement : RedirectionPlacements::SHOP_GOLD;
    const auto view = View();
    if (view->BackButton) FireOnTap(view->BackButton, ReturnEvent{});
    if (view->RedirectGoldButton) {
        FireOnTap(view->RedirectGoldButton,
                  RedirectToShopEvent(RedirectionPlacements::SHOP_GOLD, Boxed(view->GoldSectionName)));
    }
    if (view->RedirectGemsButton) {
        if (placement == RedirectionPlacements::SHOP_GEMS || placement == RedirectionPlacements::SHOP_POPUP_GEMS) {
            FireOnTap(view->RedirectGemsButton, RedirectToShopEvent(placement, Boxed(view->GemSectionName)));
        } else {
            // For any other placement the gems container is hidden, and the button gets a handler
            // that fires no event.
            view->RedirectGemsButton->AddEventTrigger([] {});
        }
    }
    // Set before Show, so that the view comes up with the right offer already chosen.
    SetRedirectionPlacement(placement);
    co_await view->Show();
    TransitionInFinished();
}

void RedirectWindowViewController::SetRedirectionPlacement(RedirectionPlacements placement) {
    const auto view = View();
    switch (placement) {
        case RedirectionPlacements::SHOP_GOLD:
            SetActive(view->GoldContainer, true);
            SetActive(view->GemsContainer, false);
            return;
        // Both gem placements share one container; they differ only in the event that the button
        // fires.
        case RedirectionPlacements::SHOP_GEMS:
        case RedirectionPlacements::SHOP_POPUP_GEMS:
            SetActive(view->GemsContainer, true);
            SetActive(view->GoldContainer, false);
            return;
        default:
            SetActive(view->GemsContainer, false);
            SetActive(view->GoldContainer, false);
            Log::Error(Format("Unsupported placement {0}", EnumName(placement)), {}, {},
                       LogSite{"SetRedirectionPlacement", "RedirectWindowViewController"});
    }
}

Task<> RedirectWindowViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    // The view is looked up again after the wait, as it may have gone meanwhile.
    if (HasView()) co_await View()->Hide();
}

void RedirectWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, &RedirectWindow::ReturnHandler);
    events.AddListener<RedirectToShopEvent>(this, &RedirectWindow::RedirectToShop);
}

void RedirectWindow::ReturnHandler() {
    SwitchToPreviousCheckpoint();
}

Task<> RedirectWindow::RedirectToShop(RedirectToShopEvent event) {
    // Held to the end, because the window is still handed to the redirection after it has switched
    // away from itself.
    const Ref<RedirectWindow> self(this);
    const auto redirections = CommonLocator::TryGet<IUiRedirectionManager>();
    if (!redirections) co_return;
    // The manager knows placements by enumerator name, so renaming an enumerator changes what is
    // asked for.
    const std::string placement(EnumName(event.Placement));
    if (!redirections->CanRedirect(placement)) {
        // An open shop that cannot take the player there has nothing of the kind left to offer today, as the gems
        // for a video once they are all watched: the shop's opening level would say something untrue.
        const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
        UnlockableEnum shop;
        shop.Unlockable = Unlockable::Shop;
        // With no unlock manager the shop counts as locked, and the toast then names the level.
        const bool shopOpen = unlocks && unlocks->IsFeatureUnlocked(shop);
        if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
            toasts->ShowToast(LocalizationExtensions::ToLocalized(
                                  shopOpen ? NoneLeftTodayTextId : ToastsConstants::ShopUnlocksAtLevel4TextId),
                              ToastType::Error, true);
        }
        co_return;
    }
    // The switch back comes first, so the redirection starts from the checkpoint under this
    // window. Its task is not awaited.
    SwitchToPreviousCheckpoint();
    redirections->Redirect(placement, Ref<IDisplayableSwitcher>(this), event.Data).Forget();
}

void RegisterRedirectWindow() {
    RegisterTypes<RedirectWindowView>();
    DeclareWindow<RedirectWindow>();
}

}  // namespace Tarnwick
