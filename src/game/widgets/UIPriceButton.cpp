/*
 * Fills a button with one of three price forms: a game currency looked up by id, an icon given by
 * key, or a ready text for real money. The two asynchronous forms first let ShowPricePart decide
 * whether a price is shown, and end there if it is not. Otherwise they write the label, wait for
 * the icon and put the amount in last. Serialized parts may be unset, so each is tested before
 * use.
 */
#include "game/widgets/UIPriceButton.h"
#include "runtime/TypeInfo.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

void UIPriceButton::Describe(TypeBuilder<UIPriceButton> type) {
    type.Base<UIButton>().Fields(FIELD(priceParent), FIELD(amountText), FIELD(iconImage));
}

Ref<Transform> UIPriceButton::IconPosition() const {
    return iconImage ? iconImage->GetTransform() : nullptr;
}

// An empty custom text still counts as custom and gives an empty string, not the number.
std::string UIPriceButton::AmountTextOf(int32_t amount, const std::optional<std::string>& customAmount) {
    return customAmount ? *customAmount : Format("{0:N0}", amount);
}

// With amount 0, no custom text or an empty one hides the price, while "Free" shows it. Amount 5
// is shown whatever the text.
bool UIPriceButton::HidesPrice(int32_t amount, const std::optional<std::string>& customAmount) const {
    return amount == 0 && (!customAmount || customAmount->empty());
}

void UIPriceButton::WriteAmount(int32_t amount, const std::optional<std::string>& customAmount) {
    if (amountText) SetLocalized(amountText, AmountTextOf(amount, customAmount));
}

bool UIPriceButton::ShowPricePart(int32_t amount, const std::optional<std::string>& customAmount) {
    const bool shown = !HidesPrice(amount, customAmount);
    if (priceParent) priceParent->SetActive(shown);
    if (!shown) WriteAmount(amount, customAmount);
    return shown;
}

Task<> UIPriceButton::SetupButton(std::string label, int64_t currencyId, int32_t amount,
                                  std::optional<std::string> customAmount) {
    // Keeps the button alive while the icon loads, since members are used after the wait.
    const Ref<UIPriceButton> self(this);
    if (!ShowPricePart(amount, customAmount)) co_return;
    if (iconImage) iconImage->GetSceneObject()->SetActive(true);
    if (LabelComponent()) SetLocalized(LabelComponent(), label);
    // A repeat call for the remembered currency skips the lookup and the load.
    if (cachedSprite.first != currencyId && iconImage) {
        // The image stays off during the load, so the previous currency's icon is not seen beside
        // the new price. With no definition found it remains off.
        iconImage->SetEnabled(false);
        const auto content = CommonLocator::TryGet<IVersionContent>();
        if (const auto currency = content ? content->Find<CurrencyDefinition>(currencyId) : nullptr) {
            co_await iconImage->SetImage(currency->Asset2DKey);
            // Stored after the wait, so a load that throws does not mark this currency as loaded.
            cachedSprite = {currencyId, iconImage->GetSprite()};
            iconImage->SetEnabled(true);
        }
    }
    WriteAmount(amount, customAmount);
}

Task<> UIPriceButton::SetupIconButton(std::optional<std::string> label, std::string iconKey, int32_t amount,
                                      std::optional<std::string> customAmount) {
    const Ref<UIPriceButton> self(this);
    if (!ShowPricePart(amount, customAmount)) co_return;
    if (label && LabelComponent()) SetLocalized(LabelComponent(), *label);
    if (iconImage) {
        iconImage->SetEnabled(false);
        // An empty key leaves the image off, and the amount is still written.
        if (!iconKey.empty()) {
            co_await iconImage->SetImage(iconKey);
            iconImage->SetEnabled(true);
        }
    }
    WriteAmount(amount, customAmount);
}

// Hides the icon's whole object, not just its image. SetupButton turns that object on again when
// it shows a price.
void UIPriceButton::SetupIAPButton(std::string label) {
    if (priceParent) priceParent->SetActive(true);
    if (iconImage) iconImage->GetSceneObject()->SetActive(false);
    if (amountText) SetLocalized(amountText, label);
}

}  // namespace Tarnwick
