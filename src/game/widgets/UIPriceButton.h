// The game's buy button: beside its label, a price in a currency of the game (its icon and an amount) or a price in
// real money as the store writes it. Its icon's place is where currency animations of a purchase start.
#pragma once

#include <optional>
#include <utility>

#include "ui/elements/UIButton.h"

namespace Quorvel {
class UIAddressableImage;
}  // namespace Quorvel

namespace Tarnwick {

class UIPriceButton final : public UIButton {
public:
    static void Describe(TypeBuilder<UIPriceButton> type);

    /// A price of 0 without a custom text hides the price. The icon loads only when the currency changes.
    Task<> SetupButton(std::string label, int64_t currencyId, int32_t amount,
                       std::optional<std::string> customAmount = std::nullopt);
    /// The same with the icon's sprite key. This form neither shows the icon's object nor remembers the currency.
    Task<> SetupIconButton(std::optional<std::string> label, std::string iconKey, int32_t amount,
                           std::optional<std::string> customAmount = std::nullopt);
    /// A price in real money, in place of the amount and without an icon.
    void SetupIAPButton(std::string label);

    Ref<Transform> IconPosition() const;
    const Ref<Label>& AmountText() const { return amountText; }
    /// The amount as the button writes it: the custom text when there is one, else with thousands separators.
    static std::string AmountTextOf(int32_t amount, const std::optional<std::string>& customAmount);

private:
    bool HidesPrice(int32_t amount, const std::optional<std::string>& customAmount) const;
    /// Shows the price's part of the button, or hides it and writes what stands in its place; false when hidden.
    bool ShowPricePart(int32_t amount, const std::optional<std::string>& customAmount);
    void WriteAmount(int32_t amount, const std::optional<std::string>& customAmount);

    Ref<SceneObject> priceParent;
    Ref<Label> amountText;
    Ref<UIAddressableImage> iconImage;
    std::pair<int64_t, Ref<Sprite>> cachedSprite{0, nullptr};
};

}  // namespace Tarnwick
