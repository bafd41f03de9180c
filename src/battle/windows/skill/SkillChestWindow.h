// The chest that an elite or a crate drops: it opens with a flourish, shows up to three skill cards, and the player
// takes one. The battle opens it with a SkillChestWindowParameters; taking a card closes it and resumes the battle.
#pragma once

#include "battle/windows/BattleWindowEvents.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/SkillCards.h"
#include "platform/animation/Animator.h"
#include "services/audio/Triggers.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

/// Fast-forwards the chest's opening.
struct SkipEvent : AbstractEvent {};

class SkillChestWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<SkillChestWindowView> type);

    /// While the battle loads, with the level-up's SkillWindowPreparation: the chest's cards load their pictures and
    /// make their stars then, so that an elite's chest opens at full load with nothing to build.
    void Prepare(const Boxed& shared) override;
    /// The cards go to sleep with the view, so that the next chest wakes the window without them and deals them in the
    /// frame after.
    void TransitionOut(const Ref<TransitionInfo>& info) override;

    Ref<Animator> Animator;
    Ref<UIButton> SkipButton;
    Ref<SkillCardController> GainedSkillLeft;
    Ref<SkillCardController> GainedSkillMiddle;
    Ref<SkillCardController> GainedSkillRight;
    Ref<ATrigger> OpenSound;
    int32_t SoundDelay = 0;  // Milliseconds after the window has come in.
    std::string PassiveBackground = "CardPassive";
    std::string ActiveBackground = "CardActive";
    std::string EvoBackground = "CardEvolution";
};

class SkillChestWindowViewController final : public AWindowViewController<SkillChestWindowView> {
public:
    static constexpr NameHash SKIP{"Skip"};

    std::string OnGetViewKey() const override { return "SkillChestWindowView"; }

    /// The tree's ability of that level, or its last.
    Task<> PrepareSkill(Ref<IAbilityTree> tree, int32_t level, int32_t cardNumber);
    Task<> PrepareSkill(Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability, int32_t level, int32_t cardNumber);
    /// Shows the record's offers on the cards, and hides the cards that it leaves empty.
    Task<> DealCards(Ref<SkillChestWindowParameters> record);
    void Skip();
    Task<> PlaySound();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class SkillChestWindow final : public Displayable<SkillChestWindowViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;

private:
    void SelectSkill(const SkillSelectedEvent& event);

    Ref<SkillChestWindowParameters> parameters;
    /// One card for each chest: a second tap during the closing must not grant twice.
    bool taken = false;
};

}  // namespace Tarnwick
