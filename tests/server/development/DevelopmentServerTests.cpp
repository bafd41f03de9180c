/*
 * Plays the game's development server inside the test process on a temporary data folder, and
 * checks its answers, the tables it writes and how it starts again on them. The DevelopmentServer
 * fixture builds a small world of definitions in its constructor; a test adjusts that world, calls
 * OpenGame to start a server and sign in, and then GetUser, which makes or finds the player. A
 * battle further needs LOAD_STAGES before START_STAGE, because the load makes the record of the
 * run. Send asks the running server, while Stored and Rewrite work on the table files themselves,
 * so that memory and disk can be compared. A second OpenGame stands for a restart: it first lets
 * go of the client's APIs, the hub and the old server. DevelopmentServerOnThreads swaps the
 * stepped run for real pool threads and plays the frames itself.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "communication/AServiceFacade.h"
#include "communication/ICommunicationHub.h"
#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/client/development/DevelopmentCommunicationLayer.h"
#include "data/version_contents/Versions.h"
#include "data/version_contents/api/ServiceMessages.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game_logic/ads/Module.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/buildings/Module.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/live_ops/Module.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/notifications/shared/NotificationMessages.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/Module.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/Module.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/server/StageService.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/shared/StoreMessages.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "game_logic/user/Module.h"
#include "game_logic/user/client/UserApi.h"
#include "game_logic/user/server/UserService.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "runtime/Files.h"
#include "runtime/Guid.h"
#include "runtime/Json.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"
#include "runtime/Waits.h"
#include "server/development/RequirementCheckerService.h"
#include "server/development/ServerAdapters.h"
#include "server/development/TarnwickClientDevelopmentServer.h"
#include "support/files/TemporaryFolder.h"
#include "support/framework/FrameworkTest.h"
#include "support/rewards/CurrencyRewards.h"
#include "support/server/TablesServer.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using testing::HasSubstr;

// Ids of definitions in the test tables. The fixture defines both currencies but gives a new
// player gold alone, so a wallet has no record of gems until something pays them.
constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;
// Chapter 40 lists the two stages in this order, so Stage1 is open to a new player and Stage2
// follows a victory. The fixture defines Stage1 alone; a test that plays Stage2 has to add its
// definition.
constexpr int64_t Stage1 = 10;
constexpr int64_t Stage2 = 11;
/// The placement of the advertisement that doubles a stage's reward.
constexpr int64_t DoubleAd = 2;

using namespace StageServiceConstants;

/// Every requirement of the client holds.
struct Lenient final : IRequirementCheckerClient {
    // With the client's own check out of the way, a refusal over a requirement in these tests has
    // come from the server.
    bool Evaluate(const Ref<IRequirement>&) override { return true; }
};

/// Pays the player and then fails the action, with an error answer or with a throw; or changes the gold in memory
/// alone, with or without an error answer.
class PaysThenFails final : public GameService {
public:
    // This must differ from the ids of the game's own services, the highest of which is 91 in
    // ServesEveryServiceOfTheGameOnce, because the test adds this service beside them.
    static constexpr uint8_t SERVICE_ID = 200;
    // The second number tells the actions of one service apart. Each constant needs its
    // RegisterAction in the constructor, since an action without a handler is answered as one that
    // doesn't exist.
    static constexpr ServiceAction<void, Result> ANSWER_ERROR{SERVICE_ID, 1};
    static constexpr ServiceAction<void, Result> THROW{SERVICE_ID, 2};
    static constexpr ServiceAction<void, Result> CHANGE_UNSAVED{SERVICE_ID, 3};
    static constexpr ServiceAction<void, Result> CHANGE_UNSAVED_AND_REFUSE{SERVICE_ID, 4};

    explicit PaysThenFails(ServerRegistry& server) : GameService(server, SERVICE_ID) {
        RegisterAction(ANSWER_ERROR, &PaysThenFails::AnswerError);
        RegisterAction(THROW, &PaysThenFails::Throw);
        RegisterAction(CHANGE_UNSAVED, &PaysThenFails::ChangeUnsaved);
        RegisterAction(CHANGE_UNSAVED_AND_REFUSE, &PaysThenFails::ChangeUnsavedAndRefuse);
    }

private:
    // The payment has gone through the teller before the failure is returned, so the server has
    // something already saved to take back.
    Ref<Result> AnswerError(const ActionContext& context) {
        Pay(context);
        return Result::Failure("Refused after paying");
    }
    // Adds 1 straight to the records in the table and asks for no save. The new amount reaches the
    // file only if the server itself writes what a successful action changed.
    Ref<Result> ChangeUnsaved(const ActionContext&) {
        for (const auto& currency : server.Get<PlayerTable<Currency>>().GetAll()) currency->Amount += 1;
        return Make<Result>();
    }
    // Combines the unsaved change with an error answer, to show that memory is put back as well as
    // the files.
    Ref<Result> ChangeUnsavedAndRefuse(const ActionContext& context) {
        ChangeUnsaved(context);
        return Result::Failure("Refused after a change");
    }
    // Leaves the action by an exception after the payment. The server has to turn it into an error
    // answer, whose text the test searches for this message.
    Ref<Result> Throw(const ActionContext& context) {
        Pay(context);
        throw InvalidOperationException("Broken after paying");
    }
    // Goes through the same teller that the game's services use, so the payment counts as an
    // ordinary saved one.
    void Pay(const ActionContext& context) {
        server.Get<ICurrencyTeller>().ProceedAddTransaction(context, {MakeTransaction(Gold, 10)});
    }
};

/// Notes whether each of its actions ran on the main thread, reads a definition through the game's content as the
/// services do, and pays one gold, which the action saves.
class ThreadNoting final : public GameService {
public:
    static constexpr uint8_t SERVICE_ID = 201;
    static constexpr ServiceAction<void, Result> NOTE{SERVICE_ID, 1};

    explicit ThreadNoting(ServerRegistry& server) : GameService(server, SERVICE_ID) {
        RegisterAction(NOTE, &ThreadNoting::Note);
    }

    // Returns a copy made under the lock, because the test asks from the main thread while Note
    // runs on threads of the pool.
    std::vector<bool> RanOnMainThread() const {
        const std::lock_guard lock(mutex);
        return ranOnMainThread;
    }

private:
    Ref<Result> Note(const ActionContext& context) {
        {
            // The inner block gives the mutex back before the payment, so that no lock of this
            // class is held while other services run.
            const std::lock_guard lock(mutex);
            ranOnMainThread.push_back(MainThread::IsCurrent());
        }
        // A failed lookup becomes an error answer, which the threaded test finds when it checks
        // that every answer is without error.
        if (!Selection<ICurrencyDefinition>(Gold).GetOrDefault()) return Result::Failure("No gold defined");
        server.Get<ICurrencyTeller>().ProceedAddTransaction(context, {MakeTransaction(Gold, 1)});
        return Make<Result>();
    }

    // Mutable so that the const reader can lock it too.
    mutable std::mutex mutex;
    std::vector<bool> ranOnMainThread;
};

/// A player's game on one data folder, which can be closed and started again as a new process would.
class DevelopmentServer : public FrameworkTest {
protected:
    // Pairs of an enemy's definition id and the number killed, with the verdict that the server is
    // expected to give.
    struct KillCheck {
        std::vector<std::pair<int64_t, int32_t>> kills;
        bool fair;
    };

    /// Sends each case's kills of a started stage 1 as a wave report and as a finish: both are taken where the case is
    /// fair and refused where it is not. `beforeEach` runs after each start.
    void ExpectKillsJudged(const std::vector<KillCheck>& cases, const std::function<void()>& beforeEach = {});

    // The types are registered first, then the game's context and clock, and then the tables are
    // filled. A test body runs after this and can still change any definition before its first
    // OpenGame.
    DevelopmentServer() {
        RegisterGameDefinitions();
        RegisterGameSettingsTypes();
        RegisterStatisticsTypes();
        RegisterCurrencyTypes();
        RegisterRewardsTypes();
        RegisterUserTypes();
        RegisterPlayerProfileTypes();
        RegisterStageTypes();
        RegisterBuildingsTypes();
        RegisterProgressionUnlocksTypes();
        RegisterStoreTypes();
        RegisterAdsTypes();
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        CommonLocator::Register<ITime>(time);
        // The clock stands still at this date until a test sets it again, so dates in saved
        // records can be compared exactly.
        time->Set(DateTime(2026, 5, 1));

        tables.Add<CurrencyDefinition>(Gold, "Gold");
        tables.Add<CurrencyDefinition>(Gems, "Gems");
        const auto settings = tables.Add<GameSettingsDefinition>(1);
        settings->GoldCurrency = Gold;
        settings->BaseChapterProgressionDefinitionId = 1;
        // Ties the doubling of a stage's reward to the placement that WatchDoubleAd watches.
        // Without a watch there, DOUBLE_REWARD is refused.
        settings->DoubleRewardAdActivity = DoubleAd;
        tables.Add<AdActivityDefinition>(DoubleAd, "DoubleReward")->AdType = AdType::RewardedVideo;
        tables.Add<ChapterProgressionDefinition>(1)->Chapters = {Selection<IChapterDefinition>(40)};
        // Stage2 is listed here without a definition of its own, which only tests that move on to
        // it supply.
        tables.Add<ChapterDefinition>(40, "Chapter 1")->StageDefinitions = {Stage1, Stage2};
        const auto levels = tables.Add<PlayerLevelDefinition>(1);
        // The experience counts towards the level it stands beside: a win's 120 reaches level 2
        // for 100 and leaves 20, short of the 150 for level 3.
        for (const auto [level, xp] : {std::pair{1, 0}, {2, 100}, {3, 150}}) {
            const auto entry = levels->LevelDefinitions.emplace_back(Make<LevelDefinition>());
            entry->Level = level;
            entry->XpNeeded = xp;
        }
        // Index 1 is level 2, so a single victory is enough to open the shop.
        levels->LevelDefinitions[1]->ListFeaturesUnlocked = {Unlockable::Shop};
        const auto start = tables.Add<UserInitialDefinition>(1);
        start->Weight = 1;
        start->StartingEnergy = 20;
        // Every sum of gold in the tests starts from this 100.
        start->StartingCurrencies.push_back({Selection<ICurrencyDefinition>(Gold), 100});
        start->InitialPlayerProfile = {.BaseAttack = 10, .BaseHealth = 100, .BaseLevel = 1, .BaseStageUnlocked = 1};

        const auto stage = tables.Add<StageDefinition>(Stage1, "Stage 1");
        // A start of Stage1 leaves a new player 95 gold. The price is not given back when the run
        // is lost or abandoned.
        stage->StartCost.push_back(MakeTransaction(Gold, 5));
        // Seven gold for a wave and 50 for a win. These amounts are fixed, so that payments can be
        // checked to the coin.
        stage->WaveReward = GoldTable(21, 7);
        stage->WinReward = GoldTable(20, 50);
        // Adds experience as a second row of the win's table, beside its gold. Equal bounds and a
        // probability of 1 make every win bring exactly 120.
        const auto xp = tables.Content->Find<RewardTableDefinition>(20)->RewardRowDefinitions.emplace_back(
            Make<RewardRowDefinition>());
        xp->Reference = RewardTypeReference::To(RewardType::Xp);
        xp->Min = xp->Max = 120;
        xp->Probability = 1;
        stage->EnemySetup = 30;
        // The cap on what a player can pick up in a wave. The server's upper bound for a finish is
        // worked out from it, as in the tests that refuse too much gold.
        stage->GoldCapPerWave = 100;
        const auto waves = tables.Add<StageEnemiesDefinition>(30);
        // Two waves mean that reports for wave 0 and wave 1 are taken and wave 2 is refused.
        // Pauses bring no enemies, so a test that needs kills or drops has to put in waves of its
        // own.
        waves->StageWaves = {Make<WaveDefinitionPause>(), Make<WaveDefinitionPause>()};
    }

    // The result is assigned straight to a stage's or item's reward field. The ids 20 and 21 are
    // taken by the constructor, so tests choose others.
    int64_t GoldTable(int64_t id, int32_t amount) { return AddCurrencyReward(tables, id, Gold, amount); }

    template <class Action, class... Request>
    static auto Send(Action action, Request... request) {
        // Waits for the answer, so consecutive calls run strictly one after another. The threaded
        // fixture sends with Post instead, because there the main thread has to go on playing
        // frames.
        return Make<AServiceFacade>()->SendMessageAsync(action, request...).Result();
    }
    static Ref<StartStageRequest> Start(int64_t stageId) {
        const auto request = Make<StartStageRequest>();
        request->StageId = stageId;
        return request;
    }
    // Waves are counted from 0, and the report is for Stage1 throughout.
    static Ref<WaveRewardRequest> Wave(int32_t wave) {
        const auto request = Make<WaveRewardRequest>();
        request->StageId = Stage1;
        request->Wave = wave;
        return request;
    }
    // Names Stage1; a test that finishes another stage overwrites the id. The time, kills and
    // other collected currencies stay at their defaults unless the test fills them in.
    static Ref<FinishStageRequest> Finish(bool victory, int32_t gold, int32_t safes = 0) {
        const auto request = Make<FinishStageRequest>();
        request->Result = Make<StageResult>();
        request->Result->StageDefinitionId = Stage1;
        request->Result->Victory = victory;
        request->Result->GoldCollected = gold;
        request->Result->SafesCollected = safes;
        return request;
    }
    // Runs before the members are destroyed, so the server has let go of the data folder by the
    // time the folder itself is removed.
    ~DevelopmentServer() override { CloseGame(); }

    /// Watches the doubling's advertisement, as the victory window does before it asks.
    static void WatchDoubleAd() {
        const auto states = Send(AdServiceConstants::LOAD);
        for (const auto& activity : states->AdActivities) {
            // The request below takes the id of the player's own record, not that of the
            // definition, so the record is looked up first by its definition.
            if (activity->Definition.DefinitionId != DoubleAd) continue;
            const auto request = Make<AdWatchedRequest>();
            request->AdActivityId = activity->Id;
            ASSERT_FALSE(Send(AdServiceConstants::WATCH_AD, request)->HasError());
        }
    }

    // Takes `features` as it stands at this moment. A test that adds a service has to set it
    // before OpenGame.
    DevelopmentServerSetup ServerSetup() const {
        auto setup = TablesServerSetup(folder.Path(), tables);
        setup.Features = features;
        return setup;
    }

    /// As at a start of the game: a new session, a new server, and the hub logged in.
    CommunicationReturnStatus OpenGame() {
        // The old server must be gone first: it holds the folder's lock, and a second server on
        // the same folder is refused.
        CloseGame();
        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        hub = RegisterHub(server);
        // The result of signing in is kept and returned at the end. The client's APIs are set up
        // even if it failed, so callers have to look at isOk before going on.
        const auto status = SignIn(*hub);
        CommonLocator::Register<IRequirementCheckerClient>(Make<Lenient>());
        CommonLocator::Register<ICurrencyApi>(MakeCurrencyApi());
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        profileApi = MakePlayerProfileApi();
        return status;
    }

    /// The client's view of the profile, loaded afresh.
    Ref<IPlayerProfileManager> LoadProfile() {
        // Waits for the load to end before asking the locator for the manager, so that the caller
        // sees the server's latest state.
        profileApi->Load().Result();
        return CommonLocator::Get<IPlayerProfileManager>();
    }

    /// As at the end of the process: nothing of the old game may hold on to the data folder.
    void CloseGame() {
        // The client's APIs hold the hub, and the hub holds the server.
        CommonLocator::Register<ICurrencyApi>(nullptr);
        CommonLocator::Register<IRewardApi>(nullptr);
        CommonLocator::Register<IPlayerProfileManager>(nullptr);
        profileApi = nullptr;
        // A weak reference doesn't keep the server alive, so once everything is released it must
        // find nothing. A server still held somewhere would keep the folder locked and make the
        // next OpenGame fail. Before the first game it is empty and the check passes.
        const Weak<TarnwickClientDevelopmentServer> closed = server;
        CloseServer(hub, server);
        EXPECT_FALSE(closed.Lock()) << "The server of the closed game lives on";
    }

    // On an empty folder the first call sets up the player; later calls, also after a restart,
    // find the same one.
    Ref<GetUserResult> GetUser() { return MakeUserApi()->GetUser().Result(); }

    /// The user, then what the game's loading asks at a first start before any battle begins.
    Ref<GetUserResult> GetUserAndLoad() {
        const auto user = GetUser();
        // These requests go straight to the server and not through the hub, so they carry numbers
        // of their own, from 1001 on.
        int64_t requestId = 1000;
        for (const ServiceActionId action : FirstStartLoading()) {
            // The answers are not looked at. What counts is that the server has handled the
            // loading's requests and written their tables, ActiveStageTable and PlayerOnboarding
            // among them.
            server
                ->ReceiveMessage(BinaryRequest::New(++requestId, action.Service, action.Action,
                                                    LoadingRequest(server->Registry(), action)))
                .Result();
        }
        return user;
    }

    /// The names of the player's saved tables.
    std::vector<std::string> SavedTables() const {
        // The order in which a directory is read isn't defined, so callers search the list and
        // don't rely on places in it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // The list of versions is the game's, not the player's: every start writes it anew.
            if (name.ends_with(".json") && name != "VersionsTable.json") names.push_back(name);
        }
        return names;
    }

    /// Starts a server on the folder without the file, as it stands; puts the file back.
    CommunicationReturnStatus StartWithout(const std::string& file) {
        // The game must be closed, since the server made below needs the folder for itself. The
        // text is kept in memory so that the folder ends up as it began, whether or not the server
        // started.
        const std::string saved = Files::Read(folder / file);
        Files::Delete(folder / file);
        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        const auto status = server->Initialize().Result();
        // The server goes before the file comes back, so the folder is free for the next start.
        server = nullptr;
        Files::Write(folder / file, saved);
        return status;
    }

    // Makes a new wallet for each call, so the amount is what the server says now and not what an
    // earlier load left behind. A player without a record of gold gives -1, which can't be
    // mistaken for an amount of 0.
    int32_t GoldOnClient() {
        const auto wallet = MakeCurrencyApi();
        EXPECT_FALSE(wallet->Load().Result()->HasError());
        const auto gold = wallet->GetCurrencyByDefinitionId(Gold);
        return gold ? gold->Amount : -1;
    }

    /// The records of the player in the files, as the next start would read them.
    template <class TRecord>
    std::vector<Ref<TRecord>> Stored(const std::string& table) const {
        // Reads the files with a table of its own, beside a running server if there is one, and so
        // sees what has reached the disk. A table without a file reads as empty.
        PlayerTable<TRecord> stored(table);
        stored.Load(folder.Path());
        return stored.GetAll();
    }

    /// Changes every stored record of the table, as an editor of the file would.
    template <class TRecord>
    void Rewrite(const std::string& table, const std::function<void(TRecord&)>& change) const {
        // The tests use this with the game closed: a running server works from its own copy in
        // memory and wouldn't see the change.
        PlayerTable<TRecord> stored(table);
        stored.Load(folder.Path());
        for (const auto& record : stored.GetAll()) change(*record);
        Files::Write(folder / (table + ".json"), ToJson(stored.Contents()));
    }

    /// The text of a saved table with one more row, given as JSON.
    static std::string WithRow(const std::string& table, const std::string& row) {
        // A saved table is an object whose first member holds the rows, keyed by their ids. A row
        // with the id 9 is therefore added under the key "9", the way the game writes it.
        JsonValue json = JsonValue::Parse(table);
        JsonValue added = JsonValue::Parse(row);
        json.AsObject().front().Value.Set(std::to_string(added["Id"].AsInteger()), std::move(added));
        return json.ToString();
    }

    /// A first start again: nothing left in the data folder.
    void EmptyDataFolder() {
        // Removes entries one level deep. std::filesystem::remove throws on a folder that isn't
        // empty, so this relies on the data folder holding plain files.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove(entry.path());
    }

    /// While it lives, the write, rename or removal in the data folder numbered `failingStep` (from 0) fails, as a full
    /// disk or a killed process would stop it there; `failed` tells whether the writes came that far.
    Files::FaultInjection FailDataFolderStep(int failingStep, bool& failed) {
        // The caller declares `failed` outside the block in which the injection lives, since the
        // injected function writes to it by reference and the test reads it afterwards.
        failed = false;
        // The counter sits behind a shared pointer so that copies of the function go on counting
        // together.
        return Files::FaultInjection(
            [this, failingStep, &failed, step = std::make_shared<int>(0)](Files::Step kind, const std::string& path) {
                // Reads and paths outside the data folder are passed over without being counted,
                // so a given number means the same step in each turn of a loop.
                if (kind == Files::Step::Read || !path.starts_with(folder.Path())) return;
                // Exactly one step fails. With failingStep at 2, steps 0 and 1 go through, the
                // third throws, and later ones go through again, so the server can still tidy up
                // after the failure.
                if ((*step)++ != failingStep) return;
                failed = true;
                // A write fails as on a full disk; a rename or a removal fails as if the process
                // had ended there.
                if (kind == Files::Step::Write) throw IOException("No space left on device");
                throw IOException("The process was killed");
            });
    }

    // Declared first, so it is destroyed after the other members listed here.
    TemporaryFolder folder;
    // Chooses the services that the server is built with. The tests that set it call
    // RegisterServerFeatures first and so keep the game's own services beside their own.
    ServerFeatures features;
    TestTables tables;
    const Ref<StaticTime> time = Make<StaticTime>();
    Ref<TarnwickClientDevelopmentServer> server;
    Ref<ICommunicationHub> hub;
    Ref<IPlayerProfileApi> profileApi;
};

// Opens the game twice on one folder, a day apart. The join date and the gold must come from the
// first visit, the login date from the second, and one stored row of user and profile shows that
// no second player was made.
TEST_F(DevelopmentServer, MakesTheGuestPlayerOnceAndKeepsItOverARestart) {
    ASSERT_TRUE(OpenGame().isOk);
    const auto first = GetUser();
    ASSERT_FALSE(first->HasError()) << first->Error;
    ASSERT_TRUE(first->User);
    EXPECT_EQ(first->User->Id, 1);
    EXPECT_EQ(first->User->UserUniqueIdentifier, "offline_account");
    EXPECT_EQ(first->User->JoinTime, DateTime(2026, 5, 1));
    EXPECT_EQ(GoldOnClient(), 100);

    time->Set(DateTime(2026, 5, 2));
    ASSERT_TRUE(OpenGame().isOk);
    const auto again = GetUser();
    ASSERT_TRUE(again->User);
    EXPECT_EQ(again->User->Id, 1);
    EXPECT_EQ(again->User->JoinTime, DateTime(2026, 5, 1));
    EXPECT_EQ(again->User->LastLoginTime, DateTime(2026, 5, 2));
    EXPECT_EQ(GoldOnClient(), 100) << "The starting currencies are given once";
    EXPECT_EQ(Stored<User>("UserTable").size(), 1);
    EXPECT_EQ(Stored<PlayerGlobalData>("GlobalPlayerDataTable").size(), 1);
}

// Plays the stage through the client's APIs, then reads the same facts from a new server. The gold
// runs 100 - 5 = 95, then + 7 + 50 + 30 = 182.
TEST_F(DevelopmentServer, PlaysAStageAndFindsItsProgressAfterARestart) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUserAndLoad()->User);
    // The stage API checks the price against the client's own wallet before it sends anything, so
    // the wallet has to be loaded first.
    CommonLocator::Get<ICurrencyApi>()->Load().Result();
    {
        // The stage API holds the hub, and through it the server. The block ends its life before
        // the restart below, where CloseGame expects nothing to keep the old server alive.
        const auto stages = MakeStageApi();
        ASSERT_FALSE(stages->Load().Result()->HasError());
        EXPECT_TRUE(stages->GetStages().empty());
        const auto started = stages->StartStage(Stage1).Result();
        ASSERT_FALSE(started->HasError()) << started->Error;
        EXPECT_EQ(GoldOnClient(), 95);
        const auto wave = stages->GenerateWaveRewards(Wave(0)).Result();
        ASSERT_FALSE(wave->HasError()) << wave->Error;
        const auto finished = stages->FinishStage(Finish(true, 30)->Result).Result();
        ASSERT_FALSE(finished->HasError()) << finished->Error;
        EXPECT_TRUE(finished->Stage->Completed);
        EXPECT_EQ(stages->GetStages().size(), 1) << "The finish is in the list at once";
        EXPECT_EQ(GoldOnClient(), 95 + 7 + 50 + 30);

        const auto profile = LoadProfile();
        ASSERT_TRUE(profile->HasLevelUps());
        // The win's 120 experience passes the 100 for level 2. Converting the level-ups also
        // clears them, which is why none are found after the restart.
        EXPECT_EQ(profile->ConvertAndCleanLevelUps().Result().HighestLevel, 2);
        EXPECT_TRUE(profile->CheckUnlockable(Unlockable::Shop));
    }

    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    const auto stages = MakeStageApi();
    ASSERT_FALSE(stages->Load().Result()->HasError());
    const auto record = stages->GetStageByDefinitionId(Stage1);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->Completed);
    EXPECT_FALSE(stages->ActiveStage()->IsInProgress());
    EXPECT_EQ(GoldOnClient(), 182);
    const auto reloaded = LoadProfile();
    EXPECT_EQ(reloaded->GetLevelInfo().currentLevel, 2);
    // 120 earned less the 100 that level 2 took.
    EXPECT_EQ(reloaded->GetLevelInfo().currentXp, 20);
    EXPECT_TRUE(reloaded->CheckUnlockable(Unlockable::Shop));
    EXPECT_FALSE(reloaded->HasLevelUps());
}

// Errors found by the client come back as answers, although no request left it. That the server
// has no run in progress afterwards proves it.
TEST_F(DevelopmentServer, TheStageApiSendsNothingThatCannotSucceed) {
    // A price of 500 is beyond the player's 100 gold, so the client can refuse by its own
    // reckoning.
    tables.Add<StageDefinition>(11, "Dear stage")->StartCost.push_back(MakeTransaction(Gold, 500));
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    CommonLocator::Get<ICurrencyApi>()->Load().Result();
    const auto stages = MakeStageApi();
    ASSERT_FALSE(stages->Load().Result()->HasError());

    EXPECT_EQ(stages->StartStage(99).Result()->Error, "Could not find Stage definition with id: 99");
    EXPECT_EQ(stages->StartStage(11).Result()->Error, "UI/Toasts/Currency/NotEnough");
    // Asks the server directly, past the stage API, whether one of the two starts reached it.
    EXPECT_FALSE(Send(LOAD_STAGES)->ActiveStage->IsInProgress()) << "Nothing was sent";

    ASSERT_FALSE(stages->StartStage(Stage1).Result()->HasError());
    const auto report = Wave(0);
    report->CollectedGold = 12;
    const auto wave = stages->GenerateWaveRewards(report).Result();
    ASSERT_EQ(wave->NewReward->Rewards.size(), 1);
    // The wave's 7 and the 12 picked up are the same currency and are shown as one reward of 19.
    EXPECT_EQ(wave->NewReward->Rewards[0]->Amount, 7 + 12) << "The collected gold is shown with the wave's";
}

// Walks through the run's states in order: not loaded, loaded, running, finished, doubled. At each
// it sends what doesn't belong there and checks that neither gold nor records move.
TEST_F(DevelopmentServer, StageRulesRefuseWhatWouldMintRewards) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    EXPECT_EQ(Send(START_STAGE, Start(Stage1))->Error, "No active battle") << "Stages are loaded before a start";
    EXPECT_EQ(Send(USE_REVIVE)->Error, "No active battle");
    EXPECT_EQ(Send(WAVE_REWARD, Wave(0))->Error, "No active battle");
    EXPECT_EQ(Send(DOUBLE_REWARD)->Error, "No active battle");
    EXPECT_EQ(Send(ABANDON_STAGE)->Error, "No active battle");
    EXPECT_TRUE(Stored<ActiveStage>("ActiveStageTable").empty()) << "None was made on the way";
    Send(LOAD_STAGES);
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());

    EXPECT_FALSE(Send(WAVE_REWARD, Wave(0))->NewReward->Rewards.empty());
    // The same wave is reported twice, as after a lost answer. The second report succeeds, pays
    // nothing and leaves the count of finished waves at 1, so a client may retry without harm.
    const auto repeated = Send(WAVE_REWARD, Wave(0));
    ASSERT_FALSE(repeated->HasError());
    EXPECT_TRUE(repeated->NewReward->Rewards.empty()) << "A retried report is paid once";
    EXPECT_EQ(repeated->ActiveStage->WavesFinished, 1);
    EXPECT_FALSE(Send(WAVE_REWARD, Wave(1))->HasError());
    EXPECT_EQ(Send(WAVE_REWARD, Wave(2))->Error, "Incorrect wave number") << "The stage has two waves";
    EXPECT_TRUE(Send(DOUBLE_REWARD)->HasError()) << "Nothing is doubled during a run";

    // Negative gold, negative safes and too many safes are refused as a whole. The run stays open
    // afterwards, since the honest finish below is still taken.
    for (const auto& forged : {Finish(true, -5), Finish(true, 0, -1), Finish(true, 0, 1001)}) {
        EXPECT_EQ(Send(FINISH_STAGE, forged)->Error, "Invalid stage result");
    }
    // Two waves have been reported, yet the wallet has not moved: wave rewards are held by the run
    // and paid when it finishes.
    EXPECT_EQ(GoldOnClient(), 95) << "Nothing was paid yet";
    ASSERT_FALSE(Send(FINISH_STAGE, Finish(false, 0))->HasError());
    // A defeat brings no win reward but still pays the two waves, 7 + 7.
    EXPECT_EQ(GoldOnClient(), 95 + 7 + 7);
    EXPECT_EQ(Send(DOUBLE_REWARD)->Error, StageService::NO_AD_WATCHED);
    EXPECT_EQ(GoldOnClient(), 95 + 14) << "Nothing is doubled without an advertisement";
    // One watch pays for one doubling, and it has to come before the request.
    WatchDoubleAd();
    EXPECT_FALSE(Send(DOUBLE_REWARD)->HasError());
    EXPECT_EQ(GoldOnClient(), 95 + 2 * 14);
    // This second watch isn't used up, because the doubling it was meant for is refused. The next
    // run's doubling draws on it without a new watch.
    WatchDoubleAd();
    EXPECT_EQ(Send(DOUBLE_REWARD)->Error, "Rewards already doubled");

    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    ASSERT_FALSE(Send(WAVE_REWARD, Wave(0))->HasError());
    ASSERT_FALSE(Send(FINISH_STAGE, Finish(false, 0))->HasError());
    EXPECT_FALSE(Send(DOUBLE_REWARD)->HasError()) << "The watch that found the reward doubled pays the next doubling";
    EXPECT_EQ(Send(DOUBLE_REWARD)->Error, "Rewards already doubled");
    // 95 + 28 from the doubled first run, less the price of 5, plus 7 twice over for the second:
    // 132 gold.
    EXPECT_EQ(GoldOnClient(), 95 + 2 * 14 - 5 + 2 * 7);
}

// Builds a stage whose greatest possible haul can be worked out by hand, then sends finishes just
// above it, exactly at it and far beyond it. The amount at the limit must still be paid, so the
// bound can't simply be made tighter.
TEST_F(DevelopmentServer, AFinishIsRefusedMoreGoldThanItsWavesCanDropOrMoreBossesThanTheyBring) {
    // Two pauses and a boss whose chest holds 5 gold, a cap of 100 gold a wave, and the best player there can be: a
    // hero who gains half again, a grave that adds a fifth at its tenth level, greed that adds three tenths, three
    // levels each spent on a purse of 25 gold, and an end minigame of three caps.
    RegisterUpgradeyardTypes();
    const auto grave = tables.Add<GraveBonusDefinition>(90, "GoldGain");
    grave->RecalculateToPercent = true;
    // 0.02 a level over ten levels gives the 0.2 that the grave adds to the gain.
    grave->ValuePerLevel = 0.02F;
    grave->MaxLevel = 10;
    const auto greed = Make<NumberAbilityOperation>();
    greed->Path = "GoldGainMultiplier";
    greed->Operation = NumericCalculation::Add;
    greed->Value = 0.3F;
    tables.Add<AbilityDefinition>(91, "Greed")->Operations = {greed};
    const auto purse = Make<NumberAbilityOperation>();
    purse->Path = "GoldToAdd";
    purse->Operation = NumericCalculation::Add;
    purse->Value = 25;
    const auto repeated = tables.Add<AbilityDefinition>(92, "Purse");
    repeated->Operations = {purse};
    // Without a tracked capacity the purse can be taken again at each of the three levels, which
    // makes 3 x 25 = 75 gold.
    repeated->TrackCapacity = false;
    tables.Add<StageXpDefinition>(93, "Levels")->MaxLevel = 3;
    const auto global = tables.Add<GlobalBattleDefinition>(94, "Road");
    global->XpTable = 93;
    // Three times the cap of 100 a wave gives the end minigame's 300.
    global->GoldRush.GoldCapacityMultiplier = 3;
    tables.Content->Find<StageDefinition>(Stage1)->Configuration = 94;
    tables.Add<DropDefinition>(61, "BossChest")->DropType = DropType::BossDrop;
    tables.Add<EnemyDefinition>(51, "Boss")->DefaultDrops = {{.Chance = 100, .Value = 5, .Drop = 61}};
    const auto bossWave = Make<BossWaveDefinition>();
    bossWave->Boss = {.Enemy = 51};
    // The boss comes as a third wave beside the two pauses, so the cap can fill four times: 400
    // gold, and 405 with the chest.
    tables.Content->Find<StageEnemiesDefinition>(30)->StageWaves.push_back(bossWave);
    // The gains add up to 1.5 + 0.2 + 0.3 = 2, so 405 becomes 810, and the purses bring it to 885.
    // A thousandth more is 885.885, which still allows 885 whole coins.
    tables.Add<PlayerDefinition>(70, "Hero")->GoldGainMultiplier = 1.5F;
    tables.Add<StatisticDefinition>(80, "BossesDefeated");
    // Lets the server count defeated bosses, so the test can tell at the end whether a refused
    // finish left a trace in the statistics.
    tables.Content->Find<GameSettingsDefinition>(1)->DefeatBossesStatisticDefinition = 80;
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    // The cap fills at the start and again after each of the three waves, since a battle resumed after a wave starts
    // afresh: with the boss's chest, 405 gold collected, gained twice over, and three purses, 885 with a thousandth
    // for the battle's sums in floats; and the minigame's 300.
    constexpr int32_t Most = 885 + 300;

    struct Case {
        int32_t gold;
        int32_t bosses;
        bool paid;
    };
    for (const Case& check : {Case{INT32_MAX, 0, false}, Case{Most + 1, 0, false}, Case{0, 2, false},
                              Case{0, INT32_MAX, false}, Case{Most, 1, true}}) {
        // Each case needs a run of its own and pays 5 for it, so balances are compared with the
        // amount just after the start and not with a fixed sum.
        ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
        const int32_t before = GoldOnClient();
        const auto finish = Finish(true, check.gold);
        finish->Result->BossesKilled = check.bosses;
        const auto answer = Send(FINISH_STAGE, finish);
        EXPECT_EQ(answer->HasError(), !check.paid) << check.gold << " gold, " << check.bosses << " bosses";
        // No wave was reported in this run, so the payment is the win's 50 and the collected gold
        // alone.
        if (check.paid) EXPECT_EQ(GoldOnClient(), before + 50 + Most);
        if (!check.paid) EXPECT_EQ(GoldOnClient(), before);
        // A refused finish leaves its run open, and this closes it before the next start. After
        // the paid finish there is nothing left to close and the answer is ignored.
        Send(ABANDON_STAGE);
    }
    // The refused cases claimed two bosses and INT32_MAX of them. A stored value of 1 shows that
    // their counts were dropped along with their gold.
    const auto statistics = Stored<Statistic>("StatisticTable");
    const auto bosses =
        std::ranges::find(statistics, 80, [](const auto& statistic) { return statistic->StatisticDefinitionId; });
    ASSERT_NE(bosses, statistics.end());
    EXPECT_EQ((*bosses)->Value, 1) << "Only the fair finish counted its boss";
}

void DevelopmentServer::ExpectKillsJudged(const std::vector<KillCheck>& cases,
                                          const std::function<void()>& beforeEach) {
    for (const auto& check : cases) {
        // Every case pays the price of 5 again, so a long list of refused cases would use up the
        // player's gold.
        ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
        // Runs between the start and the reports, which lets a caller move the server's clock on
        // as if the battle had lasted that long.
        if (beforeEach) beforeEach();
        const auto finish = Finish(true, 0);
        const auto report = Wave(0);
        // Both requests carry the same kills, so the two checks on the server must come to the
        // same verdict.
        for (const auto& [enemy, count] : check.kills) {
            finish->Result->EnemyKills.Add(enemy, count);
            report->EnemyKills.Add(enemy, count);
        }
        const std::string kills = ::testing::PrintToString(check.kills);
        // The report comes before the finish because a finish ends the run. The second check
        // therefore also shows that a fair wave report doesn't spoil the finish after it.
        EXPECT_EQ(Send(WAVE_REWARD, report)->HasError(), !check.fair) << kills;
        EXPECT_EQ(Send(FINISH_STAGE, finish)->HasError(), !check.fair) << kills;
        // A fair finish has closed the run by now; a refused one has not.
        if (!check.fair) Send(ABANDON_STAGE);
    }
}

TEST_F(DevelopmentServer, AFinishIsRefusedMoreKillsThanItsWavesCanSendOfAnyKindOrInAll) {
    // Imps and bats in batches up to a field of ten, three champions as elites and a boss; a ghoul comes nowhere.
    constexpr int64_t Imp = 51, Bat = 52, Champion = 53, Boss = 54, Ghoul = 55;
    // The ghoul has a definition like the others but stands in no wave. A kill of it must be
    // refused for its absence from the stage, not for an unknown id.
    for (const int64_t enemy : {Imp, Bat, Champion, Boss, Ghoul}) tables.Add<EnemyDefinition>(enemy, "Enemy");
    const auto regular = Make<RegularWaveDefinition>();
    regular->Duration = 60;
    regular->Enemies = {{.Enemy = Imp}, {.Enemy = Bat}};
    const auto elites = regular->EliteEnemies.emplace_back(Make<EliteSpawn>());
    // Three champions at once as elites, so a fourth kill of that kind is one too many.
    elites->Enemies = {{.Enemy = Champion, .SpawnMultiplier = 3}};
    const auto boss = Make<BossWaveDefinition>();
    boss->Boss = {.Enemy = Boss};
    const auto waves = tables.Content->Find<StageEnemiesDefinition>(30);
    // The size of the field limits how many regular enemies can stand at one time, and so how many
    // can be killed in each refill.
    waves->MaxEnemies = 10;
    waves->StageWaves = {regular, boss};
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    TimeSpan uptime = TimeSpan::FromSeconds(100);
    // Battle time is measured by this clock and not by the date. Replacing it lets the test decide
    // how many seconds have passed.
    server->Registry().Uptime = [&uptime] { return uptime; };
    // Ten seconds since the start, with the allowance of the battle's clock 16: a field of ten filled again in each of
    // its 60 frames a second and half again, once more at the end, 14,410 of imps or of bats, with the three champions
    // and the boss 14,414 in all.
    constexpr int32_t Batches = 14'410;

    // The batches come from 16 seconds x 60 frames x 1.5 = 1,440 refills, one more at the end,
    // times ten. Imps at that limit with 5 bats are fair kind by kind, but together make 14,415
    // and pass the 14,414 allowed in all. The two counts of 2,000,000,000 each fit an int32 while
    // their sum does not, so a total kept in 32 bits would overflow.
    ExpectKillsJudged(
        {
            {{{Imp, Batches}, {Champion, 3}, {Boss, 1}}, true},
            {{{Imp, Batches - 5}, {Bat, 5}, {Champion, 3}, {Boss, 1}}, true},
            {{{Imp, Batches + 1}}, false},
            {{{Champion, 4}}, false},
            {{{Boss, 2}}, false},
            {{{Ghoul, 1}}, false},
            {{{Imp, Batches}, {Bat, 5}}, false},
            {{{Imp, 2'000'000'000}, {Bat, 2'000'000'000}}, false},
            {{{Imp, -1}}, false},
        },
        [&uptime] { uptime += TimeSpan::FromSeconds(10); });
}

TEST_F(DevelopmentServer, AFinishMayCountWhatTheStagesEnemiesCallThroughTheirArchetypesAtAnyDepth) {
    // The boss's archetype calls cultists among its cycle of actions; a cultist's archetype calls an imp as it dies.
    // The bound reaches both through the rows that each enemy names; the boss stays counted once.
    constexpr int64_t Boss = 54, Ghoul = 55, Cultist = 56, Imp = 57;
    for (const int64_t enemy : {Boss, Ghoul, Cultist, Imp}) {
        // Each enemy shares its id with its archetype, so one number leads to both. The archetype
        // is where the calls for further enemies are attached.
        tables.Add<EnemyDefinition>(enemy, "Enemy")->Archetype = enemy;
        tables.Add<EnemyArchetypeDefinition>(enemy, "Kind");
    }
    const auto call = Make<SpawnEnemySpecialActionDefinition>();
    call->EnemyToSpawn = Cultist;
    const auto cycle = Make<MultipleSpecialActionDefinition>();
    // The call is wrapped in a list of actions behind an unrelated one, so a search that looked at
    // the outer action alone, or at the first in the list, would miss the cultists.
    cycle->ActionDefinitions = {Make<TeleportSpecialActionDefinition>(), call};
    tables.Content->Find<EnemyArchetypeDefinition>(Boss)->SpecialAction = cycle;
    const auto onDeath = Make<SpawnEnemyReactionDefinition>();
    onDeath->EnemyDefinition = Imp;
    // The imp can be reached by no other way than boss, cultist, imp, which needs a search that
    // follows the called enemies in turn.
    tables.Content->Find<EnemyArchetypeDefinition>(Cultist)->ReactionsOnDeath = {onDeath};
    const auto boss = Make<BossWaveDefinition>();
    boss->Duration = 60;
    boss->Boss = {.Enemy = Boss};
    const auto waves = tables.Content->Find<StageEnemiesDefinition>(30);
    waves->MaxEnemies = 10;
    waves->StageWaves = {boss};
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);

    // Cultists and imps are accepted in numbers although no wave names them. A second boss is
    // still refused, and so is the ghoul, whose archetype nobody calls.
    ExpectKillsJudged({
        {{{Boss, 1}, {Cultist, 30}, {Imp, 30}}, true},
        {{{Boss, 2}}, false},
        {{{Ghoul, 1}}, false},
    });
}

TEST_F(DevelopmentServer, AFinishPaysTheFirstWinOnceTheSafesAndWhatWasCollectedAndDoublesOnlyAllowedCurrencies) {
    const auto stage = tables.Content->Find<StageDefinition>(Stage1);
    stage->FirstWinReward = GoldTable(22, 1000);
    // Safes take these tables in order, and those beyond the end take the last one again: three
    // safes give 200 gold, 3 gems and 3 gems. One safe gives the 200 alone.
    stage->SpecialRewards = {GoldTable(23, 200), GoldTable(24, 3)};
    // GoldTable makes a row of gold; this turns the row of table 24 into gems.
    tables.Content->Find<RewardTableDefinition>(24)->RewardRowDefinitions[0]->Reference =
        RewardTypeReference::To(RewardType::Currency, Gems);
    tables.Content->Find<GameSettingsDefinition>(1)->ForbiddenDoubleReward = {Gems};
    // Without an enemy in the stage that can drop gems, a finish that claims to have collected
    // some would be refused as invalid. The drop, the imp and its wave are there to make the 4
    // gems possible.
    const auto gem = tables.Add<DropDefinition>(60, "Gem");
    gem->DropType = DropType::CurrencyDrop;
    gem->OptionalCurrency = Gems;
    const auto wave = Make<RegularWaveDefinition>();
    wave->Enemies = {{.Enemy = 50}};
    tables.Add<EnemyDefinition>(50, "Imp")->DefaultDrops = {{.Chance = 5, .Value = 1, .Drop = 60}};
    tables.Content->Find<StageEnemiesDefinition>(30)->StageWaves.push_back(wave);
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    // Gives -1 for a currency of which the player has no record, as GoldOnClient does for gold.
    const auto balance = [](int64_t currency) {
        const auto wallet = MakeCurrencyApi();
        wallet->Load().Result();
        const auto held = wallet->GetCurrencyByDefinitionId(currency);
        return held ? held->Amount : -1;
    };

    Send(LOAD_STAGES);
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    ASSERT_FALSE(Send(WAVE_REWARD, Wave(0))->HasError());
    const auto first = Finish(true, 30, 3);
    first->Result->currencyCollected[Gems] = 4;
    ASSERT_FALSE(Send(FINISH_STAGE, first)->HasError());
    // Wave 7, win 50, first win 1000, the safes 200 and twice 3 gems, and the 30 gold and 4 gems picked up.
    const int32_t paidGold = 7 + 50 + 1000 + 200 + 30;
    // The payments add up to 1,287, which makes 1,382 gold with the 95 left after the price.
    EXPECT_EQ(balance(Gold), 95 + paidGold);
    EXPECT_EQ(balance(Gems), 3 + 3 + 4);
    WatchDoubleAd();
    ASSERT_FALSE(Send(DOUBLE_REWARD)->HasError());
    // The doubling pays the same 1,287 once more. The first win's reward and the safes are doubled
    // too; the forbidden gems stay at 10.
    EXPECT_EQ(balance(Gold), 95 + 2 * paidGold);
    EXPECT_EQ(balance(Gems), 10) << "Gems are never doubled";

    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    ASSERT_FALSE(Send(FINISH_STAGE, Finish(true, 0))->HasError());
    EXPECT_EQ(balance(Gold), 95 + 2 * paidGold - 5 + 50) << "The first win is paid once";
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    ASSERT_FALSE(Send(FINISH_STAGE, Finish(false, 0, 1))->HasError());
    // A lost run takes its price of 5 and pays no win, but the safe that was found is still worth
    // its 200.
    EXPECT_EQ(balance(Gold), 95 + 2 * paidGold - 10 + 50 + 200) << "A defeat pays its safes";
}

// Abandons a run that has earned a wave, then tries both ways of still getting paid for it.
TEST_F(DevelopmentServer, AnAbandonedRunPaysNothingAndCannotBeFinishedOrDoubled) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    ASSERT_FALSE(Send(WAVE_REWARD, Wave(0))->HasError());

    const auto abandoned = Send(ABANDON_STAGE);
    ASSERT_FALSE(abandoned->HasError());
    EXPECT_FALSE(abandoned->ActiveStage->IsInProgress());
    EXPECT_EQ(abandoned->ActiveStage->WavesFinished, 0);
    // The record is reset and not removed: no finished waves, and a data version of -1.
    EXPECT_EQ(abandoned->ActiveStage->DataVersion, -1);
    EXPECT_EQ(Send(FINISH_STAGE, Finish(true, 30))->Error, "Attempting to finish a wrong stage");
    WatchDoubleAd();
    // The doubling is accepted but has nothing to double, because the wave's 7 gold went with the
    // run. The balance below is what proves it.
    EXPECT_FALSE(Send(DOUBLE_REWARD)->HasError());
    EXPECT_EQ(GoldOnClient(), 95) << "Neither the wave nor the doubling paid, and the price stays taken";
}

// The price is looked up by the number of revives bought in this run, and the last entry holds
// from then on: 0, 20, 40, 40. These use up the 100 gems exactly, so the fifth is refused for want
// of gems.
TEST_F(DevelopmentServer, RevivesAreSoldOnlyDuringARunAndCostMoreUntilTheLastPrice) {
    tables.Add<GlobalBattleDefinition>(60)->ReviveGemCosts = {0, 20, 40};
    tables.Content->Find<StageDefinition>(Stage1)->Configuration = 60;
    tables.Content->Find<GameSettingsDefinition>(1)->GemsCurrency = Gems;
    tables.Content->Find<UserInitialDefinition>(1)->StartingCurrencies.push_back(
        {Selection<ICurrencyDefinition>(Gems), 100});
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    EXPECT_EQ(Send(USE_REVIVE)->Error, "No active battle") << "No stage is running";
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());

    const auto gems = [] {
        const auto wallet = MakeCurrencyApi();
        wallet->Load().Result();
        const auto held = wallet->GetCurrencyByDefinitionId(Gems);
        return held ? held->Amount : -1;
    };
    for (const auto [price, left] : {std::pair{0, 100}, {20, 80}, {40, 40}, {40, 0}}) {
        const auto revive = Send(USE_REVIVE);
        ASSERT_FALSE(revive->HasError()) << revive->Error;
        // A free revive comes back with an empty cost and not with a transaction of 0, so both
        // forms are read as the price 0.
        EXPECT_EQ(revive->Cost.empty() ? 0 : revive->Cost.at(0)->Amount, price);
        EXPECT_EQ(gems(), left);
    }
    EXPECT_EQ(Send(USE_REVIVE)->Error, "UI/Toasts/Currency/NotEnough");
    // Counting a refused revive would raise the next price without anything having been bought.
    EXPECT_EQ(Send(LOAD_STAGES)->ActiveStage->ReviveCount, 4) << "A refused revive is not counted";

    ASSERT_FALSE(Send(FINISH_STAGE, Finish(false, 0))->HasError());
    EXPECT_EQ(Send(USE_REVIVE)->Error, "No active battle");
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    EXPECT_TRUE(Send(USE_REVIVE)->Cost.empty()) << "Each run starts at the first price";
}

TEST_F(DevelopmentServer, BuildingsAreMadeAtTheFirstLoadAndRaisedForTheirPrice) {
    // The shop is tied to the market by a chain: the building names the unlockable definition 50,
    // which in turn names the shop.
    const auto shop = Make<UnlockableEnum>();
    shop->Unlockable = Unlockable::Shop;
    tables.Add<UnlockableDefinition>(50)->Unlockable = shop;
    const auto market = tables.Add<BuildingDefinition>(40, "Market");
    market->Price.push_back(MakeTransaction(Gold, 30));
    market->MaxLevel = 1;
    const auto leadsToShop = Make<FeatureBuilding>();
    leadsToShop->UnlockedFeature = 50;
    market->BuildingType = leadsToShop;
    // The refund has an empty first part and 10 gold to pay. It is given with the player's first
    // load of the buildings and not again.
    tables.Content->Find<GameSettingsDefinition>(1)->BuildingRefunds.push_back({{}, {MakeTransaction(Gold, 10)}});

    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    CommonLocator::Get<ICurrencyApi>()->Load().Result();
    const auto buildings = MakeBuildingApi();
    const auto loaded = buildings->Load().Result();
    ASSERT_FALSE(loaded->HasError()) << loaded->Error;
    EXPECT_EQ(loaded->HotfixCurrency.size(), 1) << "The refund of a player's first load";
    // 100 to start with and the refund of 10. Raising the market then takes 30 and leaves 80.
    EXPECT_EQ(GoldOnClient(), 110);
    // The client knows that a building leads to the shop before that building is raised; the shop
    // itself opens with level 1.
    EXPECT_TRUE(buildings->IsUnlockableByBuilding(*shop));
    EXPECT_FALSE(buildings->IsUnlocked(*shop));

    EXPECT_EQ(BuildingDefinitionExtensions::BuildPriceOnLevel(*market, 0).at(0)->Amount, 30)
        << "The client prices a building without a formula as the server charges it";
    const auto raised = buildings->LevelUpBuilding(40).Result();
    ASSERT_FALSE(raised->HasError()) << raised->Error;
    EXPECT_EQ(raised->buildingEntity->LevelState, 1);
    EXPECT_TRUE(buildings->IsUnlocked(*shop));
    EXPECT_EQ(GoldOnClient(), 80);

    const auto again = Make<LevelUpBuildingRequest>();
    again->BuildingId = raised->buildingEntity->Id;
    EXPECT_TRUE(Send(BuildingServiceConstants::LEVEL_UP_BUILDING, again)->HasError())
        << "It has reached its last level";
    EXPECT_EQ(GoldOnClient(), 80);
    // Puts a building of user 99 straight into the server's table. The player's request for it
    // gets the same answer as for a building that doesn't exist, and the stranger's level stays 0.
    const auto strangers = server->Registry().Get<PlayerTable<BuildingEntity>>().AddNew(99);
    strangers->Definition = 40;
    again->BuildingId = strangers->Id;
    EXPECT_EQ(Send(BuildingServiceConstants::LEVEL_UP_BUILDING, again)->Error, "Could not find building");
    EXPECT_EQ(strangers->LevelState, 0);

    EXPECT_TRUE(buildings->Load().Result()->HotfixCurrency.empty()) << "Refunded once";
}

// The refusal alone wouldn't prove that nothing was deleted, so the user is asked for again and
// also counted on the disk.
TEST_F(DevelopmentServer, DeletingAUserIsRefusedAndKeepsIt) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    EXPECT_TRUE(Send(UserServiceConstants::DELETE_USER)->HasError());
    EXPECT_EQ(GetUser()->User->Id, 1);
    EXPECT_EQ(Stored<User>("UserTable").size(), 1);
}

TEST_F(DevelopmentServer, ServesEveryServiceOfTheGameOnce) {
    ASSERT_TRUE(OpenGame().isOk);
    // The service of version contents isn't in the registry's list, so its id is put in by hand to
    // make the list complete.
    std::vector<int> ids = {VersionContentServiceConstants::SERVICE_ID};
    for (const auto& service : server->Registry().Services())
        ids.push_back(Cast<AService<Session>>(service)->ServiceId());
    // Sorting makes the check independent of the order of registration. The exact list then fails
    // on a missing service, a new one or one that is there twice.
    std::ranges::sort(ids);
    EXPECT_THAT(ids, testing::ElementsAre(7, 8, 13, 15, 18, 20, 24, 26, 27, 30, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41,
                                          42, 43, 44, 45, 88, 89, 90, 91));

    // The badge service is not among them: the client works its badges out itself.
    const auto badges = Make<GetNotificationRequest>();
    EXPECT_EQ(Send(NotificationServiceConstants::GET_NOTIFICATION, badges)->Error, "Unable to determine session type");
}

// The client still has constants for these actions, but the service has no handlers behind them.
// The stage that the profile has reached is compared before and after, since one of the requests
// asks to raise it by 5.
TEST_F(DevelopmentServer, AnswersTheRetiredProfileActionsAsUnknownAndKeepsTheProfile) {
    using namespace PlayerProfileServiceConstants;
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    const auto before = Send(LOAD_DATA)->playerGlobalData;
    ASSERT_TRUE(before);

    EXPECT_EQ(Send(GET_LEVEL_STATS)->Error, "Method action with id 7 doesn't exist in service 'PlayerProfileService'");
    EXPECT_TRUE(Send(GET_UNLOCKED_FEATURES)->HasError());
    EXPECT_TRUE(Send(GET_CHAPTER_PROGRESS)->HasError());
    EXPECT_TRUE(Send(LEVEL_UP_GRAVE)->HasError());
    const auto stage = Make<LevelUpStageRequest>();
    stage->levelUpAmount = 5;
    EXPECT_TRUE(Send(LEVEL_UP_STAGE, stage)->HasError());

    EXPECT_EQ(Send(LOAD_DATA)->playerGlobalData->StageUnlocked, before->StageUnlocked);
}

TEST_F(DevelopmentServer, RefusesWhatTheClientCouldOnlyClaimWithCheatsOff) {
    using namespace PlayerProfileServiceConstants;
    // Gems lie only in the second stage's world: its wave's enemy drops them.
    const auto gem = tables.Add<DropDefinition>(9, "Gem");
    gem->DropType = DropType::CurrencyDrop;
    gem->OptionalCurrency = Gems;
    const auto imp = tables.Add<EnemyDefinition>(50, "Imp");
    imp->DefaultDrops = {{.Chance = 5, .Value = 1, .Drop = 9}};
    const auto wave = Make<RegularWaveDefinition>();
    wave->Enemies = {{.Enemy = 50}};
    tables.Add<StageEnemiesDefinition>(31)->StageWaves = {wave};
    tables.Add<StageDefinition>(Stage2, "Stage 2")->EnemySetup = 31;
    // This stage exists but stands in no chapter, so no progress along the road can open it.
    tables.Add<StageDefinition>(12, "Stage of no road");
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    const auto progress = [] { return Send(LOAD_DATA)->playerGlobalData->StageUnlocked; };

    // Stages that neither the road nor a dungeon nor an event has opened.
    for (const int64_t locked : {Stage2, int64_t{12}})
        EXPECT_EQ(Send(START_STAGE, Start(locked))->Error, Format("Stage definition id {0} is locked", locked));
    EXPECT_EQ(GoldOnClient(), 100) << "Nothing was taken for them";

    // The road moves on only past a won stage.
    const auto base = Make<LevelUpStageModeRequest>();
    base->mode = ProgressMode::Base;
    // Raising the progress needs a recorded victory on the current stage, whatever the client
    // claims.
    EXPECT_EQ(Send(LEVEL_UP_STAGE_MODE, base)->Error, "Stage 1 of chapter 1 has not been won");
    EXPECT_EQ(progress(), 1);

    // A result that no battle of the run could bring: gems that no drop of the first stage carries.
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    const auto gems = Finish(true, 0);
    gems->Result->currencyCollected[Gems] = 1000;
    // The gems are enough to have the whole result refused. The run remains open, and the same
    // victory without them is taken next.
    EXPECT_EQ(Send(FINISH_STAGE, gems)->Error, "Invalid stage result");
    ASSERT_FALSE(Send(FINISH_STAGE, Finish(true, 0))->HasError());
    ASSERT_FALSE(Send(LEVEL_UP_STAGE_MODE, base)->HasError());
    EXPECT_EQ(progress(), 2);
    // The progress now stands at stage 2, which has not been won, so repeating the request doesn't
    // move it again.
    EXPECT_TRUE(Send(LEVEL_UP_STAGE_MODE, base)->HasError()) << "One victory opens one stage";
    EXPECT_FALSE(Send(START_STAGE, Start(Stage2))->HasError()) << "The stage that the victory opened";
    const auto dropped = Finish(true, 0);
    // Finish names Stage1, and the result has to carry the id of the stage that is running.
    dropped->Result->StageDefinitionId = Stage2;
    dropped->Result->currencyCollected[Gems] = 3;
    EXPECT_FALSE(Send(FINISH_STAGE, dropped)->HasError()) << "The second stage's enemies drop gems";

    // Energy for an advertisement that nobody watched.
    const auto energy = Send(EnergyManagementServiceConstants::BUY_ENERGY_WITH_AD, Make<BuyEnergyRequest>());
    EXPECT_EQ(energy->Error, "No advertisement was watched for energy");

    // A feature named by a number that is none, and the development actions, are refused.
    const auto feature = Make<UnlockFeatureRequest>();
    // An enum can hold a number that none of its names stands for. Such a value can arrive in a
    // request, so the server checks it before unlocking.
    feature->features = {static_cast<Unlockable>(12345)};
    EXPECT_EQ(Send(UNLOCK_FEATURE, feature)->Error, "There is no feature 12345");
    const auto refill = Make<ResetAdWatchCountRequest>();
    EXPECT_EQ(Send(AdServiceConstants::RESET_AD_COUNT, refill)->Error, "Cheats are disabled on this server");
    const auto currency = Make<CheatCurrencyRequest>();
    currency->CurrencyDefinitionId = Gold;
    currency->CurrencyAmount = 1000;
    EXPECT_EQ(Send(CHEAT_CURRENCY, currency)->Error, "Cheats are disabled on this server");
}

// An event's stage starts while one of the event's runnings holds now, as the client shows the event: in a later
// year's running of a yearly event too, but neither at its first instant nor at its last, and only for a player who
// meets the event's requirement.
TEST_F(DevelopmentServer, OpensAnEventsStageWhileARunningHoldsNowToAPlayerWhoMeetsItsRequirement) {
    // The fixture's constructor doesn't register these types; a test with events has to do so
    // before it uses them.
    RegisterLiveOpsTypes();
    constexpr int64_t Night = 390;
    tables.Add<StageDefinition>(Night, "Night");
    const auto event = tables.Add<LiveOpsEventDefinition>(2, "Frostfall");
    event->StartDate = DateTime(2024, 12, 20);
    event->EndDate = DateTime(2025, 1, 20);
    // The running from 20 December 2024 to 20 January 2025 comes back each year, so 31 December
    // 2026 lies in the one that ends on 20 January 2027. 6 January 2025 lies in the first running,
    // past the turn of the year.
    event->RepeatEveryYears = 1;
    const auto dungeon = Make<EventSingleDungeonSettings>();
    dungeon->Stage = Night;
    event->Settings = dungeon;
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);

    const std::string locked = Format("Stage definition id {0} is locked", Night);
    for (const auto& [now, opens] : {std::pair{DateTime(2026, 12, 31), true},
                                     {DateTime(2025, 1, 6), true},
                                     {DateTime(2026, 12, 20), false},
                                     {DateTime(2027, 1, 20), false},
                                     {DateTime(2026, 5, 1), false}}) {
        // The stage has no price, and a start is taken even though the run opened by an earlier
        // case hasn't been closed.
        time->Set(now);
        EXPECT_EQ(Send(START_STAGE, Start(Night))->Error, opens ? "" : locked) << now.ToString();
    }

    // The same running, for a player below the event's level.
    const auto level = Make<PlayerLevelRequirement>();
    level->Condition = Comparison::GreaterThanOrEqual;
    level->Value = 9;
    // The server meets the changed event without a restart. The date is the one that opened the
    // stage above, so the new player's level, short of 9, is what now keeps it locked.
    event->UnlockRequirement = level;
    time->Set(DateTime(2026, 12, 31));
    EXPECT_EQ(Send(START_STAGE, Start(Night))->Error, locked);
}

TEST_F(DevelopmentServer, BoundsABattlesTimeByWhatCouldHavePassedSinceItsStartOrTheGamesRestart) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUserAndLoad()->User);
    Send(LOAD_STAGES);
    TimeSpan uptime = TimeSpan::FromSeconds(100);
    // The clock belongs to the server's registry, so it has to be put in again after each
    // OpenGame.
    const auto ownClock = [&] { server->Registry().Uptime = [&uptime] { return uptime; }; };
    ownClock();
    const auto finish = [](float seconds) {
        const auto request = Finish(true, 0);
        request->Result->TimeReachedSec = seconds;
        return Send(FINISH_STAGE, request);
    };

    // A minute of battle, with the device's date set back a month meanwhile.
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    uptime += TimeSpan::FromSeconds(60);
    // A bound taken from the dates would be negative here. The server measures by its uptime,
    // which has moved on by 60 seconds.
    time->Set(DateTime(2026, 4, 1));
    // A NaN compares false with every number, so a check that merely asks whether the time is
    // greater than the bound would let it through.
    for (const float longer : {80.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(finish(longer)->Error, "Invalid stage result") << longer;
    EXPECT_FALSE(finish(62)->HasError()) << "A battle's clock may run a little ahead of the server's";

    // Closed mid-battle and resumed in a new launch, whose clock starts again: the battle's does so too.
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    uptime += TimeSpan::FromSeconds(600);
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    // The new launch's clock reads 30 seconds, and the battle's time is bounded from that launch's
    // start. The 600 seconds before the restart no longer count.
    uptime = TimeSpan::FromSeconds(30);
    ownClock();
    EXPECT_EQ(finish(600)->Error, "Invalid stage result");
    EXPECT_FALSE(finish(30)->HasError()) << "The resumed battle, from this launch's start";

    // A developer's cheats may run a battle's clock faster or past its end.
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    // With cheats on, even a million seconds are accepted for a battle that has just begun.
    server->Registry().CheatsEnabled = true;
    EXPECT_FALSE(finish(1e6f)->HasError());
}

TEST_F(DevelopmentServer, AnEndlessStagesFinishIsBoundedByItsTimeWhichNeverRunsBelowNought) {
    // Two waves of a minute, again and again: each pass fills the cap of 100 twice.
    const auto waves = tables.Content->Find<StageEnemiesDefinition>(30);
    waves->Endless = true;
    // Two waves of 60 seconds make a pass of 120, so 130 seconds reach into a second pass.
    for (const auto& wave : waves->StageWaves) wave->Duration = 60;
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    TimeSpan uptime = TimeSpan::FromSeconds(100);
    server->Registry().Uptime = [&uptime] { return uptime; };
    const auto finish = [&](int32_t gold, float seconds) {
        ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
        uptime += TimeSpan::FromSeconds(130);
        const auto request = Finish(true, gold);
        request->Result->TimeReachedSec = seconds;
        // 600 is 2 passes x 2 waves x 100, with 100 more for a resumed battle and 100 for the
        // minigame. A negative time is unfair whatever the gold.
        const bool fair = gold <= 600 && seconds >= 0;
        EXPECT_EQ(Send(FINISH_STAGE, request)->Error, fair ? "" : "Invalid stage result") << gold << " in " << seconds;
        if (!fair) Send(ABANDON_STAGE);
    };
    // Two passes begun in 130 s, each filling the cap twice, once more for a resumed battle, and the end minigame's
    // cap: 600 gold.
    finish(601, 130);
    finish(600, 130);
    // With a negative time the number of passes could come out below zero, so even the greatest
    // amount of gold is sent to show that it gets no bound to slip under.
    for (const float seconds : {-1.0f, -1e9f, -std::numeric_limits<float>::infinity()}) finish(INT32_MAX, seconds);
}

TEST(PooledAnalyticsForwarder, HandsTheServersEventsOnFromThePoolInTheirOrder) {
    struct Numbered final : AAnalyticsEvent {
        // The schema version is borrowed to carry the event's number, because the recorder can
        // read it from the base type.
        explicit Numbered(int32_t number) { SchemaVersion = number; }
        std::string EventName() const override { return "Numbered"; }
        AnalyticsTableEvent ToTableEvent() const override { return {}; }
    };
    struct Recorder final : IAnalyticsService {
        bool StandardDataExists() const override { return true; }
        void SetStandardData(StandardHeaderData) override {}
        void SendEvent(Ref<AAnalyticsEvent> event) override {
            // The events arrive on threads of the pool, so the list needs a lock. The test reads
            // it without one, either before the stepped run has started a job or after Drain has
            // seen them through.
            const std::lock_guard lock(mutex);
            numbers.push_back(event->SchemaVersion);
        }
        std::mutex mutex;
        std::vector<int64_t> numbers;
    };
    const auto recorder = Make<Recorder>();
    const auto forwarder = Make<PooledAnalyticsForwarder>(recorder);
    std::vector<int64_t> sent;
    const auto send = [&](int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // The number is the count sent so far, so the second batch goes on at 3 and the
            // recorded list can be compared with `sent` as a whole.
            forwarder->SendEvent(Make<Numbered>(static_cast<int32_t>(sent.size())));
            sent.push_back(static_cast<int64_t>(sent.size()));
        }
        // A missing event is taken without complaint and hands nothing on, since the recorded
        // numbers match those sent exactly.
        forwarder->SendEvent(nullptr);
    };
    {
        // In a stepped run the jobs wait until they are drained. This shows that SendEvent returns
        // before the recorder has heard anything.
        const SteppedRun stepped;
        send(3);
        EXPECT_TRUE(recorder->numbers.empty()) << "The action does not wait for them";
        ThreadPool::Drain();
        EXPECT_EQ(recorder->numbers, sent);
    }
    // Outside the stepped run the pool has workers of its own, and 200 events give them room to
    // overtake one another if the forwarder let them.
    send(200);
    ThreadPool::Drain();
    EXPECT_EQ(recorder->numbers, sent) << "Workers side by side keep the order";
}

TEST(UserInitialDefinitions, AreChosenInProportionToTheirWeights) {
    const auto setUps = [](std::vector<int32_t> weights) {
        std::vector<Ref<IUserInitialDefinition>> definitions;
        for (const int32_t weight : weights) {
            definitions.push_back(Make<UserInitialDefinition>());
            // Taken after the definition was added, so the ids run from 1 and 0 is free to mean
            // that nothing was chosen.
            definitions.back()->Id = std::ssize(definitions);
            definitions.back()->Weight = weight;
        }
        return definitions;
    };
    const auto chosen = [](const std::vector<Ref<IUserInitialDefinition>>& definitions, int32_t draw) {
        const auto definition = UserService::ChooseByWeight(definitions, draw);
        return definition ? definition->Id : 0;
    };
    // A draw runs from 0 up to the total less one. With weights 1, 0 and 3, draw 0 falls to the
    // first and draws 1 to 3 to the third; the second has no share.
    const auto oneNoneThree = setUps({1, 0, 3});
    EXPECT_EQ(UserService::TotalWeight(oneNoneThree), 4);
    EXPECT_EQ(chosen(oneNoneThree, 0), 1);
    for (const int32_t draw : {1, 2, 3}) EXPECT_EQ(chosen(oneNoneThree, draw), 3) << draw;
    // With two weights of 2 the border lies between draws 1 and 2, which catches a comparison that
    // is off by one.
    const auto twoTwo = setUps({2, 2});
    EXPECT_EQ(chosen(twoTwo, 1), 1);
    EXPECT_EQ(chosen(twoTwo, 2), 2);
    EXPECT_EQ(chosen(setUps({0, -5}), 0), 0) << "Nothing of positive weight";
    EXPECT_EQ(UserService::TotalWeight(setUps({-5, 2})), 2) << "A negative weight counts as none";
}

// Two starts of the same version must leave one row, since the list is made anew and not added to.
TEST_F(DevelopmentServer, ListsTheRunningVersionOnce) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(OpenGame().isOk);
    const auto versions = Stored<ISupportedVersion>("VersionsTable");
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(versions[0]->ClientVersion, "1.2.3");
    EXPECT_EQ(versions[0]->ContentVersion, 1);
}

TEST_F(DevelopmentServer, OfTwoUsersOfOneAccountFindsTheFirst) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_EQ(GetUser()->User->Id, 1);
    CloseGame();
    // As an older game that set up a second player of the account left the folder: every row of the first has a twin.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().extension() != ".json") continue;
        JsonValue table = JsonValue::Parse(Files::Read(entry.path()));
        JsonValue::Members& rows = table.AsObject().front().Value.AsObject();
        // The twins take ids above the highest in their table. The single user has id 1, so its
        // twin becomes 2, which is the UserId that the other twins are given.
        int64_t next = 1;
        for (const JsonMember& row : rows) next = std::max(next, row.Value["Id"].AsInteger() + 1);
        const bool isUsers = entry.path().stem() == "UserTable";
        // Goes over a copy, because the loop appends to `rows`, and that would invalidate the
        // iterators of the list itself.
        for (const JsonMember& row : JsonValue::Members(rows)) {
            // Rows of the users' table carry no UserId and are copied whole. In the other tables a
            // row is left alone unless it belongs to user 1.
            if (!isUsers && row.Value["UserId"] != JsonValue(1)) continue;
            JsonValue twin = row.Value;
            twin.Set("Id", next);
            if (!isUsers) twin.Set("UserId", 2);
            rows.push_back({std::to_string(next++), std::move(twin)});
        }
        Files::Write(entry.path(), table.ToString());
    }

    ASSERT_TRUE(OpenGame().isOk);
    EXPECT_EQ(GetUser()->User->Id, 1);
    // The second user of the account is met and reported in the log but doesn't take the place of
    // the first.
    EXPECT_TRUE(log.Contains("Error while caching user with identifier: offline_account, id: 2"));
}

TEST_F(DevelopmentServer, SetsUpNoSecondPlayerBesideTheSavedOne) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_EQ(GetUser()->User->Id, 1);
    // As when the stored account could not be read once the server was running.
    CommonLocator::Get<IServiceSession>()->UserUniqueId = Guid::NewGuid().ToString();
    // The session now names an account that no saved user has. On a folder that already holds a
    // player, the server refuses to make another one beside it and names the table of users.
    const auto refused = GetUser();
    EXPECT_TRUE(refused->HasError());
    EXPECT_THAT(refused->Error, HasSubstr("'UserTable.json'"));
    EXPECT_EQ(Stored<User>("UserTable").size(), 1u);
    EXPECT_EQ(GoldOnClient(), 100);
}

/// A saved table that reads well but has lost what a player who has played must have, or holds a value of the wrong
/// kind, stops the start and names the file: read as it is, it would reset the wallet or make a new player.
TEST_F(DevelopmentServer, RefusesSavedTablesThatWouldResetThePlayer) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    ASSERT_EQ(GoldOnClient(), 100);
    CloseGame();
    const std::string users = Files::Read(folder / "UserTable.json");
    // Some cases below replace parts of this text. If it were written differently they would
    // damage nothing, so its form is checked first.
    ASSERT_THAT(users, testing::HasSubstr("\"UserUniqueIdentifier\":\"offline_account\""));

    // The file is both the one to be restored and the one that the refusal has to name.
    struct Case {
        const char* Name;
        std::string File;
        std::function<void()> Damage;
    };
    const std::vector<Case> cases{
        {"a wallet of null", "CurrenciesTable.json",
         [&] { Files::Write(folder / "CurrenciesTable.json", R"({"Data":null})"); }},
        {"a wallet of another user", "CurrenciesTable.json",
         [&] { Rewrite<Currency>("CurrenciesTable", [](Currency& currency) { currency.UserId = 7; }); }},
        {"no profile", "GlobalPlayerDataTable.json",
         [&] { Files::Write(folder / "GlobalPlayerDataTable.json", R"({"Data":{}})"); }},
        {"energy of another user", "EnergyPlayerTable.json",
         [&] { Rewrite<EnergyPlayerData>("EnergyPlayerTable", [](EnergyPlayerData& energy) { energy.UserId = 7; }); }},
        {"an identifier that is a number", "UserTable.json",
         [&] {
             // Drops the quotes and puts in a number too large for 64 signed bits, so that the
             // field is of the wrong kind as well as out of range.
             Files::Write(folder / "UserTable.json",
                          Text::Replace(users, "\"offline_account\"", "12345678901234567890"));
         }},
        {"an identifier given twice", "UserTable.json",
         [&] {
             // The key appears twice in one object, and a reader that kept the last one would
             // quietly give the user another account.
             Files::Write(
                 folder / "UserTable.json",
                 Text::Replace(users, "\"offline_account\"", "\"offline_account\",\"UserUniqueIdentifier\":\"x\""));
         }},
        {"only a user of another account", "UserTable.json",
         [&] { Rewrite<User>("UserTable", [](User& user) { user.UserUniqueIdentifier = "elsewhere"; }); }},
        {"a second table after a NUL", "UserTable.json",
         [&] { Files::Write(folder / "UserTable.json", users + '\0' + users); }},
        // Rows of nobody, which no player would find again.
        {"the player's wallet and one of nobody", "CurrenciesTable.json",
         [&] {
             // The player's own wallet stays intact, so a check that merely looked for it would
             // pass. The extra row belongs to a user who doesn't exist.
             Files::Write(folder / "CurrenciesTable.json",
                          WithRow(Files::Read(folder / "CurrenciesTable.json"), R"({"Id":9,"Amount":50,"UserId":-5})"));
         }},
        {"worn runes of nobody", "EquippedRunesTable.json",
         [&] {
             Files::Write(folder / "EquippedRunesTable.json", R"({"Data":{"1":{"Id":1,"UserId":7,"Slots":[3]}}})");
         }},
        // Values that the game never saves below zero.
        {"gold below zero", "CurrenciesTable.json",
         [&] { Rewrite<Currency>("CurrenciesTable", [](Currency& currency) { currency.Amount = -5; }); }},
        {"a level below zero", "GlobalPlayerDataTable.json",
         [&] {
             Rewrite<PlayerGlobalData>("GlobalPlayerDataTable", [](PlayerGlobalData& player) { player.Level = -5; });
         }},
        {"a building level below zero", "BuildingTable.json",
         [&] { Files::Write(folder / "BuildingTable.json", R"({"Data":{"1":{"Id":1,"UserId":1,"LevelState":-5}}})"); }},
        {"a rune stack below zero", "RuneTable.json",
         [&] { Files::Write(folder / "RuneTable.json", R"({"Data":{"1":{"Id":1,"UserId":1,"Amount":-5}}})"); }},
        {"a dungeon chapter below zero", "ElementalDungeonProgressTable.json",
         [&] {
             Files::Write(folder / "ElementalDungeonProgressTable.json",
                          R"({"Data":{"1":{"Id":1,"ChapterUnlocked":-5,"StageUnlocked":1,"UserId":1}}})");
         }},
        {"a gear tier below the first", "GearItemTable.json",
         [&] { Files::Write(folder / "GearItemTable.json", R"({"Data":{"1":{"Id":1,"Tier":-1,"UserId":1}}})"); }},
        // What a resumed battle starts from.
        {"a run's health below zero", "ActiveStageTable.json",
         [&] {
             Files::Write(folder / "ActiveStageTable.json",
                          R"({"Data":{"1":{"Id":1,"UserId":1,"HealthAfterWave":-40}}})");
         }},
        {"a run's abilities of a tree below zero", "ActiveStageTable.json",
         [&] {
             Files::Write(folder / "ActiveStageTable.json",
                          R"({"Data":{"1":{"Id":1,"UserId":1,"UnlockedAbilitiesAfterWave":{"5":-3}}}})");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // Some of these tables aren't there before the damage is done. An empty optional remembers
        // that, and the file is then deleted afterwards instead of written back.
        const std::optional<std::string> before = Files::TryRead(folder / test.File);
        test.Damage();
        // Read after the damage, to compare with the file once the start has been refused: the
        // server must not repair or replace it.
        const std::string damaged = Files::Read(folder / test.File);

        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        const auto status = server->Initialize().Result();
        EXPECT_FALSE(status.isOk);
        EXPECT_THAT(status.message, testing::HasSubstr("'" + test.File + "'"));
        EXPECT_EQ(Files::Read(folder / test.File), damaged) << "The file is left as it is, to be mended";
        // Ends the refused server before the folder is put right and the game is opened again.
        server = nullptr;

        if (before) {
            Files::Write(folder / test.File, *before);
        } else {
            Files::Delete(folder / test.File);
        }
        // A full start after every case shows that the file alone was at fault and that the
        // refused start left nothing behind. It also gives the next case a sound folder.
        ASSERT_TRUE(OpenGame().isOk);
        EXPECT_EQ(GetUser()->User->Id, 1);
        EXPECT_EQ(GoldOnClient(), 100);
        CloseGame();
    }
}

/// The refusal is shown to the player as it stands: it names the table and its folder once, and then what is wrong.
TEST_F(DevelopmentServer, ATableThatIsNoFileIsRefusedByNameWithItsFolderSaidOnce) {
    ASSERT_TRUE(OpenGame().isOk);
    CloseGame();
    const std::string table = folder / "UserTable.json";
    Files::Delete(table);
    // Opening a pipe for reading blocks until somebody writes to it. The server has to look at the
    // kind of file before it opens it, or the start would hang here.
    ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);

    server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
    const auto status = server->Initialize().Result();
    EXPECT_FALSE(status.isOk);
    // The whole ending is compared, so a message that gave the path a second time would fail.
    EXPECT_THAT(status.message, testing::EndsWith("The saved table 'UserTable.json' in '" + folder.Path() +
                                                  "' cannot be read: it is a pipe, not a file."));
}

/// Game data may set a placement's budget or cap, or an offer's count, at nought or below: a budget that is never
/// counted, no cap, an offer that starts spent. The player's records copy them, and the next start reads them back.
TEST_F(DevelopmentServer, ReadsBackTheCountsThatGameDataSetsBelowNought) {
    const auto unlimited = tables.Add<AdActivityDefinition>(70, "Unlimited");
    unlimited->ResetType = AdActivityResetType::None;
    // The definitions use -1 on purpose. Elsewhere a saved number below zero stops the start, so
    // these fields must be left out of that check.
    unlimited->WatchAmount = -1;
    const auto uncapped = tables.Add<AdActivityDefinition>(71, "Uncapped");
    uncapped->ResetType = AdActivityResetType::PerDay;
    uncapped->WatchAmount = 3;
    uncapped->MetaCycleResetType = AdActivityResetType::PerDay;
    uncapped->MetaCycleMaxUses = -1;
    const auto spent = tables.Add<StoreItemDefinition>(72, "Spent");
    spent->AvailabilityDefinition = AvailabilityDefinition{.LimitedCount = -1, .TimeLimitMode = TimeLimitMode::Daily};
    const auto store = tables.Add<StoreDefinition>(73, "Offers");
    store->StoreKey = "Offers";
    store->OrderedItems = {Selection<IStoreItemDefinition>(72)};

    // Collects the three counts by name from the ads and the store. A record that is missing
    // leaves its name out of the map, and the comparison then fails.
    const auto countsOf = [&] {
        std::map<std::string, int32_t> counts;
        const auto ads = Send(AdServiceConstants::LOAD);
        for (const auto& activity : ads->AdActivities) {
            if (activity->Definition.DefinitionId == 70) counts["budget"] = activity->WatchAmountLeft;
            if (activity->Definition.DefinitionId == 71) counts["uses"] = activity->MetaUsesLeft;
        }
        const auto stores = Send(StoreServiceConstants::LOAD, Make<LoadStoresRequest>());
        for (const auto& item : stores->StoreContents.GetOr("Offers", {}))
            if (item->Availability) counts["offer"] = item->Availability->RemainingCount;
        return counts;
    };
    const std::map<std::string, int32_t> copied{{"budget", -1}, {"uses", -1}, {"offer", -1}};
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    // The first load makes the records and saves them; without it, the second start would have no
    // such values to read.
    ASSERT_EQ(countsOf(), copied);
    CloseGame();

    // The start that matters: it reads the saved counts of -1 and must not refuse the folder.
    const auto status = OpenGame();
    ASSERT_TRUE(status.isOk) << status.message;
    EXPECT_EQ(countsOf(), copied);
    EXPECT_EQ(GoldOnClient(), 100);
}

/// A new account's first save writes its player's records together with the user: a start that finds the user without
/// one of those files says which is missing, the user's own included, where it would start the player over.
TEST_F(DevelopmentServer, RefusesAFolderThatLostAFileOfThePlayersFirstSave) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    CloseGame();
    // Nothing but GetUser has run, so these are the tables that came into being with the user.
    const auto firstSave = SavedTables();
    // Makes sure that the loop below has something to go through and that the wallet and energy
    // are part of it.
    ASSERT_THAT(firstSave, testing::IsSupersetOf({"UserTable.json", "CurrenciesTable.json", "EnergyPlayerTable.json"}));

    for (const std::string& file : firstSave) {
        SCOPED_TRACE(file);
        const auto status = StartWithout(file);
        EXPECT_FALSE(status.isOk);
        EXPECT_THAT(status.message, HasSubstr("'" + file + "' is missing"));
    }
    ASSERT_TRUE(OpenGame().isOk);
    EXPECT_EQ(GetUser()->User->Id, 1);
    EXPECT_EQ(GoldOnClient(), 100);
}

/// The first start's loading writes its tables one request at a time: a game killed among them leaves a player
/// without some, who starts all the same. Once a battle has ended the loading had ended before it, so that each of
/// them, and the stage's record, is refused by name when its file is lost; so is the gear or a rune that the player
/// wears.
TEST_F(DevelopmentServer, RefusesAFolderThatLostATableOfAPlayerWhoHasFinishedABattle) {
    // Battles are counted in this statistic once the settings name it, and the finish below has it
    // to write to.
    tables.Add<StatisticDefinition>(81, "BattlesPlayed");
    tables.Content->Find<GameSettingsDefinition>(1)->PlayBattlesStatisticDefinition = 81;
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    CloseGame();
    // Taken after a start without the loading, so that the tables which the loading adds can be
    // told apart from it.
    const auto firstSave = SavedTables();
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUserAndLoad()->User);
    CloseGame();
    // Those that hold a record of the player: a load may write its table with none.
    std::vector<std::string> loading;
    for (const std::string& file : SavedTables()) {
        if (std::ranges::find(firstSave, file) == firstSave.end() &&
            Files::Read(folder / file).find(R"("UserId":1)") != std::string::npos)
            loading.push_back(file);
    }
    ASSERT_THAT(loading, testing::IsSupersetOf({"ActiveStageTable.json", "PlayerOnboarding.json"}));
    // Before any battle has ended, a missing table can't be told from a loading that was cut
    // short, so the start goes ahead.
    for (const std::string& file : loading) EXPECT_TRUE(StartWithout(file).isOk) << "A start cut short before " << file;

    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    ASSERT_FALSE(Send(FINISH_STAGE, Finish(false, 0))->HasError());
    CloseGame();
    // The stage's record comes with the finish and not with the loading, so it joins the list
    // here.
    loading.push_back("StageTable.json");
    for (const std::string& file : loading) {
        SCOPED_TRACE(file);
        const auto status = StartWithout(file);
        EXPECT_FALSE(status.isOk);
        // The same files whose loss was accepted above are now refused. The message has to give
        // the reason as well as the name.
        EXPECT_THAT(status.message, HasSubstr("'" + file + "' is missing"));
        EXPECT_THAT(status.message, HasSubstr("has finished a battle"));
    }

    // What the player wears names what it owns: gear item 1, rune 1.
    Files::Write(folder / "EquippedGearTable.json",
                 R"({"Data":{"1":{"Id":1,"EquippedGearIds":{"Weapon":1},"UserId":1}}})");
    Files::Write(folder / "EquippedRunesTable.json", R"({"Data":{"1":{"Id":1,"UserId":1,"Slots":[0,1,0,0]}}})");
    // At first both tables of owned things are missing. The gear's absence is checked and mended
    // in the first turn, so that in the second the runes alone are left to be named.
    for (const auto& [owned, proof] :
         {std::pair{"GearItemTable.json", "wears gear"}, {"RuneTable.json", "wears runes"}}) {
        SCOPED_TRACE(owned);
        // If the game had already written this table, nothing would be missing and the case would
        // prove nothing.
        ASSERT_FALSE(std::filesystem::exists(folder / owned));
        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        const auto status = server->Initialize().Result();
        server = nullptr;
        EXPECT_FALSE(status.isOk);
        EXPECT_THAT(status.message, HasSubstr(std::string("'") + owned + "' is missing"));
        EXPECT_THAT(status.message, HasSubstr(proof));
        Files::Write(folder / owned, std::string(R"({"Data":{"1":{"Id":1,"UserId":1}}})"));
    }
    ASSERT_TRUE(OpenGame().isOk);
    EXPECT_EQ(GetUser()->User->Id, 1);
}

/// Every step of writing the first player's tables fails in turn, as a crash or a full disk would stop it there.
TEST_F(DevelopmentServer, WritesWhatOneActionSavedTogetherOrNotAtAll) {
    // Has no upper limit of its own: the number of steps isn't known here, so the loop ends with
    // the first turn in which the chosen step was never reached.
    for (int failingStep = 0;; ++failingStep) {
        SCOPED_TRACE(failingStep);
        EmptyDataFolder();
        ASSERT_TRUE(OpenGame().isOk);

        bool failed = false;
        {
            const auto fault = FailDataFolderStep(failingStep, failed);
            const auto answer = GetUser();
            // The user must be missing from the answer exactly when a step failed. An answer with
            // a user after a failed write would promise something that may be lost.
            EXPECT_EQ(failed, !answer->User);
        }
        if (!failed) break;

        // The restart reads whatever the failed turn left in the folder, and must come up without
        // help.
        ASSERT_TRUE(OpenGame().isOk);
        const auto users = Stored<User>("UserTable");
        const auto profiles = Stored<PlayerGlobalData>("GlobalPlayerDataTable");
        // Zero of both or one of both is fine; a difference would mean that part of one save had
        // reached the disk.
        EXPECT_EQ(users.size(), profiles.size()) << "a user without a profile, or the reverse";
        EXPECT_EQ(GetUser()->User->Id, 1);
        EXPECT_EQ(GoldOnClient(), 100);
    }
}

/// A finish writes the run, the wallet, the stage record and the profile: whichever of its writes is cut short, the
/// player is found either before the finish, with the run still open and nothing paid, or after it and paid.
TEST_F(DevelopmentServer, FinishesAStageWhollyOrNotAtAllWhereverItsWritesStop) {
    for (int failingStep = 0;; ++failingStep) {
        SCOPED_TRACE(failingStep);
        EmptyDataFolder();
        ASSERT_TRUE(OpenGame().isOk);
        ASSERT_TRUE(GetUserAndLoad()->User);
        Send(LOAD_STAGES);
        ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());

        bool failed = false;
        {
            const auto fault = FailDataFolderStep(failingStep, failed);
            // Gives an error exactly when a step failed, so that the client isn't told of a
            // victory that was not kept.
            EXPECT_EQ(Send(FINISH_STAGE, Finish(true, 30))->HasError(), failed);
        }
        if (!failed) break;

        ASSERT_TRUE(OpenGame().isOk);
        ASSERT_TRUE(GetUser()->User);
        // The stage's record is taken as the sign of which side of the finish the folder is on,
        // and the other tables must agree with it.
        const bool finished = !Stored<Stage>("StageTable").empty();
        // No wave was reported, so a finished run has 95 + 50 + 30 = 175 gold, and an unfinished
        // one the 95 after the price.
        EXPECT_EQ(GoldOnClient(), finished ? 95 + 50 + 30 : 95);
        const auto runs = Stored<ActiveStage>("ActiveStageTable");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0]->IsInProgress(), !finished);
        // The win's 120 experience leaves 20 after the level-up, so a paid profile stands above
        // zero and an unpaid one at zero.
        EXPECT_EQ(Stored<PlayerGlobalData>("GlobalPlayerDataTable").at(0)->CurrentXp > 0, finished);
    }
}

/// A free gift of the shop pays the wallet and spends its record in one action: whichever of its writes is cut short,
/// the player finds it either still to claim and the wallet unpaid, or claimed and paid, and never claims it twice.
TEST_F(DevelopmentServer, ClaimsAShopGiftWhollyOrNotAtAllWhereverItsWritesStop) {
    constexpr int64_t GiftId = 60;
    const auto gift = tables.Add<StoreItemDefinition>(GiftId, "Gift");
    gift->RewardTable = GoldTable(61, 100);
    // A count of 1 makes the record's remaining count drop to 0 with the claim, which is how the
    // test recognises a claimed gift.
    gift->AvailabilityDefinition = AvailabilityDefinition{.LimitedCount = 1, .TimeLimitMode = TimeLimitMode::Limited};
    const auto shop = tables.Add<StoreDefinition>(62, "Main");
    shop->StoreKey = "main";
    shop->OrderedItems = {GiftId};
    // The shop's first load makes the gift's record, as opening the shop does.
    const auto open = [] {
        const auto stores = Send(StoreServiceConstants::LOAD, Make<LoadStoresRequest>());
        const auto* items = stores->StoreContents.Find("main");
        EXPECT_TRUE(items && items->size() == 1) << stores->Error;
        const auto request = Make<PurchaseInGameRequest>();
        // A purchase names the player's record of the item as well as its definition. If the shop
        // came back empty, the id 0 is sent and the failed expectation above tells why.
        request->StoreItemId = items && !items->empty() ? items->front()->Id : 0;
        request->StoreItemDefinitionId = GiftId;
        return request;
    };
    const auto claim = [](const Ref<PurchaseInGameRequest>& request) {
        return Send(StoreServiceConstants::PURCHASE_IN_GAME, request);
    };

    for (int failingStep = 0;; ++failingStep) {
        SCOPED_TRACE(failingStep);
        EmptyDataFolder();
        ASSERT_TRUE(OpenGame().isOk);
        ASSERT_TRUE(GetUser()->User);
        const auto request = open();

        bool failed = false;
        {
            const auto fault = FailDataFolderStep(failingStep, failed);
            EXPECT_EQ(claim(request)->HasError(), failed);
        }

        ASSERT_TRUE(OpenGame().isOk);
        ASSERT_TRUE(GetUser()->User);
        const auto records = Stored<StoreItem>("StoreItemsTable");
        ASSERT_EQ(records.size(), 1u);
        const bool claimed = records[0]->Availability->RemainingCount == 0;
        // An answered claim has to be on the disk. After a failure either state is allowed, as
        // long as the wallet matches it.
        EXPECT_TRUE(claimed || failed) << "a claim that was answered is kept";
        EXPECT_EQ(GoldOnClient(), claimed ? 200 : 100);
        // Claims again after the restart. It must succeed if the first claim was lost and be
        // refused if it was kept, so that both ways end at 200.
        EXPECT_EQ(claim(open())->HasError(), claimed) << "the gift is claimed once in all";
        EXPECT_EQ(GoldOnClient(), 200);
        // The loop ends here and not right after the claim, so the turn without a failure goes
        // through the same checks.
        if (!failed) break;
    }
}

/// A real full disk: the wallet's staged file is /dev/full, so its write finds no room.
TEST_F(DevelopmentServer, AFinishThatFindsTheDiskFullSaysSoAndLeavesTheSaveAsItWas) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "This system has no /dev/full";
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    Send(LOAD_STAGES);
    ASSERT_FALSE(Send(START_STAGE, Start(Stage1))->HasError());
    const auto namesInFolder = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename());
        return names;
    };
    // Listed before the link is made. The comparison after the refused finish therefore also
    // demands that the link is gone.
    const auto before = namesInFolder();
    std::map<std::string, std::string> saved;
    for (const std::string& name : before) saved[name] = Files::Read(folder / name);

    // Every write to /dev/full fails for want of room. The link stands where the wallet's new
    // contents are staged, so the failure comes from the system and not from the fault injection.
    std::filesystem::create_symlink("/dev/full", folder / "CurrenciesTable.json.staged");
    const auto refused = Send(FINISH_STAGE, Finish(true, 30));
    EXPECT_THAT(refused->Error, testing::StartsWith(std::string(Files::DiskFullMessage)));
    EXPECT_EQ(namesInFolder(), before) << "Nothing staged or half written is left";
    for (const auto& [name, content] : saved) EXPECT_EQ(Files::Read(folder / name), content) << name;

    // This works without any help from the test because the refused finish removed the staged link
    // and left the run open.
    EXPECT_FALSE(Send(FINISH_STAGE, Finish(true, 30))->HasError()) << "With room again, the run is finished";
    EXPECT_EQ(GoldOnClient(), 95 + 50 + 30);
}

TEST_F(DevelopmentServer, AnActionThatAnswersAnErrorOrThrowsChangesNoTableAndOneThatSucceedsWritesAllItChanged) {
    // Set before OpenGame, which hands it to the server. The game's own services come first, since
    // the extra one pays through their teller.
    features = [](ServerRegistry& server) {
        RegisterServerFeatures(server);
        server.AddService<PaysThenFails>();
    };
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    // Gold is the only currency this player holds, so the first stored record is the right one.
    const auto stored = [&] { return Stored<Currency>("CurrenciesTable").front()->Amount; };

    EXPECT_THAT(Send(PaysThenFails::THROW)->Error, HasSubstr("Broken after paying"));
    EXPECT_EQ(GoldOnClient(), 100) << "A throw undoes the action";
    EXPECT_EQ(Send(PaysThenFails::ANSWER_ERROR)->Error, "Refused after paying");
    EXPECT_EQ(GoldOnClient(), 100) << "An error answer undoes what the action saved";
    EXPECT_EQ(stored(), 100);
    EXPECT_EQ(Send(PaysThenFails::CHANGE_UNSAVED_AND_REFUSE)->Error, "Refused after a change");
    EXPECT_EQ(GoldOnClient(), 100) << "An error answer undoes what the action changed in memory";
    // The one action here that both succeeds and changes something. Its 101 must show in memory,
    // in the file and after the restart.
    EXPECT_FALSE(Send(PaysThenFails::CHANGE_UNSAVED)->HasError());
    EXPECT_EQ(GoldOnClient(), 101);
    EXPECT_EQ(stored(), 101) << "What a successful action changed is written, saved or not";

    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    EXPECT_EQ(GoldOnClient(), 101);
}

TEST_F(DevelopmentServer, FindsEachPlayersRecordsInTableOrderThroughAddsRemovesAndLoads) {
    // A table used by itself, with no server. Loading from the empty folder gives an empty table
    // to start from.
    PlayerTable<Currency> currencies("CurrenciesTable");
    currencies.Load(folder.Path());
    const auto add = [&](int64_t user, int64_t definition) {
        const auto currency = currencies.AddNew(user);
        currency->CurrencyDefinitionId = definition;
        return currency->Id;
    };
    const auto ids = [](const std::vector<Ref<Currency>>& records) {
        std::vector<int64_t> result;
        for (const auto& record : records) result.push_back(record->Id);
        return result;
    };
    // The two users' rows are mixed on purpose: the first user's list has to skip the row in the
    // middle and keep the order of adding.
    const int64_t gold1 = add(1, Gold), gold2 = add(2, Gold), gems1 = add(1, Gems);
    EXPECT_EQ(ids(currencies.AllOfUser(1)), (std::vector{gold1, gems1}));
    EXPECT_EQ(currencies.FirstOfUser(1, &Currency::CurrencyDefinitionId, Gems)->Id, gems1);
    EXPECT_FALSE(currencies.FirstOfUser(3)) << "A player without records";

    currencies.Remove(gold1);
    // The lookup by user must lose the removed row as well, or it would go on handing out a record
    // that the table no longer has.
    EXPECT_EQ(ids(currencies.AllOfUser(1)), std::vector{gems1});
    EXPECT_FALSE(currencies.FirstOfUser(1, &Currency::CurrencyDefinitionId, Gold));
    Files::Write(folder / "CurrenciesTable.json", ToJson(currencies.Contents()));

    // A load, as at the start or when a failed action is undone, forgets what was added since the file was written.
    add(1, Gold);
    currencies.Load(folder.Path());
    EXPECT_EQ(ids(currencies.AllOfUser(1)), std::vector{gems1});
    EXPECT_EQ(ids(currencies.AllOfUser(2)), std::vector{gold2});
}

TEST_F(DevelopmentServer, RefusesADamagedTableAndLeavesItAsItIs) {
    // The text breaks off in the middle, as a write that was cut short would leave it.
    Files::Write(folder / "UserTable.json", "{\"Data\":{\"1\":");

    server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
    const auto status = server->Initialize().Result();
    EXPECT_FALSE(status.isOk);
    EXPECT_THAT(status.message, testing::HasSubstr("UserTable.json"));
    EXPECT_EQ(Files::Read(folder / "UserTable.json"), "{\"Data\":{\"1\":");
    // The lock can be taken again, so the server whose start failed has given the folder back.
    EXPECT_NO_THROW(FolderLock{folder.Path()}) << "A server that did not start holds the folder";

    Files::Delete(folder / "UserTable.json");
    // The same server object is used once more, so a failed start must not leave it half built.
    EXPECT_TRUE(server->Initialize().Result().isOk) << "A restart after the file was mended";
}

TEST_F(DevelopmentServer, TheHubGivesUpAtOnceOnAServerThatCannotStartAndSaysWhy) {
    Files::Write(folder / "UserTable.json", "{\"Data\":{\"1\":");
    std::vector<CommunicationState> states;
    const auto status = [&] {
        CloseGame();
        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        // The hub is made by hand here so that the listener can be added before signing in;
        // otherwise the first attempt would go unseen.
        hub = ServerProfileFactory(server).GetCommunicationHub(nullptr);
        hub->CommunicationStateChange.Add([&](const CommunicationState& state) {
            states.push_back(state);
            return CompletedTask();
        });
        return SignIn(*hub);
    }();

    EXPECT_FALSE(status.isOk);
    // One state for the attempt and one for the end of it. A damaged file won't mend itself, so
    // trying again would merely delay the message.
    ASSERT_EQ(states.size(), 2u) << "One attempt, no retries";
    EXPECT_EQ(states[0].Attempt, 1);
    EXPECT_TRUE(states[1].IsClosed(ClosedReason::ConnectingFailed));
    EXPECT_THAT(states[1].FailureReason, testing::HasSubstr("'UserTable.json'"));
    EXPECT_EQ(status.message, states[1].FailureReason);
    CloseGame();  // While the states that the hub reports to are there.
}

TEST_F(DevelopmentServer, RefusesASecondGameOnTheSameDataFolder) {
    ASSERT_TRUE(OpenGame().isOk);
    const auto second = Make<TarnwickClientDevelopmentServer>(ServerSetup());
    // The first server is still alive and holds the folder's lock. The failure is marked as
    // transient, unlike a damaged table, because waiting can help.
    const auto status = second->Initialize().Result();
    EXPECT_FALSE(status.isOk);
    EXPECT_TRUE(status.isTransient) << "The other game may end";
    EXPECT_TRUE(
        status.message.starts_with("Server initialization failed. Another copy of the game is already using "
                                   "the data folder"))
        << status.message;
    EXPECT_FALSE(GetUser()->HasError()) << "The first game goes on";
}

TEST_F(DevelopmentServer, BuildsOnlyOnceAndServesAReloadedGame) {
    ASSERT_TRUE(OpenGame().isOk);
    const auto first = GetUser()->User;
    // A second call on a running server reports success and leaves the services and their tables
    // as they are.
    EXPECT_TRUE(server->Initialize().Result().isOk);
    EXPECT_EQ(GetUser()->User->Id, first->Id) << "The services of the first build stay";
}

TEST_F(DevelopmentServer, ABuildingsRequirementReadsTheLevelOfAnother) {
    const auto market = tables.Add<BuildingDefinition>(40, "Market");
    market->MaxLevel = 1;
    const auto tower = tables.Add<BuildingDefinition>(41, "Tower");
    tower->MaxLevel = 1;
    const auto needsMarket = Make<BuildingLevelRequirement>();
    needsMarket->BuildingSelection = 40;
    needsMarket->Condition = Comparison::GreaterThanOrEqual;
    needsMarket->Value = 1;
    tower->Requirement = needsMarket;

    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    const auto buildings = MakeBuildingApi();
    ASSERT_FALSE(buildings->Load().Result()->HasError());
    // The client's check lets every request through, so this refusal is the server's own. Raising
    // the market to level 1 is all that changes before the same request succeeds.
    EXPECT_TRUE(buildings->LevelUpBuilding(41).Result()->HasError()) << "The market is still on level 0";
    ASSERT_FALSE(buildings->LevelUpBuilding(40).Result()->HasError());
    const auto raised = buildings->LevelUpBuilding(41).Result();
    ASSERT_FALSE(raised->HasError()) << raised->Error;
    EXPECT_EQ(raised->buildingEntity->LevelState, 1);
}

TEST_F(DevelopmentServer, ChecksRequirementsAgainstThePlayersRecords) {
    ASSERT_TRUE(OpenGame().isOk);
    ASSERT_TRUE(GetUser()->User);
    // The checker is called directly with a session made by hand. It finds the player's records by
    // the user's id alone.
    const auto session = Make<Session>();
    session->UserId = 1;
    auto& checker = server->Registry().Get<IRequirementCheckerService>();
    const auto holds = [&](Ref<IRequirement> requirement) {
        return checker.IsRequirementSatisfied(Make<SessionContext>(session), requirement);
    };

    const auto level = Make<PlayerLevelRequirement>();
    level->Condition = Comparison::GreaterThanOrEqual;
    level->Value = 2;
    EXPECT_FALSE(holds(level)) << "A new player is on level 1";
    const auto noGems = Make<HasCurrencyRequirement>();
    noGems->CurrencySelection = Gems;
    // The player has no record of gems at all, which counts as 0 and is therefore less than 1.
    noGems->Condition = Comparison::LessThan;
    noGems->Value = 1;
    EXPECT_TRUE(holds(noGems));
    // Nothing required means satisfied, so definitions may leave the requirement out.
    EXPECT_TRUE(holds(nullptr));

    // A new player has reached chapter 1, stage 1 of the base progression.
    const auto progress = [](ProgressMode mode, int32_t chapter, int32_t stage) {
        const auto requirement = Make<ProgressUnlockRequirement>();
        requirement->ProgressMode = mode;
        requirement->Chapter = chapter;
        requirement->Stage = stage;
        return requirement;
    };
    EXPECT_TRUE(holds(progress(ProgressMode::Base, 1, 1)));
    EXPECT_FALSE(holds(progress(ProgressMode::Base, 1, 2)));
    // A mode that the checker doesn't know fails the requirement and is written to the log, and
    // doesn't stop the request.
    EXPECT_FALSE(holds(progress(ProgressMode::Minigame, 1, 1)));
    EXPECT_TRUE(log.Contains("Unknown progressmode"));
    const auto dungeonChapter = Make<ChapterUnlockRequirement>();
    dungeonChapter->ProgressMode = ProgressMode::ElementalDungeon;
    dungeonChapter->Condition = Comparison::IsEqual;
    dungeonChapter->Value = 0;
    // The dungeon's chapter is answered as 0 here, together with a note in the log that the
    // question was put in the wrong place.
    EXPECT_TRUE(holds(dungeonChapter));
    EXPECT_TRUE(log.Contains("Probably asking about elemental progress on wrong place - Requirement checker."));
}

TEST(StoreItemAvailability, FollowsTheItemsTimeLimit) {
    const DateTime now(2026, 5, 1, 12, 0, 0);
    struct Case {
        TimeLimitMode Mode;
        int32_t Minutes, Remaining;
        DateTime End, LastPurchase;
        bool Available;
    };
    // A limited item is open while it has a count left or until its end date, whichever lets it
    // through. A daily one goes by the calendar: bought at 23:00 yesterday, it is back at noon
    // today, though 24 hours have not passed. A repeatable one with 60 minutes is back at exactly
    // 60, bought at 11:00, and not at 30.
    const Case cases[] = {
        {TimeLimitMode::Limited, 0, 2, DateTime(2026, 4, 1), {}, true},
        {TimeLimitMode::Limited, 0, 0, DateTime(2026, 4, 1), {}, false},
        {TimeLimitMode::Limited, 0, 0, DateTime(2026, 6, 1), {}, true},
        {TimeLimitMode::Daily, 0, 0, {}, DateTime(2026, 5, 1, 8, 0, 0), false},
        {TimeLimitMode::Daily, 0, 0, {}, DateTime(2026, 4, 30, 23, 0, 0), true},
        {TimeLimitMode::Repeatable, 60, 0, {}, DateTime(2026, 5, 1, 11, 0, 0), true},
        {TimeLimitMode::Repeatable, 60, 0, {}, DateTime(2026, 5, 1, 11, 30, 0), false},
    };
    for (const Case& test : cases) {
        StoreItemDefinition definition;
        definition.AvailabilityDefinition = AvailabilityDefinition{};
        definition.AvailabilityDefinition->TimeLimitMode = test.Mode;
        definition.AvailabilityDefinition->TimeMinutes = test.Minutes;
        StoreItem item;
        item.Availability = StoreItemAvailability{test.Remaining, test.End, test.LastPurchase};
        EXPECT_EQ(RequirementCheckerService::CheckStoreItemAvailability(item, definition, now), test.Available)
            << EnumName(test.Mode) << " " << test.Remaining;
    }
}

/// As the game that players run has it: on the real clock, where the pool's jobs run on threads of their own, and with
/// the frames played here.
class DevelopmentServerOnThreads : public DevelopmentServer {
protected:
    // Ends the stepped run that the base fixture began, so the jobs are taken by real threads. It
    // has to happen before a test starts its server.
    DevelopmentServerOnThreads() { run.reset(); }

    /// Plays frames until `done` holds, doing in each what a frame of the game does with what the server's actions
    /// read as well: the definitions, new ids, the log and the clock.
    void PlayFramesUntil(const std::function<bool()>& done) {
        const auto start = Stopwatch::StartNew();
        while (!done()) {
            // A limit in real time, so a server that never answers fails the test instead of
            // hanging it. The assertion leaves this method alone, and the caller goes on.
            ASSERT_LT(start.ElapsedMilliseconds(), 20000) << "The server did not answer";
            // These reads happen on the main thread while actions use the same things on other
            // threads, which gives a race between them the chance to show.
            ASSERT_TRUE(Selection<IStageDefinition>(Stage1).GetOrDefault());
            ASSERT_FALSE(Guid::NewGuid().ToString().empty());
            Log::Trace("A frame of the game");
            ASSERT_EQ(CommonLocator::Get<ITime>()->DateTime(), DateTime(2026, 5, 1));
            // Continues what is waiting for the main thread. Without frames, no answer would reach
            // the handlers of the wire.
            FrameWaits::RunFrame();
        }
    }

    /// Sends over the in-process wire, as the hub does, with the answer's kind to be read ahead.
    template <class TRequest, class TResponse>
    Task<bool> Post(ServiceAction<TRequest, TResponse> action, Ref<Object> message = nullptr) {
        // The requests are numbered from 1 in the order of sending, which is what the test
        // compares the answers with.
        const auto request =
            BinaryRequest::New(++sentRequests, action.ServiceId, action.ActionId, CommunicationMessageFormat::Json);
        // Tells the wire which type to read the answer into, so that it arrives with ReadAhead
        // filled in and the main thread needn't parse it.
        request->AnswerType = &TypeOf<TResponse>();
        SerializationTools::TrySetMessage(*request, message);
        return wire->SendRequest(request, {});
    }

    /// A new server on the fixture's folder, and the wire to it.
    CommunicationReturnStatus StartServer() {
        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        const auto started = server->Initialize();
        // The start is waited for by playing frames and not by asking for the result at once,
        // which would block the main thread.
        PlayFramesUntil([&] { return started.IsCompleted(); });
        wire = Make<DevelopmentCommunicationLayer>(server);
        // Answers and error answers go into one list, so their order is kept across both kinds.
        for (auto* arrived : {&wire->MessageReceived, &wire->ErrorMessageReceived}) {
            arrived->Add([this](Ref<BinaryResponse> answer) {
                answers.push_back(std::move(answer));
                return CompletedTask();
            });
        }
        return started.Result();
    }

    Ref<DevelopmentCommunicationLayer> wire;
    int64_t sentRequests = 0;
    /// As they arrived, on the main thread.
    std::vector<Ref<BinaryResponse>> answers;
};

TEST_F(DevelopmentServerOnThreads, RunsEachActionOffTheMainThreadOneAtATimeInTheOrderSent) {
    features = [](ServerRegistry& server) {
        RegisterServerFeatures(server);
        // Registered under its own type as well, so that the test can fetch it from the registry
        // at the end and ask what it noted.
        server.AddService<ThreadNoting, ThreadNoting>();
    };
    ASSERT_TRUE(StartServer().isOk);

    // Sent together, as a battle's last wave and its end can be: each needs the one before it to have run whole.
    std::vector<Task<bool>> sent;
    // Nothing is awaited between these. The stages need the user, the start needs the loaded
    // stages, and the finish needs the run, so one action overtaking another would end in an error
    // answer.
    sent.push_back(Post(UserServiceConstants::GET_USER));
    sent.push_back(Post(LOAD_STAGES));
    sent.push_back(Post(START_STAGE, Start(Stage1)));
    for (int note = 0; note < 3; ++note) sent.push_back(Post(ThreadNoting::NOTE));
    sent.push_back(Post(WAVE_REWARD, Wave(0)));
    sent.push_back(Post(FINISH_STAGE, Finish(true, 30)));
    // The frames go on until every task is done, whichever ends first, and only then are the
    // answers counted.
    PlayFramesUntil([&] { return std::ranges::all_of(sent, [](const auto& task) { return task.IsCompleted(); }); });
    ASSERT_EQ(answers.size(), sent.size());
    for (size_t index = 0; index < answers.size(); ++index) {
        EXPECT_TRUE(sent[index].Result());
        ASSERT_EQ(answers[index]->RequestId, static_cast<int64_t>(index + 1)) << "Answered in the order sent";
        ASSERT_TRUE(answers[index]->IsOkResponse()) << answers[index]->ResponseCode;
        const auto result = Cast<Result>(answers[index]->ReadAhead);
        ASSERT_TRUE(result) << "Read before it reached the main thread";
        EXPECT_FALSE(result->HasError()) << result->Error;
    }
    EXPECT_THAT(server->Registry().Get<ThreadNoting>().RanOnMainThread(), testing::ElementsAre(false, false, false));
    // Read from the files while the server is still running, so a write that was put off until
    // closing would be missing here.
    const auto stages = Stored<Stage>("StageTable");
    ASSERT_EQ(stages.size(), 1u) << "Every action reached the disk before its answer";
    EXPECT_TRUE(stages[0]->Completed);
    int64_t gold = 0;
    for (const auto& held : Stored<Currency>("CurrenciesTable")) {
        if (held->CurrencyDefinitionId == Gold) gold = held->Amount;
    }
    // 100 less the price of 5, one for each of the three notes, 7 for the wave, 50 for the win and
    // 30 collected: 185 gold.
    EXPECT_EQ(gold, 100 - 5 + 3 + 7 + 50 + 30);
}

}  // namespace
}  // namespace Tarnwick
