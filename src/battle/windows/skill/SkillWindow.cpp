/*
 * Shows the skill offers of a level-up, takes the player's choice and turns the cards over on a
 * reroll. A record arrives with the transition or with a refresh; the controller sets up the owned
 * icons and the title, then starts dealing, which calls back into it through weak setters to fill
 * each card. A tap or a watched advertisement becomes an event, and the window answers it by
 * running the record's actions. It then closes, stays for the next level-up, or has the cards
 * refilled. A non-empty advanced list selects the advanced form of offers throughout.
 */
#include "battle/windows/skill/SkillWindow.h"

#include "battle/windows/skill/SkillChestWindow.h"

#include "battle/model/stats/AbilityTree.h"
#include "battle/screen/InBattleEvents.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/scene/Visibility.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

using Extensions::SetActiveAsync;
using PlayableRegister::PlayFirst;

namespace {

constexpr const char* HeaderTextId = "UI/States/Battle/SkillWindow/Header";
/// The tree of a synthetic passive offer, made when nothing regular is left.
constexpr int64_t SyntheticTreeId = -1;

/// The definition's own text: a card's or an icon's key is held, not copied.
const std::string& IconKey(const Ref<IAbilityDefinition>& ability) {
    // Static, because the function returns a reference and a null ability needs one that outlives
    // the call.
    static const std::string none;
    return ability ? ability->Icon.Asset2DKey : none;
}

std::optional<std::string_view> LocalizedOrNone(const std::string& textId) {
    // An empty id means no text at all, so it is not looked up.
    if (textId.empty()) return std::nullopt;
    return LocalizedOnce(textId);
}

Ref<IAbilityDefinition> AbilityAtLevel(const IAbilityTree& tree, int32_t level) {
    if (tree.Abilities.empty()) return nullptr;
    // Level 1 is index 0. With 6 abilities, level 6 gives index 5 and level 8 is held there too,
    // while level 0 gives index 0. An empty tree has returned already, since the clamp needs a
    // valid upper bound.
    const size_t index = static_cast<size_t>(std::clamp<int32_t>(level - 1, 0, int32_t(tree.Abilities.size()) - 1));
    return tree.Abilities[index];
}

bool HasAdvanced(const SkillWindowParameters& record) {
    // When a record carries both forms, the advanced one wins; the plain list counts only while
    // this one is empty.
    return !record.AdvancedAbilities.empty();
}

size_t CardCount(const SkillWindowParameters& record) {
    if (HasAdvanced(record)) return record.AdvancedAbilities.size();
    return record.Abilities ? record.Abilities->size() : 0;
}

}  // namespace

void SkillWindowView::Describe(TypeBuilder<SkillWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(TitleText), FIELD(LeftSkill), FIELD(MiddleSkill), FIELD(RightSkill),
                                    FIELD(ActiveSkills), FIELD(PassiveSkills), FIELD(BlessingSkill),
                                    FIELD(AnimatorsToTurnOff), FIELD(ActiveAddressable), FIELD(PassiveAddressable),
                                    FIELD(EvolutionAddressable), FIELD(SkillRerollSection), FIELD(SkillRerollDelay),
                                    FIELD(SkillRerollAdButton), FIELD(SkillCardControllers), FIELD(AdFreeButton),
                                    FIELD(AdButton), FIELD(LearnedSkillPanel));
}

Ref<SkillPictures> PrepareSkillCards(const SkillWindowPreparation& preparation,
                                     const std::vector<Ref<SkillCardController>>& cards,
                                     std::initializer_list<std::string_view> backgrounds) {
    // One picture set serves all the cards and is returned, so that the caller can share it with
    // its other icons.
    const auto pictures = Make<SkillPictures>();
    int32_t mostStars = 0;
    for (const auto& tree : preparation.AbilityTrees) {
        if (!tree) continue;
        // Cards get enough stars for the longest tree: trees of 5, 6 and 1 abilities give 6.
        mostStars = std::max(mostStars, static_cast<int32_t>(tree->Abilities.size()));
        // Unlock and evolution abilities are included because SetCardAdvanced can put their icons
        // on a card as well.
        for (const auto* abilities : {&tree->Abilities, &tree->UnlockAbilities, &tree->EvolutionAbilities}) {
            for (const auto& ability : *abilities) {
                pictures->Add(IconKey(ability));
                if (ability) PrepareCardTexts(*ability);
            }
        }
    }
    for (const std::string_view key : backgrounds) pictures->Add(key);
    for (const auto& card : cards) {
        if (card) card->Prepare(mostStars, pictures);
    }
    return pictures;
}

