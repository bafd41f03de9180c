// The choice of skill cards at a level-up. The battle opens it with a SkillWindowParameters and refreshes it in place
// for each level-up that follows; the window answers through the record's callbacks and closes after the last choice.
#pragma once

#include <functional>

#include "battle/windows/BattleWindowEvents.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/LearnedSkills.h"
#include "battle/windows/SkillCards.h"
#include "battle/windows/SkillWindowInstance.h"
#include "game/redirections/GameRedirections.h"
#include "game/widgets/UIAdButton.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

/// While the battle loads: loads every picture that a card of the prepared trees can show and the cards' backgrounds
/// into the pictures that the cards show at once, and makes each card's stars up to the longest tree, so that no card
/// that opens in the battle loads or makes any. Gives those pictures.
Ref<SkillPictures> PrepareSkillCards(const SkillWindowPreparation& preparation,
                                     const std::vector<Ref<SkillCardController>>& cards,
                                     std::initializer_list<std::string_view> backgrounds);

class SkillWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<SkillWindowView> type);

    /// While the battle loads, with a SkillWindowPreparation: loads every picture that a card or an owned skill's icon
    /// of this battle can show, and makes each card's stars up to the longest tree, so that no level-up loads any.
    void Prepare(const Boxed& shared) override;

    /// Each offer deals its cards face down first: they are turned down as the view goes, so that the next opening
    /// does not wake them with the view only to put them to sleep in the same frame.
    void TransitionOut(const Ref<TransitionInfo>& info) override;

    Ref<Label> TitleText;
    Ref<SkillCardController> LeftSkill;
    Ref<SkillCardController> MiddleSkill;
    Ref<SkillCardController> RightSkill;
    std::vector<Ref<SkillMiniIconWrapper>> ActiveSkills;
    std::vector<Ref<SkillMiniIconWrapper>> PassiveSkills;
    /// The blessing taken before the battle; hidden without one. May be none.
    Ref<SkillMiniIconWrapper> BlessingSkill;
    std::vector<Ref<Animator>> AnimatorsToTurnOff;
    std::string ActiveAddressable = "CardActive";
    std::string PassiveAddressable = "CardPassive";
    std::string EvolutionAddressable = "CardEvolution";
    Ref<SceneObject> SkillRerollSection;
    float SkillRerollDelay = 0;  // Seconds.
    Ref<UIAdButton> SkillRerollAdButton;
    std::vector<Ref<SkillCardController>> SkillCardControllers;
    /// Leads to the offer that takes the advertisements away; where it stands is the template's. May be none.
    Ref<UiRedirectionButtonExtension> AdFreeButton;
    Ref<UIAdButton> AdButton;
    /// May be none.
    Ref<LearnedSkillsPanelController> LearnedSkillPanel;

private:
    friend class SkillWindowViewController;
    /// The card buttons are bound once for the life of the view.
    bool cardsBound = false;
};

/// Sets one card from one offer.
using PlainCardSetter = std::function<Task<>(Ref<SkillCardController>, Ref<IAbilityTree>, int32_t, std::string)>;
using AdvancedCardSetter =
    std::function<Task<>(Ref<SkillCardController>, Ref<IAbilityTree>, Ref<IAbilityDefinition>, int32_t)>;

/// The appearance of a fresh offer and the replacement of the cards after a reroll.
namespace SkillWindowAnimations {

inline constexpr float CardStaggerSeconds = 0.1f;

Task<> ShowCards(Ref<SkillWindowParameters> parameters, std::vector<Ref<SkillCardController>> cards,
                 PlainCardSetter setter);
Task<> ShowCards(Ref<SkillWindowParameters> parameters, std::vector<Ref<SkillCardController>> cards,
                 AdvancedCardSetter setter);
Task<> RerollCardsOneByOne(Ref<SkillWindowParameters> parameters, std::vector<Ref<SkillCardController>> cards,
                           PlainCardSetter setter);
Task<> RerollCardsOneByOne(Ref<SkillWindowParameters> parameters, std::vector<Ref<SkillCardController>> cards,
                           AdvancedCardSetter setter);

}  // namespace SkillWindowAnimations

class SkillWindowViewController final : public AWindowViewController<SkillWindowView>, public ISkillWindowController {
public:
    std::string OnGetViewKey() const override { return "SkillWindowView"; }

    /// Shows a record; `intern` only for the call made while opening.
    Task<> Refresh(Ref<SkillWindowParameters> record, bool intern) override;
    Task<> RerollCards(Ref<SkillWindowParameters> record);
    Task<> SetCard(Ref<SkillCardController> card, Ref<IAbilityTree> tree, int32_t level, std::string evolutionHint);
    Task<> SetCardAdvanced(Ref<SkillCardController> card, Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability,
                           int32_t level);
    /// The icons of the skills that the record's hero owns and of its blessing, and the learned skills' panel if the
    /// view has one.
    Task<> SetupOwnedIcons(Ref<SkillWindowParameters> record);
    void ActivateAnimators(bool active);
    void RefreshAdButton();
    void OnAdWatched(const Ref<IAdActivity>& activity);
    /// Fires the choice of a card; once for each shown offer.
    Task<> SelectSkill(int32_t index);
    Task<> OnFocusGained(Ref<TransitionInfo> info);
    Task<> ShowDelayedSkillReroll();

    bool IsOpening() const override { return isOpenig; }
    bool IsClosing() const override { return isClosing; }
    /// The record shown.
    const Ref<SkillWindowParameters>& Parameters() const { return parameters; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void BindCards(SkillWindowView& view);
    /// Shows the record's blessing in its slot, unless a tree of the hero's shows that skill already.
    void SetupBlessing(const SkillWindowParameters& record, std::vector<Task<>>& slots);
    const std::string& BackgroundKey(const IAbilityTree& tree, int32_t level) const;
    /// The view's card slots, or its three named cards when it lists none.
    const std::vector<Ref<SkillCardController>>& Cards();
    /// None for an index without a card.
    Ref<SkillCardController> CardAt(int32_t index);

    int32_t numberOfLevelUps = 0;
    bool isThereNextLevelUp = false;
    bool isWaitingForSelection = false;
    bool isOpenig = false;
    bool isClosing = false;
    Ref<SkillWindowParameters> parameters;
    /// A card of the shown offer was taken: a second tap on the same offer must not grant a second ability.
    bool selectionTaken = false;
    std::vector<Ref<SkillCardController>> namedCards;
};

class SkillWindow final : public ExtendedDisplayable<SkillWindowViewController> {
public:
    SkillWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnRefresh(Boxed data) override;

private:
    void SelectSkill(const SkillSelectedEvent& event);
    void SkillReroll(const SkillRerollEvent& event);

    Ref<SkillWindowParameters> parameters;
};

void RegisterSkillWindow();

}  // namespace Tarnwick
