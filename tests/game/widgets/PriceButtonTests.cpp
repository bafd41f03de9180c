/*
 * Checks how a price button words its amount and when it shows its price and icon, first through
 * the static text function and then on a button built from a template. One button is taken through
 * the currency, custom text, real money and icon forms in turn, so each form must undo what the
 * one before it hid. The last test fills a price list while its object is inactive and expects the
 * prices once it is shown.
 */
#include <gtest/gtest.h>

#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIPriceButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {
namespace {

TEST(PriceButton, WritesAmountsWithThousandsSeparatorsOrTheCustomText) {
    EXPECT_EQ(UIPriceButton::AmountTextOf(1234567, std::nullopt), "1,234,567");
    EXPECT_EQ(UIPriceButton::AmountTextOf(0, std::nullopt), "0");
    EXPECT_EQ(UIPriceButton::AmountTextOf(50, std::string("Free")), "Free");
    // A missing text and an empty one differ: the first falls back to the number, while the second
    // is used as it is and does not become "50".
    EXPECT_EQ(UIPriceButton::AmountTextOf(50, std::string()), "") << "An empty custom text is a text";
}

class PriceButtons : public UiTest {
protected:
    PriceButtons() {
        RegisterGameWidgets();
        // The button and the group inside it are both called Price. The paths given to
        // UIPriceButton start at the button, so Price/Amount is the label in the inner group.
        AddTemplates(R"(
Buy:
  /Price(Button): {control: UIPriceButton, text: Buy, UIPriceButton: {priceParent: Price, amountText: Price/Amount, iconImage: Price/Icon}}
  /Price/Price: {Transform: {}}
  /Price/Price/Amount: {Label: {}}
  /Price/Price/Icon(LoadedIcon): {size: 40}
)");
    }

    AppServices services;
};

TEST_F(PriceButtons, AFreePriceHidesItselfAndARealMoneyPriceHasNoIcon) {
    const auto button = Show("Buy")->FindInChildren<UIPriceButton>();
    ASSERT_TRUE(button);
    // The group that hides is reached as the amount label's parent, as the template nests it.
    const auto price = button->AmountText()->GetTransform()->GetParent()->GetSceneObject();
    Await(button->SetupButton("Buy", 1, 0));
    EXPECT_FALSE(price->IsActiveSelf());
    // The amount is written even though its group is hidden, so hiding does not replace setting
    // the text.
    EXPECT_EQ(button->AmountText()->GetText(), "0");
    Await(button->SetupButton("Buy", 1, 0, std::string("Free")));
    EXPECT_TRUE(price->IsActiveSelf()) << "A custom text shows even for 0";
    button->SetupIAPButton("$4.99");
    EXPECT_EQ(button->AmountText()->GetText(), "$4.99");
    EXPECT_FALSE(button->IconPosition()->GetSceneObject()->IsActiveSelf());
    Await(button->SetupIconButton(std::nullopt, "Coin", 5));
    EXPECT_EQ(button->AmountText()->GetText(), "5");
    // Hides the icon once more, so that the currency form below has something to bring back.
    button->SetupIAPButton("$4.99");
    Await(button->SetupButton("Buy", 1, 1234567));
    EXPECT_TRUE(button->IconPosition()->GetSceneObject()->IsActiveSelf()) << "The currency form shows it again";
    EXPECT_EQ(button->AmountText()->GetText(), "1,234,567");
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

// A price tag of a level not reached yet is filled while its object has never been shown.
TEST_F(PriceButtons, APriceListFilledBeforeItWasEverShownShowsItsPricesOnceShown) {
    const auto tag = ShowYaml(R"(
Tag:
  active: false
  /Price:
    CurrenciesWidget: {root: ., currencyWidgetPrefab: Entry}
    /Entry: {CurrencyWidget: {icon: Icon, label: Amount}, /Icon(LoadedIcon): {size: 40}, /Amount: {Label: {}}}
)");
    const auto price = tag->GetTransform()->Find("Price")->GetComponent<CurrenciesWidget>();
    // Filled while the tag is still inactive, so the entry made here must keep its amount until
    // the tag is switched on.
    Await(price->SetAsync({{500, 1}}));
    tag->SetActive(true);
    // Gives the newly active tag a frame before its text is looked for.
    Step();
    EXPECT_TRUE(IsShowing("500"));
}

}  // namespace
}  // namespace Tarnwick