void SkillWindowView::Prepare(const Boxed& shared) {
    const auto preparation = As<SkillWindowPreparation>(shared.AsObject());
    if (!preparation) return;
    // A copy, so that the view's own list does not grow when the named cards are added. A named
    // card already in the list is not added, and so is not prepared twice.
    std::vector<Ref<SkillCardController>> cards = SkillCardControllers;
    for (const auto& card : {LeftSkill, MiddleSkill, RightSkill}) {
        if (std::ranges::find(cards, card) == cards.end()) cards.push_back(card);
    }
    const auto pictures =
        PrepareSkillCards(*preparation, cards, {ActiveAddressable, PassiveAddressable, EvolutionAddressable});
    for (const auto* icons : {&ActiveSkills, &PassiveSkills}) {
        for (const auto& icon : *icons) {
            if (icon) icon->Prepare(pictures);
        }
    }
    if (BlessingSkill) BlessingSkill->Prepare(pictures);
}

// A view can hold its cards in the list, in the three named fields, or in both, so both are put to
// sleep. Hiding a card twice does no harm.
void SkillWindowView::TransitionOut(const Ref<TransitionInfo>&) {
    for (const auto& card : SkillCardControllers) {
        if (card) card->Root()->SetActive(false);
    }
    for (const auto& card : {LeftSkill, MiddleSkill, RightSkill}) {
        if (card) card->Root()->SetActive(false);
    }
}

// The card animations.

namespace {

// Refresh starts this without awaiting it, so entries and cards are taken by value: the dealing
// goes on with its own copies even if the record is refilled or the caller has returned.
template <class Entry, class Setter, class Call>
Task<> ShowCardsOf(std::vector<Entry> entries, std::vector<Ref<SkillCardController>> cards, Setter setter, Call call) {
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        // Two switches work together: the scene object says whether the card takes part at all,
        // while the root stays hidden until the card's turn comes.
        cards[i]->GetSceneObject()->SetActive(i < entries.size());
        cards[i]->Root()->SetActive(false);
    }
    // The window opens in this frame; its first card is dealt in the next, so that the two do not fall on one frame.
    co_await NextFrame();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i >= entries.size() || !cards[i]) continue;
        // Awaited before the root is shown, so that a card appears already filled.
        co_await call(setter, cards[i], entries[i]);
        // Not awaited: the stagger below runs while the card is still appearing, so the cards
        // overlap instead of queueing.
        SetActiveAsync(cards[i]->Root(), true);
        co_await ScaledDelaySeconds(SkillWindowAnimations::CardStaggerSeconds);
    }
}

template <class Entry, class Setter, class Call, class Changed>
Task<> RerollOf(std::vector<Entry> entries, std::vector<Ref<SkillCardController>> cards, Setter setter, Call call,
                Changed changed) {
    // Marks every card that will be refilled before the first one turns. SelectSkill refuses a
    // marked card, so a tap cannot pick an offer whose card still shows the old one. Each mark is
    // lifted when its own card is done.
    for (size_t i = 0; i < cards.size() && i < entries.size(); ++i) {
        if (cards[i]) cards[i]->IsWidgetAnimationPlaying = true;
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        const auto card = cards[i];
        if (!card) continue;
        if (i >= entries.size()) {
            card->GetSceneObject()->SetActive(false);
            continue;
        }
        // Must be asked before the setter runs, while the card still describes its old offer. An
        // unchanged card is refilled in place, without being turned over.
        const bool isChanged = changed(*card, entries[i]);
        // Hiding and showing are both awaited here, so the cards turn strictly one after another,
        // unlike in the first deal.
        if (isChanged) co_await SetActiveAsync(card->Root(), false);
        co_await call(setter, card, entries[i]);
        if (isChanged) co_await SetActiveAsync(card->Root(), true);
        card->IsWidgetAnimationPlaying = false;
    }
}

