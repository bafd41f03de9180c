/*
 * Shows the skills a hero owns. The panel controller deals the trees out to active and passive
 * slots, prepares a SkillWidgetInfo for each and lets the slot's widget draw it with stars, tag
 * and background. SetupButtons counts slots by the same rule as Setup, so both must get the trees
 * in the same order, or a button opens the details of another skill. PassiveSkillWidget draws a
 * single tree by itself, with the sum of its abilities' values and a dot for each rarity.
 */
#include "battle/windows/LearnedSkills.h"

#include "battle/model/stats/AbilityTree.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "runtime/Regex.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

namespace {

std::string IconKey(const Ref<IAbilityDefinition>& ability) {
    return ability ? ability->Icon.Asset2DKey : std::string();
}

}  // namespace

void RarityDot::RarityColors::Describe(TypeBuilder<RarityColors> type) {
    type.Fields(FIELD(Rarity), FIELD(Color));
}

void RarityDot::Describe(TypeBuilder<RarityDot> type) {
    type.Base<Poolable>().Fields(FIELD(targetImage), FIELD(rarityColorsList));
}

// The first entry for the rarity wins. A rarity that is not listed takes the colour of the first
// entry, and an empty list gives white.
Color RarityDot::GetColor(AbilityRarity rarity) const {
    for (const auto& entry : rarityColorsList) {
        if (entry.Rarity == rarity) return entry.Color;
    }
    return rarityColorsList.empty() ? Color::White : rarityColorsList.front().Color;
}

void RarityDot::SetupColor(AbilityRarity rarity) {
    if (targetImage) targetImage->SetColor(GetColor(rarity));
}

void SkillWidget::Describe(TypeBuilder<SkillWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(icon), FIELD(stars), FIELD(skillName), FIELD(background),
                                  FIELD(evolvedBackgroundAddressable), FIELD(baseBackgroundAddressable),
                                  FIELD(visibleCover), FIELD(emptyCover), FIELD(abilityTagSettings), FIELD(tagText),
                                  FIELD(tagBackground), FIELD(Button));
}

void SkillWidget::Show(bool visible) {
    SetActive(visibleCover, visible);
    SetActive(emptyCover, !visible);
}

Task<> SkillWidget::Setup(SkillWidgetInfo info) {
    Show(true);
    // The loads are collected and awaited together at the end, so that stars, icon and background
    // need not wait for one another.
    std::vector<Task<>> started;
    if (stars) started.push_back(stars->ShowStars(info.starLevel));
    if (icon) started.push_back(icon->SetImage(info.iconAddressable));
    if (background)
        started.push_back(
            background->SetImage(info.hasEvolution ? evolvedBackgroundAddressable : baseBackgroundAddressable));
    // A missing name writes an empty text, so that a reused slot does not keep the name of its
    // former skill.
    if (skillName) SetLocalized(skillName, info.abilityName ? ToLocalized(*info.abilityName) : std::string());
    co_await SetupTags(info.abilityType);
    co_await WhenAll(std::move(started));
}

Task<> SkillWidget::SetupTags(Tarnwick::AbilityType type) {
    const SingleTagDefinition* tag = abilityTagSettings ? abilityTagSettings->Find(type) : nullptr;
    if (!tag) {
        // A type without a tag hides the background and leaves the tag's text and image as they
        // were.
        if (tagBackground) tagBackground->GetSceneObject()->SetActive(false);
        co_return;
    }
    if (tagText) SetLocalized(tagText, ToLocalized(tag->TypeName));
    if (!tagBackground) co_return;
    co_await tagBackground->SetImage(tag->BackgroundAddressable);
    // Shown only after the new image is set, so a background that was hidden does not come back
    // with its old picture.
    tagBackground->GetSceneObject()->SetActive(true);
}

void PassiveSkillWidget::Describe(TypeBuilder<PassiveSkillWidget> type) {
    type.Base<Poolable>().Fields(FIELD(icon), FIELD(dotPrefab), FIELD(skillName), FIELD(skillValue),
                                 FIELD(skillDescription), FIELD(dotContainer));
}

// Takes the first run of digits in the localised text, so "+30%" gives 30 and "1.5" gives 1; a
// text without digits counts as 0.
int32_t PassiveSkillWidget::LeadingNumber(const std::string& statsValue) {
    static const Regex digits(R"(\d+)");
    // The value is a text key, as "Ability/Value/Plus30Percent": its number is in the text it names.
    const std::string text = ToLocalized(statsValue);
    const auto match = digits.Match(text);
    if (!match) return 0;
    int64_t value = 0;
    for (const char digit : match.Value) {
        // Capped at each digit, not just at the end: with the value at most the int32 maximum, the
        // next step of ten times that plus 9 fits easily in 64 bits, however long the run of
        // digits is.
        value = std::min<int64_t>(value * 10 + (digit - '0'), std::numeric_limits<int32_t>::max());
    }
    return static_cast<int32_t>(value);
}

