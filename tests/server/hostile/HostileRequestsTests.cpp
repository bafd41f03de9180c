// The game's server inside the process, sent what a hostile client could send through the wire's bytes: every action
// of every service, with fields of absurd numbers, wrong kinds, lists of thousands and unknown ids, repeats, and
// frames cut short or garbled. After each answer every table is read, and the run fails on a crash, a table changed by
// a refused request, a negative balance, a cheat answered while cheats are off, or a gain that no fair request pays:
// currencies beyond what one request can pay, a stage of the road opened with nothing won, a locked stage started.
//
// TARNWICK_HOSTILE_REQUESTS (100,000 unless set) and TARNWICK_HOSTILE_SEED (1) choose the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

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
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/artifacts/Module.h"
#include "game_logic/battle_pass/Module.h"
#include "game_logic/battle_pass/shared/BattlePassMessages.h"
#include "game_logic/buildings/Module.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/Module.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/energy/Module.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "game_logic/idle/Module.h"
#include "game_logic/idle/shared/IdleRecords.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/live_ops/Module.h"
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
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/statistics/Module.h"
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
/// The road: two chapters of three stages each, from its first stage on.
const std::vector<int64_t> Road = {10, 11, 12, 13, 14, 15};
constexpr int32_t StagesInAChapter = 3;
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

/// The refusals whose rules keep a change: a spend refused from a full tank restarts its recharge timer.
const std::set<std::tuple<int, int, std::string>> SavesWhenRefused = {
    {EnergyManagementServiceConstants::REMOVE_ENERGY.ServiceId,
     EnergyManagementServiceConstants::REMOVE_ENERGY.ActionId, "EnergyPlayerTable"},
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
        tables.Add<ChapterDefinition>(40, "Chapter 1")->StageDefinitions = {Road[0], Road[1], Road[2]};
        tables.Add<ChapterDefinition>(41, "Chapter 2")->StageDefinitions = {Road[3], Road[4], Road[5]};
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
        for (const int64_t id : Road) {
            const auto stage = tables.Add<StageDefinition>(id, "Stage");
            // The stages after the first, locked until the one before is won, cost gold: a refused start takes none.
            if (id != Road.front()) stage->StartCost.push_back(MakeTransaction(Gold, 5));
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

    /// A played folder: the guest is made and signed in through the hub, as the game does.
    void OpenGame() {
        server = Make<TarnwickClientDevelopmentServer>(TablesServerSetup(folder.Path(), tables));
        hub = RegisterHub(server);
        ASSERT_TRUE(SignIn(*hub).isOk);
        ASSERT_TRUE(MakeUserApi()->GetUser().Result()->User);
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
        return (players.front()->ChapterUnlocked - 1) * StagesInAChapter + players.front()->StageUnlocked - 1;
    }

    /// The position on the road of the stage of the battle running, -1 when none runs.
    int32_t Running() const {
        const auto runs = server->Registry().Get<PlayerTable<ActiveStage>>().GetAll();
        const auto stage = runs.empty() ? Road.end() : std::ranges::find(Road, runs.front()->Stage.DefinitionId);
        return stage == Road.end() ? -1 : static_cast<int32_t>(stage - Road.begin());
    }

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
                 DataLibraryServiceConstants::CHEAT_SET_ALL_RECORDS, DailyLoginServiceConstants::CHEAT_NEXT_REWARD);
}