Task<> CallPlain(const PlainCardSetter& setter, Ref<SkillCardController> card, const ClassicAbilityOffer& offer) {
    // The offer's icon key travels as the setter's hint, which SetCard puts into the card's
    // evolution field.
    return setter(std::move(card), offer.Tree, offer.Level, offer.IconKey);
}

Task<> CallAdvanced(const AdvancedCardSetter& setter, Ref<SkillCardController> card, const AbilityOffer& offer) {
    return setter(std::move(card), offer.Tree, offer.Ability, offer.Level);
}

// The card animations call these after the window may have closed; each call holds the controller only while it runs.
Task<> SetCardWhileOpen(Weak<SkillWindowViewController> self, Ref<SkillCardController> card, Ref<IAbilityTree> tree,
                        int32_t level, std::string hint) {
    if (const auto controller = self.Lock()) co_await controller->SetCard(card, tree, level, std::move(hint));
}

Task<> SetAdvancedCardWhileOpen(Weak<SkillWindowViewController> self, Ref<SkillCardController> card,
                                Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability, int32_t level) {
    if (const auto controller = self.Lock()) co_await controller->SetCardAdvanced(card, tree, ability, level);
}

PlainCardSetter PlainSetterFor(Weak<SkillWindowViewController> self) {
    // Captures only the weak reference. Passing it on as a parameter copies it into the
    // coroutine's own frame, so a fill in progress does not depend on this function object staying
    // alive.
    return [self](Ref<SkillCardController> card, Ref<IAbilityTree> tree, int32_t level, std::string hint) {
        return SetCardWhileOpen(self, std::move(card), std::move(tree), level, std::move(hint));
    };
}

AdvancedCardSetter AdvancedSetterFor(Weak<SkillWindowViewController> self) {
    return
        [self](Ref<SkillCardController> card, Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability, int32_t level) {
            return SetAdvancedCardWhileOpen(self, std::move(card), std::move(tree), std::move(ability), level);
        };
}

}  // namespace

Task<> SkillWindowAnimations::ShowCards(Ref<SkillWindowParameters> parameters,
                                        std::vector<Ref<SkillCardController>> cards, PlainCardSetter setter) {
    // A record without a plain list deals as an empty one, which hides every card.
    return ShowCardsOf(parameters->Abilities.value_or(std::vector<ClassicAbilityOffer>{}), std::move(cards),
                       std::move(setter), CallPlain);
}

Task<> SkillWindowAnimations::ShowCards(Ref<SkillWindowParameters> parameters,
                                        std::vector<Ref<SkillCardController>> cards, AdvancedCardSetter setter) {
    return ShowCardsOf(parameters->AdvancedAbilities, std::move(cards), std::move(setter), CallAdvanced);
}

Task<> SkillWindowAnimations::RerollCardsOneByOne(Ref<SkillWindowParameters> parameters,
                                                  std::vector<Ref<SkillCardController>> cards, PlainCardSetter setter) {
    return RerollOf(parameters->Abilities.value_or(std::vector<ClassicAbilityOffer>{}), std::move(cards),
                    std::move(setter), CallPlain,
                    [](const SkillCardController& card, const ClassicAbilityOffer& offer) {
                        // An offer without a tree counts as changed; testing that first also
                        // guards the name comparison.
                        return !offer.Tree || offer.Tree->Name != card.CardName();
                    });
}

Task<> SkillWindowAnimations::RerollCardsOneByOne(Ref<SkillWindowParameters> parameters,
                                                  std::vector<Ref<SkillCardController>> cards,
                                                  AdvancedCardSetter setter) {
    return RerollOf(parameters->AdvancedAbilities, std::move(cards), std::move(setter), CallAdvanced,
                    [](const SkillCardController& card, const AbilityOffer& offer) {
                        return !offer.Ability || offer.Ability->Description != card.CardDescription();
                    });
}

// The controller.