std::string PassiveSkillWidget::GetValue(int32_t sum, const IAbilityDefinition& ability) {
    // Splits a value into sign, number and unit: "+30%" gives "+", "30" and "%". The number is
    // dropped and the sum put in its place, so a sum of 90 reads "+90%" after the stats text.
    // Group 1 repeats over single characters and keeps the last one before the number. If nothing
    // matches, the sum stands bare.
    static const Regex number(R"(^([^\d])*?(\d+(?:\.\d+)?)([^\d].*)*$)");
    std::string sign;
    std::string unit;
    const std::string value = ToLocalized(ability.StatsValue);
    if (const auto match = number.Match(value)) {
        sign = match[1].Value;
        unit = match[3].Value;
    }
    return ToLocalized(ability.StatsText) + " " + sign + std::to_string(sum) + unit;
}

Task<> PassiveSkillWidget::Setup(std::vector<int32_t> abilityIds, Ref<IAbilityTree> tree) {
    // A tree without unlock abilities leaves the widget unchanged, as name, icon, text and unit
    // all come from the first of them.
    if (!tree || tree->UnlockAbilities.empty()) co_return;
    const auto ability = tree->UnlockAbilities.front();
    auto iconLoad = icon ? icon->SetImage(IconKey(ability)) : CompletedTask();
    if (skillDescription) SetLocalized(skillDescription, ToLocalized(ability->StatsText));
    const auto content = CommonLocator::TryGet<IVersionContent>();
    int32_t sum = 0;
    std::vector<AbilityRarity> rarities;
    for (const int32_t id : abilityIds) {
        const auto definition = content ? content->Find<IAbilityDefinition>(id) : nullptr;
        // An id that the content does not know adds neither to the sum nor to the dots. Two known
        // abilities of "+10%" and "+20%" make a sum of 30 and two dots.
        if (!definition) continue;
        sum += LeadingNumber(definition->StatsValue);
        rarities.push_back(definition->Rarity);
    }
    if (skillValue) SetLocalized(skillValue, GetValue(sum, *ability));
    if (skillName) SetLocalized(skillName, ToLocalized(ability->DisplayName));
    Task<> dots = CompletedTask();
    if (dotPrefab && dotContainer) {
        // Made at the first use and kept, so that later calls fill the same dots again.
        if (!dotLoader) dotLoader = UIContentLoader<RarityDot>(dotContainer, dotPrefab);
        // The lambda captures nothing and takes loader and list as parameters on purpose: a
        // coroutine copies its parameters into its frame, whereas captures live in the lambda
        // object, which is gone at the end of this statement while the load may still run.
        dots = [](UIContentLoader<RarityDot> loader, std::vector<AbilityRarity> items) -> Task<> {
            co_await loader.Load(items, [](Ref<RarityDot> dot, AbilityRarity rarity) {
                dot->SetupColor(rarity);
                return CompletedTask();
            });
        }(*dotLoader, rarities);
    }
    co_await WhenAll(std::move(iconLoad), std::move(dots));
}

void StarsWidget::Describe(TypeBuilder<StarsWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(stars), FIELD(shownStarAddressable), FIELD(evolvedStarAddressable));
}

Task<> StarsWidget::ShowStars(int32_t amount, bool allowEvolution, bool animate) {
    // Switches a slot between animated and still. A running slot starts at alpha 0; a still one
    // gets its animator disabled and alpha 1, which undoes an earlier animated showing. A slot
    // without an animator is left alone.
    const auto animated = [](const Ref<SkillMiniIconWrapper>& slot, bool runs) {
        const auto animator = slot->GetSceneObject()->GetComponent<Animator>();
        if (!animator) return;
        animator->SetEnabled(runs);
        if (const auto group = slot->GetSceneObject()->GetComponent<CanvasGroup>()) group->SetAlpha(runs ? 0 : 1);
    };
    // More stars than slots means evolved: with 5 slots and an amount of 6, the first slot alone
    // shows the evolved star and the others are hidden. Without allowEvolution the same amount
    // just fills all 5.
    if (allowEvolution && int32_t(stars.size()) < amount) {
        for (size_t i = 1; i < stars.size(); ++i) {
            if (stars[i]) stars[i]->GetSceneObject()->SetActive(false);
        }
        if (stars.empty() || !stars.front()) co_return;
        co_await stars.front()->Setup(evolvedStarAddressable);
        stars.front()->GetSceneObject()->SetActive(true);
        animated(stars.front(), false);
        co_return;
    }
    std::vector<Task<>> setups;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // With 5 slots and an amount of 3, slots 0 to 2 get the star, slots 3 and 4 get an empty
        // key, and only slot 2, the newest, may animate.
        const bool shown = int32_t(i) < amount;
        setups.push_back(stars[i]->Setup(shown ? shownStarAddressable : std::string()));
        // Needed after an evolved showing, which switched off all slots but the first.
        stars[i]->GetSceneObject()->SetActive(true);
        animated(stars[i], animate && int32_t(i) == amount - 1);
    }
    co_await WhenAll(std::move(setups));
}

