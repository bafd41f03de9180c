#include "server/development/TarnwickClientDevelopmentServer.h"

#include <algorithm>

#include "data/assets/AddressableDataProvider.h"
#include "data/assets/IAssetManager.h"
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "framework/logging/Log.h"
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "game_logic/battle_pass/shared/BattlePassMessages.h"
#include "game_logic/buildings/shared/BuildingMessages.h"
#include "game_logic/currency/shared/CurrencyMessages.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "game_logic/idle/shared/IdleRecords.h"
#include "game_logic/inbox/shared/InboxMessages.h"
#include "game_logic/joyride/shared/JoyrideRecords.h"
#include "game_logic/onboarding/shared/OnboardingMessages.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlockMessages.h"
#include "game_logic/quests/shared/Achievements.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/quests/shared/PersonalQuestMessages.h"
#include "game_logic/rewards/shared/PityMessages.h"
#include "game_logic/runes/server/IRuneCreator.h"
#include "game_logic/runes/shared/RuneMessages.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/skins/shared/SkinMessages.h"
#include "game_logic/stage/server/StageRepositories.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "game_logic/statistics/shared/StatisticMessages.h"
#include "game_logic/store/shared/StoreMessages.h"
#include "game_logic/upgradeyard/shared/UpgradeyardMessages.h"
#include "game_logic/user/server/UserService.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Module.h"
#include "platform/device/Device.h"
#include "runtime/Entropy.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/JsonText.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "server/development/RequirementCheckerService.h"
#include "server/development/ServerAdapters.h"
#include "server/version_contents/VersionRepository.h"
#include "services/texts/Languages.h"

