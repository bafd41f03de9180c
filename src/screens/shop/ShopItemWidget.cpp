/*
 * Binds a shop card to one store item and keeps its purchase control in step with the item's
 * state. Setup stores the model and layout element, fills the texts, ribbons and pity counter,
 * then picks a claimed label, claim button, real-money price or in-game price before handing over
 * to the mods. AddEventTriggers turns button presses into purchase events that read the current
 * model when fired. RefreshAfterPurchase runs the mods' two hooks around another Setup. OnUpdate
 * runs down the tap block and calls Setup again when a claimed item becomes available, so Setup
 * must cope with being run repeatedly on the same card.
 */
#include "screens/shop/ShopItemWidget.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/UIAdButton.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/rewards/client/PityApi.h"
#include "game_logic/rewards/shared/Pity.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/tutorial/PointerModule.h"

namespace Tarnwick {
namespace {

// Null when no content is registered, so callers test the result before looking anything up.
Ref<IVersionContent> Content() {
    return CommonLocator::TryGet<IVersionContent>();
}

/// The text of the pity counter, for the guaranteed rewards of gear.
std::string PityText(const PityDefinition& pity, int32_t remainingPulls) {
    // Any other kind of guaranteed reward gives an empty string, which blanks the label.
    const auto& reward = pity.GuaranteedReward;
    if (!As<GearTemplateGuaranteedReward>(reward) && !As<GearItemGuaranteedReward>(reward)) return {};
    return LocalizationExtensions::ToLocalized(pity.Description, {{"pulls", std::to_string(remainingPulls)}});
}

}  // namespace

void PityComponent::Describe(TypeBuilder<PityComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(PityDescription));
}

void BackgroundStyle::Describe(TypeBuilder<BackgroundStyle> type) {
    type.Fields(FIELD(BackgroundColor), FIELD(GradientColor));
}

// The sale list replaces the regular one as a whole; entries are not merged. The result refers
// into the item's definition, so it must not be kept longer than that definition.
const std::vector<Ref<CurrencyTransactionDefinition>>& ShopExtensions::GetCurrentInGamePrice(
    const IStoreItemModel& model) {
    const auto& definition = *model.Definition();
    return definition.InGameSalePrice.empty() ? definition.InGamePrice : definition.InGameSalePrice;
}

// Only what a template sets is listed. Working state such as the model, the element, the collected
// mods and the cooldown is left out, because Setup and the update fill it.
void ShopItemWidget::Describe(TypeBuilder<ShopItemWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(dontAutohide), FIELD(bgImage), FIELD(optionalBgImage), FIELD(itemName),
                                  FIELD(descriptionName), FIELD(pityComponent), FIELD(itemRibbonSale),
                                  FIELD(itemRibbonFree), FIELD(itemRibbonText), FIELD(buyButton),
                                  FIELD(playerCurrencyAmountShown), FIELD(claimButton), FIELD(claimedLabel),
                                  FIELD(adButton), FIELD(ignoreClaimTimer), FIELD(adNotification),
                                  FIELD(skipConfirmation), FIELD(forceReload), FIELD(touchBlockDuration));
}

Ref<UIButton> ShopItemWidget::BuyButton() const {
    return buyButton;
}

const std::vector<Ref<AShopItemWidgetMod>>& ShopItemWidget::Mods() {
    // A separate flag, because a card without mods has an empty list and would otherwise search
    // again on every call. A mod added to the object after the first call is not picked up.
    if (!modsCollected) {
        itemMods = GetSceneObject()->GetComponents<AShopItemWidgetMod>();
        modsCollected = true;
    }
    return itemMods;
}

