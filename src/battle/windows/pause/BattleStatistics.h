// Where the damage of a battle came from and where it went, in two tabs, with the hero's damage per second, attack,
// regeneration and health. The pause, between-wave and result windows open it with a DamageDoneEvent.
#pragma once

#include "battle/windows/BattleWindowEvents.h"
#include "data/assets/Poolable.h"
#include "platform/toolkit/ScrollView.h"
#include "services/audio/Triggers.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

// Fired by the confirm button of the statistics window; it carries no data, as
// BattleStatisticsState just has to go back.
struct ConfirmDamageDoneEvent : AbstractEvent {};

// One row of either list: a source's icon, name, amount and percentage. Parts that the prefab
// leaves unset are skipped by Setup.
class DamageDoneWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<DamageDoneWidget> type);

    Task<> Setup(std::string imageKey, std::string name, std::string amount, std::string percent);

private:
    Ref<UIAddressableImage> image;
    Ref<Label> nameText;
    Ref<Label> amountText;
    Ref<Label> percentText;
};

class BattleStatisticsWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<BattleStatisticsWindowView> type);

    Ref<Label> DpsText;
    Ref<Label> DamageText;
    Ref<Label> HpRegenText;
    Ref<Label> HpText;
    Ref<Label> InnerPanelMiddleText;
    Ref<Transform> DamageWidgetContainer;
    Ref<Transform> DamageReceivedWidgetContainer;
    Ref<ScrollView> DamageDoneScrollView;
    Ref<ScrollView> DamageReceivedScrollView;
    Ref<ATrigger> PlaySound;
    Ref<UIButton> ConfirmButton;
    Ref<UIButton> DamageDoneTabButton;
    Ref<UIButton> DamageReceivedTabButton;
    // Takes the place of a weapon's name in the received list, with the image below; it is a text
    // id that FillList localises.
    std::string OverrideDamageReceivedTarnText = "UI/States/Battle/Statistics/Hero";
    std::string OverrideDamageReceivedTarnImage = "Head:Necromancer";
};

// Controls both tabs of one view. The static helpers hold the sorting and the percentages apart
// from the view, so they can be called with plain data.
class BattleStatisticsViewController final : public AWindowViewController<BattleStatisticsWindowView> {
public:
    static constexpr const char* ASSET_WIDGET_KEY = "DamageDoneWidget";
    static constexpr const char* PER_SECOND = "UI/States/Shared/PerSecond";

    std::string OnGetViewKey() const override { return "BattleStatisticsView"; }

    /// Whole percentages that add up to 100, by the largest remainders.
    static OrderedMap<StatisticKey, int32_t> GetRoundedPercentages(
        const std::vector<std::pair<StatisticKey, int32_t>>& amounts);
    /// Largest first; equal amounts keep their order.
    static std::vector<std::pair<StatisticKey, int32_t>> Ordered(const DamageStatistics& amounts);
    // 0 shows the damage done and 1 the damage received; another number would hide both lists.
    void OpenTab(int32_t tab);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void FillBottomPanel(const DamageDoneEvent& event);
    // `loader` is used across a wait, so it has to outlive the task. `heroOverride` is set for the
    // received list.
    Task<> FillList(DamageStatistics amounts, bool heroOverride, UIContentLoader<DamageDoneWidget>* loader);

    // Empty until the first transition in that brings a DamageDoneEvent; from then on each keeps
    // its container.
    std::optional<UIContentLoader<DamageDoneWidget>> doneLoader;
    std::optional<UIContentLoader<DamageDoneWidget>> receivedLoader;
    Color selectedTabColor = Color::FromBytes(255, 191, 227);
    Color unselectedTabColor = Color::FromBytes(224, 109, 180);
};

class BattleStatisticsState final : public ExtendedDisplayable<BattleStatisticsViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
};

}  // namespace Tarnwick
