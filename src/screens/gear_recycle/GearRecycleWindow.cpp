/*
 * Previews lowering a gear item by one tier, with the refund it brings, and carries the change out
 * once the player confirms. The controller and the window each read the item from the transition
 * info: the controller fills the view with it while the view is still transparent, and the window
 * keeps it as the result to hand back. The buttons fire events that the window listens for:
 * closing returns the item unchanged, while confirming sends the recycle request and returns the
 * item from its result. The preview is worked out locally and changes nothing in the source item.
 */
#include "screens/gear_recycle/GearRecycleWindow.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/RewardItemWidget.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// A null label is skipped. Without settings the tier's name is still written and the label keeps
// the colour it has.
void WriteTier(const Ref<Label>& label, ItemTier tier, const Ref<UISettings>& settings) {
    if (!label) return;
    SetLocalized(label, ItemTierExtension::ToLocalized(tier));
    if (settings) label->SetColor(settings->GetTier(tier).tierColor);
}

/// Shows the widget once its set-up has finished.
Task<> ShowWhenSet(Task<Ref<RewardItemWidget>> setup) {
    const auto widget = co_await setup;
    // Populate hides these widgets beforehand, so a refund that doesn't apply stays hidden simply
    // because it never gets here.
    SetActive(widget, true);
}

}  // namespace

void GearRecycleWindowView::Describe(TypeBuilder<GearRecycleWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(CanvasGroup), FIELD(ItemNameLabel), FIELD(RarityLabel), FIELD(LevelLabel), FIELD(SourceItem),
        FIELD(TierDownButton), FIELD(ConfirmButton), FIELD(CloseButton), FIELD(DowngradedGearItem),
        FIELD(DowngradedRarityLabel), FIELD(DowngradedLevelLabel), FIELD(GoldRefund), FIELD(MaterialRefund),
        FIELD(TokenRefund), FIELD(TokenRefundAmount), FIELD(MergeSettingsId), FIELD(UISettings));
}

void GearRecycleWindowView::OnEnabled() {
    AWindowView::OnEnabled();
    // Hides whatever an earlier item left in the view; Populate raises the alpha to 1 as its last
    // step.
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

Task<> GearRecycleWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    // Must be set before Populate, which asks it for the levels of both the item and its preview.
    gearManagementApi = CommonLocator::Get<IGearManagementApi>();
    // Present but transparent until its preview is complete.
    co_await View()->Show();
    co_await Populate(info ? info->GetData<IGearItem>() : nullptr);
    TransitionInFinished();
}

Task<> GearRecycleWindowViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // The view is checked again after the await because the lines below dereference it.
    if (!HasView()) co_return;
    if (View()->CanvasGroup) View()->CanvasGroup->SetAlpha(0);
    co_await View()->Hide();
}

Task<> GearRecycleWindowViewController::Populate(Ref<IGearItem> item) {
    // Holds a reference to the controller across the awaits, since members are still used after
    // each suspension.
    const Ref<GearRecycleWindowViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !item) co_return;
    gearItem = item;
    const auto content = CommonLocator::Get<IVersionContent>();
    // A failed lookup is only logged and the preview goes on; with null settings
    // SetTierDownRewards falls back to an empty refund.
    if (!content->TryGet(view->MergeSettingsId.DefinitionId, mergeSettings)) {
        Log::Error("Merge settings not found. Check Merge settings selection on the GearMergingView component.", {}, {},
                   LogSite{"Populate", "GearRecycleWindowViewController"});
    }
    if (view->CloseButton) FireOnTap(view->CloseButton, ReturnEvent{});
    if (view->ConfirmButton) {
        view->ConfirmButton->AddEventTrigger(this, [this] {
            // Reads the member at the time of the tap, so the event carries the item the
            // controller holds then.
            if (gearItem) eventBuilder->FireEvent(GearRecycleEvent{.gearItem = gearItem, .tierDown = true});
        });
    }
    const auto definition = item->Definition.GetOrDefault();
    if (view->ItemNameLabel && definition)
        SetLocalized(view->ItemNameLabel, LocalizationExtensions::ToLocalized(definition->DisplayName));
    if (view->LevelLabel) view->LevelLabel->SetText(std::to_string(gearManagementApi->GetGearLevel(*item)));
    WriteTier(view->RarityLabel, item->Tier, view->UISettings);
    if (view->TierDownButton) view->TierDownButton->SetInteractable(GearCalculator::CanTierDown(item->Tier));
    if (view->SourceItem) co_await view->SourceItem->Set(item, false);
    // Hidden before the rewards are set because SetTierDownRewards only ever shows widgets;
    // otherwise a reused view could keep a refund of the previous item.
    for (const auto& widget : {view->DowngradedGearItem, view->GoldRefund, view->MaterialRefund, view->TokenRefund})
        SetActive(widget, false);
    co_await SetTierDownRewards();
    if (view->CanvasGroup) view->CanvasGroup->SetAlpha(1);
}