Task<> SkillWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    isOpenig = true;
    // The card handlers find the open controller through this, so it is set before Refresh binds
    // and deals the cards.
    Instance = Weak<ISkillWindowController>(this);
    isWaitingForSelection = true;
    const auto view = View();
    if (view->SkillRerollSection) view->SkillRerollSection->SetActive(false);
    RefreshAdButton();
    if (view->SkillRerollAdButton) {
        // The handler already on the button still runs first. The new one holds the controller
        // weakly, because the button belongs to a view that can outlive it. OnTransitionOut clears
        // the handler, so wrappers do not nest from one opening to the next.
        auto previous = view->SkillRerollAdButton->AdWatched;
        const Weak<SkillWindowViewController> self(this);
        view->SkillRerollAdButton->AdWatched = [previous, self](const Ref<IAdActivity>& activity) {
            if (previous) previous(activity);
            if (const auto controller = self.Lock()) controller->OnAdWatched(activity);
        };
    }
    if (view->AdFreeButton) view->AdFreeButton->DisplayableSwitcher = DisplayableSwitcher;
    // Returns once the owned icons are in place and the dealing has started, so the window comes
    // in while the cards are still being dealt.
    co_await Refresh(info->GetData<SkillWindowParameters>(), true);
    co_await view->Show();
    isOpenig = false;
    TransitionInFinished();
}

void SkillWindowViewController::BindCards(SkillWindowView& view) {
    // The flag sits on the view, as the handlers do: binding again for the next window would
    // answer each tap twice.
    if (view.cardsBound) return;
    view.cardsBound = true;
    // The view outlives the window that shows it: its cards answer whichever window has it open.
    const std::array<Ref<SkillCardController>, 3> named{view.LeftSkill, view.MiddleSkill, view.RightSkill};
    for (int32_t index = 0; index < 3; ++index) {
        if (!named[index] || !named[index]->Button()) continue;
        // Captures the index alone and looks up the controller at the moment of the tap, so no
        // handler holds on to a closed window.
        named[index]->Button()->AddEventTrigger([index] {
            if (const auto open = As<SkillWindowViewController>(Instance.Lock())) open->SelectSkill(index);
        });
    }
}

Ref<SkillCardController> SkillWindowViewController::CardAt(int32_t index) {
    const auto& cards = Cards();
    // An index out of range gives null, and so does an empty slot, so callers need only one check.
    return index >= 0 && size_t(index) < cards.size() ? cards[size_t(index)] : nullptr;
}

const std::vector<Ref<SkillCardController>>& SkillWindowViewController::Cards() {
    const auto view = View();
    if (!view->SkillCardControllers.empty()) return view->SkillCardControllers;
    // Refilled on each call. Missing cards stay as null entries, so that index 1 is still the
    // middle card and matches the second offer.
    namedCards.assign({view->LeftSkill, view->MiddleSkill, view->RightSkill});
    return namedCards;
}

Task<> SkillWindowViewController::Refresh(Ref<SkillWindowParameters> record, bool intern) {
    if (!record) co_return;
    parameters = record;
    // A refresh from outside is expected only once the last choice is made and the window is
    // neither opening nor closing. A breach is logged, and the refresh goes on regardless.
    if (!intern) {
        if (isWaitingForSelection) Log::Error("SkillWindow is waiting for selection but received Refresh");
        if (isOpenig) Log::Error("SkillWindow is opening");
        if (isClosing) Log::Error("SkillWindow is closing");
    }
    isThereNextLevelUp = record->IsThereNextLevelUp;
    isWaitingForSelection = true;
    // Opens the new offer for one choice; SelectSkill sets it again at the first accepted tap.
    selectionTaken = false;
    const auto view = View();
    BindCards(*view);
    // Started now and awaited further down, so that the icons can load while the title and the
    // cards are being reset.
    auto owned = SetupOwnedIcons(record);

    const std::string& header = LocalizedOnce(HeaderTextId);
    if (view->TitleText) {
        // Three level-ups with the header "Level up" give "3x Level up"; for one or none the
        // header stands alone.
        if (record->NumberOfLevelUps < 2) {
            SetLocalized(view->TitleText, header);
        } else {
            SetLocalized(view->TitleText, Format("{0}x {1}", record->NumberOfLevelUps, header));
        }
    }
    numberOfLevelUps = record->NumberOfLevelUps;
    ActivateAnimators(true);

    const size_t count = CardCount(*record);
    {
        const auto& cards = Cards();
        for (size_t i = 0; i < cards.size(); ++i) SetActive(cards[i], i < count);
        // Roots go dark at once, so that a reused card does not show its last offer while the
        // owned icons are still loading.
        for (const auto& card : cards) {
            if (card) card->Root()->SetActive(false);
        }
    }
    if (view->AdButton) view->AdButton->InitGameContext(ToString(record->ProgressContext));
    co_await owned;

    const Weak<SkillWindowViewController> self(this);
    // Neither call is awaited: the dealing goes on after Refresh has returned, with setters that
    // do nothing once the controller is gone.
    if (HasAdvanced(*record)) {
        SkillWindowAnimations::ShowCards(record, Cards(), AdvancedSetterFor(self));
    } else {
        SkillWindowAnimations::ShowCards(record, Cards(), PlainSetterFor(self));
    }
    if (view->SkillRerollAdButton) view->SkillRerollAdButton->GetSceneObject()->SetActive(record->AllowReroll);
}

