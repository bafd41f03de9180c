// The game's server inside the process, sent what a hostile client could send through the wire's bytes: every action
// of every service, with fields of absurd numbers, wrong kinds, lists of thousands and unknown ids, repeats, and
// frames cut short or garbled. After each answer every table is read, and the run fails on a crash, a table changed by
// a refused request in memory or on the disk, a negative balance, a cheat answered while cheats are off, or a gain that
// no fair request pays: currencies beyond what one request can pay, more gold collected than the stage's waves can
// drop or more bosses felled than they bring, a doubling beyond the reward, an advertisement's reward paid with no
// watch, a stage of the road opened with nothing won, a locked stage or a closed dungeon started. It plays on tables
// of its own and on the tables that the game ships.
//
// TARNWICK_HOSTILE_REQUESTS (100,000 unless set; a third of it on the shipped tables) and TARNWICK_HOSTILE_SEED (1)
// choose the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include <sys/stat.h>

#include "communication/AServiceFacade.h"
#include "communication/ICommunicationHub.h"
#include "communication/Result.h"
#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/dispatch/AService.h"
#include "communication/frames/Frames.h"
#include "data/version_contents/Selection.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game_logic/ads/Module.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/ads/shared/AdType.h"
#include "game_logic/artifacts/Module.h"
#include "game_logic/battle_pass/Module.h"
#include "game_logic/battle_pass/shared/BattlePassMessages.h"
#include "game_logic/buildings/Module.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/Module.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/energy/Module.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "game_logic/idle/Module.h"
#include "game_logic/idle/shared/IdleRecords.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/joyride/shared/JoyrideRecords.h"
#include "game_logic/live_ops/Module.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/notifications/Module.h"
#include "game_logic/onboarding/Module.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlockMessages.h"
#include "game_logic/quests/Module.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/quests/shared/PersonalQuestMessages.h"
#include "game_logic/requirements/Module.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/runes/Module.h"
#include "game_logic/runes/shared/RuneMessages.h"
#include "game_logic/settings/Module.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/Module.h"
#include "game_logic/skins/Module.h"
#include "game_logic/skins/shared/SkinMessages.h"
#include "game_logic/stage/Module.h"
#include "game_logic/stage/server/RowReferences.h"
#include "game_logic/stage/server/StageBounds.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/shared/StoreMessages.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/upgradeyard/shared/UpgradeyardMessages.h"
#include "game_logic/user/Module.h"
#include "game_logic/user/client/UserApi.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "runtime/DateTime.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "runtime/JsonValue.h"
#include "runtime/Scheduler.h"
#include "server/development/TarnwickClientDevelopmentServer.h"
#include "support/files/TemporaryFolder.h"
#include "support/framework/FrameworkTest.h"
#include "support/rewards/CurrencyRewards.h"
#include "support/server/TablesServer.h"
#include "support/tables/TestTables.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define TARNWICK_ADDRESS_SANITIZER 1
#endif
#endif

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;
constexpr int64_t Energy = 3;
/// The road of the tables of its own: two chapters of three stages each, from its first stage on.
const std::vector<int64_t> OwnRoad = {10, 11, 12, 13, 14, 15};
/// The placements of the advertisements that pay the patrol's quick earning and double a reward, in its own tables.
constexpr int64_t IdleAd = 8;
constexpr int64_t DoubleAd = 2;
/// The most that one fair request pays of a currency in this game's data, besides what a finish reports collected:
/// the first win's 1,000 and the win's 50 gold, a level's 40 gems, a wave's 7 gold, 30 energy a day.
constexpr int64_t MostOneRequestPays = 1100;

/// Between two requests nothing that a request called is still running. The address sanitizer keeps the frames of
/// the functions that an exception left on a heap of its own, and frees them only when it collects from a frame above
/// theirs: told here that every frame below this one is gone, it collects them all at its next call. Otherwise the
/// frames of tens of thousands of refusals fill its heap, and every later call of the run searches all of it.
void ForgetFramesBelow() {
#if TARNWICK_ADDRESS_SANITIZER
    __asan_handle_no_return();
#endif
}

int64_t FromEnvironment(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtoll(text, nullptr, 10) : fallback;
}

/// What a table holds, read after every answer: a digest of everything that its file would show, by the descriptions
/// of its types, and whether it holds a record of anybody. Far cheaper than writing its JSON, and as telling.
struct TableState {
    uint64_t Digest = 0;
    bool HasRecords = false;
    bool operator==(const TableState&) const = default;
};

class TableDigest {
public:
    uint64_t Of(const Object& table) {
        hash = FnvOffset;
        Object(table);
        return hash;
    }

private:
    static constexpr uint64_t FnvOffset = 14695981039346656037ull;
    static constexpr uint64_t FnvPrime = 1099511628211ull;
    /// Deeper than any record: only a back reference goes on so far.
    static constexpr int MaxDepth = 32;

    void Mix(const void* bytes, size_t size) {
        for (const auto* byte = static_cast<const uint8_t*>(bytes); size > 0; --size, ++byte)
            hash = (hash ^ *byte) * FnvPrime;
    }
    void Mix(uint64_t number) { Mix(&number, sizeof number); }
    void Mix(std::string_view text) {
        Mix(text.size());
        Mix(text.data(), text.size());
    }

    void Value(const TypeInfo& type, const void* value) {
        // The forms of the commonest converted values are written without converting them: it is dear.
        if (type == TypeOf<DateTime>()) return Mix(static_cast<uint64_t>(static_cast<const DateTime*>(value)->Ticks()));
        if (type == TypeOf<TimeSpan>()) return Mix(static_cast<uint64_t>(static_cast<const TimeSpan*>(value)->Ticks()));
        if (type.IsA(TypeOf<IDefinitionSelection>()))
            return Mix(static_cast<uint64_t>(static_cast<const IDefinitionSelection*>(value)->DefinitionId));
        if (const FormConverter* converter = type.GetConverter()) return Converted(*converter, value);
        switch (type.Kind()) {
            case TypeKind::Bool: return Mix(uint64_t{*static_cast<const bool*>(value)});
            case TypeKind::Integer:
            case TypeKind::Enum: return Mix(static_cast<uint64_t>(type.GetInteger(value)));
            case TypeKind::Float: {
                const double number = type.GetFloat(value);
                return Mix(std::isnan(number) ? uint64_t{1} : std::bit_cast<uint64_t>(number));
            }
            case TypeKind::String: return Mix(*static_cast<const std::string*>(value));
            case TypeKind::Optional:
            case TypeKind::List:
                Mix(type.Count(value));
                for (size_t index = 0; index < type.Count(value); ++index) Value(type.Element(), type.At(value, index));
                return;
            case TypeKind::Set:
                Mix(type.Count(value));
                return type.ForEach(value, [&](const void* key, void*) { Value(type.Key(), key); });
            case TypeKind::Map:
                Mix(type.Count(value));
                return type.ForEach(value, [&](const void* key, void* entry) {
                    Value(type.Key(), key);
                    Value(type.Element(), entry);
                });
            case TypeKind::Reference: {
                const auto object = type.GetObject(value);
                return object ? Object(*object) : Mix(uint64_t{0});
            }
            case TypeKind::Struct:
                if (type == TypeOf<JsonValue>()) return Mix(static_cast<const JsonValue*>(value)->ToString());
                return Fields(type, value);
            case TypeKind::Object: return Object(*type.ObjectAt(value));
        }
    }

