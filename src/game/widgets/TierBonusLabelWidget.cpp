/*
 * Shows the bonus of one tier in a locked or unlocked look and animates the change between the
 * two. StandFor assigns tiers to a list of lines and comes first, because it changes only the tier
 * and visibility; Setup or PlayUnlockAnimation then draws text, sprites and colour for that tier.
 * The remembered state, isUnlocked, decides whether a change is animated.
 */
#include "game/widgets/TierBonusLabelWidget.h"

#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void TierBonusLabelWidget::Describe(TypeBuilder<TierBonusLabelWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(ItemTier), FIELD(bonusLabel), FIELD(tierLabel), FIELD(icon), FIELD(background),
                                  FIELD(lockedIcon), FIELD(unlockedIcon), FIELD(lockedBg), FIELD(unlockedBg),
                                  FIELD(uiSettings), FIELD(bumpInPlayable), FIELD(bumpOutPlayable));
}

void TierBonusLabelWidget::Setup(std::string text, bool unlocked) {
    if (icon) icon->SetSprite(unlocked ? unlockedIcon : lockedIcon);
    if (background) background->SetSprite(unlocked ? unlockedBg : lockedBg);
    if (bonusLabel) {
        bonusLabel->SetVisualState(unlocked);
        SetLocalized(bonusLabel, text);
    }
    if (tierLabel) SetLocalized(tierLabel, ItemTierExtension::ToLocalized(ItemTier));
    if (uiSettings) {
        const Color color = uiSettings->GetTier(ItemTier).tierColor;
        if (tierLabel) tierLabel->SetColor(color);
        if (icon) icon->SetColor(color);
    }
    isUnlocked = unlocked;
}

Task<> TierBonusLabelWidget::PlayUnlockAnimation(std::string text, bool unlocked) {
    // Keeps the widget alive while the animations are awaited.
    const Ref<TierBonusLabelWidget> self(this);
    // Worked out before Setup, which overwrites isUnlocked with the new state.
    const bool bump = isUnlocked.has_value() && *isUnlocked != unlocked;
    if (bump) {
        if (const auto playable = bumpInPlayable.GetPlayable()) co_await playable->Play();
    }
    Setup(std::move(text), unlocked);
    if (bump) {
        if (const auto playable = bumpOutPlayable.GetPlayable()) co_await playable->Play();
    }
}

std::vector<Ref<TierBonusLabelWidget>> TierBonusLabelWidget::StandFor(
    const std::vector<Ref<TierBonusLabelWidget>>& lines, const std::vector<Tarnwick::ItemTier>& tiers) {
    std::vector<Ref<TierBonusLabelWidget>> shown;
    for (const auto& line : lines) {
        if (!line) continue;
        const bool used = shown.size() < tiers.size();
        line->GetSceneObject()->SetActive(used);
        if (!used) continue;
        // The count of lines shown so far is the index of the next tier, so a null line uses none
        // up: lines A, null, B with two tiers give B the second.
        const Tarnwick::ItemTier tier = tiers[shown.size()];
        if (line->ItemTier != tier) line->isUnlocked.reset();
        line->ItemTier = tier;
        shown.push_back(line);
    }
    return shown;
}

}  // namespace Tarnwick