Task<> SkillWindowViewController::RerollCards(Ref<SkillWindowParameters> record) {
    if (!EnsuredView()) co_return;
    const Weak<SkillWindowViewController> self(this);
    // The form is read from the record that the window shows, the offers from the one passed in.
    if (!HasAdvanced(*parameters)) {
        co_await SkillWindowAnimations::RerollCardsOneByOne(record, Cards(), PlainSetterFor(self));
    } else {
        co_await SkillWindowAnimations::RerollCardsOneByOne(record, Cards(), AdvancedSetterFor(self));
    }
}

const std::string& SkillWindowViewController::BackgroundKey(const IAbilityTree& tree, int32_t level) const {
    const auto view = View();
    // Passive comes before the evolution test, so a passive tree at its last level keeps the
    // passive background. For an active tree with an evolution and 6 abilities, level 6 gets the
    // evolution background and level 5 the active one.
    if (!tree.ActiveAbility) return view->PassiveAddressable;
    if (tree.Evolution && int32_t(tree.Abilities.size()) == level) return view->EvolutionAddressable;
    return view->ActiveAddressable;
}

Task<> SkillWindowViewController::SetCard(Ref<SkillCardController> card, Ref<IAbilityTree> tree, int32_t level,
                                          std::string evolutionHint) {
    if (!EnsuredView() || !card || !tree) co_return;
    // Looked up before the level is cleared for a synthetic tree. The other way round, level 0
    // would be held at index 0 and a synthetic offer of level 3 would show the tree's first
    // ability instead of its third.
    const auto ability = AbilityAtLevel(*tree, level);
    if (tree->Id == SyntheticTreeId) level = 0;
    CardInfo info;
    info.IconAssetName = IconKey(ability);
    info.Name = ability ? LocalizedOrNone(ability->DisplayName) : std::nullopt;
    info.Level = level;
    info.Description = ability ? LocalizedOrNone(ability->Description) : std::nullopt;
    info.EvoAddressableName = evolutionHint;
    info.BackgroundAddressable = BackgroundKey(*tree, level);
    co_await card->SetupCard(std::move(info));
}

