/*
 * Turns grave bonuses into what the yard's graves and the pick window's cards show. A grave takes
 * its sprites from the set for its rarity, adds its image loads to the caller's list and runs its
 * animator just for the length of one animation. A card is filled by BonusIconSetter, both when an
 * offer is bound to it and when a spinning reel passes a bonus over it. Levels come from the
 * upgrade yard's API, and texts fall back to their key when no texts service is there.
 */
#include "screens/upgradeyard/UpgradeyardComponents.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/TextsApi.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

namespace {

// Triggers of the grave's animator: the first for reaching level 1, the second for later levels.
// They must match the names in the animator's own set-up.
const NameHash New("New");
const NameHash Old("Old");

std::string TextOf(const std::string& key) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    return texts ? texts->GetText(key) : key;
}

}  // namespace

// The total over all levels, unlike the card's value, which is for one. With 0.05 per level at
// level 3, the percent branch computes 0.05 * 300 and gives "+15%"; with 2 per level at level 4
// the other gives "+8".
std::string GraveLabel(const IGraveBonusDefinition& bonus, int32_t level) {
    std::string value;
    if (bonus.RecalculateToPercent) {
        value = Format("+{0:0}%", bonus.ValuePerLevel * static_cast<float>(level * 100));
    } else {
        value = Format("+{0}", bonus.ValuePerLevel * static_cast<float>(level));
    }
    return value + " " + TextOf(bonus.LabelText);
}

void GraveSetupSprites::Describe(TypeBuilder<GraveSetupSprites> type) {
    type.Fields(FIELD(LockedBackground), FIELD(UnLockedBackground), FIELD(Bubble), FIELD(TextColor));
}

void BonusGraveWrapper::Describe(TypeBuilder<BonusGraveWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(dedicatedDefinition), FIELD(unknownDefinition), FIELD(GraveObject),
                                  FIELD(unlockedBackground), FIELD(lockedBackground), FIELD(bubble), FIELD(icon),
                                  FIELD(label), FIELD(level), FIELD(levelPlate), FIELD(animator), FIELD(commonSetup),
                                  FIELD(epicSetup), FIELD(unlockTiming), FIELD(updateTiming));
}

void BonusGraveWrapper::OnCreated() {
    if (animator) animator->SetEnabled(false);
}

// Call it again to switch a grave between its two looks. Backgrounds, bubble and label colour are
// set at the first call, while the visibility and the icon are worked out at each call, since the
// icon differs between locked and woken.
void BonusGraveWrapper::ShowVisual(bool dedicated, std::vector<Task<>>& loading) {
    const auto content = CommonLocator::Get<IVersionContent>();
    const auto own = content->Find(dedicatedDefinition);
    const auto shown = dedicated ? own : content->Find(unknownDefinition);
    if (!isInitialized) {
        isInitialized = true;
        // The rarity is that of the grave's own bonus even while the placeholder is shown, so a
        // locked epic grave already looks epic. An own bonus that can't be found gets the common
        // set.
        const GraveSetupSprites& set = own && own->Rarity == BonusRarity::Epic ? epicSetup : commonSetup;
        if (label) label->SetColor(set.TextColor);
        // A grave that is woken at its first call hides this picture, so its load is spared.
        if (!dedicated && lockedBackground && !set.LockedBackground.empty())
            loading.push_back(lockedBackground->SetImage(set.LockedBackground));
        if (unlockedBackground && !set.UnLockedBackground.empty())
            loading.push_back(unlockedBackground->SetImage(set.UnLockedBackground));
        if (bubble && !set.Bubble.empty()) loading.push_back(bubble->SetImage(set.Bubble));
    }
    SetActive(GraveObject, dedicated);
    SetActive(lockedBackground, !dedicated);
    if (!icon) return;
    // Hiding the icon keeps a picture from an earlier call from standing for a bonus that has
    // none.
    if (!shown || shown->GraveIcon.IsEmpty()) {
        SetActive(icon, false);
        return;
    }
    SetActive(icon, true);
    loading.push_back(icon->SetImage(shown->GraveIcon.Asset2DKey));
}

void BonusGraveWrapper::SetText(const std::string& text, int32_t value) {
    if (label) SetLocalized(label, text);
    if (level) SetLocalized(level, value > 0 ? std::to_string(value) : std::string());
    SetActive(levelPlate, value > 0);
}