Task<> ShopItemWidget::Setup(Ref<IStoreItemModel> model, Ref<StoreItemElement> newElement) {
    // Holds the card alive while the coroutine is suspended in the waits at the end.
    const Ref<ShopItemWidget> self(this);
    itemModel = std::move(model);
    // The element is never null after this, so the reads below need no test.
    element = newElement ? std::move(newElement) : Make<StoreItemElement>();
    if (!itemModel) co_return;
    const auto definition = itemModel->Definition();
    const auto content = Content();
    const auto settings = content ? content->GetFirst<GameSettingsDefinition>() : nullptr;
    // Must be set before the purchase control is chosen, since ToggleBuyButtons compares prices
    // with it through IsPaidWithAdvertisement. Zero means that the settings name no such currency.
    internalAdCurrencyId = settings ? settings->InternalAdCurrency.DefinitionId : 0;

    // An id of 0 means the element names no advertisement, and the button then keeps the one it
    // has.
    if (adButton && element->OptionalAdActivity.DefinitionId != 0)
        adButton->SetAdActivityDefinitionId(element->OptionalAdActivity.DefinitionId);
    if (itemRibbonText) {
        // A sale tag wins over a sale value. With no tag and a value of 25, the text is filled
        // with "25" as its percentage.
        if (!element->OptionalSaleTag.empty()) {
            SetLocalized(itemRibbonText, LocalizationExtensions::ToLocalized(element->OptionalSaleTag));
        } else if (element->OptionalSaleValue) {
            SetLocalized(itemRibbonText, LocalizationExtensions::ToLocalized(
                                             "Shop/OptionalSaleTag/Sale_70_Value",
                                             {{"salePercentage", std::to_string(*element->OptionalSaleValue)}}));
        }
    }
    SetupTexts(*definition);
    const bool claimed = itemModel->IsCurrentlyClaimed();
    SetActive(itemRibbonSale, !claimed && definition->Sale);
    SetActive(itemRibbonFree, !claimed && itemModel->IsFree());
    SetupPity(*definition);

    // The background, price and mods are all started before any is awaited, so they load side by
    // side and a slow image does not hold up the buttons.
    std::vector<Task<>> started;
    if (!element->Background.Asset2DKey.empty()) started.push_back(SetupBackground(element->Background.Asset2DKey));
    // The order matters: a claimed item shows its label even if it is free, and a free item shows
    // the claim button before any price is considered.
    if (claimed) {
        ToggleBuyButtons(false, false, true);
    } else if (itemModel->IsFree()) {
        if (claimButton) {
            ToggleBuyButtons(false, true, false);
        } else {
            Log::Error("Missing Claim button on a shop item widget");
        }
    } else if (StoreItemDefinitionExtensions::IsIAP(*definition)) {
        SetupRealMoney();
    } else {
        started.push_back(SetupInGamePrice());
    }
    // Mods start after the purchase control is chosen, so a mod that changes the buttons is not
    // undone by ToggleBuyButtons.
    for (const auto& mod : Mods()) {
        if (mod) started.push_back(mod->Setup(itemModel, self));
    }
    if (claimButton) {
        // Inactive children are searched too, because the claim button may just have been hidden.
        // Otherwise an existing anchor could be missed and a second one added at each Setup.
        auto anchor = claimButton->GetSceneObject()->FindInChildren<Ftue::PointerAnchorRef>(Inactive::Include);
        if (!anchor) {
            anchor = claimButton->GetSceneObject()->AddComponent<Ftue::PointerAnchorRef>();
            anchor->SetAssociatedButton(claimButton);
        }
        // Registering again would drop a pointer that a tutorial shows on it.
        if (anchor->Id() != definition->Name) anchor->ChangeId(definition->Name);
    }
    if (adButton) adButton->InitGameContext(std::string(), "store", definition->Name);
    for (auto& task : started) co_await task;
}

void ShopItemWidget::SetupTexts(const IStoreItemDefinition& definition) {
    // Without a display name the raw definition name is shown, unlocalized. A missing description
    // clears its label, so a card that is set up again does not keep the previous item's text.
    if (itemName) {
        SetLocalized(itemName, definition.DisplayName.empty()
                                   ? definition.Name
                                   : LocalizationExtensions::ToLocalized(definition.DisplayName));
    }
    if (descriptionName) {
        SetLocalized(descriptionName, definition.Description.empty()
                                          ? std::string()
                                          : LocalizationExtensions::ToLocalized(definition.Description));
    }
}