Task<> SkillWindowViewController::SetCardAdvanced(Ref<SkillCardController> card, Ref<IAbilityTree> tree,
                                                  Ref<IAbilityDefinition> ability, int32_t level) {
    if (!EnsuredView() || !card || !tree || !ability) co_return;
    // A synthetic offer has no place in a tree's progress, so its card shows level 0. The ability
    // is passed in, so nothing is looked up by level here.
    if (tree->Id == SyntheticTreeId) level = 0;

    // The evolution of this tree that the hero owns already names and shows the card.
    Ref<IAbilityDefinition> ownedEvolution;
    // Trees are matched by id. If the hero owns ids 3 and 12 of this tree and 12 is one of its
    // evolutions, that evolution is kept. The first owned id that matches wins.
    for (const auto& [ownedTree, ids] : parameters->OwnedDetails) {
        if (!ownedTree || ownedTree->Id != tree->Id) continue;
        for (const int32_t id : ids) {
            for (const auto& evolution : tree->EvolutionAbilities) {
                if (evolution && evolution->Id == id) {
                    ownedEvolution = evolution;
                    break;
                }
            }
            // The break above leaves only the loop over evolutions; this one ends the search
            // through the owned ids.
            if (ownedEvolution) break;
        }
        // Only the first entry for this tree is read, whether or not it held an evolution.
        break;
    }
    const std::string& firstUnlockIcon =
        tree->UnlockAbilities.empty() ? IconKey(nullptr) : IconKey(tree->UnlockAbilities.front());
    const bool isEvolution = ability->Rarity == AbilityRarity::Evolution;

    CardInfo info;
    // The first case that fits wins. For a common ability of an active tree whose evolution the
    // hero owns, the large icon is the owned evolution's and the small one is the offered
    // ability's.
    if (isEvolution) {
        info.IconAssetName = IconKey(ability);
    } else if (ownedEvolution) {
        info.IconAssetName = IconKey(ownedEvolution);
    } else if (tree->ActiveAbility) {
        info.IconAssetName = firstUnlockIcon;
    } else {
        info.IconAssetName = IconKey(ability);
    }
    // An owned evolution without a name of its own leaves the card with the offered ability's
    // name.
    if (ownedEvolution && !ownedEvolution->DisplayName.empty()) {
        info.Name = LocalizedOnce(ownedEvolution->DisplayName);
    } else {
        info.Name = LocalizedOrNone(ability->DisplayName);
    }
    info.Level = level;
    info.Description = LocalizedOrNone(ability->Description);
    info.BackgroundAddressable = BackgroundKey(*tree, level);
    info.SmallIconAssetName = isEvolution ? firstUnlockIcon : IconKey(ability);
    info.UseRarity = true;
    info.Rarity = ability->Rarity;
    // Without a value the card's default stays, and no empty id is looked up.
    if (!ability->StatsValue.empty()) info.StatsValue = LocalizedOnce(ability->StatsValue);
    info.StatsText = LocalizedOnce(ability->StatsText);
    info.TurnOffStars = !tree->ActiveAbility;
    info.AbilityType = tree->AbilityType;
    co_await card->SetupCard(std::move(info));
}

Task<> SkillWindowViewController::SetupOwnedIcons(Ref<SkillWindowParameters> record) {
    const auto view = View();
    // Collects only the icons that have to load, so that they are awaited together at the end.
    std::vector<Task<>> slots;
    // Only a view with the panel lists the skills for it, and copies what the hero owns of each tree.
    OwnedSkillList learned;
    size_t active = 0;
    size_t passive = 0;
    for (const auto& [tree, level] : record->CurrentAbilities) {
        if (!tree) continue;
        if (tree->ActiveAbility) {
            // The panel's levels start from 0: a tree at level 3 is listed with 2. Only active
            // trees go into this list.
            if (view->LearnedSkillPanel) learned.emplace_back(tree, level - 1, std::string());
            if (active < view->ActiveSkills.size() && view->ActiveSkills[active]) {
                // An active skill is shown by the tree's first unlock ability at every level, and
                // by the ability of its level only if it has no unlock.
                const auto iconAbility =
                    !tree->UnlockAbilities.empty() ? tree->UnlockAbilities.front() : AbilityAtLevel(*tree, level);
                // The partner tree is held weakly. If it is gone or has no abilities, the slot
                // gets no second icon.
                const auto partner = tree->EvolutionDependency.Lock();
                const std::string& subIcon =
                    partner && !partner->Abilities.empty() ? IconKey(partner->Abilities.front()) : IconKey(nullptr);
                const auto& slot = view->ActiveSkills[active];
                const std::string& key = IconKey(iconAbility);
                // A true result means that the slot was set up on the spot; only otherwise is the
                // slower setup queued.
                if (!slot->TrySetupShown(key, subIcon)) slots.push_back(slot->Setup(key, subIcon));
            }
            // Counts the tree even if its slot is missing, so slot i always stands for the i-th
            // active tree. With 7 trees and 6 slots the seventh is simply not drawn.
            ++active;
        } else {
            if (passive < view->PassiveSkills.size() && view->PassiveSkills[passive]) {
                // Below its last level a passive shows that level's ability; from the last level
                // on it shows its first. With 5 abilities, level 4 gives index 3 and level 5 gives
                // index 0.
                const auto iconAbility = level < int32_t(tree->Abilities.size()) ? AbilityAtLevel(*tree, level)
                                         : tree->Abilities.empty()               ? nullptr
                                                                                 : tree->Abilities.front();
                const auto& slot = view->PassiveSkills[passive];
                const std::string& key = IconKey(iconAbility);
                if (!slot->TrySetupShown(key)) slots.push_back(slot->Setup(key));
            }
            ++passive;
        }
    }
    // Slots past the last owned skill are emptied, since a reused view may still hold icons there.
    // With 2 active trees and 6 slots, these are slots 2 to 5.
    for (size_t i = active; i < view->ActiveSkills.size(); ++i) {
        if (view->ActiveSkills[i]) view->ActiveSkills[i]->TrySetupShown({});
    }
    for (size_t i = passive; i < view->PassiveSkills.size(); ++i) {
        if (view->PassiveSkills[i]) view->PassiveSkills[i]->TrySetupShown({});
    }
    // Must come before the tasks are awaited, because it may add one of its own.
    SetupBlessing(*record, slots);
    if (view->LearnedSkillPanel)
        slots.push_back(view->LearnedSkillPanel->Setup(std::move(learned), record->OwnedDetails));
    co_await WhenAll(std::move(slots));
}