Task<> BonusGraveWrapper::PlayAnimation(int32_t reached) {
    const Ref<BonusGraveWrapper> self(this);
    if (!animator) co_return;
    animator->SetEnabled(true);
    const NameHash trigger = reached == 1 ? New : Old;
    // Clears a trigger left pending by an earlier play, so that this one starts a single
    // animation.
    animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
    // The wait is a set time, not a signal from the animator: 800 ms for an unlock and 500 ms for
    // a level-up unless the scene says otherwise. A longer animation needs a longer timing, or it
    // is cut off when the animator is switched off.
    co_await ScaledDelayMs(reached == 1 ? unlockTiming : updateTiming);
    if (animator) animator->SetEnabled(false);
}

void BonusIconWrapper::Describe(TypeBuilder<BonusIconWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(LevelLabel), FIELD(NameLabel), FIELD(ValueLabel), FIELD(Icon), FIELD(Button),
                                  FIELD(CommonLabel), FIELD(EpicLabel), FIELD(EpicBg));
}

// The labels are filled before it returns; the task stands for the icon alone. No task means a
// missing card or definition, or no icon to load, so callers must test the result before they
// await it.
std::optional<Task<>> BonusIconSetter::Set(const Ref<BonusIconWrapper>& card,
                                           const Ref<IGraveBonusDefinition>& definition) {
    if (!card || !definition) return std::nullopt;
    const auto yard = CommonLocator::Get<IUpgradeyardApi>();
    std::optional<Task<>> loading;
    if (card->Icon && !definition->GraveIcon.IsEmpty())
        loading = card->Icon->SetImage(definition->GraveIcon.Asset2DKey);
    const auto* held = yard->UpgradeData().Find(definition->Id);
    // The level that a pick would reach: 1 for a bonus without a record, 5 for one held at level
    // 4.
    if (card->LevelLabel) SetLocalized(card->LevelLabel, std::to_string(1 + (held ? held->level : 0)));
    if (card->ValueLabel) {
        const auto formatting = CommonLocator::TryGet<IFormattingManager>();
        std::string value;
        if (!formatting) {
            value = Format("+{0}", definition->ValuePerLevel);
        } else if (definition->RecalculateToPercent) {
            value = formatting->FormatPercentageLocalized(definition->ValuePerLevel * 100, true);
        } else {
            value = formatting->FormatUnitLocalized(definition->ValuePerLevel, "", true).GetFinalString();
        }
        SetLocalized(card->ValueLabel, value);
    }
    if (card->NameLabel) SetLocalized(card->NameLabel, TextOf(definition->LabelText));
    const bool epic = definition->Rarity == BonusRarity::Epic;
    // Each marker is set both ways, because a reel sends bonuses of different rarities over the
    // same card.
    SetActive(card->EpicBg, epic);
    SetActive(card->EpicLabel, epic);
    SetActive(card->CommonLabel, definition->Rarity == BonusRarity::Common);
    return loading;
}

void GraveyardWheelOfFortune::Describe(TypeBuilder<GraveyardWheelOfFortune> type) {
    type.Base<Behaviour>().Fields(FIELD(wheelPlayables), FIELD(bonusIconWrappers));
}

Task<> GraveyardWheelOfFortune::Spin(std::vector<Ref<IGraveBonusDefinition>> finals,
                                     std::optional<WheelOfFortuneConfig> preset) {
    const Ref<GraveyardWheelOfFortune> self(this);
    std::vector<Ref<IGraveBonusDefinition>> all;
    // The reels need at least one definition to draw from, so without any they don't turn at all.
    if (!CommonLocator::Get<IVersionContent>()->TryGetAll(all) || all.empty()) {
        Log::Error("GraveBonusDefinitions not found", {}, {}, LogSite::Current("Spin", "GraveyardWheelOfFortune"));
        co_return;
    }
    // The callback holds its own copy of the cards, so it needs nothing from this component. Reel
    // i writes to card i, hence the two scene lists must be in the same order; a reel without a
    // card draws nothing.
    const auto cards = bonusIconWrappers;
    // What passes by while a reel turns is only seen, so it draws from the visual stream.
    const SimpleWheelOfFortune<Ref<IGraveBonusDefinition>> wheel(
        wheelPlayables,
        [cards](int reel, Ref<IGraveBonusDefinition> bonus) {
            if (reel >= 0 && static_cast<size_t>(reel) < cards.size())
                BonusIconSetter::Set(cards[static_cast<size_t>(reel)], bonus);
        },
        [all] { return VisualRandom.Pick(all); });
    // The wheel is a local of this coroutine, so the spin must be awaited here: it would otherwise
    // be destroyed while its reels still turn.
    co_await wheel.Spin(finals, preset.value_or(WheelOfFortuneConfig::Default()));
}

void RegisterUpgradeyardComponents() {
    RegisterTypes<GraveSetupSprites, BonusGraveWrapper, BonusIconWrapper, GraveyardWheelOfFortune>();
}

}  // namespace Tarnwick
