/*
 * Fills a skin's card and shows the skin's figure. For a card, SetupData loads the picture and
 * price and notes whether the skin is sold, SetupState then picks the button and the selected
 * mark, and SetupView adds the preview marks on top; they build on each other in that order.
 * CharacterWidget keeps the figures it has loaded by skin id and lets one switch run at a time.
 */
#include "game/widgets/CharacterWidgets.h"

#include "data/assets/IAssetManager.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Graphic.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

// CharacterCard

void CharacterCard::Describe(TypeBuilder<CharacterCard> type) {
    type.Base<Poolable>().Fields(FIELD(image), FIELD(selectedLabel), FIELD(viewLabel), FIELD(lockedLabel),
                                 FIELD(selectedBorder), FIELD(viewBorder), FIELD(lockedBorder), FIELD(currencyIcon),
                                 FIELD(cost), FIELD(desaturatedMaterial), FIELD(BuyButton), FIELD(EquipButton),
                                 FIELD(ViewButton));
}

// Settles whether the skin can be bought, which SetupState reads, so await this first. A skin
// without a store item, or one whose item is not in the content, is not for sale; its price
// widgets are left as they were.
Task<> CharacterCard::SetupData(Ref<ISkinDefinition> skin) {
    skinDefinition = skin;
    if (image) co_await image->SetImage(skin ? skin->CardIcon.Asset2DKey : std::string());
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto storeItem = skin && skin->OptionalStoreItem.DefinitionId != 0 && content
                               ? content->Find<IStoreItemDefinition>(skin->OptionalStoreItem.DefinitionId)
                               : nullptr;
    if (!storeItem) {
        buyable = false;
        co_return;
    }
    buyable = true;
    if (!storeItem->IsIAP()) {
        // Only the first in-game price is shown. An item with an empty price list shows 0 and gets
        // an empty icon key.
        const auto price = storeItem->InGamePrice.empty() ? nullptr : storeItem->InGamePrice.front();
        const auto currency = price ? price->CurrencyDefinitionId.GetOrDefault() : nullptr;
        if (currencyIcon) {
            co_await currencyIcon->SetImage(currency ? currency->Asset2DKey.Asset2DKey : std::string());
            SetActive(currencyIcon, true);
        }
        if (cost) cost->SetText(std::to_string(price ? price->Amount : 0));
        co_return;
    }
    // A real-money price comes from the store as finished text, so no currency icon goes with it.
    // Without a store model the label reads as unavailable.
    SetActive(currencyIcon, false);
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto model = store ? store->GetStoreItemModel(storeItem->Id) : nullptr;
    if (cost) {
        SetLocalized(
            cost, model ? store->GetPriceText(*model) : LocalizationExtensions::ToLocalized(STR_UNAVAILABLE_TEXT_ID));
    }
}

// Being Buyable is not enough for the buy button: SetupData must have found a store item too. The
// preview marks are cleared here, so SetupView has to follow if the card is being previewed.
void CharacterCard::SetupState(CardAvailability availability) {
    SetActive(BuyButton, availability == CardAvailability::Buyable && buyable);
    SetActive(EquipButton, availability == CardAvailability::Equippable);
    SetActive(selectedLabel, availability == CardAvailability::Selected);
    SetActive(selectedBorder, availability == CardAvailability::Selected);
    for (const auto& mark : {viewLabel, viewBorder, lockedLabel, lockedBorder}) SetActive(mark, false);
    currentAvailability = availability;
}

void CharacterCard::SetupView(bool visible) {
    // Relies on the order of CardAvailability: Selected = 0 and Equippable = 1 are owned, Buyable
    // = 2 and Unknown = 3 are not.
    const bool owned = static_cast<int32_t>(currentAvailability) < 2;
    SetActive(viewLabel, visible && owned);
    SetActive(viewBorder, visible && owned);
    SetActive(lockedLabel, visible && !owned);
    SetActive(lockedBorder, visible && !owned);
    // Follows ownership alone, so a skin not owned is greyed even while no preview mark is shown.
    if (image) image->Material = owned ? nullptr : desaturatedMaterial;
}

// CharacterWidget

void CharacterWidget::Describe(TypeBuilder<CharacterWidget> type) {
    type.Base<Behaviour>();
}

void CharacterWidget::OnCreated() {
    assetManager = CommonLocator::TryGet<IAssetManager>();
}

Task<> CharacterWidget::SetPreview(Ref<ISkinDefinition> skin) {
    const Ref<CharacterWidget> self(this);
    // Calls made during a switch wait here for their turn. The skin is compared after the wait,
    // because the switch before may already have shown the same one.
    co_await WaitUntil([self] { return !self->equipping; });
    if (!skin || skin->Id == activeCharacter) co_return;
    equipping = true;
    if (const auto shown = shownCharacters.find(activeCharacter); shown != shownCharacters.end())
        SetActive(shown->second, false);
    // A figure loaded earlier is simply made visible again, without another load.
    if (const auto known = shownCharacters.find(skin->Id); known != shownCharacters.end()) {
        SetActive(known->second, true);
        activeCharacter = skin->Id;
        equipping = false;
        co_return;
    }
    try {
        if (!assetManager) assetManager = CommonLocator::TryGet<IAssetManager>();
        const auto instance = assetManager ? co_await assetManager->InstantiateAsyncUnderParent(
                                                 skin->GearWindowAsset.Asset3DKey, GetTransform())
                                           : nullptr;
        if (instance) {
            instance->GetTransform()->SetLocalPosition(Vector3(0, 0, 0));
            shownCharacters[skin->Id] = instance;
        }
        activeCharacter = skin->Id;
    } catch (...) {
        // A figure that failed to load must not hold back every later preview.
        equipping = false;
        throw;
    }
    equipping = false;
}

}  // namespace Tarnwick