void SkillWindowViewController::SetupBlessing(const SkillWindowParameters& record, std::vector<Task<>>& slots) {
    const auto& slot = View()->BlessingSkill;
    if (!slot) return;
    // Null when there is no blessing to show beside the trees; the slot is then hidden rather than
    // left with its last icon.
    const auto blessing = BlessingBesideTrees(record.Blessing, record.CurrentAbilities);
    SetActive(slot, bool(blessing));
    if (!blessing) return;
    const std::string& key = IconKey(blessing);
    if (!slot->TrySetupShown(key)) slots.push_back(slot->Setup(key));
}

void SkillWindowViewController::ActivateAnimators(bool active) {
    for (const auto& animator : View()->AnimatorsToTurnOff) {
        if (animator) animator->SetEnabled(active);
    }
}

void SkillWindowViewController::RefreshAdButton() {
    const auto view = EnsuredView() ? EnsuredView() : View();
    const auto button = view ? view->SkillRerollAdButton : nullptr;
    if (!button) return;
    // Without the ad service, or with activity id 0, the button is hidden and no availability is
    // asked for.
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    const bool available =
        ads && button->AdActivityDefinitionId() != 0 && ads->IsAdAvailable(button->AdActivityDefinitionId());
    SetActiveAsync(button->GetSceneObject(), available);
}

void SkillWindowViewController::OnAdWatched(const Ref<IAdActivity>&) {
    // The controller changes no offer itself: the window has this same record refilled and then
    // calls back RerollCards.
    eventBuilder->FireEvent(SkillRerollEvent{.Parameters = parameters});
    if (const auto view = EnsuredView(); view && view->AdButton)
        SetActiveAsync(view->AdButton->GetSceneObject(), false);
}

Task<> SkillWindowViewController::SelectSkill(int32_t index) {
    if (!EnsuredView()) co_return;
    const auto card = CardAt(index);
    if (!card) co_return;
    // The first test covers a card whose reroll is still running, the second the fade out, when
    // the cards are still visible.
    if (card->IsWidgetAnimationPlaying || isClosing) co_return;
    // One choice for each shown offer: a second tap during the card's playable must not grant twice. The battle shows
    // every offer in one record, refilled.
    const auto record = parameters;
    if (!record || selectionTaken) co_return;
    selectionTaken = true;
    // Nothing else of the window takes a tap while the card moves: "New cards" tapped with another finger would play
    // an advertisement for an offer already taken, over a battle that goes on.
    const auto choosing = HoldForChoice();

    // The event goes out only after the card's animation, so the window neither grants nor closes
    // while the card is still moving.
    co_await PlayFirst("select", card->Root());
    eventBuilder->FireEvent(
        SkillSelectedEvent{.SelectedIndex = index, .IsThereNextLevelUp = isThereNextLevelUp, .Parameters = record});
    isWaitingForSelection = false;
    // Brings back the button that OnAdWatched hid, ready for the next offer. The view is fetched
    // again because the event may have closed the window.
    if (const auto open = EnsuredView(); open && open->AdButton) SetActiveAsync(open->AdButton->GetSceneObject(), true);
}

Task<> SkillWindowViewController::OnFocusGained(Ref<TransitionInfo>) {
    const auto view = EnsuredView();
    if (!view) co_return;
    if (view->AdFreeButton) view->AdFreeButton->Refresh();
    if (view->AdButton) view->AdButton->Refresh();
}