void ShopItemWidget::SetupPity(const IStoreItemDefinition& definition) {
    if (!pityComponent) return;
    const auto content = Content();
    const auto table = content ? content->Find<RewardTableDefinition>(definition.RewardTable.DefinitionId) : nullptr;
    Ref<RewardRowDefinition> pityRow;
    if (table) {
        // The first row that has a pity definition decides; later ones are ignored.
        for (const auto& row : table->RewardRowDefinitions) {
            if (row && row->PityDefinition.DefinitionId != 0) {
                pityRow = row;
                break;
            }
        }
    }
    SetActive(pityComponent, pityRow != nullptr);
    if (!pityRow) return;
    const auto pityApi = CommonLocator::TryGet<IPityApi>();
    const auto entity = pityApi ? pityApi->GetEntityByDefinition(pityRow->PityDefinition.DefinitionId) : nullptr;
    // Content needs no test here: a pity row can only have been found through it.
    const auto pity = content->Find<PityDefinition>(pityRow->PityDefinition.DefinitionId);
    if (!entity || !pity || !pityComponent->PityDescription) return;
    // Shows what is left, not what was done: a target of 50 with 12 pulls made gives 38.
    SetLocalized(pityComponent->PityDescription, PityText(*pity, entity->TargetPulls - entity->CurrentPulls));
}

void ShopItemWidget::SetupRealMoney() {
    if (!buyButton) return;
    ToggleBuyButtons(true, false, false);
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const std::string price = store ? store->GetPriceText(*itemModel) : std::string();
    // An empty price text covers both a missing store and a price it cannot give. The button then
    // stays visible but disabled, and the other branch sets the default state again because an
    // earlier Setup may have disabled it.
    if (!price.empty()) {
        buyButton->SetupIAPButton(price);
        buyButton->SetState(UIButtonState::Default);
    } else {
        buyButton->SetupIAPButton(LocalizationExtensions::ToLocalized(STR_UNAVAILABLE_TEXT_ID));
        buyButton->SetState(UIButtonState::Disabled);
    }
}

Task<> ShopItemWidget::SetupInGamePrice() {
    if (!buyButton) co_return;
    const Ref<ShopItemWidget> self(this);
    ToggleBuyButtons(true, false, false);
    const auto& price = ShopExtensions::GetCurrentInGamePrice(*itemModel);
    // Only the first entry of the price is shown on the button.
    if (price.empty() || !price.front()) co_return;
    const auto& entry = *price.front();
    const auto content = Content();
    const auto currency = content ? content->Find<CurrencyDefinition>(entry.DefinitionId()) : nullptr;
    if (!currency) {
        Log::Error("Failed to find currency definition " + entry.CurrencyDefinitionId.ToString());
        co_return;
    }
    bool showsOwned = false;
    for (const auto& shown : playerCurrencyAmountShown) showsOwned = showsOwned || shown.DefinitionId == currency->Id;
    std::optional<std::string> custom;
    if (showsOwned) {
        const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
        const auto owned = wallet ? wallet->GetCurrencyByDefinitionId(currency->Id) : nullptr;
        // Owned against cost: 30 owned at a price of 50 reads "30/50", and a currency missing from
        // the wallet counts as 0. For other currencies the custom text stays unset.
        custom = Format("{0}/{1}", owned ? owned->Amount : 0, entry.Amount);
    }
    co_await buyButton->SetupButton(std::string(), currency->Id, entry.Amount, custom);
}

bool ShopItemWidget::IsPaidWithAdvertisement() const {
    // Without this test, a price entry with id 0 would match an unset advertisement currency.
    if (!itemModel || internalAdCurrencyId == 0) return false;
    for (const auto& entry : itemModel->Definition()->InGamePrice) {
        if (entry && entry->DefinitionId() == internalAdCurrencyId) return true;
    }
    return false;
}