    void Object(const Quorvel::Object& object) {
        if (depth >= MaxDepth) return;
        ++depth;
        const TypeInfo& type = TypeOf(object);
        Mix(type.Name());
        if (const FormConverter* converter = type.GetConverter()) {
            Converted(*converter, AddressOf(object));
        } else {
            Fields(type, AddressOf(object));
        }
        --depth;
    }

    void Fields(const TypeInfo& type, const void* owner) {
        type.RunBeforeWrite(const_cast<void*>(owner));
        for (const FieldInfo& field : type.Fields()) {
            if (field.Has(FieldFlags::NotInJson)) continue;
            field.Read(owner, [&](const void* value) {
                field.OwnConverter ? Converted(*field.OwnConverter, value) : Value(*field.Type, value);
            });
        }
    }

    void Converted(const FormConverter& converter, const void* value) {
        const auto form = converter.Form->NewValue();
        converter.ToForm(value, form.get());
        Value(*converter.Form, form.get());
    }

    uint64_t hash = FnvOffset;
    int depth = 0;
};

/// The refusals whose rules keep a change: a spend refused from a full tank restarts its recharge timer, and a record's
/// reward that the data lacks is collected all the same.
const std::set<std::tuple<int, int, std::string>> SavesWhenRefused = {
    {EnergyManagementServiceConstants::REMOVE_ENERGY.ServiceId,
     EnergyManagementServiceConstants::REMOVE_ENERGY.ActionId, "EnergyPlayerTable"},
    {DataLibraryServiceConstants::COLLECT_UNLOCK_REWARD.ServiceId,
     DataLibraryServiceConstants::COLLECT_UNLOCK_REWARD.ActionId, "LibraryRecordTable"},
};

/// Values that a careless server would trust: the edges of every width, wrong signs, and other kinds.
const std::vector<std::string> HostileNumbers = {"0",
                                                 "1",
                                                 "-1",
                                                 "2",
                                                 "7",
                                                 "10",
                                                 "11",
                                                 "30",
                                                 "12345",
                                                 "2147483647",
                                                 "-2147483648",
                                                 "2147483648",
                                                 "9223372036854775807",
                                                 "-9223372036854775808",
                                                 "1e300",
                                                 "-1e300",
                                                 "0.5",
                                                 "NaN",
                                                 "\"12\"",
                                                 "true",
                                                 "null",
                                                 "[]",
                                                 "{}"};

class HostileRequests : public FrameworkTest {
protected:
    HostileRequests() {
        RegisterGameDefinitions();
        RegisterAdsTypes();
        RegisterArtifactsTypes();
        RegisterBattlePassTypes();
        RegisterBuildingsTypes();
        RegisterCurrencyTypes();
        RegisterDataLibraryTypes();
        RegisterElementalDungeonsTypes();
        RegisterEnergyTypes();
        RegisterGearTypes();
        RegisterIdleTypes();
        RegisterInboxTypes();
        RegisterJoyrideTypes();
        RegisterLiveOpsTypes();
        RegisterNotificationsTypes();
        RegisterOnboardingTypes();
        RegisterPlayerProfileTypes();
        RegisterProgressionUnlocksTypes();
        RegisterQuestsTypes();
        RegisterRequirementsTypes();
        RegisterRewardsTypes();
        RegisterRunesTypes();
        RegisterGameSettingsTypes();
        RegisterShopTypes();
        RegisterSkinsTypes();
        RegisterStageTypes();
        RegisterStatisticsTypes();
        RegisterStoreTypes();
        RegisterUpgradeyardTypes();
        RegisterUserTypes();
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        CommonLocator::Register<ITime>(time);
        time->Set(DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc));

