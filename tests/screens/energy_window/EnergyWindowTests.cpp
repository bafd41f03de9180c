/*
 * Plays the energy window in the UI harness against a wallet and an energy service that the tests
 * steer themselves. The fixture registers both in CommonLocator, and the tests set the gems, the
 * deal or the clock before Open, as the window asks for its deal while opening. A tap on the price
 * leads through the balance check to a purchase that hangs on the gate, and SetResult followed by
 * Settle lets the window act on the answer. The tests then read the window on top, the texts
 * showing and the fakes' call counts.
 */
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/toolkit/Inspector.h"
#include "screens/energy_window/EnergyWindow.h"
#include "screens/redirect_window/RedirectWindow.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/framework/IdleApi.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {
namespace {

// The id that the currency has in the tables and in the prices; the two must agree for the window
// to find the price's icon.
constexpr int64_t Gems = 2;

/// A wallet that holds `gems` and answers the balance check as the real one does.
class GemWallet final : public IdleApi<ICurrencyApi> {
public:
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    void ProceedPayment(const Ref<CurrencyTransactionDefinition>& cost) override { gems -= cost->Amount; }
    void ProceedIncome(const Ref<CurrencyTransactionDefinition>& income) override { gems += income->Amount; }
    // Compares amounts alone, whatever the currency. A cost equal to the balance passes: 60
    // against 60 gems sets no error, 60 against 59 does.
    Ref<Result> HasEnoughCurrency(const Transactions& costs) override {
        const auto result = Make<Result>();
        for (const auto& cost : costs) {
            if (cost->Amount > gems) result->Error = CurrencySharedConstants::NOT_ENOUGH_CURRENCY;
        }
        // Written last, so that a set brokenCheck replaces the shortage error and reaches the
        // window even when the gems suffice.
        if (!brokenCheck.empty()) result->Error = brokenCheck;
        return result;
    }
    Ref<Currency> GetCurrencyByDefinitionId(int64_t) override { return Make<Currency>(); }
    void RemoveCurrencyByDefinitionId(int64_t) override {}
    std::vector<Ref<Currency>> GetAllCurrencies() const override { return {}; }

    int32_t gems = 0;
    std::string brokenCheck;
};

/// The server's side of a purchase, answered when the test says so: each purchase waits on its own gate.
class GatedEnergy final : public IEnergyManagementApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    int32_t CachedEnergyAmount() const override { return 0; }
    TimeSpan RemainingTime() const override { return {}; }
    Task<bool> RemoveEnergy(int32_t, std::string, std::optional<std::string>) override { co_return false; }
    // Counts before it waits, so a test can see that a purchase has begun while its answer is
    // still open.
    Task<bool> BuyEnergy() override {
        ++purchases;
        co_return co_await gate.GetTask();
    }
    Task<bool> BuyEnergyWithAd() override {
        ++refills;
        co_return co_await gate.GetTask();
    }
    Task<> AddEnergy(int32_t) override { co_return; }
    Task<EnergyInfo> GetEnergyInfo() override { co_return EnergyInfo{}; }
    // Hands out whatever deal holds at that moment, so a test can swap the deal behind an open
    // window; null stands for a day without deals.
    Task<Ref<IEnergyDealDefinition>> GetEnergyDeal() override {
        ++dealsAsked;
        co_return deal;
    }

    Ref<IEnergyDealDefinition> deal;
    int dealsAsked = 0;
    // Purchases and refills share this gate. A test puts a fresh one here before the next
    // purchase, as a gate already answered would pass its old answer on.
    TaskCompletionSource<bool> gate;
    int purchases = 0;
    int refills = 0;
};

/// The refill's placement exists; no advertisement is ready, as the test plays the watch itself.
class RefillAds final : public BlankAdActivityApi {
public:
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return activity; }

    Ref<IAdActivity> activity = Make<IAdActivity>();
};

