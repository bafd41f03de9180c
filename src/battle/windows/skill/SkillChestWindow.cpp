/*
 * Deals the cards of a skill chest and passes on the player's pick. The controller's transition in
 * rewinds the chest, starts the fade, fills the cards a frame later and enables the animator only
 * when they are filled. Taps travel as events from the buttons to the window's listeners, which
 * either speed up the opening or grant the chosen offer through the record's action. The window
 * resumes the battle in its own transition out. An earlier preparation step loads the card
 * pictures and leaves the cards asleep.
 */
#include "battle/windows/skill/SkillChestWindow.h"

#include "battle/model/stats/AbilityTree.h"
#include "battle/windows/skill/SkillWindow.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

/// The definition's own text: a card's key is held, not copied.
const std::string& IconKey(const Ref<IAbilityDefinition>& ability) {
    // Static, so that the reference returned for a null ability outlives the call.
    static const std::string none;
    return ability ? ability->Icon.Asset2DKey : none;
}

std::optional<std::string_view> LocalizedOrNone(const std::string& textId) {
    if (textId.empty()) return std::nullopt;
    return LocalizedOnce(textId);
}

}  // namespace

void SkillChestWindowView::Describe(TypeBuilder<SkillChestWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(Animator), FIELD(SkipButton), FIELD(GainedSkillLeft), FIELD(GainedSkillMiddle), FIELD(GainedSkillRight),
        FIELD(OpenSound), FIELD(SoundDelay), FIELD(PassiveBackground), FIELD(ActiveBackground), FIELD(EvoBackground));
}

void SkillChestWindowView::Prepare(const Boxed& shared) {
    // Shared data of another type leaves the view as it is.
    const auto preparation = As<SkillWindowPreparation>(shared.AsObject());
    if (!preparation) return;
    PrepareSkillCards(*preparation, {GainedSkillLeft, GainedSkillMiddle, GainedSkillRight},
                      {PassiveBackground, ActiveBackground, EvoBackground});
    // Leaves the cards asleep exactly as a closed chest does. The null argument is fine because
    // the override ignores it.
    TransitionOut(nullptr);
}

void SkillChestWindowView::TransitionOut(const Ref<TransitionInfo>&) {
    for (const auto& card : {GainedSkillLeft, GainedSkillMiddle, GainedSkillRight}) {
        if (card) card->GetSceneObject()->SetActive(false);
    }
}

Task<> SkillChestWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    const std::array<Ref<SkillCardController>, 3> cards{view->GainedSkillLeft, view->GainedSkillMiddle,
                                                        view->GainedSkillRight};
    // The index is the shared card number: left 0, middle 1, right 2. DealCards fills the cards in
    // the same order, so SelectSkill can use it directly as the offer's index.
    for (int32_t index = 0; index < 3; ++index) {
        if (cards[index] && cards[index]->Button())
            FireOnTap(cards[index]->Button(), SkillSelectedEvent{.SelectedIndex = index});
    }
    if (view->SkipButton) FireOnTap<SkipEvent>(view->SkipButton);
    if (view->Animator) {
        // A skip that the last opening did not use up would otherwise rush this one.
        view->Animator->ResetTrigger(SKIP);
        // A view kept from the last chest still shows it opened: this one's reveal starts from the shut chest, its
        // cards not yet dealt and taking no tap.
        view->Animator->StartOver();
        view->Animator->Advance(0);
    }
    // The window fades in from nothing. Its cards are dealt under the fade's first step, in the next frame, so that the
    // frame that pauses a packed fight and wakes the window does not fill three cards as well.
    const auto showing = view->Show();
    co_await NextFrame();
    // The window may have lost its view during the frame's wait, so the view is tested again here
    // and once more after the cards are dealt.
    if (EnsuredView()) {
        co_await DealCards(info->GetData<SkillChestWindowParameters>());
        // Only filled cards spring out of the chest: a picture that came late would have been dealt blank.
        if (EnsuredView() && view->Animator) view->Animator->SetEnabled(true);
    }
    // The fade has been running alongside the dealing; the transition counts as finished only when
    // both are done.
    co_await showing;
    TransitionInFinished();
}

Task<> SkillChestWindowViewController::DealCards(Ref<SkillChestWindowParameters> record) {
    const auto view = View();
    const std::array<Ref<SkillCardController>, 3> cards{view->GainedSkillLeft, view->GainedSkillMiddle,
                                                        view->GainedSkillRight};
    std::vector<Task<>> filling;
    // The presence of the advanced list picks the form, not its length. With two offers the left
    // and middle cards show and the right one is hidden; an empty list hides all three.
    if (record && record->AdvancedAbilities) {
        const auto& offers = *record->AdvancedAbilities;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (!cards[i]) continue;
            cards[i]->GetSceneObject()->SetActive(i < offers.size());
            if (i < offers.size())
                filling.push_back(PrepareSkill(offers[i].Tree, offers[i].Ability, offers[i].Level, int32_t(i)));
        }
    } else {
        // The plain form fills only card 0, from its first ability, however many the record lists.
        if (record && record->Abilities && !record->Abilities->empty()) {
            const auto& first = record->Abilities->front();
            filling.push_back(PrepareSkill(first.Tree, first.Level, 0));
        }
        for (size_t i = 1; i < cards.size(); ++i) {
            if (cards[i]) cards[i]->GetSceneObject()->SetActive(false);
        }
    }
    // The caller enables the animator after this, so every card must be filled by the time it
    // returns.
    co_await WhenAll(std::move(filling));
}