        for (const auto [id, name] : {std::pair{Gold, "Gold"}, {Gems, "Gems"}, {Energy, "Energy"}})
            tables.Add<CurrencyDefinition>(id, name);
        const auto settings = tables.Add<GameSettingsDefinition>(1);
        settings->GoldCurrency = Gold;
        settings->GemsCurrency = Gems;
        settings->EnergyCurrency = Energy;
        settings->BaseChapterProgressionDefinitionId = 1;
        tables.Add<ChapterProgressionDefinition>(1)->Chapters = {Selection<IChapterDefinition>(40),
                                                                 Selection<IChapterDefinition>(41)};
        tables.Add<ChapterDefinition>(40, "Chapter 1")->StageDefinitions = {OwnRoad[0], OwnRoad[1], OwnRoad[2]};
        tables.Add<ChapterDefinition>(41, "Chapter 2")->StageDefinitions = {OwnRoad[3], OwnRoad[4], OwnRoad[5]};
        const auto levels = tables.Add<PlayerLevelDefinition>(1);
        for (const auto [level, xp] : {std::pair{1, 0}, {2, 100}, {3, 150}}) {
            const auto entry = levels->LevelDefinitions.emplace_back(Make<LevelDefinition>());
            entry->Level = level;
            entry->XpNeeded = xp;
            entry->Reward = CurrencyTable(30 + level, Gems, 40);
        }
        const auto start = tables.Add<UserInitialDefinition>(1);
        start->Weight = 1;
        start->StartingEnergy = 20;
        start->StartingCurrencies.push_back({Selection<ICurrencyDefinition>(Gold), 100});
        start->StartingCurrencies.push_back({Selection<ICurrencyDefinition>(Gems), 10});
        start->InitialPlayerProfile = {.BaseAttack = 10, .BaseHealth = 100, .BaseLevel = 1, .BaseStageUnlocked = 1};
        settings->IdleAdActivity = IdleAd;
        settings->DoubleRewardAdActivity = DoubleAd;
        for (const auto [id, name] : {std::pair{IdleAd, "IdleQuickEarning"}, {DoubleAd, "DoubleReward"}})
            tables.Add<AdActivityDefinition>(id, name)->AdType = AdType::RewardedVideo;
        for (const int64_t id : OwnRoad) {
            const auto stage = tables.Add<StageDefinition>(id, "Stage");
            // The stages after the first, locked until the one before is won, cost gold: a refused start takes none.
            if (id != OwnRoad.front()) stage->StartCost.push_back(MakeTransaction(Gold, 5));
            // Two pauses let 10 gold be collected at the start and after each of them, and as much in the end
            // minigame.
            stage->GoldCapPerWave = 10;
            stage->WaveReward = CurrencyTable(21, Gold, 7);
            stage->WinReward = CurrencyTable(20, Gold, 50);
            stage->FirstWinReward = CurrencyTable(22, Gold, 1000);
            stage->EnemySetup = 30;
        }
        const auto calendar = tables.Add<DailyLoginDefinition>(1, "Calendar");
        calendar->MaxLevelRequirement = 100;
        calendar->ExpirationTime = TimeSpan::FromDays(7);
        for (int day = 0; day < 7; ++day) calendar->Rewards.push_back(CurrencyTable(23, Gems, 5));
        tables.Add<StageEnemiesDefinition>(30)->StageWaves = {Make<WaveDefinitionPause>(), Make<WaveDefinitionPause>()};
    }
    ~HostileRequests() override { CloseServer(hub, server); }

    int64_t CurrencyTable(int64_t id, int64_t currency, int32_t amount) {
        if (tables.Content->Find<RewardTableDefinition>(id)) return id;
        return AddCurrencyReward(tables, id, currency, amount);
    }

    /// Where the server reads the game's definitions.
    virtual DevelopmentServerSetup ServerSetup() { return TablesServerSetup(folder.Path(), tables); }

    /// A played folder: the guest is made and signed in through the hub, as the game does.
    void OpenGame() {
        server = Make<TarnwickClientDevelopmentServer>(ServerSetup());
        hub = RegisterHub(server);
        ASSERT_TRUE(SignIn(*hub).isOk);
        ASSERT_TRUE(MakeUserApi()->GetUser().Result()->User);
        const IVersionContent& content = *server->Registry().Content;
        settings = content.FirstOrDefault<GameSettingsDefinition>();
        ASSERT_TRUE(settings);
        road.clear();
        chapterStarts.clear();
        const auto progression =
            content.Find<ChapterProgressionDefinition>(settings->BaseChapterProgressionDefinitionId);
        ASSERT_TRUE(progression);
        for (const auto& selection : progression->Chapters) {
            const auto chapter = content.Find(selection);
            chapterStarts.push_back(static_cast<int32_t>(road.size()));
            if (!chapter) continue;
            for (const auto& stage : chapter->StageDefinitions) road.push_back(stage.DefinitionId);
        }
        // The stages of each dungeon's chapters, but for those of a chapter that is open to anybody.
        for (const auto& dungeon : content.GetAll<ElementalDungeonDefinition>()) {
            const auto chapters = content.Find<ChapterProgressionDefinition>(dungeon->ChapterProgressDefinitionId);
            for (const auto& selection : chapters ? chapters->Chapters : std::vector<Selection<IChapterDefinition>>{}) {
                const auto chapter = content.Find(selection);
                if (!chapter || chapter->TestingChapter) continue;
                for (const auto& stage : chapter->StageDefinitions)
                    dungeonStages[stage.DefinitionId].insert(dungeon->Id);
            }
        }
        bounds = std::make_unique<StageBounds>(content);
    }

    struct Answer {
        bool Refused = false;
        std::string Error;
    };

    /// Sends the frame's bytes as the in-process wire does, and reads the answer back from its bytes.
    Answer Exchange(const ByteArray& bytes) {
        Ref<BinaryRequest> request;
        try {
            request = BinaryRequest::FromBytes(bytes);
        } catch (const Exception& error) {
            return {true, error.what()};  // The wire answers a frame that it cannot read with an error.
        }
        Ref<BinaryResponse> response;
        try {
            response = server->ReceiveMessage(request).Result();
        } catch (const std::exception& error) {
            return {true, error.what()};
        }
        const auto received = BinaryResponse::FromBytes(response->GetBytes());
        if (!received->IsOkResponse()) {
            try {
                return {true, SerializationTools::GetMessage<ErrorModel::ErrorMessage>(*received)->Msg};
            } catch (const Exception&) {
                return {true, "An error frame of no message"};
            }
        }
        try {
            const auto result = SerializationTools::GetMessage<Result>(*received);
            return {result->HasError(), result->Error};
        } catch (const Exception&) {
            return {false, ""};  // An answer that is no result, such as a list.
        }
    }

    static ByteArray Frame(int64_t id, uint8_t service, uint8_t action, const std::string& payload) {
        const auto request = BinaryRequest::New(id, service, action, CommunicationMessageFormat::Json);
        request->Message.assign(payload.begin(), payload.end());
        return request->GetBytes();
    }

    /// Every table, as its file would hold it.
    std::vector<TableState> Snapshot() const {
        std::vector<TableState> states;
        TableDigest digest;
        for (const auto& table : server->Registry().Tables()) {
            const ISerializableDataTable& contents = table->Contents();
            states.push_back({digest.Of(contents), !contents.AllRows().empty()});
        }
        return states;
    }

    std::map<int64_t, int64_t> Balances() const {
        std::map<int64_t, int64_t> balances;
        for (const auto& currency : server->Registry().Get<PlayerTable<Currency>>().GetAll())
            balances[currency->CurrencyDefinitionId] += currency->Amount;
        return balances;
    }

    /// How far the player has come on the road: the position of the furthest stage opened, from 0, which is the
    /// road's length once its last stage is won. -1 before the player has a record.
    int32_t Reached() const {
        const auto players = server->Registry().Get<PlayerTable<PlayerGlobalData>>().GetAll();
        if (players.empty() || players.front()->ChapterUnlocked < 1) return -1;
        const size_t chapter = static_cast<size_t>(players.front()->ChapterUnlocked - 1);
        const int32_t start = chapter < chapterStarts.size() ? chapterStarts[chapter] : std::ssize(road);
        return start + players.front()->StageUnlocked - 1;
    }

    /// The stage of the battle running, 0 when none runs.
    int64_t RunningStage() const {
        const auto runs = server->Registry().Get<PlayerTable<ActiveStage>>().GetAll();
        return runs.empty() ? 0 : runs.front()->Stage.DefinitionId;
    }

    /// The position on the road of the stage of the battle running, -1 when none runs or it is none of the road's.
    int32_t Running() const {
        const auto stage = std::ranges::find(road, RunningStage());
        return stage == road.end() ? -1 : static_cast<int32_t>(stage - road.begin());
    }

    /// The gold of the reward that the last battle's finish paid, which a doubling pays again at the most.
    int64_t GoldToDouble() const {
        const auto runs = server->Registry().Get<PlayerTable<ActiveStage>>().GetAll();
        int64_t gold = 0;
        if (runs.empty() || !runs.front()->AccumulatedReward) return gold;
        for (const auto& row : runs.front()->AccumulatedReward->Rewards) {
            if (row && row->Reference.Is(RewardType::Currency) &&
                row->Reference.DefinitionId() == settings->GoldCurrency.DefinitionId)
                gold += std::max(0, row->Amount);
        }
        return gold;
    }

    /// The placements of which the player has a watch that nothing has paid yet.
    std::set<int64_t> UnpaidWatches() const {
        std::set<int64_t> placements;
        for (const auto& activity : server->Registry().Get<PlayerTable<AdActivity>>().GetAll()) {
            if (activity->UnpaidWatch) placements.insert(activity->Definition.DefinitionId);
        }
        return placements;
    }

    /// The dungeons that may be played now, with an attempt left: by the record when it was last reset today, else by
    /// today's schedule and a day's attempts.
    std::set<int64_t> PlayableDungeons() const {
        const IVersionContent& content = *server->Registry().Content;
        const auto* today = ElementalDungeonScheduleDefinitionExtensions::DungeonsToUnlock(
            content.FirstOrDefault<ElementalDungeonScheduleDefinition>().Get(), time->DateTime());
        std::set<int64_t> dungeons;
        for (const auto& progress : server->Registry().Get<PlayerTable<ElementalDungeonProgress>>().GetAll()) {
            const int64_t id = progress->Definition.DefinitionId;
            if (progress->LastReset.Date() == time->DateTime().Date()) {
                if (progress->IsUnlocked && progress->DailyAttemptsRemaining > 0) dungeons.insert(id);
                continue;
            }
            const auto definition = content.Find<ElementalDungeonDefinition>(id);
            const bool open =
                today && std::ranges::any_of(*today, [&](const auto& day) { return day.DefinitionId == id; });
            if (definition && open && std::max(progress->DailyAttemptsRemaining, definition->MaxDailyAttempts) > 0)
                dungeons.insert(id);
        }
        return dungeons;
    }

    /// The most bosses that the player's records of any stage hold, and the statistic of the bosses felled.
    int64_t BossesStatistic() const {
        int64_t felled = 0;
        for (const auto& statistic : server->Registry().Get<PlayerTable<Statistic>>().GetAll()) {
            if (statistic->StatisticDefinitionId == settings->DefeatBossesStatisticDefinition.DefinitionId)
                felled += statistic->Value;
        }
        return felled;
    }
    int32_t BossesOnRecord(int64_t stage) const {
        int32_t most = 0;
        for (const auto& record : server->Registry().Get<PlayerTable<Stage>>().GetAll()) {
            if (record->Definition.DefinitionId == stage) most = std::max(most, record->BossesKilled);
        }
        return most;
    }

    /// Each file of the data folder with its inode, size and time of writing: a write, a rename or a removal changes
    /// them.
    std::map<std::string, std::tuple<ino_t, off_t, int64_t>> FolderFiles() const {
        std::map<std::string, std::tuple<ino_t, off_t, int64_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(server->DataFolder())) {
            struct stat status{};
            if (::stat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
            files[entry.path().filename().string()] = {
                status.st_ino, status.st_size, int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
        }
        return files;
    }

    /// Runs the hostile requests. `boundOneRequest`: every request but a finish pays at most `MostOneRequestPays`.
    void Play(int64_t requests, uint64_t seed, bool boundOneRequest);

    bool Won(int64_t stage) const {
        return std::ranges::any_of(server->Registry().Get<PlayerTable<Stage>>().GetAll(), [&](const auto& record) {
            return record->Definition.DefinitionId == stage && record->Completed;
        });
    }

    /// The actions that the services answer, found by asking each id once with no payload.
    std::vector<std::pair<uint8_t, uint8_t>> Actions() {
        std::vector<std::pair<uint8_t, uint8_t>> actions;
        for (int service = 1; service < 256; ++service) {
            for (int action = 0; action < 64; ++action) {
                const Answer answer = Exchange(Frame(1, service, action, "null"));
                if (answer.Error.find("Unable to determine session type") != std::string::npos) break;
                if (answer.Error.find("doesn't exist in service") != std::string::npos) continue;
                actions.emplace_back(service, action);
            }
        }
        return actions;
    }

    TemporaryFolder folder;
    TestTables tables;
    const Ref<StaticTime> time = Make<StaticTime>();
    Ref<TarnwickClientDevelopmentServer> server;
    Ref<ICommunicationHub> hub;
    Ref<GameSettingsDefinition> settings;
    /// The stages of the base road in order, and the position of each chapter's first.
    std::vector<int64_t> road;
    std::vector<int32_t> chapterStarts;
    /// The dungeons whose chapters hold each stage.
    std::map<int64_t, std::set<int64_t>> dungeonStages;
    std::unique_ptr<StageBounds> bounds;
};

