/*
 * Draws the library's reusable pieces: record tiles, bounty stars and ability descriptions, along
 * with the helpers that find a record's icon, report a reward and animate a detail window. A tile
 * is pooled, so Set gives it a new record and ShowState then brings it into one of three looks:
 * unlocked, reward or unknown. Each look has to undo what the others may have left behind. Taps go
 * through the handler last given to Set.
 */
#include "screens/library/LibraryWidgets.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Random.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Pointer.h"
#include "platform/tween/Tweens.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

// Opening and closing share this length, as do the scale and the fade, so both movements of a
// window end together.
constexpr float DetailOpenSeconds = 0.16f;
constexpr float DetailOpenOvershoot = 0.05f;

/// A tile's failures are reported under the set-up that met them, whichever helper of it found the fault.
constexpr LogSite TileSite{"Set", "LibraryRecordWidget"};

}  // namespace

// An empty key means that no icon was found. Only the unset primary ability is logged here; an
// ability that does not resolve, an enemy without an icon and any other record type return empty
// silently, and ShowUnlocked reports those.
std::string RecordIconKey(const ILibraryRecordDefinition& definition) {
    if (const auto skill = As<LibraryRecordSkill>(definition.Data)) {
        if (skill->PrimaryAbility.IsEmpty()) {
            Log::Error("Primary Ability not set for library skill record " + definition.Name, {}, {}, TileSite);
            return {};
        }
        const auto ability = skill->PrimaryAbility.Get();
        return ability ? ability->Icon.Asset2DKey : std::string();
    }
    if (const auto enemy = As<LibraryRecordEnemy>(definition.Data)) return enemy->EnemyIcon.Asset2DKey;
    return {};
}

// If gold has id 7 and gems id 8, then 7 gives "soft", 8 gives "hard" and 9 gives "unknown".
// Without game settings every id is "unknown".
std::string CurrencyCategory(int64_t currencyId) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto settings = content ? content->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    if (settings && currencyId == settings->GoldCurrency.DefinitionId) return "soft";
    if (settings && currencyId == settings->GemsCurrency.DefinitionId) return "hard";
    return "unknown";
}

void LogLibraryReward(const CollectLibraryRewardResult& result, const Ref<ILibraryRecord>& record) {
    // Only the first currency is reported: a reward of two currencies logs the front one. A
    // missing reward, transaction or currency definition ends the method without a log entry.
    if (!result.RecordReward || result.RecordReward->Currencies.empty()) return;
    const auto& transaction = result.RecordReward->Currencies.front();
    if (!transaction) return;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto currency = content ? content->Find<CurrencyDefinition>(transaction->DefinitionId()) : nullptr;
    if (!currency) return;
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    const auto owned = wallet ? wallet->GetCurrencyByDefinitionId(currency->Id) : nullptr;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        // The owned amount is read at the time of this call, and is 0 when the wallet has no entry
        // for the currency.
        hub->LogLibraryReward(record, currency->Name, transaction->Amount, owned ? owned->Amount : 0,
                              CurrencyCategory(currency->Id));
    }
}

Task<> AppearDetailWindow(Ref<Transform> content, Ref<CanvasGroup> group) {
    if (content) {
        content->SetLocalScale(Vector3::Zero);
        // The scale is started but not awaited; the caller waits only for the fade. Without a
        // group the method returns at once, with the scale still running.
        Tweens::Scale(content, 1.f, DetailOpenSeconds).Eased(Ease::OutBack, DetailOpenOvershoot);
    }
    if (!group) co_return;
    group->SetAlpha(0);
    co_await Tweens::Fade(group, 1.f, DetailOpenSeconds).ToTask();
}

// Leaves the content at 0.8 and the group transparent. AppearDetailWindow sets its own starting
// values, so the next opening does not depend on them.
Task<> DisappearDetailWindow(Ref<Transform> content, Ref<CanvasGroup> group) {
    if (content) Tweens::Scale(content, 0.8f, DetailOpenSeconds).Eased(Ease::InQuad);
    if (group) co_await Tweens::Fade(group, 0.f, DetailOpenSeconds).ToTask();
}

void LibraryRecordWidget::Describe(TypeBuilder<LibraryRecordWidget> type) {
    type.Base<Poolable>().Fields(FIELD(icon), FIELD(rewardSpriteBackground), FIELD(button), FIELD(lockImage),
                                 FIELD(rewardGroup), FIELD(rewardGroupAnimator), FIELD(notificationIcon));
}

void LibraryRecordWidget::OnCreated() {
    // Added once, when the tile is created. Tap looks up the current handler, so a reused tile
    // needs no new trigger.
    if (button) button->AddEventTrigger(this, [this] { Tap(); });
}

void LibraryRecordWidget::Tap() {
    // A locked tile ignores taps, and so does one that has not been given a handler yet.
    if (recordState == LibraryRecordState::Unknown || !clickHandler) return;
    clickHandler(Ref<LibraryRecordWidget>(this));
}

Task<Ref<LibraryRecordWidget>> LibraryRecordWidget::Set(Ref<ILibraryRecordDefinition> definition,
                                                        LibraryRecordState state, ClickHandler onClickAction,
                                                        bool showNotification) {
    const Ref<LibraryRecordWidget> self(this);
    // A gift unwrapped into its record, or a tile that shows another record, is no longer what a tap on it meant.
    if (definition != Definition || state != recordState) Pointers::Repurposed(*this);
    // The old values had to be compared above before being overwritten. All three are set before
    // the first wait, so a tap during icon loading already concerns the new record.
    Definition = std::move(definition);
    clickHandler = std::move(onClickAction);
    recordState = state;
    // Named after its record, so that the tutorial and the scripts find a tile as a player does, by what it shows.
    if (Definition) GetSceneObject()->SetName(Definition->Name);
    try {
        co_await ShowState(showNotification);
    } catch (...) {
        const auto error = std::current_exception();
        // A cancelled load is no fault and is not logged, but it is rethrown like any other, so
        // the caller learns that the tile was not finished.
        if (!IsCancellation(error)) {
            Log::Error(error,
                       "Failed to initialize record widget for library record " +
                           (Definition ? Definition->Name : std::string()),
                       {}, {}, TileSite);
        }
        throw;
    }
    co_return self;
}