Task<> SkillChestWindowViewController::PrepareSkill(Ref<IAbilityTree> tree, int32_t level, int32_t cardNumber) {
    if (!tree || tree->Abilities.empty()) co_return;
    // Levels count from 1. With 5 abilities, level 1 gives index 0, level 5 gives 4, and level 7
    // is held at 4. The empty tree is refused above because the clamp's upper bound would be -1,
    // below its lower one.
    const auto index = static_cast<size_t>(std::clamp<int32_t>(level - 1, 0, int32_t(tree->Abilities.size()) - 1));
    co_await PrepareSkill(tree, tree->Abilities[index], level, cardNumber);
}

Task<> SkillChestWindowViewController::PrepareSkill(Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability,
                                                    int32_t level, int32_t cardNumber) {
    if (!tree || !ability) co_return;
    const auto view = View();
    // Any number other than 1 and 2 means the left card.
    const auto card = cardNumber == 1   ? view->GainedSkillMiddle
                      : cardNumber == 2 ? view->GainedSkillRight
                                        : view->GainedSkillLeft;
    if (!card) co_return;
    // Passive trees are sorted out first. An active tree with an evolution gets the evolution
    // background only at its last level: with 5 abilities, at level 5 but not at level 4.
    const std::string& background = !tree->ActiveAbility ? view->PassiveBackground
                                    : tree->Evolution && int32_t(tree->Abilities.size()) == level
                                        ? view->EvoBackground
                                        : view->ActiveBackground;
    // Both branches refer to lasting text, never to a temporary, since the card holds the key
    // without copying it.
    const std::string& firstUnlockIcon =
        tree->UnlockAbilities.empty() ? IconKey(nullptr) : IconKey(tree->UnlockAbilities.front());
    const bool isEvolution = ability->Rarity == AbilityRarity::Evolution;
    CardInfo info;
    // An evolution shows its own icon large and the tree's first unlock small. Another ability of
    // an active tree shows them the other way round, and a passive shows its own icon in both
    // places.
    info.IconAssetName = isEvolution ? IconKey(ability) : tree->ActiveAbility ? firstUnlockIcon : IconKey(ability);
    info.Name = LocalizedOrNone(ability->DisplayName);
    info.Level = level;
    info.Description = LocalizedOrNone(ability->Description);
    info.EvoAddressableName = "";
    info.BackgroundAddressable = background;
    info.SmallIconAssetName = isEvolution ? firstUnlockIcon : IconKey(ability);
    info.UseRarity = true;
    info.Rarity = ability->Rarity;
    info.StatsValue = ability->StatsValue;
    info.StatsText = LocalizedOnce(ability->StatsText);
    info.TurnOffStars = !tree->ActiveAbility;
    info.AbilityType = tree->AbilityType;
    co_await card->SetupCard(std::move(info));
}

void SkillChestWindowViewController::Skip() {
    if (const auto view = EnsuredView(); view && view->Animator) view->Animator->SetTrigger(SKIP);
}

Task<> SkillChestWindowViewController::PlaySound() {
    const auto view = EnsuredView();
    co_await ScaledDelayMs(view ? view->SoundDelay : 0);
    // The window may have closed during the delay, so the view is fetched again instead of being
    // kept across the wait.
    if (const auto open = EnsuredView(); open && open->OpenSound) open->OpenSound->PerformTrigger();
}

Task<> SkillChestWindowViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (!HasView()) co_return;
    const auto view = View();
    co_await view->Hide();
    // Switched off only after the fade, so that the chest does not freeze in sight. It stays off
    // until the next chest's cards are filled.
    if (view->Animator) view->Animator->SetEnabled(false);
}

void SkillChestWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<SkillSelectedEvent>(this, &SkillChestWindow::SelectSkill);
    events.AddListener<SkipEvent>(this, [this] { viewController->Skip(); });
}

Task<> SkillChestWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<SkillChestWindowParameters>();
    // The same window can open for another chest, which brings its own choice.
    taken = false;
    return CompletedTask();
}

Task<> SkillChestWindow::OnTransitionOut(Ref<TransitionInfo>) {
    // Tied to leaving the window rather than to the pick, so the battle resumes even if no card
    // was taken.
    if (parameters && parameters->ResumeAction) parameters->ResumeAction();
    return CompletedTask();
}

Task<> SkillChestWindow::OnPostTransitionIn() {
    // The sound's delay starts counting here, after the window has come in.
    return viewController->PlaySound();
}

void SkillChestWindow::SelectSkill(const SkillSelectedEvent& event) {
    if (taken || !parameters) return;
    // A negative index counts as the first card.
    const auto index = static_cast<size_t>(std::max(event.SelectedIndex, 0));
    if (parameters->AdvancedAbilities) {
        if (index >= parameters->AdvancedAbilities->size()) return;
        const auto& offer = (*parameters->AdvancedAbilities)[index];
        // Set only after the range check, so that a tap on no offer does not use up the choice,
        // and before the action, so that nothing the action triggers can grant a second time.
        taken = true;
        if (parameters->SelectAction) parameters->SelectAction(offer.Tree, offer.Ability);
    } else {
        if (!parameters->Abilities || index >= parameters->Abilities->size()) return;
        taken = true;
        // A plain offer carries no ability, so the action gets null for it.
        if (parameters->SelectAction) parameters->SelectAction((*parameters->Abilities)[index].Tree, nullptr);
    }
    SwitchToPreviousCheckpoint();
}

}  // namespace Tarnwick