/// The same player on the tables that the game ships, as tools/bake writes them.
class ShippedHostileRequests : public HostileRequests {
protected:
    DevelopmentServerSetup ServerSetup() override {
        return {.DataFolder = folder.Path(),
                .LoadDefinition =
                    [](DefinitionType type) {
                        const std::string path = std::string(TARNWICK_BAKED_TABLES) + "/" + type.TableName() + "s.json";
                        // As the game does, a kind that it does not ship is an empty table.
                        if (!std::filesystem::exists(path))
                            return TaskFromResult(Cast<ISerializableDataTable>(type.Table->Create()));
                        return TaskFromResult(ISerializableDataTable::FromJsonText(Files::Read(path), *type.Table));
                    },
                .LoadGateStages =
                    [] {
                        std::vector<std::string> stages;
                        for (const auto& file : std::filesystem::directory_iterator(TARNWICK_GATE_STAGES))
                            stages.push_back(Files::Read(file.path()));
                        return TaskFromResult(std::move(stages));
                    },
                .ClientVersion = "1.2.3"};
    }
};

/// Writes hostile JSON for a described type: each field perhaps left out, perhaps of another kind.
class HostileJson {
public:
    explicit HostileJson(uint64_t seed) : random(seed) {}

    std::string Of(const TypeInfo& type, int depth = 0) {
        switch (type.Kind()) {
            case TypeKind::Bool: return Chance(0.8) ? (Chance(0.5) ? "true" : "false") : Number();
            case TypeKind::Integer:
            case TypeKind::Float:
            case TypeKind::Enum: return Number();
            case TypeKind::String: return Chance(0.8) ? "\"" + Pick(Words) + "\"" : Number();
            case TypeKind::Optional:
            case TypeKind::Reference: return Chance(0.1) ? "null" : Of(type.Element(), depth);
            case TypeKind::List:
            case TypeKind::Set: return List(type.Element(), depth);
            case TypeKind::Map: return Map(type.Key(), type.Element(), depth);
            case TypeKind::Struct:
            case TypeKind::Object: return Object(type, depth);
        }
        return "null";
    }

    /// Writes the given JSON for the fields of these names, in place of hostile values, until the next call.
    void Fix(std::map<std::string, std::string> fields) { fixed = std::move(fields); }

    bool Chance(double probability) { return std::bernoulli_distribution(probability)(random); }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    }
    std::mt19937_64 random;

private:
    std::string Number() { return Pick(HostileNumbers); }

    std::string List(const TypeInfo& element, int depth) {
        // Now and then a list of thousands, of one value repeated: a repeat of one id.
        const size_t count = depth < 2 && Chance(0.05) ? 3000 : std::uniform_int_distribution<size_t>(0, 3)(random);
        const std::string repeated = depth < 3 ? Of(element, depth + 1) : "0";
        std::string text = "[";
        for (size_t item = 0; item < count; ++item) {
            if (item) text += ",";
            text += Chance(0.9) ? repeated : (depth < 3 ? Of(element, depth + 1) : "0");
        }
        return text + "]";
    }

    std::string Map(const TypeInfo& key, const TypeInfo& value, int depth) {
        std::string text = "{";
        const int count = std::uniform_int_distribution<int>(0, 3)(random);
        for (int entry = 0; entry < count; ++entry) {
            if (entry) text += ",";
            const std::string name = key.Kind() == TypeKind::String ? Pick(Words) : Pick(Ids);
            text += "\"" + name + "\":" + (depth < 3 ? Of(value, depth + 1) : "0");
        }
        return text + "}";
    }

    std::string Object(const TypeInfo& type, int depth) {
        if (depth > 3 || !type.IsKnown()) return "{}";
        std::string text = "{";
        bool first = true;
        for (const FieldInfo& field : type.Fields()) {
            const std::string key(field.JsonKey.empty() ? field.Name : field.JsonKey);
            const auto fixedValue = fixed.find(key);
            if (field.Has(FieldFlags::NotInJson) || (fixedValue == fixed.end() && Chance(0.3))) continue;
            if (!first) text += ",";
            first = false;
            const std::string value = fixedValue != fixed.end() ? fixedValue->second
                                      : Chance(0.85)            ? Of(*field.Type, depth + 1)
                                                                : Number();
            text += "\"" + key + "\":" + value;
        }
        return text + "}";
    }

    std::map<std::string, std::string> fixed;
    const std::vector<std::string> Words = {"", "Gold", "Base", "Hell", "12345", "x", std::string(300, 'a'), "\\u0000"};
    const std::vector<std::string> Ids = {"1", "2", "3", "10", "11", "0", "-1", "12345", "2147483647"};
};

