/*
 * Fills the top bar with level, XP, currencies and energy, and keeps the energy countdown running.
 * The Populate variants end in PopulateValues, which reads the current values; given an event
 * builder it also makes the settings and energy buttons fire events, while RegisterButtons makes
 * them open windows through a switcher. PopulateBeforeReward winds gold and XP back so that a gain
 * can be shown arriving. OnUpdate works only once PopulateValues has stored energyManager.
 */
#include "game/widgets/TopBarController.h"
#include "runtime/TypeInfo.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/MetaEvents.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Numeric.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

void TopBarController::OptionalCurrency::Describe(TypeBuilder<OptionalCurrency> type) {
    type.Fields(FIELD(CollectionTarget), FIELD(Widget));
}

void TopBarController::Describe(TypeBuilder<TopBarController> type) {
    type.Base<Behaviour>().Fields(FIELD(SettingsButton), FIELD(Xp), FIELD(SoftCurrency), FIELD(HardCurrency),
                                  FIELD(Energy), FIELD(EnergyTimer), FIELD(EnergyTimerRoot), FIELD(AddEnergyButton),
                                  FIELD(XpCollectionTarget), FIELD(CoinsCollectionTarget), FIELD(XpUpdatableCounter),
                                  FIELD(XPLevelIcon), FIELD(XpPremiumSprite), FIELD(energyEnabled),
                                  FIELD(OptionalCurrencies));
}

Task<> TopBarController::SetupAndPopulate(Ref<IDisplayableSwitcher> switcher) {
    const Ref<TopBarController> self(this);
    RegisterButtons(std::move(switcher));
    co_await Populate();
}

void TopBarController::RegisterButtons(Ref<IDisplayableSwitcher> switcher) {
    // Held weakly, so the bar does not keep the switcher alive; a tap after it is gone does
    // nothing.
    displayableSwitcher = switcher;
    const auto bind = [this](const Ref<UIButton>& button, void (TopBarController::*open)()) {
        if (button) button->AddEventTrigger(this, [this, open] { (this->*open)(); });
    };
    bind(SettingsButton, &TopBarController::OpenSettings);
    bind(AddEnergyButton, &TopBarController::OpenEnergyWindow);
}

void TopBarController::OpenSettings() {
    if (const auto switcher = displayableSwitcher.Lock()) switcher->ShowDisplayable("SettingsWindow").Forget();
}

void TopBarController::OpenEnergyWindow() {
    if (const auto switcher = displayableSwitcher.Lock()) switcher->ShowDisplayable("EnergyWindow").Forget();
}

Task<> TopBarController::Populate() {
    return PopulateValues(nullptr);
}

Task<> TopBarController::Populate(Ref<IEventBuilder> eventBuilder) {
    return PopulateValues(std::move(eventBuilder));
}

Task<> TopBarController::PopulateBeforeReward(int32_t gold, int32_t xp) {
    const Ref<TopBarController> self(this);
    // PopulateValues would do nothing here either, and the winding back below must not run on its
    // own.
    if (IsPopulationDisabled) co_return;
    co_await PopulateValues(nullptr);
    if (SoftCurrency && gold > 0) {
        const int32_t owned = CurrencyWidgets::OwnedAmount(SoftCurrency->CurrencyId());
        // The owned amount is taken to include the gain already: 500 owned with 120 gained starts
        // at 380. If less is owned than was gained, it starts at 0.
        co_await SoftCurrency->SetAsync(std::max(Numeric::SaturatingSubtract(owned, gold), 0),
                                        SoftCurrency->CurrencyId());
    }
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (!Xp || !profile || xp <= 0) co_return;
    const LevelInfo level = profile->GetLevelInfo();
    // With 50 of 200 XP after gaining 30, this gives gain 15 and end 25, so the bar starts at 10
    // percent, 20 XP. With 10 of 200 after gaining 40, it gives 15 and 100: the bar starts at 85
    // percent on the level before. A gain across several levels can make end - gain negative,
    // hence the clamp at 0.
    const auto [gain, end] = GetXpBarAnimationData(level, xp);
    // A gain that filled the last level starts on the bar of the level before.
    if (end == 100 && level.currentLevel > 1) Xp->SetLevel(level.currentLevel - 1);
    Xp->SetValue(static_cast<float>(std::max(end - gain, 0)) * 0.01f * static_cast<float>(level.currentMaxXp), false);
}

