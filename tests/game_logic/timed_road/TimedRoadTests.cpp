/*
 * Checks that energy, inbox messages and patrol earnings go by stored times and states, not by how
 * long the game was open. Each test acts in one game, moves the fixture's clock or keeps it, and
 * calls OpenGame again, which closes the old game and makes new client interfaces on the same
 * folder. Amounts are then read through those interfaces and the wallet, so they come from what
 * was saved.
 */
#include "communication/ICommunicationHub.h"
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/idle/Module.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/inbox/server/InboxAdminService.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/timed_road/GameRoad.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gems = 2;
constexpr int64_t Energy = 3;

/// The timed features of one player on the game's own server, over restarts of the game.
class TimedRoad : public GameRoad {
protected:
    TimedRoad() {
        RegisterInboxTypes();
        RegisterIdleTypes();
        RegisterElementalDungeonsTypes();
        RegisterJoyrideTypes();

        tables.Add<CurrencyDefinition>(Gems, "Gems");
        tables.Add<CurrencyDefinition>(Energy, "Energy");
        const auto settings = tables.Add<GameSettingsDefinition>(1);
        settings->EnergyCurrency = Energy;
        settings->GemsCurrency = Gems;
        const auto start = tables.Add<UserInitialDefinition>(1);
        start->Weight = 1;
        start->StartingEnergy = 20;
        start->SecondsPerEnergyPoint = 300;
        start->InitialPlayerProfile = {.BaseAttack = 10, .BaseHealth = 100, .BaseLevel = 1, .BaseStageUnlocked = 1};
        // Reward table 7 pays 25 Gems; the inbox test attaches it to its message.
        AddCurrencyReward(tables, 7, Gems, 25);

        const auto patrol = tables.Add<IdleEarningsDefinition>(1);
        // The three hours of the patrol test stay below this limit of 8, so the earnings there are
        // simply hours times rate.
        patrol->MaxHourCapacity = 8;
        const auto rates = patrol->EarningPerStages.emplace_back(Make<EarningPerChapter>());
        rates->XpPerHour = 10;
        const auto gems = rates->CurrenciesToGain.emplace_back(Make<CurrencyEarnings>());
        gems->Currency = Gems;
        gems->Value = 2;
    }
    ~TimedRoad() override { CloseGame(); }

    void OpenGame() {
        CloseGame();
        OpenServer();
        // OpenServer's assertions end only OpenServer, so a failed start has to be caught here
        // before the interfaces are made.
        if (HasFatalFailure()) return;
        energy = MakeEnergyManagementApi();
        inbox = MakeInboxApi();
        idle = MakeIdleEarningsApi();
    }

    void CloseGame() {
        energy = nullptr;
        inbox = nullptr;
        idle = nullptr;
        CloseServer();
    }

    Ref<IEnergyManagementApi> energy;
    Ref<IInboxApi> inbox;
    Ref<IIdleEarningsApi> idle;
};

TEST_F(TimedRoad, EnergyRechargesAcrossARestart) {
    OpenGame();
    energy->Load().Result();
    EXPECT_EQ(energy->CachedEnergyAmount(), 20) << "A new player starts full";
    // Leaves 15 of 20. Recharging starts with this removal, as the energy was full before, so a
    // whole interval of 300 seconds remains.
    ASSERT_TRUE(energy->RemoveEnergy(5, "battle").Result());
    EXPECT_EQ(energy->RemainingTime(), TimeSpan::FromSeconds(300));

    // 650 seconds are two intervals of 300 and 50 more: 15 + 2 = 17 energy, and 300 - 50 = 250
    // seconds to the next point. The 50 must not be lost in the restart.
    time->Set(time->DateTime().AddSeconds(650));
    OpenGame();
    energy->Load().Result();
    EXPECT_EQ(energy->CachedEnergyAmount(), 17) << "Two whole intervals have passed";
    EXPECT_EQ(energy->RemainingTime(), TimeSpan::FromSeconds(250));
}

TEST_F(TimedRoad, AClaimedMessageStaysClaimedAfterARestart) {
    OpenGame();
    const auto global = Make<GlobalMessageData>();
    global->Message = Make<InboxMessage>();
    global->Message->Header = "Welcome";
    global->Message->OptionalRewards = tables.Content->Find<RewardTableDefinition>(7);
    // An hour in the past, so the message is already active when the inbox is first loaded.
    global->ActiveFrom = time->DateTime().AddHours(-1);
    global->InboxFilter = Make<AllPlayerFilter>();
    ASSERT_FALSE(server->Registry().Get<IInboxAdminService>().AddGlobalMessage(global)->HasError());

    inbox->LoadInbox().Result();
    ASSERT_EQ(inbox->GetMessages().size(), 1u);
    inbox->ClaimMessage({1}).Result();
    EXPECT_EQ(InWallet(Gems), 25);

    OpenGame();
    inbox->LoadInbox().Result();
    ASSERT_EQ(inbox->GetMessages().size(), 1u) << "Delivered once";
    EXPECT_TRUE(inbox->GetMessages()[0]->RewardClaimed);
    // The second claim must pay nothing; the wallet would show 50 if the claim had been forgotten.
    inbox->ClaimMessage({1}).Result();
    EXPECT_EQ(InWallet(Gems), 25);
    inbox->DeleteMessage({1}).Result();

    // The global message is still active, so an empty inbox shows that the deletion is remembered
    // and the message is not delivered afresh.
    OpenGame();
    inbox->LoadInbox().Result();
    EXPECT_TRUE(inbox->GetMessages().empty());
}

TEST_F(TimedRoad, ThePatrolRunsOnWhileTheGameIsClosed) {
    OpenGame();
    // The first call creates the profile at 12:00, and the patrol counts from then.
    EXPECT_FALSE(idle->CheckOrCreateProfile().Result()->HasError());
    time->Set(time->DateTime().AddHours(3));
    OpenGame();
    EXPECT_FALSE(idle->CheckOrCreateProfile().Result()->HasError());
    // Asking for the earnings does not collect them: the claim below still gives the full 3 * 10 =
    // 30 XP, and 3 * 2 = 6 Gems.
    const auto info = idle->GetEarningsInfo().Result();
    ASSERT_FALSE(info->HasError()) << info->Error;
    EXPECT_FLOAT_EQ(info->earnedStuff.xp, 30);
    EXPECT_EQ(idle->CurrentHours().Result(), 3);
    EXPECT_EQ(idle->ClaimTimedEarnings().Result()->earnedStuff.xp, 30);
    EXPECT_EQ(InWallet(Gems), 6);

    time->Set(time->DateTime().AddHours(-2));  // A clock set back.
    OpenGame();
    // The claim was made at 15:00 and the clock now shows 13:00. The negative time must count as
    // none, neither paying again nor taking Gems back.
    EXPECT_EQ(idle->ClaimTimedEarnings().Result()->earnedStuff.xp, 0);
    EXPECT_EQ(InWallet(Gems), 6);
}

}  // namespace
}  // namespace Tarnwick