// Starts each test with a deal of 25 energy for 60 gems and an empty wallet, so a test that means
// to buy must fill the wallet first.
class EnergyPurchase : public UiTest {
protected:
    EnergyPurchase() {
        RegisterGameWidgets();
        RegisterEnergyWindow();
        CommonLocator::Register<IAdActivityApi>(Ref<IAdActivityApi>(Make<RefillAds>()));
        RegisterRedirectWindow();
        tables.Add<CurrencyDefinition>(Gems, "Gems")->Asset2DKey = "Gem";
        tables.Add<GameSettingsDefinition>(1)->EnergyAmountForAd = 10;
        // The locator gets the fixture's own object, so gems that a test sets later are the gems
        // the window sees.
        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
        CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(energy));
        energy->deal = Make<EnergyDealDefinition>();
        energy->deal->EnergyAmount = 25;
        energy->deal->InGamePrice = {MakeTransaction(Gems, 60)};
    }

    // Stands before tables, whose initialiser reads services.Languages: members are built in the
    // order of their declaration.
    AppServices services;
    TestTables tables{services.Languages};
    Ref<GemWallet> wallet = Make<GemWallet>();
    Ref<GatedEnergy> energy = Make<GatedEnergy>();
};

TEST_F(EnergyPurchase, TheDealShowsItsEnergyAndPriceAndADoubleTapBuysItOnce) {
    wallet->gems = 200;
    Open("EnergyWindow");
    EXPECT_TRUE(IsShowing("+25"));
    EXPECT_TRUE(IsShowing("60"));
    EXPECT_FALSE(IsShowing("No more deals today"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("energy_window");

    // No Settle and no answer come between the two taps, so the second meets a purchase still
    // waiting on the gate.
    Tap("60");
    Tap("60");
    Settle();
    EXPECT_EQ(energy->purchases, 1) << "The second tap came while the first purchase ran";
    energy->gate.SetResult(true);
    Settle();
    EXPECT_NE(Top(), "EnergyWindow");
}

TEST_F(EnergyPurchase, ARefusedPurchaseSaysSoAndKeepsTheWindow) {
    wallet->gems = 200;
    Open("EnergyWindow");
    Tap("60");
    energy->gate.SetResult(false);
    Settle();
    EXPECT_EQ(Top(), "EnergyWindow");
    StepSeconds(0.5f);
    EXPECT_TRUE(IsShowing("The purchase failed."));

    // The fresh gate stays unanswered, so the second purchase is only counted as begun.
    energy->gate = {};
    Tap("60");
    Settle();
    EXPECT_EQ(energy->purchases, 2) << "The window takes the next tap once the first purchase has ended";
}

// The server counts the deals bought by the calendar day, and the day's first comes back at midnight.
TEST_F(EnergyPurchase, LeftOpenOverMidnightTheWindowShowsTheNewDaysFirstDeal) {
    const auto clock = Make<StaticTime>();
    // Set before Open, so that the window takes its first deal on a day the test knows.
    clock->Set(UnixTimestamp(DateTime::UtcNow()));
    CommonLocator::Register<ITime>(Ref<ITime>(clock));
    wallet->gems = 200;
    Open("EnergyWindow");
    // The new day's first deal, which the server will offer once the day has changed.
    energy->deal = Make<EnergyDealDefinition>();
    // Both numbers differ from the first deal's 25 and 60, so the texts tell which deal is
    // showing.
    energy->deal->EnergyAmount = 30;
    energy->deal->InGamePrice = {MakeTransaction(Gems, 50)};
    StepSeconds(2);
    EXPECT_EQ(energy->dealsAsked, 1) << "Within the day the deal shown stands";
    EXPECT_TRUE(IsShowing("60"));

    // A whole day on, so the date changes whatever the hour at which the test runs.
    clock->Set(UnixTimestamp(clock->DateTime() + TimeSpan::FromDays(1)));
    StepSeconds(1);
    EXPECT_EQ(energy->dealsAsked, 2);
    EXPECT_TRUE(IsShowing("+30"));
    EXPECT_TRUE(IsShowing("50"));
    EXPECT_FALSE(IsShowing("60"));
    // Two more seconds on the same new date would show a window that asks again at each update.
    StepSeconds(2);
    EXPECT_EQ(energy->dealsAsked, 2) << "The new day's deal is asked for once";
    Tap("50");
    Settle();
    EXPECT_EQ(energy->purchases, 1);
}

TEST_F(EnergyPurchase, TooFewGemsOfferTheShopInsteadOfBuying) {
    // One gem short of the price of 60, the nearest balance that must be refused.
    wallet->gems = 59;
    Open("EnergyWindow");
    TapAndSettle("60");
    EXPECT_EQ(energy->purchases, 0);
    EXPECT_EQ(Top(), "RedirectWindow");
    EXPECT_TRUE(IsShowing("You need more gems"));
}

TEST_F(EnergyPurchase, AnotherFailedBalanceCheckShowsTheToastAndStays) {
    wallet->gems = 200;
    // With 200 gems the price is covered, so this is the only error the window gets. It leads to
    // the log, where a shortage leads to the redirect window.
    wallet->brokenCheck = "Currency/Unknown";
    Open("EnergyWindow");
    TapAndSettle("60");
    EXPECT_EQ(energy->purchases, 0);
    EXPECT_EQ(Top(), "EnergyWindow");
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"EnergyWindowViewController::MakeTransaction: Currency/Unknown"});
}