Task<> TopBarController::PopulateValues(Ref<IEventBuilder> eventBuilder) {
    const Ref<TopBarController> self(this);
    if (IsPopulationDisabled) co_return;
    if (!eventBuilder) SetDefaultScaleValues();
    if (eventBuilder && SettingsButton) {
        SettingsButton->AddEventTrigger(this, [eventBuilder] { eventBuilder->FireEvent(OpenSettingsEvent()); });
    }

    const auto profile = CommonLocator::Get<IPlayerProfileManager>();
    if (!profile) throw InvalidOperationException("The top bar needs the player profile.");
    const LevelInfo level = profile->GetLevelInfo();
    if (Xp) {
        Xp->SetLevel(level.currentLevel);
        Xp->SetMaxValue(static_cast<float>(level.currentMaxXp));
        Xp->SetValue(static_cast<float>(level.currentXp), false);
    }
    if (XpUpdatableCounter) {
        // The XP fly-in counts in percent of the level; the bar follows the counter.
        const Weak<TopBarController> weak(this);
        // Copied now, so the handler scales by this level's size until the next populate: 40
        // percent of 250 is 100 XP.
        const int32_t maximum = level.currentMaxXp;
        // The counter keeps this handler, so a strong reference to the bar, which holds the
        // counter, would form a cycle.
        XpUpdatableCounter->OnNumberUpdate = [weak, maximum](int32_t number) {
            const auto bar = weak.Lock();
            if (!bar || !bar->Xp) return;
            bar->Xp->SetValue(static_cast<float>(number) * 0.01f * static_cast<float>(maximum), false);
        };
    }

    // The requests are gathered first and awaited after, so that waiting for one currency does not
    // hold up asking for the next.
    std::vector<Task<int32_t>> owned;
    if (HardCurrency) owned.push_back(HardCurrency->SetOwnedAsync());
    if (SoftCurrency) owned.push_back(SoftCurrency->SetOwnedAsync());
    for (const auto& optional : OptionalCurrencies) {
        if (optional.Widget) owned.push_back(optional.Widget->SetOwnedAsync());
    }
    for (auto& task : owned) co_await task;

    if (energyEnabled) {
        energyManager = CommonLocator::Get<IEnergyManagementApi>();
        if (!energyManager) throw InvalidOperationException("The top bar shows energy but there is no energy wallet.");
        const EnergyInfo info = co_await energyManager->GetEnergyInfo();
        ShowEnergy(energyManager->CachedEnergyAmount(), info.maxEnergy);
        if (eventBuilder && AddEnergyButton) {
            AddEnergyButton->AddEventTrigger(this, [eventBuilder] { eventBuilder->FireEvent(OpenBuyEnergyEvent()); });
        }
    }
    if (profile->IsPremium() && XPLevelIcon && XpPremiumSprite) XPLevelIcon->SetSprite(XpPremiumSprite);
    refreshInProgress = false;
}

std::function<void()> TopBarController::GetInvalidatablePopulator() {
    // Each new populator makes the earlier ones void: once the counter moves from 1 to 2, the one
    // that captured 1 does nothing.
    const int32_t captured = ++updateCounter;
    const Weak<TopBarController> weak(this);
    return [weak, captured] {
        const auto bar = weak.Lock();
        if (bar && bar->updateCounter == captured) bar->Populate().Forget();
    };
}

void TopBarController::ShowEnergyRecharge(bool show) {
    if (EnergyTimerRoot) EnergyTimerRoot->SetActive(show);
}

void TopBarController::ShowEnergy(int32_t amount, int32_t maximum) {
    if (Energy) SetLocalized(Energy, std::to_string(amount) + "/" + std::to_string(maximum));
    ShowEnergyRecharge(amount < maximum);
}

std::pair<int32_t, int32_t> TopBarController::GetXpBarAnimationData(const LevelInfo& levelInfo, int32_t xpChange) {
    const float maximum = static_cast<float>(levelInfo.currentMaxXp);
    // The product saturates, so a huge XP value cannot overflow before the division.
    const int32_t current =
        Numeric::ToInt<int32_t>(static_cast<float>(Numeric::SaturatingMultiply(levelInfo.currentXp, 100)) / maximum);
    const int32_t gain =
        Numeric::ToInt<int32_t>(static_cast<float>(Numeric::SaturatingMultiply(xpChange, 100)) / maximum);
    // The first number is the share gained and the second the percent where the bar ends. If the
    // gain reaches back to the start of this level or beyond, the result describes the level
    // before: what was missing there up to 100.
    if (current - gain > 0) return {gain, current};
    return {gain - current, 100};
}

void TopBarController::SetDefaultScaleValues() {
    if (SoftCurrency) SoftCurrency->SetDefaultIconScale();
    if (HardCurrency) HardCurrency->SetDefaultIconScale();
    for (const auto& optional : OptionalCurrencies) {
        if (optional.Widget) optional.Widget->SetDefaultIconScale();
    }
}

void TopBarController::OnUpdate() {
    if (!energyEnabled || !energyManager) return;
    const TimeSpan remaining = energyManager->RemainingTime();
    if (remaining != lastShownRemainingTime) {
        const TimeSpan shown = remaining < TimeSpan::Zero ? TimeSpan::Zero : remaining;
        const auto formatting = CommonLocator::TryGet<IFormattingManager>();
        if (EnergyTimer && formatting) SetLocalized(EnergyTimer, formatting->FormatTime(shown));
        lastShownRemainingTime = shown;
    }
    // A negative time means that the stored energy is out of date. The flag goes up before the
    // request, as otherwise each frame until the answer would send another.
    if (remaining < TimeSpan::Zero && !refreshInProgress) {
        refreshInProgress = true;
        RefreshEnergyLabel().Forget();
    }
}

Task<> TopBarController::RefreshEnergyLabel() {
    const Ref<TopBarController> self(this);
    // Clears the flag on the way out even if the request throws, so that a later frame can ask
    // again. It is declared after self and so destroyed first, while the bar is still held.
    struct ClearFlag {
        TopBarController* bar;
        ~ClearFlag() { bar->refreshInProgress = false; }
    } clear{this};
    const EnergyInfo info = co_await energyManager->GetEnergyInfo();
    ShowEnergy(energyManager->CachedEnergyAmount(), info.maxEnergy);
}

}  // namespace Tarnwick