void ShopItemWidget::ToggleBuyButtons(bool buy, bool claim, bool claimed) {
    // Everything is switched off first, so a control from an earlier Setup cannot remain beside
    // the new one. Passing false three times hides them all.
    SetActive(buyButton, false);
    SetActive(adButton, false);
    if (adNotification) adNotification->SetActive(false);
    SetActive(claimButton, false);
    SetActive(claimedLabel, claimed);
    if (buy) {
        // A request to buy shows either the advertisement button with its dot or the price button,
        // never both.
        if (IsPaidWithAdvertisement()) {
            SetActive(adButton, true);
            if (adNotification) adNotification->SetActive(true);
        } else {
            SetActive(buyButton, true);
        }
    }
    if (claim) SetActive(claimButton, true);
    const AvailabilityDefinition* availability = nullptr;
    if (itemModel && itemModel->Definition()->AvailabilityDefinition)
        availability = &*itemModel->Definition()->AvailabilityDefinition;
    // Assigned on every call, so showing the item as unclaimed also ends the wait for a new day.
    // Daily items wait for the model to change, while repeatable ones count down from their last
    // purchase.
    awaitingNewDay = claimed && availability && availability->TimeLimitMode == TimeLimitMode::Daily;
    if (claimed && claimedLabel && !ignoreClaimTimer && availability &&
        availability->TimeLimitMode == TimeLimitMode::Repeatable) {
        countdown = true;
    }
}

void ShopItemWidget::DisableNotifications(bool notification, bool freeRibbon, bool saleRibbon) {
    // True hides an element; false leaves it as it is and does not show it.
    if (notification && adNotification) adNotification->SetActive(false);
    if (freeRibbon && itemRibbonFree) itemRibbonFree->SetActive(false);
    if (saleRibbon && itemRibbonSale) itemRibbonSale->SetActive(false);
}

void ShopItemWidget::ShowAdNotification(bool shown) {
    if (adNotification) adNotification->SetActive(shown);
}

void ShopItemWidget::Hide() {
    // The card goes inactive before its siblings are checked, so it does not count itself as a
    // card still showing.
    GetSceneObject()->SetActive(false);
    const auto parent = GetTransform()->GetParent();
    if (!parent) return;
    for (const auto& child : parent->GetChildren()) {
        const auto widget = child->GetSceneObject()->GetComponent<ShopItemWidget>();
        if (widget && child->GetSceneObject()->IsActiveSelf()) return;
    }
    parent->GetSceneObject()->SetActive(false);
}

void ShopItemWidget::Clear() {
    // Drops the callback, so an advertisement that finishes after release buys nothing through
    // this card.
    if (adButton) adButton->AdWatched = nullptr;
    for (const auto& mod : Mods()) {
        if (mod) mod->Clear();
    }
}

BuyShopItemEvent ShopItemWidget::PurchaseOfCurrentItem(bool skipConfirm, bool reloadTab) {
    // Reads the model at the time of the press. That is why the buttons are bound once and still
    // buy the right item after Setup or SetItemModel has changed it.
    return BuyShopItemEvent(itemModel, Ref<ShopItemWidget>(this), 1, skipConfirm, reloadTab);
}

bool ShopItemWidget::TakeTap() {
    // The cooldown belongs to the card, so a tap on one button also blocks the others that go
    // through here.
    if (touchBlockCooldown > 0) return false;
    touchBlockCooldown = touchBlockDuration;
    return true;
}