TEST_F(EnergyPurchase, WithoutADealOnlyTheRefillShowsAndItClosesOnlyWhenItWentThrough) {
    energy->deal = nullptr;
    Open("EnergyWindow");
    EXPECT_TRUE(IsShowing("No more deals today"));
    EXPECT_FALSE(IsShowing("+25"));
    // The button's AdWatched is called directly, as though an advertisement had just ended; the
    // second call comes while the first refill still waits.
    const auto watch = Showing<EnergyWindowView>()->BuyWithAdButton;
    watch->AdWatched(nullptr);
    watch->AdWatched(nullptr);
    Settle();
    EXPECT_EQ(energy->refills, 1);
    energy->gate.SetResult(false);
    Settle();
    EXPECT_EQ(Top(), "EnergyWindow");

    // The refused refill used up the old gate; without a new one this refill could not get a
    // different answer.
    energy->gate = {};
    watch->AdWatched(nullptr);
    energy->gate.SetResult(true);
    Settle();
    EXPECT_NE(Top(), "EnergyWindow");
}

TEST_F(EnergyPurchase, ADealWithTwoPricesIsNeverShown) {
    // Joins the price of 60 set by the fixture, which makes two prices on one deal.
    energy->deal->InGamePrice.push_back(MakeTransaction(Gems, 5));
    Open("EnergyWindow");
    EXPECT_FALSE(IsShowing("+25"));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{
                                "EnergyWindowViewController::OnTransitionIn: Something's wrong, I can feel it..."});
}

TEST_F(EnergyPurchase, APriceInACurrencyTheTablesLackShowsTheDealWithoutItsIcon) {
    // The tables hold only the currency with id 2, so 77 finds no definition.
    energy->deal->InGamePrice = {MakeTransaction(77, 60)};
    Open("EnergyWindow");
    EXPECT_TRUE(IsShowing("+25"));
    EXPECT_TRUE(IsShowing("60"));
    EXPECT_FALSE(Showing<EnergyWindowView>()->Currency->GetSceneObject()->IsActiveInHierarchy());
    const auto errors = TakeErrors();
    // Asserted, not expected, as the next check reads errors[0] and must not run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    // A match at position 0 makes this a check of the beginning only; how the selection's text
    // goes on after the id is left open.
    EXPECT_EQ(errors[0].rfind("EnergyWindowViewController::OnTransitionIn: Failed to find currency definition "
                              "Selection { DefinitionId = 77,",
                              0),
              0u)
        << errors[0];
}

// In Arabic every text fits, and the bolt stands at the right, before its amount, as the gem before the price.
TEST_F(EnergyPurchase, InArabicEveryTextFitsAndEachIconStandsBeforeItsAmount) {
    constexpr int64_t Arabic = 3;
    // Waits for the language before Open, so that the window is laid out in Arabic from the start.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    wallet->gems = 200;
    Open("EnergyWindow");
    EXPECT_TRUE(IsShowing("الطاقة"));
    // Gives the horizontal centre of the first object found. A missing one fails the test here and
    // counts as 0, so that found[0] is not read from an empty list.
    const auto x = [](std::string_view path) {
        const auto found = Inspector::FindByName(path);
        EXPECT_FALSE(found.empty()) << path;
        return found.empty() ? 0.0f : found[0]->GetScreenRect().Center().x;
    };
    EXPECT_GT(x("Offer/Icon"), x("Offer/Amount")) << "The bolt before its amount";
    EXPECT_GT(x("Buy/Price"), x("Buy/Caption")) << "The gem before the price";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("energy_window_arabic");
}

}  // namespace
}  // namespace Tarnwick