/// Garbles a frame: cut short, a byte flipped, or a payload length that lies.
void Garble(ByteArray& bytes, HostileJson& draw) {
    if (bytes.empty()) return;
    switch (std::uniform_int_distribution<int>(0, 2)(draw.random)) {
        case 0: bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(draw.random)); break;
        case 1: bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(draw.random)] ^= 0x5a; break;
        default:
            if (bytes.size() > 23) bytes[22] = 0x7f;  // The high byte of the payload's length.
    }
}

/// The actions that grant something for nothing, which a server without cheats refuses.
template <class... Actions>
std::set<std::pair<int, int>> IdsOf(const Actions&... actions) {
    return {{actions.ServiceId, actions.ActionId}...};
}

std::set<std::pair<int, int>> CheatActions() {
    return IdsOf(RuneManagementServiceConstants::CHEAT_ADD_RUNE, IdleServiceConstants::TIME_SKIP,
                 EnergyManagementServiceConstants::ADD_ENERGY, PlayerProfileServiceConstants::ADD_XP,
                 PlayerProfileServiceConstants::GET_DISTRIBUTED_REWARD, PlayerProfileServiceConstants::CHEAT_CURRENCY,
                 PlayerProfileServiceConstants::CHEAT_SET_PROGRESS, SkinWardrobeServiceConstants::ADD_SKINS,
                 GearManagementServiceConstants::CHEAT_ADD_ALL_GEAR,
                 GearManagementServiceConstants::CHEAT_ADD_SELECTED_GEAR,
                 GearManagementServiceConstants::CHEAT_UPGRADE_ALL_GEAR, UpgradeyardServiceConstants::GET_FREE_PULLS,
                 UpgradeyardServiceConstants::CHEAT_SET_VALUES, BattlePassServiceConstants::CHEAT_PREMIUM,
                 StoreServiceConstants::D_ADVANCE_TIME, PersonalQuestServiceConstants::CHEAT_RESTART_QUESTS,
                 ElementalDungeonsServiceConstants::CHEAT_UNLOCK_ALL_DUNGEONS, AdServiceConstants::RESET_AD_COUNT,
                 AdServiceConstants::D_RESET, AdServiceConstants::D_ADVANCE_TIME,
                 ProgressionUnlockServiceConstants::UNLOCK_FEATURES_CHEAT,
                 DataLibraryServiceConstants::CHEAT_SET_ALL_RECORDS, DailyLoginServiceConstants::CHEAT_NEXT_REWARD,
                 // A real-money item, which this server grants only where a developer sells them for nothing.
                 StoreServiceConstants::PURCHASE_IN_APP);
}

