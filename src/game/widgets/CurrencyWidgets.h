// The small components through which the meta screens show amounts of currency, each with the currency's icon: one
// amount, the owned amount of one currency, a list of amounts, a cost against the owned amount, and a slider. They
// read the wallet and the currency table when asked and store nothing.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "data/assets/Poolable.h"
#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/tween/Tween.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class Label;
class Slider;
class UIAddressableImage;
}  // namespace Quorvel

namespace Tarnwick {

/// An element that reads its data again and shows it.
class IUIElementRefreshable : public virtual Object {
public:
    virtual Task<> Refresh() = 0;
};

/// The text of a number, for the counters that count up as rewards land.
class NumberToTextFormatter : public Behaviour {
public:
    virtual std::string Format(int32_t number) const = 0;
};

/// Amounts of currency: shortened (12.3K) when asked, at most 7 characters.
class SoftCurrencyFormatter final : public NumberToTextFormatter {
public:
    static void Describe(TypeBuilder<SoftCurrencyFormatter> type);

    std::string Format(int32_t number) const override;

    bool useShortFormat = false;
};

/// One amount with the icon of its currency. Pooled; keeps the currency it shows so that a repeat loads nothing.
class CurrencyWidget : public Poolable {
public:
    static void Describe(TypeBuilder<CurrencyWidget> type);

    /// The icon loads only when the currency changes; an unknown currency keeps the icon shown.
    Task<Ref<CurrencyWidget>> SetAsync(int32_t amount, int64_t currencyId);
    /// Takes effect at the next SetAsync.
    void UseShortFormat(bool value) { useShortFormat = value; }
    void SetDefaultIconScale();
    const Ref<UIAddressableImage>& Icon() const { return icon; }
    int64_t CurrentCurrencyId() const { return currentCurrencyId; }

protected:
    bool useShortFormat = false;
    Ref<UIAddressableImage> icon;
    Ref<Label> label;

private:
    int64_t currentCurrencyId = 0;
};

/// Shows how much of its currency the player owns: the top bar's counters, the quest track's points.
class CurrencyOwnedWidget final : public CurrencyWidget, public IUIElementRefreshable {
public:
    static void Describe(TypeBuilder<CurrencyOwnedWidget> type);

    int64_t CurrencyId() const { return currency.DefinitionId; }
    /// Yields the amount shown; 0 without a wallet.
    Task<int32_t> SetOwnedAsync();
    Task<> Refresh() override;

    Selection<ICurrencyDefinition> currency;
};

/// One widget for each (amount, currency) pair; spare widgets of a longer list are hidden.
class CurrenciesWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<CurrenciesWidget> type);

    Task<> SetAsync(std::vector<std::pair<int32_t, int64_t>> currencies);
    /// On every widget there is now.
    void UseShortFormat(bool value);
    void SetDefaultIconScale();

protected:
    void OnCreated() override;

private:
    void Prepare();

    Ref<Transform> root;
    Ref<CurrencyWidget> currencyWidgetPrefab;
    UIContentLoader<CurrencyWidget> currencyWidgets;
    bool prepared = false;
};

/// A cost against the owned amount ("120/300"), on a second label when the player cannot afford it, and "Free" for a
/// cost of nothing; or, in its other mode, a real-money price.
class CurrencyCostWithOwnedWidget final : public Behaviour, public IUIElementRefreshable {
public:
    static void Describe(TypeBuilder<CurrencyCostWithOwnedWidget> type);

    /// With the count animation the shown cost counts over 0.3 s from the one shown before.
    Task<> SetAsync(int32_t cost, int64_t currencyId, bool showIcon);
    /// A price text as the store gives it, already localized. Leaves the label's active state as it was.
    void SetIAP(std::string priceText);
    /// Draws again against what the wallet holds now.
    Task<> Refresh() override;

    int32_t CurrentCost() const { return currentCost; }

private:
    void UpdateLabels(int32_t cost, int32_t owned);

    Ref<UIAddressableImage> icon;
    Ref<Label> label;
    bool showInsufficientAmount = false;
    Ref<Label> insufficientLabel;
    bool useCountAniamtion = false;
    int64_t currentCurrencyId = 0;
    int32_t currentCost = 0;
    Tween countTween;
};

/// A slider with its value as text and the icon of a currency: a building's progress.
class UICurrencySlider final : public Behaviour {
public:
    static void Describe(TypeBuilder<UICurrencySlider> type);

    /// Without a maximum the slider is full. A large text raises the value and doubles its size.
    void SetProgressBarValues(int32_t value, std::optional<int32_t> maximum, bool large);

    Ref<Quorvel::Slider> Slider;
    Ref<Label> Number;
    Ref<UIAddressableImage> Icon;
    Selection<ICurrencyDefinition> Currency;
};

namespace CurrencyWidgets {
/// What the wallet holds of a currency; 0 without a wallet.
int32_t OwnedAmount(int64_t currencyId);
/// The amount as the widgets write it: the formatting manager's text, or plain digits without one.
std::string FormatAmount(int64_t amount, bool useShortFormat);
}  // namespace CurrencyWidgets

}  // namespace Tarnwick