Task<> GearRecycleWindowViewController::SetTierDownRewards() {
    const Ref<GearRecycleWindowViewController> self(this);
    const auto view = EnsuredView();
    const auto definition = gearItem ? gearItem->Definition.GetOrDefault() : nullptr;
    if (!view || !definition) co_return;
    // The fallback has no currencies, so both currency widgets stay hidden.
    const auto refund = mergeSettings
                            ? GearCalculator::GetRecycleRefundCost(*gearItem, *definition, true, *mergeSettings)
                            : RecycleRefundCost({}, 0, 0);
    // A throwaway item with just the definition and the lowered tier, enough to draw the result
    // and ask for its level.
    const auto preview = Make<GearItem>();
    preview->Definition = gearItem->Definition;
    preview->Tier = GearCalculator::TierDown(gearItem->Tier);

    // Set-ups are gathered here and awaited together at the end, so the labels needn't wait for
    // them.
    std::vector<Task<>> setups;
    if (view->DowngradedGearItem) setups.push_back(ShowWhenSet(view->DowngradedGearItem->SetupFromGear(preview, true)));
    if (view->DowngradedLevelLabel)
        view->DowngradedLevelLabel->SetText(std::to_string(gearManagementApi->GetGearLevel(*preview)));
    WriteTier(view->DowngradedRarityLabel, preview->Tier, view->UISettings);
    const auto& currencies = refund.Currencies;
    // Currencies are told apart by position: the first is gold, the second material. The size is
    // checked before indexing, and amounts of zero are left out: amounts of 500 and 0 show the
    // gold widget alone.
    if (view->GoldRefund && !currencies.empty() && currencies[0]->Amount > 0)
        setups.push_back(ShowWhenSet(view->GoldRefund->SetupFromCurrency(currencies[0], true)));
    if (view->MaterialRefund && currencies.size() >= 2 && currencies[1]->Amount > 0)
        setups.push_back(ShowWhenSet(view->MaterialRefund->SetupFromCurrency(currencies[1], true)));
    Ref<GearDefinition> token;
    if (CommonLocator::Get<IVersionContent>()->TryGet(refund.GearTokenId, token)) {
        if (view->TokenRefundAmount) view->TokenRefundAmount->SetText(std::to_string(refund.GearTokenAmount));
        if (view->TokenRefund)
            setups.push_back(ShowWhenSet(view->TokenRefund->SetupFromGearTokenDefinition(token, true)));
    } else {
        Log::Error("Gear token definition not found: " + std::to_string(refund.GearTokenId), {}, {},
                   LogSite{"SetTierDownRewards", "GearRecycleWindowViewController"});
    }
    // Returning only after the last set-up is what lets Populate reveal a complete preview.
    for (auto& setup : setups) co_await setup;
}

void GearRecycleWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ReturnEvent>(this, &GearRecycleWindow::Hide);
    events.AddListener<GearRecycleEvent>(this, &GearRecycleWindow::RunRecycleEvent);
}

Task<> GearRecycleWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    gearManagementApi = CommonLocator::Get<IGearManagementApi>();
    gearItem = info ? info->GetData<IGearItem>() : nullptr;
    return CompletedTask();
}

// Passes the current item to the previous checkpoint: the original after a plain close, the
// recycled one after a successful request.
void GearRecycleWindow::Hide() {
    SwitchToPreviousCheckpoint(Boxed(gearItem));
}

Task<> GearRecycleWindow::RunRecycleEvent(GearRecycleEvent event) {
    // The lambda holds a reference to the window and its own copy of the event, so neither depends
    // on the caller's scope.
    return block.Guard([self = Ref<GearRecycleWindow>(this), event] { return self->Recycle(event); });
}

Task<> GearRecycleWindow::Recycle(GearRecycleEvent event) {
    const auto result = co_await gearManagementApi->RecycleGear(event.gearItem, event.tierDown);
    // A refusal changes nothing: the window stays with its preview.
    if (!result || result->HasError()) co_return;
    if (event.tierDown) {
        if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
            // One id ties the consumed item to its refund: three refunded tokens give one entry of
            // -1 and three of +1, all with this id. The hub is optional, and without it the
            // recycling goes on unlogged.
            const Guid transaction = Guid::NewGuid();
            hub->LogGearChange(event.gearItem, -1, GearChangeCause::Recycle, GearChangeType::Consume, transaction);
            for (const auto& token : result->RefundedTokens)
                hub->LogGearChange(token, 1, GearChangeCause::Recycle, GearChangeType::Convert, transaction);
        }
    }
    // Must come before Hide, which reads this member to hand the item back.
    gearItem = result->RecycledGearItem;
    Hide();
}

void RegisterGearRecycleWindow() {
    DeclareWindow<GearRecycleWindow>();
}

}  // namespace Tarnwick
