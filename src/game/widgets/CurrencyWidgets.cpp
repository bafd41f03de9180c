/*
 * Shows currency as an icon with text: a single amount, the player's balance, a list, a balance
 * against a cost, or a progress bar. Balances are read from the wallet and icons from the currency
 * definition, both by definition id, and services are looked up at each use so that a missing one
 * gives a plain fallback. Setters that wait for an image hold a reference to their widget and
 * write the text only after the wait. Nothing here listens to the wallet, so a changed balance
 * appears only when a setter or Refresh runs again.
 */
#include "game/widgets/CurrencyWidgets.h"
#include "runtime/TypeInfo.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

namespace {

/// Amounts of currency never grow beyond seven characters.
constexpr int32_t MaxAmountLength = 7;

constexpr std::string_view FreeTextId = "UI/Store/Free";

Ref<CurrencyDefinition> FindCurrency(int64_t currencyId) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    return content ? content->Find<CurrencyDefinition>(currencyId) : nullptr;
}

// Drops the widget that SetAsync returns, as the loader's callback gives back a plain task. The
// widget is taken by value so that the coroutine keeps it while it waits.
Task<> ShowPair(Ref<CurrencyWidget> widget, int32_t amount, int64_t currencyId) {
    co_await widget->SetAsync(amount, currencyId);
}

}  // namespace

// A missing wallet and a currency the wallet has no entry for both read as 0, so callers can't
// tell them from an empty balance.
int32_t CurrencyWidgets::OwnedAmount(int64_t currencyId) {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    if (!wallet) return 0;
    const auto currency = wallet->GetCurrencyByDefinitionId(currencyId);
    return currency ? currency->Amount : 0;
}

std::string CurrencyWidgets::FormatAmount(int64_t amount, bool useShortFormat) {
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    if (!formatting) return std::to_string(amount);
    return formatting->FormatNumberLocalized(amount, useShortFormat, MaxAmountLength).GetFinalString();
}

void SoftCurrencyFormatter::Describe(TypeBuilder<SoftCurrencyFormatter> type) {
    type.Base<Behaviour>().Fields(FIELD(useShortFormat));
}

std::string SoftCurrencyFormatter::Format(int32_t number) const {
    return CurrencyWidgets::FormatAmount(number, useShortFormat);
}

void CurrencyWidget::Describe(TypeBuilder<CurrencyWidget> type) {
    type.Base<Poolable>().Fields(FIELD(useShortFormat), FIELD(icon), FIELD(label));
}

Task<Ref<CurrencyWidget>> CurrencyWidget::SetAsync(int32_t amount, int64_t currencyId) {
    // Keeps the widget alive while the image loads, even if the caller drops its own reference.
    const Ref<CurrencyWidget> self(this);
    if (currencyId != currentCurrencyId) {
        const auto definition = FindCurrency(currencyId);
        // Stored before the wait, so a second call for the same currency during the load goes
        // straight to the text and doesn't start the load again.
        currentCurrencyId = currencyId;
        if (definition && icon) co_await icon->SetImage(definition->Asset2DKey);
    }
    currentCurrencyId = currencyId;
    if (label) SetLocalized(label, CurrencyWidgets::FormatAmount(amount, useShortFormat));
    co_return self;
}

void CurrencyWidget::SetDefaultIconScale() {
    if (icon) icon->GetTransform()->SetLocalScale(Vector3::One);
}

void CurrencyOwnedWidget::Describe(TypeBuilder<CurrencyOwnedWidget> type) {
    type.Base<CurrencyWidget>().Fields(FIELD(currency));
}

Task<int32_t> CurrencyOwnedWidget::SetOwnedAsync() {
    const Ref<CurrencyOwnedWidget> self(this);
    // Read once, before the wait: the caller gets the same number that the label shows, even if
    // the wallet changes during the load.
    const int32_t owned = CurrencyWidgets::OwnedAmount(currency.DefinitionId);
    co_await SetAsync(owned, currency.DefinitionId);
    co_return owned;
}

Task<> CurrencyOwnedWidget::Refresh() {
    co_await SetOwnedAsync();
}

void CurrenciesWidget::Describe(TypeBuilder<CurrenciesWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(root), FIELD(currencyWidgetPrefab));
}

void CurrenciesWidget::OnCreated() {
    Prepare();
}

// Runs from both OnCreated and SetAsync, whichever comes first; the flag keeps a later call from
// replacing a loader that already holds widgets.
void CurrenciesWidget::Prepare() {
    if (prepared) return;
    const auto parent = root ? root : GetTransform();
    currencyWidgets = UIContentLoader<CurrencyWidget>(parent, currencyWidgetPrefab, true);
    prepared = true;
}

Task<> CurrenciesWidget::SetAsync(std::vector<std::pair<int32_t, int64_t>> currencies) {
    const Ref<CurrenciesWidget> self(this);
    // A widget whose object has never been active yet can be filled all the same, to be shown later.
    Prepare();
    // The pair's numbers are passed by value, so ShowPair doesn't depend on the pair once it is
    // suspended.
    co_await currencyWidgets.Load(currencies, [](Ref<CurrencyWidget> widget, const std::pair<int32_t, int64_t>& pair) {
        return ShowPair(std::move(widget), pair.first, pair.second);
    });
}