void LearnedSkillsPanelController::Describe(TypeBuilder<LearnedSkillsPanelController> type) {
    type.Base<Behaviour>().Fields(FIELD(activeSkills), FIELD(passiveSkills));
}

SkillWidgetInfo LearnedSkillsPanelController::PrepareData(const IAbilityTree& tree, int32_t stars,
                                                          std::string partnerKey) {
    SkillWidgetInfo info;
    // The icon falls back to the first of all abilities when there is no unlock ability. The name
    // has no such fallback and stays unset, which the widget writes as an empty text.
    const auto first = !tree.UnlockAbilities.empty() ? tree.UnlockAbilities.front()
                       : !tree.Abilities.empty()     ? tree.Abilities.front()
                                                     : nullptr;
    info.iconAddressable = IconKey(first);
    if (!tree.UnlockAbilities.empty()) info.abilityName = tree.UnlockAbilities.front()->DisplayName;
    info.starLevel = stars;
    info.hasEvolution = false;
    info.evolutionAddressable = std::move(partnerKey);
    info.abilityType = tree.AbilityType;
    return info;
}

SkillWidgetInfo LearnedSkillsPanelController::PrepareDataEvolved(const IAbilityDefinition& ability,
                                                                 Tarnwick::AbilityType type, int32_t level) {
    SkillWidgetInfo info;
    info.iconAddressable = ability.Icon.Asset2DKey;
    info.abilityName = ability.DisplayName;
    info.starLevel = level;
    // Makes the widget choose its evolved background. Icon and name are those of the evolution
    // itself, not of the tree.
    info.hasEvolution = true;
    info.abilityType = type;
    return info;
}

Task<> LearnedSkillsPanelController::Setup(OwnedSkillList ownedAbilities, AppliedAbilities ownedDetails) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    std::vector<Task<>> setups;
    size_t active = 0;
    size_t passive = 0;
    for (const auto& [tree, levelFromZero, partnerKey] : ownedAbilities) {
        if (!tree) continue;
        // Owned levels count from zero, so a stored 0 shows one star.
        const int32_t level = levelFromZero + 1;
        if (!tree->ActiveAbility) {
            if (passive < passiveSkills.size() && passiveSkills[passive])
                setups.push_back(passiveSkills[passive]->Setup(PrepareData(*tree, level, partnerKey)));
            // Counts the skill even when there was no widget for it, so a missing widget does not
            // shift the skills after it into other slots.
            ++passive;
            continue;
        }
        if (active < activeSkills.size() && activeSkills[active]) {
            const auto& widget = activeSkills[active];
            if (tree->EvolutionAbilities.empty()) {
                setups.push_back(widget->Setup(PrepareData(*tree, level, partnerKey)));
            } else if (const auto owned = ownedDetails.Find(tree); content && owned) {
                Ref<IAbilityDefinition> evolved;
                // The first owned ability of Evolution rarity stands for the whole tree. If none
                // is found, the tree is shown with its ordinary data, as one that cannot evolve.
                for (const int32_t id : *owned) {
                    const auto definition = content->Find<IAbilityDefinition>(id);
                    if (definition && definition->Rarity == AbilityRarity::Evolution) {
                        evolved = definition;
                        break;
                    }
                }
                setups.push_back(evolved ? widget->Setup(PrepareDataEvolved(*evolved, tree->AbilityType, level))
                                         : widget->Setup(PrepareData(*tree, level, partnerKey)));
            }
        }
        ++active;
    }
    // The slots after the last skill get the empty cover. With more skills than slots the count is
    // already past the end and the loop does nothing.
    for (size_t i = active; i < activeSkills.size(); ++i) {
        if (activeSkills[i]) activeSkills[i]->Show(false);
    }
    for (size_t i = passive; i < passiveSkills.size(); ++i) {
        if (passiveSkills[i]) passiveSkills[i]->Show(false);
    }
    co_await WhenAll(std::move(setups));
}

void LearnedSkillsPanelController::SetupButtons(const std::vector<Ref<IAbilityTree>>& trees,
                                                const Ref<EventBuilder>& events) {
    // Earlier triggers are cleared first, as each call adds new ones: without this a second call
    // would make one tap fire twice, and slots no longer in use would still open their old skill.
    for (const auto& widget : activeSkills) {
        if (widget && widget->Button) widget->Button->Clicked.Clear();
    }
    size_t slot = 0;
    for (const auto& tree : trees) {
        if (!tree || !tree->ActiveAbility) continue;
        if (slot < activeSkills.size() && activeSkills[slot] && activeSkills[slot]->Button) {
            // The handler keeps just the id and a weak reference, so a button holds neither the
            // tree nor the event builder alive, and a tap after the builder is gone does nothing.
            const int64_t treeId = tree->Id;
            const Weak<EventBuilder> weakEvents = events;
            activeSkills[slot]->Button->AddEventTrigger([weakEvents, treeId] {
                if (const auto live = weakEvents.Lock()) live->FireEvent(CardDetailEvent{.TreeId = treeId});
            });
        }
        ++slot;
    }
}

}  // namespace Tarnwick
