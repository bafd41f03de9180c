/*
 * Works out what the next level costs and whether the player can pay it, for one building's button
 * and for a slider across all buildings. Setup goes from the max-level check to the price, then to
 * the wallet's answer, which decides both the look of the button and what a tap does. That answer
 * is captured by the tap handler, so Setup must run again after the balance or the building
 * changes. Both classes leave out a building at its max level by the same test.
 */
#include "screens/town/detail/BuildButtonSetter.h"

#include <algorithm>
#include <limits>

#include "framework/core/CommonLocator.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeInfo.h"
#include "screens/town/BuildingModel.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"

namespace Tarnwick {
namespace {

// At level 5 of 5 this is true. A building with no definition, no max level or no entity yet
// counts as below the maximum, so its button stays.
bool IsAtMaxLevel(const BuildingModel& building) {
    return building.Definition && building.Definition->MaxLevel && building.Entity &&
           building.Entity->LevelState >= *building.Definition->MaxLevel;
}

}  // namespace

void BuildButtonSetter::Describe(TypeBuilder<BuildButtonSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(ButtonContainer), FIELD(BuildButton), FIELD(CollectionTarget),
                                  FIELD(MaxLevelNote));
}

Task<> BuildButtonSetter::Setup(Ref<EventBuilder> events, Ref<BuildingModel> building) {
    const Ref<BuildButtonSetter> self(this);
    if (!building) co_return;
    const bool atMaxLevel = IsAtMaxLevel(*building);
    if (MaxLevelNote) MaxLevelNote->SetActive(atMaxLevel);
    if (atMaxLevel) {
        if (ButtonContainer) ButtonContainer->SetActive(false);
        co_return;
    }
    // Needed when the same setter was last used for a building at its max level, which hid the
    // container.
    if (ButtonContainer) ButtonContainer->SetActive(true);
    if (!BuildButton) co_return;
    const Transactions price = building->GetCurrentBuildPrice();
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    const auto answer = wallet ? wallet->HasEnoughCurrency(price) : nullptr;
    // No wallet, no answer and an answer with an error all count as unable to pay.
    const bool hasEnoughResource = answer && !answer->HasError();
    const Weak<BuildButtonSetter> weak(this);
    // The handler may outlive this component, so it holds it weakly and a late tap does nothing.
    BuildButton->AddEventTrigger(this, [weak, events, building, hasEnoughResource] {
        const auto setter = weak.Lock();
        if (!setter) return;
        if (!hasEnoughResource) {
            if (const auto toasts = CommonLocator::TryGet<IToastManager>())
                toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/States/Shared/NotEnoughResources"));
            return;
        }
        // Read at the tap: the town sets the landing point just after it starts this set-up.
        LevelUpBuildingEvent event;
        event.Building = building;
        event.CurrencyAnimationSource = setter->BuildButton ? setter->BuildButton->IconPosition() : nullptr;
        event.CurrencyAnimationTarget = setter->CollectionTarget;
        if (events) events->FireEvent(event);
    });
    // The button looks disabled but must still take taps, or the message about missing resources
    // could not appear.
    BuildButton->SetState(hasEnoughResource ? ButtonState::Default : ButtonState::DisabledWithInteraction);
    const std::string label = LocalizationExtensions::ToLocalized("UI/Buttons/Upgrade");
    if (price.size() == 1) {
        co_await BuildButton->SetupButton(label, price.front()->DefinitionId(), price.front()->Amount);
    } else {
        // Several currencies cannot share one amount: the button shows its label alone.
        co_await BuildButton->SetupButton(label, 0, price.empty() ? 0 : price.front()->Amount, std::string());
    }
}

void BuildingProgressSlider::Describe(TypeBuilder<BuildingProgressSlider> type) {
    type.Base<Behaviour>().Fields(FIELD(currencySlider));
}

void BuildingProgressSlider::SetupBuildingProgress(const BuildingModelMap& buildings) {
    if (!currencyApi) currencyApi = CommonLocator::TryGet<ICurrencyApi>();
    if (!currencySlider) return;
    const auto sliderObject = currencySlider->GetSceneObject();
    // Hidden first, so that the return without a target below leaves it hidden.
    sliderObject->SetActive(false);
    const int64_t currency = currencySlider->Currency.DefinitionId;
    const auto held = currencyApi ? currencyApi->GetCurrencyByDefinitionId(currency) : nullptr;
    const int32_t balance = held ? held->Amount : 0;
    // Larger than a real price is expected to be, so the first price found replaces it through
    // std::min; if it is still there after the loop, no price was found.
    constexpr int32_t None = std::numeric_limits<int32_t>::max();
    int32_t target = None;
    for (const auto& [id, building] : buildings) {
        // Locked buildings are skipped too, so a cheap one that cannot be upgraded yet does not
        // set the target.
        if (!building || !building->IsUnlocked || IsAtMaxLevel(*building)) continue;
        const Transactions price = building->GetCurrentBuildPrice();
        // Takes the first cost in the slider's currency. With upgrades at 500 and 300 the target
        // is 300, and a balance of 120 shows as 120 of 300; a building that costs other currencies
        // adds nothing.
        const auto entry = std::ranges::find_if(
            price, [currency](const auto& cost) { return cost && cost->DefinitionId() == currency; });
        if (entry != price.end()) target = std::min(target, (*entry)->Amount);
    }
    if (target == None) return;
    currencySlider->SetProgressBarValues(balance, target, true);
    sliderObject->SetActive(true);
}

void RegisterBuildButtonSetter() {
    RegisterTypes<BuildButtonSetter, BuildingProgressSlider>();
}

}  // namespace Tarnwick