void HostileRequests::Play(int64_t requests, uint64_t seed, bool boundOneRequest) {
    ASSERT_FALSE(server->Registry().CheatsEnabled) << "Cheats are off where no developer turns them on";
    ASSERT_FALSE(server->Registry().FreePurchasesEnabled) << "So are the free real-money items";
    const auto actions = Actions();
    ASSERT_GT(actions.size(), 100u) << "Every service answers";
    std::vector<const TypeInfo*> requestTypes;
    for (const TypeInfo* type : RegisteredTypes()) {
        if (type->Name().ends_with("Request") && type->IsKnown()) requestTypes.push_back(type);
    }
    ASSERT_FALSE(requestTypes.empty());
    // Most requests are of the action's own kind, so that their fields reach its rules; the rest of any kind.
    std::map<std::pair<uint8_t, uint8_t>, const TypeInfo*> ownRequests;
    for (const auto& part : server->Registry().Services()) {
        const auto service = As<Communication::IService>(part);
        if (!service) continue;
        for (int action = 0; action < 256; ++action) {
            if (const TypeInfo* type = service->RequestTypeOf(static_cast<uint8_t>(action)))
                ownRequests[{service->ServiceId(), static_cast<uint8_t>(action)}] = type;
        }
    }
    ASSERT_GT(ownRequests.size(), 50u) << "The actions name the kinds of their requests";

    // The tables' digest sees a change of one field of a record, of a number or of a date, and its undoing.
    const auto sees = [&](const std::function<void(int)>& change) {
        const auto was = Snapshot();
        change(1);
        const bool seen = Snapshot() != was;
        change(-1);
        return seen && Snapshot() == was;
    };
    const auto gold = server->Registry().Get<PlayerTable<Currency>>().GetAll().front();
    EXPECT_TRUE(sees([&](int step) { gold->Amount += step; }));
    Make<AServiceFacade>()->SendMessageAsync(StageServiceConstants::LOAD_STAGES).Result();
    const auto run = server->Registry().Get<PlayerTable<ActiveStage>>().GetAll().front();
    EXPECT_TRUE(sees([&](int step) { run->BattleStartTime = run->BattleStartTime.AddSeconds(step); }));

    const int64_t goldId = settings->GoldCurrency.DefinitionId;
    const std::pair<uint8_t, uint8_t> finishStage{StageServiceConstants::SERVICE_ID,
                                                  StageServiceConstants::FINISH_STAGE.ActionId};
    const std::pair<uint8_t, uint8_t> startStage{StageServiceConstants::SERVICE_ID,
                                                 StageServiceConstants::START_STAGE.ActionId};
    const std::pair<uint8_t, uint8_t> doubleStage{StageServiceConstants::SERVICE_ID,
                                                  StageServiceConstants::DOUBLE_REWARD.ActionId};
    const std::pair<uint8_t, uint8_t> doubleJoyride{JoyrideServiceConstants::SERVICE_ID,
                                                    JoyrideServiceConstants::DOUBLE_REWARD.ActionId};
    const std::pair<uint8_t, uint8_t> claimIdleAd{IdleServiceConstants::SERVICE_ID,
                                                  IdleServiceConstants::CLAIM_AD.ActionId};
    // What each advertisement's reward is paid for.
    const std::map<std::pair<uint8_t, uint8_t>, int64_t> paidByWatch = {
        {doubleStage, settings->DoubleRewardAdActivity.DefinitionId},
        {doubleJoyride, settings->DoubleRewardAdActivity.DefinitionId},
        {claimIdleAd, settings->IdleAdActivity.DefinitionId}};

    const auto cheats = CheatActions();
    HostileJson draw(seed);
    auto before = Snapshot();
    auto files = FolderFiles();
    auto balances = Balances();
    int32_t reached = Reached();
    int32_t furthest = reached;
    std::map<std::string, int> refusals;
    std::map<std::string, std::string> changedByRefusals;
    std::map<std::string, int64_t> checked;
    int64_t answered = 0;
    std::pair<uint8_t, uint8_t> last{};
    std::string lastPayload;
    // A battle of a stage of the road now and then: it starts, may report waves, and ends with a result that is fair
    // but for a field or two, so that a finish meets its rules with a battle running and the road moves on.
    std::deque<std::tuple<uint8_t, uint8_t, std::string>> battle;
    const auto playBattle = [&] {
        // Mostly the furthest stage opened, else the next, still locked, or any; now and then a dungeon's.
        const int32_t open = std::clamp<int32_t>(reached, 0, std::ssize(road) - 1);
        int64_t stageId =
            road[draw.Chance(0.7)   ? open
                 : draw.Chance(0.5) ? std::min<int32_t>(open + 1, std::ssize(road) - 1)
                                    : std::uniform_int_distribution<int32_t>(0, std::ssize(road) - 1)(draw.random)];
        if (!dungeonStages.empty() && draw.Chance(0.3)) {
            auto dungeon = dungeonStages.begin();
            std::advance(dungeon, std::uniform_int_distribution<size_t>(0, dungeonStages.size() - 1)(draw.random));
            stageId = dungeon->first;
            battle.emplace_back(ElementalDungeonsServiceConstants::SERVICE_ID,
                                ElementalDungeonsServiceConstants::LOAD_DUNGEONS.ActionId, "null");
        }
        const std::string stage = std::to_string(stageId);
        battle.emplace_back(startStage.first, startStage.second, "{\"StageId\":" + stage + "}");
        draw.Fix({{"StageId", stage}});
        while (draw.Chance(0.5))
            battle.emplace_back(StageServiceConstants::SERVICE_ID, StageServiceConstants::WAVE_REWARD.ActionId,
                                draw.Of(TypeOf<WaveRewardRequest>()));
        std::map<std::string, std::string> result = {
            {"Version", "1"},      {"Victory", "true"},     {"IsHellMode", "false"}, {"TimeReachedSec", "1"},
            {"BossesKilled", "0"}, {"GoldCollected", "10"}, {"SafesCollected", "0"}, {"currencyCollected", "{}"},
            {"Abilities", "{}"},   {"EnemyKills", "{}"},    {"AbilityLevels", "{}"}};
        std::erase_if(result, [&](const auto&) { return draw.Chance(0.25); });
        result["StageDefinitionId"] = stage;
        draw.Fix(std::move(result));
        battle.emplace_back(finishStage.first, finishStage.second,
                            "{\"Result\":" + draw.Of(TypeOf<StageResult>()) + "}");
        draw.Fix({});
        // The victory's doubling, mostly for an advertisement watched, now and then with none.
        if (draw.Chance(0.5)) {
            if (draw.Chance(0.7))
                battle.emplace_back(AdServiceConstants::SERVICE_ID, AdServiceConstants::WATCH_AD.ActionId,
                                    "@watch " + std::to_string(paidByWatch.at(doubleStage)));
            battle.emplace_back(doubleStage.first, doubleStage.second, "null");
        }
    };
    // An advertisement's reward, mostly for an advertisement watched, now and then with none.
    const auto watchAndClaim = [&] {
        const auto paid = std::next(
            paidByWatch.begin(), std::uniform_int_distribution<int64_t>(0, std::ssize(paidByWatch) - 1)(draw.random));
        battle.emplace_back(AdServiceConstants::SERVICE_ID, AdServiceConstants::LOAD.ActionId, "null");
        if (draw.Chance(0.7))
            battle.emplace_back(AdServiceConstants::SERVICE_ID, AdServiceConstants::WATCH_AD.ActionId,
                                "@watch " + std::to_string(paid->second));
        if (paid->first == doubleJoyride) {
            battle.emplace_back(JoyrideServiceConstants::SERVICE_ID, JoyrideServiceConstants::ENTRY.ActionId, "null");
            const std::string value = draw.Pick(std::vector<std::string>{"0", "25", "100", "2147483647"});
            battle.emplace_back(JoyrideServiceConstants::SERVICE_ID, JoyrideServiceConstants::CLAIM_REWARD.ActionId,
                                "{\"RewardValue\":" + value + "}");
            battle.emplace_back(doubleJoyride.first, doubleJoyride.second,
                                "{\"RewardValue\":" + (draw.Chance(0.8) ? value : "100000") + "}");
        } else {
            battle.emplace_back(paid->first.first, paid->first.second, "null");
        }
    };
    for (int64_t sent = 0; sent < requests; ++sent) {
        ForgetFramesBelow();
        if (battle.empty() && draw.Chance(0.01)) playBattle();
        if (battle.empty() && draw.Chance(0.005)) watchAndClaim();
        // A repeat of the last request, now and then: a second claim of one reward.
        const bool repeat = sent > 0 && battle.empty() && draw.Chance(0.1);
        std::pair<uint8_t, uint8_t> drawn = repeat ? last : draw.Pick(actions);
        std::string payload;
        if (!battle.empty()) {
            std::tie(drawn.first, drawn.second, payload) = battle.front();
            battle.pop_front();
            // A watch of the player's own record of the placement, found as the client finds it.
            if (payload.starts_with("@watch ")) {
                const int64_t placement = std::stoll(payload.substr(7));
                int64_t record = 0;
                for (const auto& activity : server->Registry().Get<PlayerTable<AdActivity>>().GetAll()) {
                    if (activity->Definition.DefinitionId == placement) record = activity->Id;
                }
                payload = "{\"AdActivityId\":" + std::to_string(record) + "}";
            }
        } else {
            const auto own = ownRequests.find(drawn);
            const TypeInfo& kind =
                own != ownRequests.end() && draw.Chance(0.8) ? *own->second : *draw.Pick(requestTypes);
            payload = repeat ? lastPayload : draw.Of(kind);
        }
        const auto [service, action] = drawn;
        ByteArray bytes = Frame(sent + 2, service, action, payload);
        const bool garbled = draw.Chance(0.03);
        if (garbled) Garble(bytes, draw);
        last = {service, action};
        lastPayload = payload;
        // Days pass now and then, so that what a day refills is refilled.
        if (draw.Chance(0.001)) time->Set(time->DateTime().AddHours(25));

        const int64_t runningBefore = RunningStage();
        const int64_t goldToDouble = GoldToDouble();
        const auto watchesBefore = UnpaidWatches();
        const auto dungeonsBefore = PlayableDungeons();
        const int64_t bossesBefore = BossesStatistic();
        const Answer answer = Exchange(bytes);
        const std::string where =
            Format("request {0} to {1}.{2} with {3}", sent, service, action, payload.substr(0, 300));
        const auto after = Snapshot();
        const auto filesAfter = FolderFiles();
        if (answer.Refused) {
            ++refusals[answer.Error.substr(0, 60)];
            for (size_t table = 0; table < after.size(); ++table) {
                if (after[table] == before[table]) continue;
                const std::string& name = server->Registry().Tables()[table]->Name();
                if (SavesWhenRefused.contains({service, action, name})) continue;
                const std::string kind = Format("{0}.{1} changed {2} and answered \"{3}\"", service, action, name,
                                                answer.Error.substr(0, 80));
                if (changedByRefusals.emplace(kind, where).second) std::cout << kind << "\n  " << where << "\n";
            }
            for (const auto& [name, stamp] : filesAfter) {
                const auto was = files.find(name);
                if (was != files.end() && was->second == stamp) continue;
                if (SavesWhenRefused.contains({service, action, name.substr(0, name.find('.'))})) continue;
                const std::string kind =
                    Format("{0}.{1} wrote {2} and answered \"{3}\"", service, action, name, answer.Error.substr(0, 80));
                if (changedByRefusals.emplace(kind, where).second) std::cout << kind << "\n  " << where << "\n";
            }
        } else {
            ++answered;
            ASSERT_FALSE(cheats.contains({service, action})) << "A cheat was answered with cheats off: " << where;
        }
        const auto now = Balances();
        for (const auto& [currency, amount] : now) {
            ASSERT_GE(amount, 0) << "A negative balance of currency " << currency << ": " << where;
            // A finish pays what the client reports collected, bounded below; the rest is bounded by the data.
            const bool finish = drawn == finishStage || drawn == doubleStage;
            if (boundOneRequest && (!finish || currency != goldId))
                ASSERT_LE(amount - balances[currency], MostOneRequestPays)
                    << "More of currency " << currency << " than a fair request pays: " << where;
        }
        if (!answer.Refused && drawn == finishStage && runningBefore != 0) {
            // No more gold collected than the stage's waves let drop, nor bosses than they bring.
            const auto stage = server->Registry().Content->Find<StageDefinition>(runningBefore);
            ASSERT_TRUE(stage) << where;
            const auto mostGold = bounds->MostGold(*stage, 1e6);
            const auto mostBosses = bounds->MostBosses(*stage, 1e6);
            const auto runs = server->Registry().Get<PlayerTable<ActiveStage>>().GetAll();
            ASSERT_FALSE(runs.empty());
            if (mostGold) ASSERT_LE(runs.front()->CollectedGold, *mostGold) << "Gold past the waves' drops: " << where;
            if (mostBosses) {
                ASSERT_LE(BossesOnRecord(runningBefore), *mostBosses) << "Bosses past the waves': " << where;
                ASSERT_LE(BossesStatistic() - bossesBefore, *mostBosses) << "Bosses counted past the waves': " << where;
            }
            ++checked["finishes bounded"];
        }
        if (!answer.Refused && drawn == doubleStage) {
            const auto goldIn = [&](const std::map<int64_t, int64_t>& wallet) {
                const auto held = wallet.find(goldId);
                return held == wallet.end() ? int64_t{0} : held->second;
            };
            ASSERT_LE(goldIn(now) - goldIn(balances), goldToDouble) << "A doubling beyond the reward: " << where;
            ++checked["stage doublings"];
        }
        if (const auto paid = paidByWatch.find(drawn); paid != paidByWatch.end() && !answer.Refused) {
            // Each advertisement's reward takes a watch of its placement.
            ASSERT_TRUE(watchesBefore.contains(paid->second)) << "Paid with no advertisement watched: " << where;
            ASSERT_FALSE(UnpaidWatches().contains(paid->second)) << "The watch pays again: " << where;
            ++checked["paid for a watch"];
        }
        const int64_t running = RunningStage();
        if (!answer.Refused && drawn == startStage && dungeonStages.contains(running)) {
            const auto& dungeons = dungeonStages.at(running);
            ASSERT_TRUE(
                std::ranges::any_of(dungeons, [&](int64_t dungeon) { return dungeonsBefore.contains(dungeon); }))
                << "A dungeon's stage started while it was closed or had no attempt left: " << where;
            ++checked["dungeon starts"];
        }
        // The road moves on by one stage, past the furthest one opened once it is won, and only a stage that it has
        // opened starts.
        const int32_t reachedNow = Reached();
        if (reached >= 0 && reachedNow > reached) {
            ASSERT_EQ(reachedNow, reached + 1) << "The road leapt: " << where;
            ASSERT_LT(reached, std::ssize(road)) << "The road went on past its end: " << where;
            ASSERT_TRUE(Won(road[reached])) << "The road moved on with nothing won: " << where;
        }
        furthest = std::max(furthest, reached);
        if (!dungeonStages.contains(running)) ASSERT_LE(Running(), furthest) << "A locked stage was started: " << where;
        before = after;
        files = filesAfter;
        balances = now;
        reached = reachedNow;
    }
    std::cout << "Hostile requests: " << requests << " sent, " << answered << " answered, " << requests - answered
              << " refused; the most frequent refusals:\n";
    for (const auto& [error, count] : refusals) {
        if (count * 50 > requests) std::cout << "  " << count << "  " << error << "\n";
    }
    std::cout << "Answers checked against a bound:";
    for (const auto& [check, count] : checked) std::cout << " " << count << " " << check << ";";
    std::cout << "\n";
    EXPECT_TRUE(changedByRefusals.empty()) << changedByRefusals.size() << " kinds of refusal changed a table";
}

