// A new player on a server that has the economy's features, and every client API of them.
#pragma once

#include "framework/core/CommonLocator.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/energy/shared/EnergyPlayerData.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/onboarding/Module.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/requirements/Module.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/server/IChapterCounter.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "support/features/FeatureTest.h"

namespace Tarnwick {

// The fixture adds a definition row for gold only; gems are used by id alone.
inline constexpr int64_t Gold = 1;
inline constexpr int64_t Gems = 2;

/// Three chapters of five stages.
struct ThreeChapters final : IChapterCounter {
    // Chapter and stage limits in the profile tests follow from these constants: valid chapters
    // are 1 to 3 and valid stages 1 to 5, in either progress mode.
    int32_t TotalChapters(ProgressMode) const override { return 3; }
    int32_t CountStageInChapters(int32_t, ProgressMode) const override { return 5; }
    int32_t TotalProgressChapters(int64_t) const override { return 3; }
    int32_t CountStagesInChapter(int64_t, int32_t) const override { return 5; }
};

/// Every present requirement holds or fails as the test says, on each side.
struct Verdicts final : IRequirementCheckerClient, IRequirementCheckerService {
    // A null requirement passes whatever the flag says, so a test that expects a refusal has to
    // supply a requirement object.
    bool Evaluate(const Ref<IRequirement>& requirement) override { return !requirement || OnClient; }
    bool IsRequirementSatisfied(const ActionContext&, const Ref<IRequirement>& requirement) override {
        return !requirement || OnServer;
    }

    // Both start as false, so present requirements fail until a test flips a flag. Separate flags
    // let a test make client and server disagree.
    bool OnClient = false;
    bool OnServer = false;
};

// Fixture for the economy tests. Its members are initialized before the constructor body, so the
// definition rows are in the tables before the server starts. The rows, the verdicts and the
// player record are shared references: a test changes them in place and the code under test sees
// the change. GoogleTest builds a new fixture for each test, so nothing set here carries over.
class EconomyTest : public FeatureTest {
protected:
    EconomyTest() {
        RegisterStatisticsTypes();
        RegisterCurrencyTypes();
        RegisterRewardsTypes();
        RegisterPlayerProfileTypes();

        RegisterStatisticsServer(registry);
        RegisterCurrencyServer(registry);
        RegisterRewardsServer(registry);
        RegisterPlayerProfileServer(registry);
        RegisterProgressionUnlocksServer(registry);
        RegisterOnboardingServer(registry);
        registry.Provide<IChapterCounter>(Make<ThreeChapters>());
        registry.Provide<IRequirementCheckerService>(verdicts);
        Start();

        // The client APIs find each other through the locator, so the checker and the wallet are
        // registered before the reward and profile APIs are made. The manager is fetched last
        // because this constructor does not register one itself.
        CommonLocator::Register<IRequirementCheckerClient>(verdicts);
        CommonLocator::Register<ICurrencyApi>(wallet);
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        profileApi = MakePlayerProfileApi();
        profile = CommonLocator::Get<IPlayerProfileManager>();

        // XpNeeded is the cost of climbing from the level below: 100 leads from level 1 to 2,
        // another 150 to level 3 and another 200 to level 4, the top.
        for (const auto [level, xp] : {std::pair{1, 0}, {2, 100}, {3, 150}, {4, 200}}) {
            const auto entry = levels->LevelDefinitions.emplace_back(Make<LevelDefinition>());
            entry->Level = level;
            entry->XpNeeded = xp;
        }
        start->InitialPlayerProfile = {.BaseAttack = 10, .BaseHealth = 100, .BaseLevel = 1, .BaseStageUnlocked = 1};
        // The profile must exist before the lookup below, which finds the record by the session's
        // user.
        registry.Get<IPlayerProfileCreator>().CreateNewPlayerProfile(*session, *start);
        player = Table<PlayerGlobalData>().FirstOfUser(session->UserId);
    }

    static Ref<RewardRowDefinition> AddRow(RewardTableDefinition& table, RewardType type, int64_t id, int32_t amount,
                                           float probability = 1) {
        const auto row = table.RewardRowDefinitions.emplace_back(Make<RewardRowDefinition>());
        row->Reference = RewardTypeReference::To(type, id);
        // Equal bounds fix the amount and the default probability of 1 keeps the row certain, so a
        // test can expect exact payouts.
        row->Min = row->Max = amount;
        row->Probability = probability;
        return row;
    }

    ICurrencyTeller& Teller() { return registry.Get<ICurrencyTeller>(); }
    // Asks the server, not the wallet, so it also shows changes that the client has not loaded.
    int32_t Balance(int64_t currency) { return Teller().GetBalance(*session, currency); }

    const Ref<GameSettingsDefinition> settings = tables.Add<GameSettingsDefinition>(1);
    const Ref<PlayerLevelDefinition> levels = tables.Add<PlayerLevelDefinition>(1);
    const Ref<UserInitialDefinition> start = tables.Add<UserInitialDefinition>(1);
    const Ref<CurrencyDefinition> gold = tables.Add<CurrencyDefinition>(Gold, "Gold");
    // The same object is registered on the server and in the client's locator.
    const Ref<Verdicts> verdicts = Make<Verdicts>();
    const Ref<ICurrencyApi> wallet = MakeCurrencyApi();
    Ref<IPlayerProfileApi> profileApi;
    Ref<IPlayerProfileManager> profile;
    Ref<PlayerGlobalData> player;  // The server's record.
};

}  // namespace Tarnwick
