// The offer of one boost at the start of a battle: three boosts turn up on small reels, and the player takes one by
// watching an advertisement on its slot, or passes. The boosts are dealt before the reels turn.
#pragma once

#include "battle/windows/BattleWindowParameters.h"
#include "game/widgets/UIAdButton.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/Window.h"
#include "ui/extension/playables/SimpleWheelOfFortune.h"

namespace Tarnwick {

class IFormattingManager;

struct SelectPreBattleBoostEvent : AbstractEvent {
    int32_t BoostIndex = 0;  // Into SelectedBoosts.
};
struct PassPreBattleBoostEvent : AbstractEvent {};

/// One boost slot.
class BoostView final : public Behaviour {
public:
    static void Describe(TypeBuilder<BoostView> type);

    Task<> Set(Ref<IAbilityDefinition> ability);

    Ref<Label> NameLabel;
    Ref<Label> Description;
    Ref<Label> StatsValue;
    Ref<Label> StatsText;
    Ref<UIAddressableImage> Icon;
    Ref<UIAdButton> Button;

private:
    Ref<IFormattingManager> formattingManager;
};

/// The reels that reveal the dealt boosts, one for each slot.
class PreBattleBoostWheelOfFortune final : public Behaviour {
public:
    static void Describe(TypeBuilder<PreBattleBoostWheelOfFortune> type);

    Task<> Spin(std::vector<Ref<IAbilityDefinition>> finalBoosts, std::vector<Ref<IAbilityDefinition>> allBoosts,
                std::optional<WheelOfFortuneConfig> settings = std::nullopt);

private:
    std::vector<Ref<WheelPlayable>> wheelPlayables;
    std::vector<Ref<BoostView>> boostViews;
};

class PreBattleBoostWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<PreBattleBoostWindowView> type);

    Ref<PreBattleBoostWheelOfFortune> WheelOfFortune;
    std::vector<Ref<BoostView>> BoostViews;
    Ref<UIButton> PassButton;
};

class PreBattleBoostWindowViewController final : public AWindowViewController<PreBattleBoostWindowView> {
public:
    std::string OnGetViewKey() const override { return "PreBattleBoostWindowView"; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
};

class PreBattleBoostWindow final : public ExtendedDisplayable<PreBattleBoostWindowViewController> {
public:
    PreBattleBoostWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Task<> SelectPreBattleBoost(SelectPreBattleBoostEvent event);
    void PassPreBattleBoost();

    Ref<PreBattleBoostWindowParameters> parameters;
    /// One boost for each battle, whatever is tapped while the window closes.
    bool resolved = false;
};

void RegisterPreBattleBoostWindow();

}  // namespace Tarnwick