TEST_F(HostileRequests, NothingThatAClientSendsCrashesChangesARefusalMintsOrCheats) {
    OpenGame();
    Play(FromEnvironment("TARNWICK_HOSTILE_REQUESTS", 100'000), FromEnvironment("TARNWICK_HOSTILE_SEED", 1), true);
}

TEST_F(ShippedHostileRequests, NothingThatAClientSendsCrashesChangesARefusalMintsOrCheats) {
    OpenGame();
    // What one request of the shipped game pays is the data's to say: the bounds of the battle's rules stand.
    Play(FromEnvironment("TARNWICK_HOSTILE_REQUESTS", 100'000) / 3, FromEnvironment("TARNWICK_HOSTILE_SEED", 1), false);
}

/// What one request of the shipped game could mint or store with nothing to show for it, each after the fair requests
/// that lead to it, with a fair request beside some of them: the forged one is refused and changes no table, the fair
/// one is answered, and no count that the server keeps is below nought after either.
TEST_F(ShippedHostileRequests, RefusesWhatNoFairRequestSendsAndKeepsNoCountBelowNought) {
    OpenGame();
    ASSERT_FALSE(server->Registry().FreePurchasesEnabled) << "No developer sells the real-money items for nothing";
    const IVersionContent& content = *server->Registry().Content;
    const std::string stage = std::to_string(road.front());
    // The first kind that the first stage's waves send, and any five enemies of the game.
    const auto waves = content.Find(content.Find<StageDefinition>(road.front())->EnemySetup);
    ASSERT_TRUE(waves);
    int64_t fielded = 0;
    for (const auto& wave : waves->StageWaves) {
        const auto spawning = As<ISpawningWave>(wave);
        if (spawning && !spawning->Enemies.empty() && fielded == 0) fielded = spawning->Enemies[0].Enemy.DefinitionId;
    }
    ASSERT_NE(fielded, 0);
    std::string fiveEnemies;
    for (const auto& enemy : content.GetAll<EnemyDefinition>()) {
        if (std::ranges::count(fiveEnemies, ':') == 5) break;
        fiveEnemies += std::string(fiveEnemies.empty() ? "" : ",") + "\"" + std::to_string(enemy->Id) + "\":2000000000";
    }
    const auto finish = [&](const std::string& fields) {
        return R"({"Result":{"StageDefinitionId":)" + stage + R"(,"Victory":true,"TimeReachedSec":1)" + fields + "}}";
    };
    using Sent = std::tuple<int, int, std::string>;
    const auto send = [](const auto& action, std::string payload = "null") {
        return Sent{action.ServiceId, action.ActionId, std::move(payload)};
    };
    const Sent loadStages = send(StageServiceConstants::LOAD_STAGES);
    const Sent startStage = send(StageServiceConstants::START_STAGE, "{\"StageId\":" + stage + "}");
    // A premium account, as the advertisement-free pack makes it, whose window of advertisements is spent.
    const auto premiumAndSpent = [&] {
        server->Registry().Get<PlayerTable<PlayerGlobalData>>().GetAll().front()->AccountFlags =
            AccountFlags::PermaSkipAds;
        server->Registry().Get<PlayerTable<AdLimits>>().GetAll().front()->WatchAmountLeft = 0;
    };
    std::string rewardedWatch;
    const auto findRewardedWatch = [&] {
        for (const auto& activity : server->Registry().Get<PlayerTable<AdActivity>>().GetAll()) {
            const auto placement = content.Find(activity->Definition);
            if (placement && placement->AdType == AdType::RewardedVideo && activity->WatchAmountLeft > 0)
                rewardedWatch = "{\"AdActivityId\":" + std::to_string(activity->Id) + "}";
        }
        premiumAndSpent();
    };

    const struct Door {
        std::string name;
        std::vector<Sent> before;
        Sent sent;
        bool fair;
        std::function<void()> prepare;
    } doors[] = {
        {"a joyride claim past the best run of any stage",
         {send(JoyrideServiceConstants::LOAD), send(JoyrideServiceConstants::ENTRY)},
         send(JoyrideServiceConstants::CLAIM_REWARD, R"({"RewardValue":2147483647})"),
         false},
        {"the best run of the best stage: 100 gold three times over",
         {},
         send(JoyrideServiceConstants::CLAIM_REWARD, R"({"RewardValue":300})"),
         true},
        {"a real-money pack with no purchase",
         {send(StoreServiceConstants::LOAD, "{}")},
         send(StoreServiceConstants::PURCHASE_IN_APP, R"({"StoreItemId":0,"StoreItemDefinitionId":3})"),
         false},
        {"two billion kills of each of five enemies",
         {loadStages, startStage},
         send(StageServiceConstants::FINISH_STAGE, finish(",\"EnemyKills\":{" + fiveEnemies + "}")),
         false},
        {"a boss felled less than never",
         {startStage},
         send(StageServiceConstants::FINISH_STAGE, finish(",\"BossesKilled\":-1")),
         false},
        {"gold collected below nought, for a resumed battle to take",
         {startStage},
         send(StageServiceConstants::WAVE_REWARD, R"({"StageId":)" + stage + R"(,"Wave":0,"CollectedGold":-1})"),
         false},
        {"a fair win with thirty kills of the stage's own",
         {startStage},
         send(StageServiceConstants::FINISH_STAGE, finish(",\"EnemyKills\":{\"" + std::to_string(fielded) + "\":30}")),
         true},
        {"an advertisement watched on a premium account whose window is spent",
         {send(AdServiceConstants::LOAD)},
         Sent{AdServiceConstants::SERVICE_ID, AdServiceConstants::WATCH_AD.ActionId, "@watch"},
         true,
         findRewardedWatch},
    };
    // The counts that the server keeps, each of which is never below nought.
    const auto negativeCounts = [&] {
        std::vector<std::string> below;
        for (const auto& limits : server->Registry().Get<PlayerTable<AdLimits>>().GetAll()) {
            if (limits->WatchAmountLeft < 0) below.push_back("AdLimits.WatchAmountLeft");
        }
        for (const auto& activity : server->Registry().Get<PlayerTable<AdActivity>>().GetAll()) {
            if (activity->WatchAmountLeft < 0 || activity->MetaUsesLeft < 0) below.push_back("AdActivity's uses");
        }
        for (const auto& record : server->Registry().Get<PlayerTable<Stage>>().GetAll()) {
            if (record->BossesKilled < 0) below.push_back("Stage.BossesKilled");
        }
        for (const auto& run : server->Registry().Get<PlayerTable<ActiveStage>>().GetAll()) {
            if (run->CollectedGold < 0 || run->BossesKilled < 0) below.push_back("ActiveStage's counts");
        }
        return below;
    };
    int64_t id = 2;
    for (const Door& door : doors) {
        for (const auto& [service, action, payload] : door.before) {
            const Answer answer = Exchange(Frame(id++, service, action, payload));
            ASSERT_FALSE(answer.Refused) << door.name << ": " << service << "." << action << " " << answer.Error;
        }
        if (door.prepare) door.prepare();
        const auto before = Snapshot();
        auto [service, action, payload] = door.sent;
        if (payload == "@watch") payload = rewardedWatch;
        const Answer answer = Exchange(Frame(id++, service, action, payload));
        EXPECT_EQ(answer.Refused, !door.fair) << door.name << ": " << answer.Error;
        if (!door.fair) EXPECT_TRUE(Snapshot() == before) << door.name << " changed a table";
        EXPECT_EQ(negativeCounts(), std::vector<std::string>{}) << door.name;
    }
}

// Every enemy that a battle of a shipped stage can meet is a kind that the stage's kill bound lists: those of its
// set-up and its gold rush, the events' rare enemies, and every one that any row of theirs names in turn, at any depth
// (an enemy's archetype and its actions and reactions, a drop, an objective), through every reference that the tables'
// descriptions know, into any row but another stage's or the bestiary's. The walk is the test's own, not the bound's.
TEST_F(ShippedHostileRequests, EveryEnemyThatAStagesBattleCanMeetIsAKindItsKillBoundLists) {
    OpenGame();
    const IVersionContent& content = *server->Registry().Content;
    const std::string& enemies = VersionContentDefinition::GetDefinitionName<EnemyDefinition>();
    const std::set<std::string> closed{VersionContentDefinition::GetDefinitionName<StageDefinition>(),
                                       VersionContentDefinition::GetDefinitionName<ChapterDefinition>(),
                                       VersionContentDefinition::GetDefinitionName<ChapterProgressionDefinition>(),
                                       VersionContentDefinition::GetDefinitionName<LibraryRecordDefinition>()};
    std::vector<RowId> everyBattle;
    for (const auto& event : content.GetAll<LiveOpsEventDefinition>()) {
        const auto dungeon = As<EventSingleDungeonSettings>(event->Settings);
        for (const auto& spawn : dungeon ? dungeon->RareEnemies : std::vector<Ref<IEventSpawnConfiguration>>{}) {
            if (const auto rare = As<EventEnemyRareSpawn>(spawn)) everyBattle.emplace_back(enemies, rare->Enemy);
        }
    }
    const auto stages = content.GetAll<StageDefinition>();
    int64_t bounded = 0;
    for (const auto& stage : stages) {
        std::vector<RowId> open = everyBattle;
        const std::string& setups = VersionContentDefinition::GetDefinitionName<StageEnemiesDefinition>();
        open.emplace_back(setups, stage->EnemySetup);
        const auto global = content.Find(stage->Configuration);
        if (stage->GoldRushOnEnd && !stage->OptionalGoldRushSetup.IsEmpty()) {
            open.emplace_back(setups, stage->OptionalGoldRushSetup);
        } else if (stage->GoldRushOnEnd && global) {
            open.emplace_back(setups, global->GoldRush.GlobalGoldRush);
        }
        std::set<RowId> reached;
        std::set<int64_t> met;
        while (!open.empty()) {
            const RowId row = open.back();
            open.pop_back();
            if (!reached.insert(row).second) continue;
            if (row.first == enemies) met.insert(row.second);
            const auto found = content.FindRow(row.first, row.second);
            for (RowId& named : found ? RowsNamedBy(*found) : std::vector<RowId>{}) {
                if (!closed.contains(named.first)) open.push_back(std::move(named));
            }
        }
        const auto kills = bounds->MostKills(*stage, 600);
        if (!kills) continue;
        ++bounded;
        for (const int64_t enemy : met) {
            EXPECT_TRUE(kills->OfKind.contains(enemy))
                << stage->Name << " (" << stage->Id << ") meets enemy " << enemy << ", which its bound refuses";
        }
    }
    // The road's, the dungeons', the events' and the hell road's stages, each of which sets a bound.
    EXPECT_GT(bounded, 50);
    EXPECT_EQ(bounded, std::ssize(stages));
}

}  // namespace
}  // namespace Tarnwick