namespace Tarnwick {

namespace {

constexpr auto INITIALIZATION_FAILED = "Server initialization failed.";

/// Reads a table as the client reads its baked one: the text asset named after its kind, with an "s".
Task<Ref<ISerializableDataTable>> LoadShippedTable(DefinitionType type) {
    struct Reader : ShippedTable {
        using ShippedTable::LoadTable;
        using ShippedTable::ShippedTable;
    };
    try {
        co_return co_await Reader(type.TableName() + "s").LoadTable(type.Table);
    } catch (const KeyNotFoundException&) {
        // As on the client, a kind that the game does not ship yet is an empty table; a damaged one fails.
        Log::Warning("The game ships no table " + type.TableName() + "; the server has none of them");
        co_return Cast<ISerializableDataTable>(type.Table->Create());
    }
}

/// The texts of every stage of the gates minigame that the game ships, as the minigame reads them.
Task<std::vector<std::string>> LoadShippedGateStages() {
    constexpr std::string_view folder = "GateStages/";
    std::vector<std::string> stages;
    for (const std::string& key : Assets::FileKeys()) {
        if (!key.starts_with(folder) || key.find('/', folder.size()) != std::string::npos) continue;
        const auto asset = co_await CommonLocator::Get<IAssetManager>()->LoadAssetAsync<TextAsset>(key);
        if (asset) stages.push_back(asset->Text);
    }
    co_return stages;
}

/// As the client's version check names it.
std::string RunningClientVersion() {
    return std::string(Device::AppVersion);
}

/// What a file's refusal says after its path, which the message around it names already: so "Could not read
/// '/data/UserTable.json': it is a pipe, not a file." gives "it is a pipe, not a file.", and a long path is not shown
/// twice to the player.
std::string WithoutThePath(std::string reason, const std::string& fileName) {
    const std::string pathEnd = "/" + fileName + "': ";
    const size_t at = reason.find(pathEnd);
    if (!reason.starts_with("Could not ") || at == std::string::npos) return reason;
    return reason.substr(at + pathEnd.size());
}

constexpr ServiceActionId FIRST_START_LOADING[] = {
    CurrencyServiceConstants::LOAD_CURRENCIES,
    StatisticConstants::LOAD_STATISTICS,
    GearManagementServiceConstants::LOAD_GEAR,
    StageServiceConstants::LOAD_STAGES,
    StoreServiceConstants::LOAD,
    PlayerProfileServiceConstants::LOAD_DATA,
    RuneManagementServiceConstants::LOAD_RUNES,
    ArtifactManagementServiceConstants::LOAD,
    IdleServiceConstants::CHECK_OR_CREATE_PROFILE,
    AdServiceConstants::LOAD,
    DataLibraryServiceConstants::LOAD,
    LocalizationServiceConstants::LOAD,
    UpgradeyardServiceConstants::LOAD_DATA,
    BattlePassServiceConstants::LOAD_BATTLEPASS,
    PersonalQuestServiceConstants::LOAD_QUESTS,
    DailyLoginServiceConstants::LOAD,
    AchievementServiceConstants::LOAD_ACHIEVEMENTS,
    InboxServiceConstants::LOAD_INBOX,
    ElementalDungeonsServiceConstants::LOAD_DUNGEONS,
    SkinWardrobeServiceConstants::LOAD_WARDROBE,
    EnergyManagementServiceConstants::LOAD,
    OnboardingServiceConstants::LOAD,
    PityServiceConstants::LOAD_PITY_ENTITY,
    JoyrideServiceConstants::LOAD,
    BuildingServiceConstants::LOAD_BUILDINGS,
    ProgressionUnlockServiceConstants::LOAD_PROGRESSION_UNLOCK,
};

Ref<Communication::IService> ServiceOf(const ServerRegistry& server, uint8_t serviceId) {
    for (const auto& part : server.Services()) {
        const auto service = As<Communication::IService>(part);
        if (service && service->ServiceId() == serviceId) return service;
    }
    return nullptr;
}

}  // namespace

std::span<const ServiceActionId> FirstStartLoading() {
    return FIRST_START_LOADING;
}

SimpleCommunicationModel LoadingRequest(const ServerRegistry& server, ServiceActionId action) {
    const auto service = ServiceOf(server, action.Service);
    const TypeInfo* type = service ? service->RequestTypeOf(action.Action) : nullptr;
    return SimpleCommunicationModel::New(type ? type->Create() : nullptr);
}

TarnwickClientDevelopmentServer::TarnwickClientDevelopmentServer(DevelopmentServerSetup setup)
    : setup(std::move(setup)) {}

TarnwickClientDevelopmentServer::~TarnwickClientDevelopmentServer() = default;

Task<CommunicationReturnStatus> TarnwickClientDevelopmentServer::Initialize() {
    try {
        // A reload of the game connects again: the server that is running goes on serving it.
        if (initialized) co_return CommunicationReturnStatus::Ok("The server is running already");
        co_await Build();
        initialized = true;
        ConsoleWriteServiceDispatcherIds();
        co_return CommunicationReturnStatus::Ok();
    } catch (const FolderInUseException& error) {
        // The other game may end: the hub tries again, and the player is told meanwhile.
        const std::string message = Format("{0} {1}", INITIALIZATION_FAILED, error.what());
        Log::Warning(message);
        co_return CommunicationReturnStatus::Busy(std::current_exception(), message);
    } catch (const std::exception& error) {
        // The reason goes with the status, so that the player learns which file or which other game is in the way.
        const std::string message = Format("{0} {1}", INITIALIZATION_FAILED, error.what());
        Log::Error(error, message);
        // A server that did not start holds nothing: another game may take the folder, and a restart builds anew.
        dispatcher = nullptr;
        registry = nullptr;
        folderLock = nullptr;
        co_return CommunicationReturnStatus::Error(std::current_exception(), message);
    }
}

Task<> TarnwickClientDevelopmentServer::Build() {
    dataFolder = setup.DataFolder.empty() ? Device::DataFolder() : setup.DataFolder;
    // Held until the server goes: a second game on the folder would overwrite this one's progress.
    folderLock = std::make_unique<FolderLock>(dataFolder);

    registry = MakeRegistry();

    LoadTables();
    registry->Get<VersionRepository>().OnLoadCompleted(setup.ClientVersion.empty() ? RunningClientVersion()
                                                                                   : setup.ClientVersion);
    const auto content = co_await LoadDefinitions();
    registry->GateStages = co_await (setup.LoadGateStages ? setup.LoadGateStages : LoadShippedGateStages)();

    const auto sources = std::vector<DefinitionSource>{[content](Ref<VersionContent> target) -> Task<> {
        for (const auto& [name, table] : content->Definitions) target->Add(name, table);
        return CompletedTask();
    }};
    const auto versionContent =
        Make<VersionContentService>(Ref<IVersionRepository>(&registry->Get<VersionRepository>()), sources);
    const auto session = Make<Session>();
    session->DataVersion = -1;
    registry->Content = (co_await versionContent->LoadVersionContent(session))->VersionContent;
    CheckSavedPlayers(*registry, dataFolder, SessionAccount(), FindTablesOfEveryPlayer());

    const auto services = Make<ClientServiceCollection>();
    services->RegisterService(versionContent);
    for (const auto& service : registry->Services()) services->RegisterService(Cast<Communication::IService>(service));
    const auto built = Make<DynamicServiceDispatcher>(services);
    co_await Commit();
    co_await SwitchToMainThread();
    dispatcher = built;
}

std::unique_ptr<ServerRegistry> TarnwickClientDevelopmentServer::MakeRegistry() const {
    auto server = std::make_unique<ServerRegistry>();
    const auto clock = CommonLocator::TryGet<ITime>();
    server->Time = clock ? clock : Make<SystemTime>();
    // Off in the game that players run: only a developer's own setting, or a tool or test of ours, turns them on.
    server->CheatsEnabled = Settings::CheatsEnabled();
    server->FreePurchasesEnabled = Settings::FreePurchasesEnabled();
    RegisterVersionRepository(*server);
    RegisterServerAdapters(*server);
    RegisterRequirementChecker(*server);
    (setup.Features ? setup.Features : RegisterServerFeatures)(*server);
    return server;
}

TablesOfEveryPlayer TarnwickClientDevelopmentServer::FindTablesOfEveryPlayer() const {
    // Only a folder with players is checked against them; a new one needs no trial.
    const auto* users = registry->Find<PlayerTable<User>>();
    if (!users || users->GetAll().empty()) return {};
    const Entropy::DrawnAside aside;
    const auto trial = MakeRegistry();
    trial->Content = registry->Content;
    // The trial's player is nobody's: nothing of it is reported.
    trial->Provide<IAnalyticsService>(Make<TmpAnalyticsSendingLayer>());
    const auto session = Make<Session>();
    session->UserUniqueId = "a new player";
    session->DataVersion = -1;

    TablesOfEveryPlayer tables;
    tables.FirstSave = TablesOfANewPlayer(*trial, session);
    // Each file that a load writes, as the server writes it: those that the action marked or changed.
    std::set<std::string> loaded = tables.FirstSave;
    for (const ServiceActionId action : FIRST_START_LOADING) {
        const auto service = ServiceOf(*trial, action.Service);
        if (!service) continue;
        std::vector<std::string> before;
        for (const auto& table : trial->Tables()) {
            table->Unmark();
            before.push_back(ToJsonText(table->Contents()));
        }
        trial->ActionRefused = false;
        try {
            // A trial's tables are in memory alone: the action runs to its end here.
            service->RunAction(action.Action, session, LoadingRequest(*trial, action)).Result();
        } catch (const std::exception&) {
            // The game goes on past a load that fails, which writes nothing.
            continue;
        }
        if (trial->ActionRefused) continue;
        for (size_t index = 0; index < trial->Tables().size(); ++index) {
            const auto& table = trial->Tables()[index];
            if (table->IsMarked() || ToJsonText(table->Contents()) != before[index]) loaded.insert(table->Name());
        }
    }

    // The game starts a battle only once its first start's loading has ended, so that a player who has finished one
    // has every table that the loading wrote. A finish writes a stage record and counts the battle in the same save.
    const auto* stages = registry->Find<IStageRepository>();
    const auto* statistics = registry->Find<StatisticsRepository>();
    const auto* gameSettings = registry->Find<IGameSettingsDefinitionsRepository>();
    const auto settings = gameSettings ? gameSettings->GetDefault() : nullptr;
    const int64_t battlesPlayed = settings ? settings->PlayBattlesStatisticDefinition.DefinitionId : 0;
    ProvenTables battle{.Proof = "has finished a battle", .Shows = [=](int64_t userId) {
                            if (stages && !stages->GetAllStages(userId).empty()) return true;
                            const auto counted = statistics && battlesPlayed != 0
                                                     ? statistics->GetUserStatistic(userId, battlesPlayed)
                                                     : nullptr;
                            return counted && counted->Value > 0;
                        }};
    battle.Tables = std::move(loaded);
    if (stages) battle.Tables.insert(stages->Name());
    tables.Proven.push_back(std::move(battle));

    // What a player wears is among what it owns.
    const auto wears = [&](std::string proof, const auto* owned, std::function<bool(int64_t)> shows) {
        if (owned)
            tables.Proven.push_back({.Proof = std::move(proof), .Shows = std::move(shows), .Tables = {owned->Name()}});
    };
    if (const auto* gear = registry->Find<IEquippedGearRepository>()) {
        wears("wears gear", registry->Find<IGearItemRepository>(), [=](int64_t userId) {
            const auto worn = gear->GetEquippedGearForUser(userId);
            return worn &&
                   std::ranges::any_of(worn->EquippedGearIds, [](const auto& slot) { return slot.second != 0; });
        });
    }
    if (const auto* runeSlots = registry->Find<IEquippedRunesRepository>()) {
        wears("wears runes", registry->Find<IRuneRepository>(), [=](int64_t userId) {
            const auto worn = runeSlots->GetForUser(userId);
            return worn && std::ranges::any_of(worn->Slots, [](int64_t id) { return id != 0; });
        });
    }
    return tables;
}

void TarnwickClientDevelopmentServer::LoadTables() {
    savedContents.resize(registry->Tables().size());
    for (size_t index = 0; index < registry->Tables().size(); ++index) {
        const auto& table = registry->Tables()[index];
        try {
            table->Load(dataFolder);
        } catch (const std::exception& error) {
            // The file stays as it is: it may still be mended by hand, and it is no new player.
            throw InvalidDataException(Format("The saved table '{0}.json' in '{1}' cannot be read: {2}", table->Name(),
                                              dataFolder, WithoutThePath(error.what(), table->Name() + ".json")));
        }
        RememberSaved(index);
    }
}

void TarnwickClientDevelopmentServer::RememberSaved(size_t table) {
    savedContents[table] = ToJsonText(registry->Tables()[table]->Contents());
}

Task<Ref<VersionContent>> TarnwickClientDevelopmentServer::LoadDefinitions() {
    const auto content = Make<VersionContent>(-1);
    const auto types = setup.DefinitionTypes.empty() ? AllowedDefinitionTypes() : setup.DefinitionTypes;
    const DefinitionLoader load = setup.LoadDefinition ? setup.LoadDefinition : LoadShippedTable;
    for (const DefinitionType& type : types) {
        const auto table = co_await load(type);
        if (!table) throw KeyNotFoundException("There is no definition table " + type.TableName());
        content->Add(type.TableName(), table);
    }
    co_return content;
}

Task<Ref<BinaryResponse>> TarnwickClientDevelopmentServer::ReceiveMessage(Ref<BinaryRequest> request) {
    const auto turn = co_await oneAtATime.Lock();
    co_await SwitchToMainThread();
    // The session is found, or made and registered for the game to see, on the main thread; the action then runs on a
    // worker, and its tables are written before the next request takes its turn.
    co_return co_await ALocalDevelopmentServer::ReceiveMessage(std::move(request));
}

Task<Ref<BinaryResponse>> TarnwickClientDevelopmentServer::RunAction(Ref<IServiceSession> session,
                                                                     Ref<BinaryRequest> request) {
    // As a remote server's, the action, its answer's bytes and the write of its tables cost the game's frames nothing:
    // the tables and services are the server's alone, and one action runs at a time.
    co_await SwitchToThreadPool();
    Ref<BinaryResponse> response;
    std::exception_ptr failure;
    registry->ActionRefused = false;
    try {
        response = co_await ALocalDevelopmentServer::RunAction(std::move(session), std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        RestoreTables();
        std::rethrow_exception(failure);
    }
    // An error answer keeps nothing that the action changed, in memory or on the disk, but what a rule keeps even so.
    if (registry->ActionRefused) RestoreTables(KeepWhatARefusalSaves);
    co_await Commit();
    co_return response;
}

Task<> TarnwickClientDevelopmentServer::Commit() {
    std::vector<size_t> changed;
    std::vector<std::string> written;
    std::exception_ptr failure;
    try {
        // The files are written out beside their write, on a worker: until the commit is done no other action runs, and
        // nothing else touches the tables.
        co_await SwitchToThreadPool();
        std::vector<Files::Change> changes;
        for (size_t index = 0; index < registry->Tables().size(); ++index) {
            const auto& table = registry->Tables()[index];
            // A table that the action changed without saving it is written all the same: the answer tells the
            // client of the change, which must not be lost with the next start.
            std::string contents = ToJsonText(table->Contents());
            if (!table->IsMarked() && contents == savedContents[index]) continue;
            changed.push_back(index);
            written.push_back(contents);
            changes.push_back({table->Name() + ".json", std::move(contents)});
        }
        if (changes.empty()) co_return;
        co_await Files::SaveTogetherAsync(dataFolder, std::move(changes));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        RestoreTables();
        std::rethrow_exception(failure);
    }
    for (const auto& table : registry->Tables()) table->Unmark();
    for (size_t index = 0; index < changed.size(); ++index) savedContents[changed[index]] = std::move(written[index]);
}

void TarnwickClientDevelopmentServer::RestoreTables(bool keepWhatARefusalSaves) {
    // A failed action may have changed any table in memory, saved or not; most failures change none, and reading
    // every file again would cost the main thread dearly.
    for (size_t index = 0; index < registry->Tables().size(); ++index) {
        const auto& table = registry->Tables()[index];
        if (keepWhatARefusalSaves && table->IsKeptWhenRefused()) continue;
        table->Unmark();
        if (ToJsonText(table->Contents()) == savedContents[index]) continue;
        table->Load(dataFolder);
        RememberSaved(index);
    }
}

void TarnwickClientDevelopmentServer::ConsoleWriteServiceDispatcherIds() const {
    auto ids = dispatcher->RegisteredServiceIDs();
    std::ranges::sort(ids);
    Log::Debug("Service dispatcher IDs: " + Text::Join(", ", ids, [](uint8_t id) { return std::to_string(id); }));
}

}  // namespace Tarnwick