// Reaches only the widgets the loader holds at the time of the call.
void CurrenciesWidget::UseShortFormat(bool value) {
    for (const auto& widget : currencyWidgets.Widgets()) {
        if (widget) widget->UseShortFormat(value);
    }
}

void CurrenciesWidget::SetDefaultIconScale() {
    for (const auto& widget : currencyWidgets.Widgets()) {
        if (widget) widget->SetDefaultIconScale();
    }
}

void CurrencyCostWithOwnedWidget::Describe(TypeBuilder<CurrencyCostWithOwnedWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(icon), FIELD(label), FIELD(showInsufficientAmount), FIELD(insufficientLabel),
                                  FIELD(useCountAniamtion));
}

void CurrencyCostWithOwnedWidget::UpdateLabels(int32_t cost, int32_t owned) {
    // Nothing to pay reads as the word, not as the wallet "of 0".
    const bool free = cost <= 0;
    std::string text;
    if (free) {
        text = LocalizationExtensions::ToLocalized(FreeTextId);
    } else {
        const std::string joined =
            CurrencyWidgets::FormatAmount(owned, true) + "/" + CurrencyWidgets::FormatAmount(cost, true);
        const auto formatting = CommonLocator::TryGet<IFormattingManager>();
        text = formatting ? formatting->Expr(joined).GetFinalString() : joined;
    }
    // An exact match is enough. With 50 owned and a cost of 120 the insufficient label shows
    // "50/120", but with showInsufficientAmount off the normal label does.
    const bool affordable = free || cost <= owned || !showInsufficientAmount;
    SetActive(label, affordable);
    SetActive(insufficientLabel, !affordable);
    const auto& target = affordable ? label : insufficientLabel;
    if (target) SetLocalized(target, text);
}

Task<> CurrencyCostWithOwnedWidget::SetAsync(int32_t cost, int64_t currencyId, bool showIcon) {
    const Ref<CurrencyCostWithOwnedWidget> self(this);
    currentCurrencyId = currencyId;
    const int32_t owned = CurrencyWidgets::OwnedAmount(currencyId);
    if (showIcon && icon) {
        if (const auto definition = FindCurrency(currencyId)) co_await icon->SetImage(definition->Asset2DKey);
    }
    SetActive(icon, showIcon);
    // An earlier count must stop first, or its next step would overwrite the cost and labels set
    // below.
    countTween.Kill();
    if (!useCountAniamtion) {
        currentCost = cost;
        UpdateLabels(cost, owned);
        co_return;
    }
    const Weak<CurrencyCostWithOwnedWidget> weak(this);
    // Starts from the number last shown, so a count from 100 to 40 that is interrupted at 70 goes
    // on from 70 to the new cost. Each step chooses the label again: with 50 owned, the count
    // turns affordable on reaching 50. The balance stays the one read at the start.
    countTween = Tweens::Value<int32_t>(self, currentCost, cost, 0.3f, [weak, owned](int32_t shown) {
        const auto widget = weak.Lock();
        if (!widget) return;
        widget->currentCost = shown;
        widget->UpdateLabels(shown, owned);
    });
    co_await countTween.ToTask();
}

void CurrencyCostWithOwnedWidget::SetIAP(std::string priceText) {
    if (label) SetLocalized(label, priceText);
    SetActive(icon, false);
    SetActive(insufficientLabel, false);
}

// Compares the cost last shown with the wallet's present balance, without reloading the icon. It
// never waits, so the task it returns is already complete.
Task<> CurrencyCostWithOwnedWidget::Refresh() {
    UpdateLabels(currentCost, CurrencyWidgets::OwnedAmount(currentCurrencyId));
    return CompletedTask();
}

void UICurrencySlider::Describe(TypeBuilder<UICurrencySlider> type) {
    type.Base<Behaviour>().Fields(FIELD(Slider), FIELD(Number), FIELD(Icon), FIELD(Currency));
}

void UICurrencySlider::SetProgressBarValues(int32_t value, std::optional<int32_t> maximum, bool large) {
    if (Slider) {
        Slider->SetMinValue(0);
        // Without a maximum the value is its own maximum: 3 gives a range of 0 to 3 and a full
        // bar. The range goes first so that the value isn't set against that of an earlier call.
        Slider->SetMaxValue(static_cast<float>(maximum.value_or(value)));
        Slider->SetValue(static_cast<float>(value));
    }
    if (Number) {
        std::string text;
        if (maximum) {
            // For 3 of 10 the large form draws "3/" at double size, lowered by a quarter em, and
            // "10" at normal size.
            text = large ? Format("<voffset=-0.25em><size=200%>{0}/</size></voffset>{1}", value, *maximum)
                         : Format("{0}/{1}", value, *maximum);
        } else {
            text = large ? Format("<voffset=-0.25em><size=200%>{0}</size></voffset>", value) : std::to_string(value);
        }
        SetLocalized(Number, text);
    }
    const auto definition = FindCurrency(Currency.DefinitionId);
    SetActive(Icon, definition != nullptr);
    // The load isn't awaited, so this method returns at once and the icon can be active before its
    // image arrives.
    if (definition && Icon) Icon->SetImage(definition->Asset2DKey).Forget();
}

}  // namespace Tarnwick