TEST_F(HostileRequests, NothingThatAClientSendsCrashesChangesARefusalMintsOrCheats) {
    const int64_t requests = FromEnvironment("TARNWICK_HOSTILE_REQUESTS", 100'000);
    const uint64_t seed = FromEnvironment("TARNWICK_HOSTILE_SEED", 1);
    OpenGame();
    ASSERT_FALSE(server->Registry().CheatsEnabled) << "Cheats are off where no developer turns them on";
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
    const auto run = server->Registry().Get<PlayerTable<ActiveStage>>().GetAll().front();
    EXPECT_TRUE(sees([&](int step) { run->BattleStartTime = run->BattleStartTime.AddSeconds(step); }));

    const auto cheats = CheatActions();
    HostileJson draw(seed);
    auto before = Snapshot();
    auto balances = Balances();
    int32_t reached = Reached();
    int32_t furthest = reached;
    std::map<std::string, int> refusals;
    std::map<std::string, std::string> changedByRefusals;
    int64_t answered = 0;
    std::pair<uint8_t, uint8_t> last{};
    std::string lastPayload;
    // A battle of a stage of the road now and then: it starts, may report waves, and ends with a result that is fair
    // but for a field or two, so that a finish meets its rules with a battle running and the road moves on.
    std::deque<std::tuple<uint8_t, uint8_t, std::string>> battle;
    const auto playBattle = [&] {
        // Mostly the furthest stage opened, else the next, still locked, or any.
        const int32_t open = std::clamp<int32_t>(reached, 0, std::ssize(Road) - 1);
        const int32_t at = draw.Chance(0.7)   ? open
                           : draw.Chance(0.5) ? std::min<int32_t>(open + 1, std::ssize(Road) - 1)
                                              : draw.Pick(std::vector<int32_t>{0, 1, 2, 3, 4, 5});
        const std::string stage = std::to_string(Road[at]);
        battle.emplace_back(StageServiceConstants::SERVICE_ID, StageServiceConstants::START_STAGE.ActionId,
                            "{\"StageId\":" + stage + "}");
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
        battle.emplace_back(StageServiceConstants::SERVICE_ID, StageServiceConstants::FINISH_STAGE.ActionId,
                            "{\"Result\":" + draw.Of(TypeOf<StageResult>()) + "}");
        draw.Fix({});
    };
    for (int64_t sent = 0; sent < requests; ++sent) {
        ForgetFramesBelow();
        if (battle.empty() && draw.Chance(0.01)) playBattle();
        // A repeat of the last request, now and then: a second claim of one reward.
        const bool repeat = sent > 0 && battle.empty() && draw.Chance(0.1);
        std::pair<uint8_t, uint8_t> drawn = repeat ? last : draw.Pick(actions);
        std::string payload;
        if (!battle.empty()) {
            std::tie(drawn.first, drawn.second, payload) = battle.front();
            battle.pop_front();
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

        const Answer answer = Exchange(bytes);
        const std::string where =
            Format("request {0} to {1}.{2} with {3}", sent, service, action, payload.substr(0, 300));
        const auto after = Snapshot();
        if (answer.Refused) {
            ++refusals[answer.Error.substr(0, 60)];
            for (size_t table = 0; table < after.size(); ++table) {
                // A first request of a feature may make the player's empty record of it, and then refuse.
                if (after[table] == before[table] || !before[table].HasRecords) continue;
                const std::string& name = server->Registry().Tables()[table]->Name();
                if (SavesWhenRefused.contains({service, action, name})) continue;
                const std::string kind = Format("{0}.{1} changed {2} and answered \"{3}\"", service, action, name,
                                                answer.Error.substr(0, 80));
                if (changedByRefusals.emplace(kind, where).second) std::cout << kind << "\n  " << where << "\n";
            }
        } else {
            ++answered;
            ASSERT_FALSE(cheats.contains({service, action})) << "A cheat was answered with cheats off: " << where;
        }
        const auto now = Balances();
        for (const auto& [currency, amount] : now) {
            ASSERT_GE(amount, 0) << "A negative balance of currency " << currency << ": " << where;
            // A finish pays what the client reports collected, which no rule of the server can know; the rest is
            // bounded by the data.
            const bool finish = service == StageServiceConstants::SERVICE_ID &&
                                (action == StageServiceConstants::FINISH_STAGE.ActionId ||
                                 action == StageServiceConstants::DOUBLE_REWARD.ActionId);
            if (!finish || currency != Gold)
                ASSERT_LE(amount - balances[currency], MostOneRequestPays)
                    << "More of currency " << currency << " than a fair request pays: " << where;
        }
        // The road moves on by one stage, past the furthest one opened once it is won, and only a stage that it has
        // opened starts.
        const int32_t reachedNow = Reached();
        if (reached >= 0 && reachedNow > reached) {
            ASSERT_EQ(reachedNow, reached + 1) << "The road leapt: " << where;
            ASSERT_LT(reached, std::ssize(Road)) << "The road went on past its end: " << where;
            ASSERT_TRUE(Won(Road[reached])) << "The road moved on with nothing won: " << where;
        }
        furthest = std::max(furthest, reached);
        ASSERT_LE(Running(), furthest) << "A locked stage was started: " << where;
        before = after;
        balances = now;
        reached = reachedNow;
    }
    std::cout << "Hostile requests: " << requests << " sent, " << answered << " answered, " << requests - answered
              << " refused; the most frequent refusals:\n";
    for (const auto& [error, count] : refusals) {
        if (count * 50 > requests) std::cout << "  " << count << "  " << error << "\n";
    }
    EXPECT_TRUE(changedByRefusals.empty()) << changedByRefusals.size() << " kinds of refusal changed a table";
}

}  // namespace
}  // namespace Tarnwick