Task<> LibraryRecordWidget::ShowState(bool showNotification) {
    // Undoes ShowUnknown, which shows the lock and disables the icon, before the new look is
    // applied.
    if (lockImage) lockImage->GetSceneObject()->SetActive(false);
    if (icon) icon->SetEnabled(true);
    switch (recordState) {
        case LibraryRecordState::Unlocked: co_await ShowUnlocked(showNotification); break;
        case LibraryRecordState::Reward: ShowReward(); break;
        case LibraryRecordState::Unknown: ShowUnknown(); break;
    }
}

Task<> LibraryRecordWidget::ShowUnlocked(bool showNotification) {
    SetActive(notificationIcon, showNotification);
    // A pooled tile may have shown a reward last: it must not look collectable, whatever the icon turns out to be.
    SetActive(rewardGroup, false);
    // Takes away the reward background at once, so that it does not stay visible while the
    // record's own icon loads.
    if (icon && icon->GetSprite() == rewardSpriteBackground) {
        icon->SetSprite(nullptr);
        icon->Clear();
    }
    const std::string key = Definition ? RecordIconKey(*Definition) : std::string();
    if (key.empty()) {
        // A skill without a primary ability has been reported already.
        const auto skill = Definition ? As<LibraryRecordSkill>(Definition->Data) : nullptr;
        // Skips only the case that RecordIconKey has logged. A skill whose primary ability is set
        // but does not resolve, or an enemy without an icon key, is reported here.
        if (!skill || !skill->PrimaryAbility.IsEmpty())
            Log::Error("No relevant icon found for library record " + (Definition ? Definition->Name : ""), {}, {},
                       TileSite);
        // Without this a reused tile would keep the picture of the record it showed before.
        if (icon) icon->Clear();
        co_return;
    }
    if (icon) co_await icon->SetImage(key);
}

void LibraryRecordWidget::ShowReward() {
    if (icon) {
        // Cleared before the background is set, so that the earlier record's picture is gone and
        // the background is what remains.
        icon->Clear();
        icon->SetSprite(rewardSpriteBackground);
        icon->GetSceneObject()->SetActive(true);
    }
    SetActive(rewardGroup, true);
    SetActive(notificationIcon, false);
    // Not awaited, so the tile counts as set up before its animation starts.
    SetAnimatorActiveDelayed(1).Forget();
}

void LibraryRecordWidget::ShowUnknown() {
    if (lockImage) lockImage->GetSceneObject()->SetActive(true);
    if (icon) icon->SetEnabled(false);
    // Turned off whatever Set was told about the notification: a locked record must not call for
    // attention.
    SetActive(notificationIcon, false);
    SetActive(rewardGroup, false);
}

Task<> LibraryRecordWidget::SetAnimatorActiveDelayed(float maxDelaySeconds) {
    const Ref<LibraryRecordWidget> self(this);
    // A random share of the limit keeps several reward tiles from moving in step: with a limit of
    // 1, a draw of 0.4 waits 0.4 seconds.
    co_await ScaledDelaySeconds(VisualRandom.Value() * maxDelaySeconds);
    if (rewardGroupAnimator) rewardGroupAnimator->SetTrigger(startRewardAnimationKey);
}

void BountyStarsWidget::Describe(TypeBuilder<BountyStarsWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(stars), FIELD(shownStarAddressable), FIELD(hiddenStarAddressable));
}

Task<> BountyStarsWidget::ShowStars(int32_t number) {
    const Ref<BountyStarsWidget> self(this);
    std::vector<Task<>> loads;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // With three stars and a number of 2, indexes 0 and 1 are filled and index 2 gets the
        // hidden image. The signed cast makes a negative number fill none; a number above the
        // count fills all.
        const bool filled = static_cast<int64_t>(i) < number;
        loads.push_back(stars[i]->SetImage(filled ? shownStarAddressable : hiddenStarAddressable));
        // Unfilled stars stay active too, since they differ only by their image.
        stars[i]->GetSceneObject()->SetActive(true);
    }
    co_await WhenAll(std::move(loads));
}

void LibraryAbilityDescriptionWidget::Describe(TypeBuilder<LibraryAbilityDescriptionWidget> type) {
    type.Base<Poolable>().Fields(FIELD(description), FIELD(abilityIcon));
}

Task<Ref<LibraryAbilityDescriptionWidget>> LibraryAbilityDescriptionWidget::Set(
    Ref<ILibraryAbilityUpgradeDefinition> upgradeDetail) {
    const Ref<LibraryAbilityDescriptionWidget> self(this);
    // Without an upgrade the widget is returned as it stands, with text and icon untouched.
    if (upgradeDetail) {
        if (description) SetLocalized(description, LocalizationExtensions::ToLocalized(upgradeDetail->Description));
        if (abilityIcon) co_await abilityIcon->SetImage(upgradeDetail->Icon.Asset2DKey);
    }
    co_return self;
}

// RegisterLibraryScreen calls this before it registers LibraryView, which refers to the record
// tile.
void RegisterLibraryWidgets() {
    RegisterTypes<LibraryRecordWidget, BountyStarsWidget, LibraryAbilityDescriptionWidget>();
}

}  // namespace Tarnwick
