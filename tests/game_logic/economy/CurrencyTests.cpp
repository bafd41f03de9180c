/*
 * Exercises currencies and statistics from both ends. The teller and the statistics collector
 * change the server's records, while the wallet and the statistics api answer from what they last
 * loaded, so a test has to load them after preparing the server. Several tests compare the two
 * sides, and others follow one payment into statistics, context data and analytics. The fixture
 * supplies a fresh player, whose gold definition the tests adjust as needed.
 */
#include "game_logic/currency/shared/CurrencyMessages.h"
#include "game_logic/economy/EconomyTest.h"
#include "game_logic/statistics/client/StatisticsApi.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "support/files/TemporaryFolder.h"

namespace Tarnwick {

namespace {

using Currencies = EconomyTest;

TEST_F(Currencies, ServerAndWalletRefuseTheSameCostsAndTakeAllOrNothing) {
    Teller().ProceedAddTransaction(context, {MakeTransaction(Gold, 100), MakeTransaction(Gems, 5)});
    // The wallet's check below answers at once, without a request, so the balances must be loaded
    // before it is asked.
    ASSERT_FALSE(wallet->Load().Result()->HasError());

    // With 100 gold and 5 gems, these fail in turn because 60 + 60 exceeds 100, because one
    // currency of two falls short, because an amount is negative, and because 1 + INT32_MAX would
    // overflow a 32-bit sum.
    const Transactions refused[] = {
        {MakeTransaction(Gold, 60), MakeTransaction(Gold, 60)},
        {MakeTransaction(Gold, 10), MakeTransaction(Gems, 6)},
        {MakeTransaction(Gold, -1)},
        {MakeTransaction(Gold, 1), MakeTransaction(Gold, INT32_MAX)},
    };
    for (const Transactions& costs : refused) {
        EXPECT_EQ(Teller().ProceedSubtractTransaction(context, costs)->Error, "UI/Toasts/Currency/NotEnough");
        EXPECT_TRUE(wallet->HasEnoughCurrency(costs)->HasError());
    }
    // Still the full 100: the affordable 10 gold of the second cost was not taken when its gems
    // fell short.
    EXPECT_EQ(Balance(Gold), 100);

    // Two gold entries add up to exactly the balance, and a zero amount of currency 99, which the
    // player does not hold, is no obstacle.
    const Transactions exact{MakeTransaction(Gold, 60), MakeTransaction(Gold, 40), MakeTransaction(99, 0)};
    EXPECT_FALSE(wallet->HasEnoughCurrency(exact)->HasError());
    EXPECT_FALSE(Teller().ProceedSubtractTransaction(context, exact)->HasError());
    EXPECT_EQ(Balance(Gold), 0);
}

TEST_F(Currencies, HugeIncomeSaturatesInOneRecord) {
    // INT32_MAX + 5 must stop at INT32_MAX instead of wrapping to a negative balance, and both
    // entries must land in the same row.
    Teller().ProceedAddTransaction(context, {MakeTransaction(Gold, INT32_MAX), MakeTransaction(Gold, 5)});
    EXPECT_EQ(Balance(Gold), INT32_MAX);
    EXPECT_EQ(Table<Currency>().GetAll().size(), 1u);
    EXPECT_TRUE(Table<Currency>().IsMarked());
}

TEST_F(Currencies, SpendingIsCountedForwardedAndReported) {
    struct Recorder final : IAnalyticsService {
        bool StandardDataExists() const override { return true; }
        void SetStandardData(StandardHeaderData) override {}
        void SendEvent(Ref<AAnalyticsEvent> event) override { Last = event->ToTableEvent(); }
        AnalyticsTableEvent Last;
    };
    const auto analytics = Make<Recorder>();
    registry.Provide<IAnalyticsService>(analytics);
    Teller().ProceedAddTransaction(context, {MakeTransaction(Gold, 100)});

    // Set only after the income of 100, so statistic 7 can hold nothing but the 30 spent.
    gold->SpendStatistic = 7;
    gold->ForwardUsageToClient = true;
    const auto cost = MakeTransaction(Gold, 30);
    cost->Cause = {"Own", "detail"};
    ASSERT_FALSE(Teller().ProceedSubtractTransaction(context, {cost}, {"Gear"})->HasError());

    EXPECT_EQ(registry.Get<IStatisticsCollector>().GetUserStatistic(context, 7)->Value, 30);
    const auto change = Cast<CurrencyTransactionContextData>(context->ContextData.back());
    EXPECT_EQ(std::pair(change->Amount, change->TotalAmount), std::pair(-30, 70));
    const AnalyticsTableEvent& row = analytics->Last;
    EXPECT_EQ(std::tie(row.V1, row.V2, row.V3), std::tuple(30, 70, 0));
    // The source given with the call wins over the transaction's own cause, so "Gear" replaces
    // "Own". It names no detail, so "detail" is kept from the cause.
    EXPECT_EQ(row.S1 + "/" + row.S2 + "/" + row.S3, "Gear/detail/Gold");
}

TEST_F(Currencies, TableReadsBackWhatItHeldAndKeepsUsersApart) {
    Teller().ProceedAddTransaction(context, {MakeTransaction(Gold, 12)});
    // A row of another user in the same table. It is saved and loaded along with the player's gold
    // but must not appear in the player's wallet.
    Table<Currency>().AddNew(session->UserId + 1)->CurrencyDefinitionId = Gems;

    const TemporaryFolder folder;
    // Written before the gold is removed, so that loading can bring back 12. Load receives only
    // the folder, so the file name must be the one that the table looks for. The cast is needed
    // because Contents() is const.
    Files::Write(folder / "CurrenciesTable.json",
                 ToJson(Ref(const_cast<ISerializableDataTable*>(&Table<Currency>().Contents()))));
    Teller().ProceedRemoveCurrency({Gold}, *session);
    EXPECT_EQ(Balance(Gold), 0);

    Table<Currency>().Load(folder.Path());
    wallet->Load().Result();
    ASSERT_EQ(wallet->GetAllCurrencies().size(), 1u);
    EXPECT_EQ(wallet->GetCurrencyByDefinitionId(Gold)->Amount, 12);
}

using Statistics = EconomyTest;

struct Watcher final : ClientStatisticListener {
    using ClientStatisticListener::ClientStatisticListener;
    // Keeps the values in order of arrival, so a missed or repeated notification changes the list.
    void Update(const Statistic& statistic) override { Seen.push_back(statistic.Value); }
    std::vector<int64_t> Seen;
};

TEST_F(Statistics, ListenersFollowTheLoadAndTheChangesOfOtherActions) {
    gold->ReceivedStatistic = 7;
    // An id given twice is counted twice: 5 + 5 makes the 10 that both listeners see first.
    registry.Get<IStatisticsCollector>().UpdateStatistics(context, std::vector<int64_t>{7, 7}, 5);

    const auto api = MakeStatisticsApi();
    const auto early = Make<Watcher>(7);
    const auto late = Make<Watcher>(7);
    // Registered before any load, this listener hears of 10 when the load arrives. The later one
    // is told 10 on registering, as the value is already known. After the removal only the later
    // one sees the cheat's 3 gold raise the statistic to 13.
    api->RegisterListener(early);
    api->GetStatistics().Result();
    api->RegisterListener(late);
    api->RemoveListener(early);
    profileApi->CheatCurrency(Gold, 3).Result();

    EXPECT_EQ(early->Seen, (std::vector<int64_t>{10}));
    EXPECT_EQ(late->Seen, (std::vector<int64_t>{10, 13}));
}

TEST_F(Statistics, FailedLoadIsReportedAndKeepsTheCache) {
    registry.Get<IStatisticsCollector>().UpdateStatistic(context, 7, 1);
    const auto api = MakeStatisticsApi();
    api->GetStatistics().Result();

    // Taking the repository away makes the next request fail on the server, while the client keeps
    // statistic 7 from the first load.
    registry.Provide<IStatisticsRepository>(nullptr);
    EXPECT_TRUE(api->GetStatistics().Result()->HasError());
    EXPECT_TRUE(api->DoesStatisticExist(7));
}

}  // namespace

}  // namespace Tarnwick