void ShopItemWidget::AddEventTriggers(Ref<EventBuilder> eventBuilder, std::function<void()> customAction) {
    events = eventBuilder;
    const auto fire = [this](bool skipConfirm, bool reloadTab) {
        if (!TakeTap()) return;
        if (const auto bus = events.Lock()) bus->FireEvent(PurchaseOfCurrentItem(skipConfirm, reloadTab));
    };
    if (buyButton) buyButton->AddEventTrigger(this, [fire, this] { fire(skipConfirmation, forceReload); });
    if (claimButton) claimButton->AddEventTrigger(this, [fire, this] { fire(skipConfirmation, forceReload); });
    if (adButton) {
        // The advertisement button stores this callback, so a weak reference keeps it from holding
        // the card alive. It skips TakeTap, as the end of an advertisement is not a tap, and it
        // skips the confirmation.
        const Weak<ShopItemWidget> weak(this);
        adButton->AdWatched = [weak](const Ref<IAdActivity>&) {
            const auto widget = weak.Lock();
            if (!widget) return;
            if (const auto bus = widget->events.Lock()) bus->FireEvent(widget->PurchaseOfCurrentItem(true, false));
        };
    }
    const Ref<ShopItemWidget> self(this);
    for (const auto& mod : Mods()) {
        if (mod) mod->AddEventTriggers(eventBuilder, self, customAction);
    }
}

Task<> ShopItemWidget::RefreshAfterPurchase() {
    const Ref<ShopItemWidget> self(this);
    // Every hook of this phase finishes before the model is read below, so a mod may swap the
    // model with SetItemModel here and the following Setup shows the new one.
    std::vector<Task<>> before;
    for (const auto& mod : Mods()) {
        if (mod) before.push_back(mod->BeforeRefreshAfterPurchase(self));
    }
    for (auto& task : before) co_await task;
    // Without a model or its item the card is not set up again, but the closing hooks still run.
    if (itemModel && itemModel->Item()) co_await Setup(itemModel, element);
    std::vector<Task<>> after;
    for (const auto& mod : Mods()) {
        if (mod) after.push_back(mod->AfterRefreshAfterPurchase(self));
    }
    for (auto& task : after) co_await task;
}

Task<> ShopItemWidget::SetupBackground(std::string assetKey) {
    // Without the main image the optional one is not loaded either.
    if (!bgImage) return CompletedTask();
    const Ref<UIAddressableImage> second = optionalBgImage;
    auto first = bgImage->SetImage(assetKey);
    if (!second) return first;
    // The tasks are passed as parameters, not captured: parameters live in the coroutine's frame,
    // while captures would die with the temporary lambda at its first suspension. Both images are
    // already requested before the first wait.
    return [](Task<> a, Task<> b) -> Task<> {
        co_await a;
        co_await b;
    }(std::move(first), second->SetImage(assetKey));
}

void ShopItemWidget::OnUpdate() {
    // Stops at zero, where TakeTap accepts again. With the default block of 0.5 seconds and frames
    // of 0.25, that is two frames.
    touchBlockCooldown = std::max(0.f, touchBlockCooldown - FrameTime::Delta());
    // The day changed with the shop open: the daily item can be had again.
    if (awaitingNewDay && itemModel && !itemModel->IsCurrentlyClaimed()) {
        // Cleared before Setup, so the next frame does not start it again while it is still
        // running.
        awaitingNewDay = false;
        Setup(itemModel, element).Forget();
        return;
    }
    if (!countdown || !itemModel || !claimedLabel) return;
    const auto item = itemModel->Item();
    const auto& availability = itemModel->Definition()->AvailabilityDefinition;
    const auto time = CommonLocator::TryGet<ITime>();
    if (!item || !item->Availability || !availability || !time) return;
    // A purchase at 10:00 with 90 minutes ends at 11:30, so at 11:15 the label shows the 15
    // minutes left.
    const DateTime end = item->Availability->LastPurchaseTime + TimeSpan::FromMinutes(availability->TimeMinutes);
    const TimeSpan remaining = end - time->DateTime();
    if (remaining <= TimeSpan::Zero) {
        // Stopped before Setup. If the model still counts as claimed then, ToggleBuyButtons starts
        // the countdown again.
        countdown = false;
        Setup(itemModel, element).Forget();
        return;
    }
    if (const auto formatting = CommonLocator::TryGet<IFormattingManager>())
        SetLocalized(claimedLabel, formatting->FormatTime(remaining));
}

}  // namespace Tarnwick
