// The window that tiers an item down: the item as it is, as it will be (the lower tier, its level capped by that
// tier), and what the player gets back for it. One confirm sends the request; on leaving, the window always hands the
// detail window below the item as it now is.
#pragma once

#include "game/widgets/GearItemWidget.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class IGearManagementApi;
class RewardItemWidget;
struct GearMergeSettingsDefinition;

struct GearRecycleEvent : AbstractEvent {
    Ref<IGearItem> gearItem;
    bool tierDown = false;
};

/// Appears at once, whole, when its preview is complete: it stays transparent while it fills, and goes at once.
class GearRecycleWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<GearRecycleWindowView> type);

    Ref<Quorvel::CanvasGroup> CanvasGroup;
    Ref<Label> ItemNameLabel;
    Ref<Label> RarityLabel;
    Ref<Label> LevelLabel;
    Ref<GearItemWidget> SourceItem;
    Ref<UIButton> TierDownButton;
    Ref<UIButton> ConfirmButton;
    Ref<UIButton> CloseButton;
    Ref<RewardItemWidget> DowngradedGearItem;
    Ref<Label> DowngradedRarityLabel;
    Ref<Label> DowngradedLevelLabel;
    Ref<RewardItemWidget> GoldRefund;
    Ref<RewardItemWidget> MaterialRefund;
    Ref<RewardItemWidget> TokenRefund;
    Ref<Label> TokenRefundAmount;
    SelectionField MergeSettingsId;
    Ref<UISettings> UISettings;

protected:
    void OnEnabled() override;
};

class GearRecycleWindowViewController final : public AWindowViewController<GearRecycleWindowView> {
public:
    std::string OnGetViewKey() const override { return "GearRecycleWindow"; }

    Task<> Populate(Ref<IGearItem> item);
    /// The item at the lower tier, and the refund.
    Task<> SetTierDownRewards();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<IGearManagementApi> gearManagementApi;
    Ref<IGearItem> gearItem;
    Ref<GearMergeSettingsDefinition> mergeSettings;
};

class GearRecycleWindow final : public Displayable<GearRecycleWindowViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;

private:
    void Hide();
    Task<> RunRecycleEvent(GearRecycleEvent event);
    Task<> Recycle(GearRecycleEvent event);

    AsyncBlock block;
    Ref<IGearManagementApi> gearManagementApi;
    /// Handed back on leaving: the item that came in, or the recycled one.
    Ref<IGearItem> gearItem;
};

void RegisterGearRecycleWindow();

}  // namespace Tarnwick