Task<> SkillWindowViewController::ShowDelayedSkillReroll() {
    const auto view = EnsuredView();
    co_await ScaledDelaySeconds(view ? view->SkillRerollDelay : 0);
    // The window may have closed during the delay, so the section is reached through a fresh look
    // at the view.
    if (const auto open = EnsuredView(); open && open->SkillRerollSection) open->SkillRerollSection->SetActive(true);
}

Task<> SkillWindowViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // Set for the length of the fade: SelectSkill refuses taps meanwhile, and a refresh from
    // outside is logged.
    isClosing = true;
    if (HasView()) {
        const auto view = View();
        if (view->SkillRerollAdButton) view->SkillRerollAdButton->AdWatched = nullptr;
        ActivateAnimators(false);
        co_await view->Hide();
    }
    isClosing = false;
    // Another window may have registered itself during the fade; clearing without this test would
    // leave its cards without an answer.
    if (Instance.Lock().Get() == this) Instance = nullptr;
}

// The window.

SkillWindow::SkillWindow() {
    // Weak, so that the controller does not keep its own window alive.
    viewController->DisplayableSwitcher = Weak<IDisplayableSwitcher>(this);
}

void SkillWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<SkillSelectedEvent>(this, &SkillWindow::SelectSkill);
    events.AddListener<SkillRerollEvent>(this, &SkillWindow::SkillReroll);
}

Task<> SkillWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<SkillWindowParameters>();
    return CompletedTask();
}

Task<> SkillWindow::OnTransitionOut(Ref<TransitionInfo>) {
    // Awaited, so the transition out is not over until the resume action has finished.
    if (parameters && parameters->ResumeAction) co_await parameters->ResumeAction();
}

Task<> SkillWindow::OnFocusGained(Ref<TransitionInfo> info) {
    co_await viewController->OnFocusGained(info);
}

Task<> SkillWindow::OnRefresh(Boxed data) {
    // Data of another type is ignored. The new record goes to the controller alone; the window
    // picks it up from the selection event.
    if (const auto record = As<SkillWindowParameters>(data.AsObject())) co_await viewController->Refresh(record, false);
}

void SkillWindow::SelectSkill(const SkillSelectedEvent& event) {
    if (Log::IsDebugEnabled()) Log::Debug(Format("Selected skill: {0}", event.SelectedIndex));
    // After a refresh only the controller knows the current record, so the event's record replaces
    // the one from the transition. The resume action at closing is then also taken from it.
    if (event.Parameters) parameters = event.Parameters;
    if (!parameters) return;
    const size_t index = static_cast<size_t>(std::max(event.SelectedIndex, 0));
    if (!parameters->AdvancedAbilities.empty()) {
        // An index beyond the offers grants nothing, yet the window still goes on to close or wait
        // below.
        if (index < parameters->AdvancedAbilities.size() && parameters->SelectAction) {
            const auto& offer = parameters->AdvancedAbilities[index];
            parameters->SelectAction(offer.Tree, offer.Ability);
        }
    } else if (parameters->Abilities && index < parameters->Abilities->size() && parameters->SelectAction) {
        parameters->SelectAction((*parameters->Abilities)[index].Tree, nullptr);
    }
    // With another level-up pending the window stays open, and the next offers arrive through
    // OnRefresh.
    if (!event.IsThereNextLevelUp) SwitchToPreviousCheckpoint();
}

void SkillWindow::SkillReroll(const SkillRerollEvent& event) {
    const auto record = event.Parameters ? event.Parameters : parameters;
    if (!record) return;
    if (record->AdvancedAbilities.empty()) {
        // The action works on the record's own list. RerollCards reads the same record right
        // after, so the new offers have to be in it when the action returns.
        if (record->Reroll && record->Abilities) record->Reroll(*record->Abilities);
    } else if (record->AdvancedReroll) {
        record->AdvancedReroll(record->AdvancedAbilities);
    }
    // Not awaited: the cards turn over while the listener returns.
    viewController->RerollCards(record);
}

void RegisterSkillWindow() {
    // Covers the skill chest's view and window as well, which have no registration function of
    // their own.
    RegisterTypes<SkillWindowView, SkillChestWindowView>();
    DeclareWindow<SkillWindow>();
    DeclareWindow<SkillChestWindow>();
}

}  // namespace Tarnwick
