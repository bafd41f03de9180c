/*
 * Checks how configuration entries for a module and stage are fetched, cached, stored and handed
 * out. Many resolver tests start an application through Start, which puts a scripted service in
 * place of the HTTP client, and then advance the test clock, so that retries and waits take no
 * real time. A fetched list fills the caches, refreshes values already handed out and is saved as
 * a snapshot, which serves a later fetch when the service returns no list. Tests that wait for a
 * loopback peer use the real client and must let real time pass too.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/io/Storage.h"
#include "framework/caching/CacheFactory.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/services/Servers.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/Json.h"
#include "runtime/TypeBuilder.h"
#include "services/configurations/ConfigResolver.h"
#include "services/configurations/ConfigurationServices.h"
#include "services/configurations/ConfigurationsModule.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/HttpRecorder.h"
#include "support/framework/ModuleUpload.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

/// Settings of a module under test, refreshed in place by each fetch.
class PanelOptions : public virtual IConfig {
public:
    int32_t size = 1;
    // A key missing from the table keeps the present size, so a fetch without it does not reset
    // the value to 1.
    void FillFrom(const CustomTable& table) override { size = table.GetInt32("size", size); }
    static void Describe(TypeBuilder<PanelOptions> type) { type.Fields(FIELD(size)); }
};

// The id is computed from the module and stage, so an entry reaches a resolver's stage only when
// it is built from the same pair that was registered. The JSON stays raw text inside Unknown, and
// version and flags keep their defaults.
Ref<ModuleStageSegmentConfig> Entry(const ModuleStage& ms, std::string key, std::string json,
                                    std::string segment = "default") {
    auto entry = Make<ModuleStageSegmentConfig>();
    entry->id = ModuleStageID(ms).id;
    entry->key = std::move(key);
    entry->value = Unknown(std::move(json));
    entry->segment = std::move(segment);
    return entry;
}

/// The service's list answer, as the wire carries it.
std::string ListJson(const ConfigList& list) {
    return ConfigurationServiceInvoker::ToJson(list);
}

const ModuleStage Panel{"panel", "v1"};

TEST(ModuleStageRecords, IdsIgnoreCaseAndNeedBothParts) {
    EXPECT_EQ(ModuleStageID("configurations", "v1"), ModuleStageID("Configurations", "V1"));
    EXPECT_NE(ModuleStageID("configurations", "v1"), ModuleStageID("configurations", "v2"));
    EXPECT_FALSE(ModuleStageID("configurations", "").IsValid());
    // Two empty parts give id 0, while one missing part is already enough to make an id invalid.
    EXPECT_EQ(ModuleStageID("", "").id, 0);
    const ModuleStageID id("a", "b");
    EXPECT_EQ(id.ToString(), "a-b:" + std::to_string(id.id));
}

TEST(ModuleStageRecords, TheIdsRouteCarriesTheEncodedArray) {
    RegisterTypes<ConfigurationServiceInvoker>();
    const auto client = Make<ConfigurationServiceInvoker>();
    // The id list travels as JSON text in one URL-encoded parameter. A missing segment is still
    // sent, with an empty value.
    EXPECT_EQ(client->IdsRoute({1, 2}, std::nullopt, 0),
              "api/v1/configuration/ids?msIds=" + ServiceInvoker::UrlEncode("[1,2]") + "&segment=&crcSum=0");
    EXPECT_EQ(client->IdsRoute({}, "*", 77), "api/v1/configuration/ids?msIds=" + ServiceInvoker::UrlEncode("[]") +
                                                 "&segment=" + ServiceInvoker::UrlEncode("*") + "&crcSum=77");
}

TEST(ModuleStageRecords, AnEntryKeepsAllButItsFlagsThroughJson) {
    auto entry = Entry(Panel, "shared", R"({"size":4})", "vip");
    entry->version = 3;
    // Set to something other than None, so that the check below can tell a dropped flag from one
    // that was read back.
    entry->flags = OwnerFlags::Server;
    const auto back = ConfigurationServiceInvoker::ParseList(ListJson({entry}));
    ASSERT_TRUE(back && back->size() == 1);
    const auto& read = *back->front();
    EXPECT_EQ(read.id, entry->id);
    EXPECT_EQ(read.key, "shared");
    EXPECT_EQ(read.version, 3);
    EXPECT_EQ(read.segment, "vip");
    EXPECT_EQ(JsonValue::Parse(read.value.ToString()), JsonValue::Parse(R"({"size":4})"));
    EXPECT_EQ(read.flags, OwnerFlags::None);
    EXPECT_FALSE(ConfigurationServiceInvoker::ParseList("null"));
}

TEST(ModuleStageRecords, AChangeMessageCarriesItsKeysOnlyWhenGiven) {
    const ConfigurationChangedMessage without(5, "panel", "v1", std::nullopt, 2, std::nullopt);
    EXPECT_FALSE(without.ConfigKeys());
    EXPECT_EQ(without.MsId(), 5);
    EXPECT_EQ(without.Version(), 2);
    EXPECT_FALSE(without.Segment());
    const ConfigurationChangedMessage with(5, "panel", "v1", "*", 0, std::vector<std::string>{"a", "b"});
    EXPECT_EQ(with.ConfigKeys(), (std::vector<std::string>{"a", "b"}));
    // ID() agrees with the module and stage although the message was built with the number 5,
    // which MsId() gives back.
    EXPECT_EQ(with.ID(), ModuleStageID(Panel));
}

/// A configuration service that answers from a script and counts its calls.
class ScriptedService final : public IConfigurationService {
public:
    // An empty optional means that the service has no list to give; the resolver then falls back
    // on its stored snapshot.
    std::optional<ConfigList> answer;
    bool fails = false;
    int calls = 0;
    // Starts at -1 to keep "never called" apart from the 0 that is sent when there is no snapshot.
    int64_t lastChecksum = -1;
    /// While it is unset, the service neither answers nor fails.
    std::optional<TaskCompletionSource<>> silence;

    Task<std::optional<ConfigList>> GetListByIDsAsync(std::vector<int32_t>, std::optional<std::string>, int64_t crcSum,
                                                      Ref<IServiceContext>) override {
        // Counted before the failure below, so that failed attempts are included.
        calls++;
        lastChecksum = crcSum;
        if (fails) throw IOException("unreachable");
        // The wait comes before answer is read, so a list set during the silence is the one
        // returned.
        if (silence) co_await silence->GetTask();
        co_return answer;
    }
    Task<std::optional<ConfigList>> GetListByKeysAsync(std::vector<ModuleStage>, std::optional<std::string>,
                                                       Ref<IServiceContext>) override {
        co_return std::nullopt;
    }
};

class Resolvers : public FrameworkTest {
protected:
    const Ref<ScriptedService> service = Make<ScriptedService>();
    // The process id keeps test processes that run at once out of each other's folders.
    const std::string folder = testing::TempDir() + "configurations-" + std::to_string(getpid());

    ~Resolvers() override { std::filesystem::remove_all(folder); }

    void FreshFolder() const {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    /// The game's set-up against the configuration service at an address (none where it is empty), with a storage in
    /// the folder.
    TestApplication::Registrations AgainstService(std::string address) const {
        return [this, address](ApplicationContext& context) {
            context.RegisterSingleton<IServerResolver>(
                [address] { return Ref<IServerResolver>(Make<FixedServers>("configurations", address)); });
            context.RegisterSingleton<IStorage>([this] { return Ref<IStorage>(Make<Storage>(folder)); });
            context.RegisterModule<ConfigurationsModule>(
                [] { return Make<ConfigurationsModule>("v1", ConfigMode::RemoteWithCaching); });
        };
    }

    /// The game's set-up: the caching resolver over the scripted service and a storage in a fresh folder.
    Ref<ConfigResolver> Start(std::function<void(Storage&)> seed = {}) {
        // The steps depend on each other. The folder is emptied first, so that no earlier snapshot
        // is found. The seed runs while the storage is being created, before anything can read
        // from it. The scripted service is registered after start-up, because start-up registers
        // the real client. Panel comes last, and from then on a second strict registration of it
        // throws.
        FreshFolder();
        StartApplication([this, seed](ApplicationContext& context) {
            context.RegisterSingleton<IStorage>([this, seed] {
                auto storage = Make<Storage>(folder);
                if (seed) seed(*storage);
                return Ref<IStorage>(storage);
            });
            context.RegisterModule<ConfigurationsModule>(
                [] { return Make<ConfigurationsModule>("v1", ConfigMode::RemoteWithCaching); });
        });
        auto resolver = Cast<ConfigResolver>(InstanceProvider::Get<IConfigResolver>());
        // The scripted service takes the place of the registered client from here on.
        ApplicationManager::Main()->Context()->RegisterSingleton<IConfigurationService>(
            [this] { return Ref<IConfigurationService>(service); });
        resolver->Register(Panel, true);
        return resolver;
    }

    // Advances the test clock by up to 200 steps of one second, more than the minute for which a
    // failing fetch retries. The return value tells only that the task has ended; whether the
    // update succeeded is in the task's own result.
    static bool Ends(const Task<bool>& task) {
        for (int step = 0; step < 200 && !task.IsCompleted(); step++) Clock::Advance(TimeSpan::FromSeconds(1));
        return task.IsCompleted();
    }
};

TEST_F(Resolvers, RegisteringTwiceThrowsOnlyWhenAsked) {
    const auto resolver = Start();
    EXPECT_THROW(resolver->Register(Panel, true), ArgumentException);
    const size_t before = resolver->RegisteredModuleStages().size();
    // The repeat differs only in case, and ids ignore case, so it counts as registered already;
    // with false it is passed over without an error. The two calls together therefore add one
    // entry.
    resolver->Register(ModuleStage{"Panel", "V1"}, false);
    resolver->Register(ModuleStage{"other", ""}, true);
    EXPECT_EQ(resolver->RegisteredModuleStages().size(), before + 1);
}

TEST_F(Resolvers, ValuesAreRefreshedInPlaceAndListenersHearOnlyLaterFetches) {
    const auto resolver = Start();
    std::vector<std::string> heard;
    resolver->Register(Panel, [&heard](std::string key) -> Task<> {
        heard.push_back(key);
        return CompletedTask();
    });

    service->answer = ConfigList{Entry(Panel, "shared", R"({"size":4})")};
    ASSERT_TRUE(Ends(resolver->UpdateAsync()));
    const auto options = resolver->Get<PanelOptions>(Panel, {}, "shared");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->size, 4);
    EXPECT_EQ(resolver->Get<PanelOptions>(Panel, {}, "shared"), options);
    EXPECT_EQ(resolver->GetRaw(Panel, "shared"), R"({"size":4})");
    // The first fetch fills the resolver without calling the listener; the second one below calls
    // it with the key.
    EXPECT_TRUE(heard.empty());
    // Entries and handed-out values live in the process's named caches.
    EXPECT_EQ(CacheFactory::Get("configsRaw")->GetKeys(), std::vector<std::string>{"panel/v1/default/shared"});
    // Both calls to Get above asked for the same key and type, and they left one cached value.
    EXPECT_EQ(CacheFactory::Get("configs")->Count(), 1);

    service->answer = ConfigList{Entry(Panel, "shared", R"({"size":9})")};
    ASSERT_TRUE(Ends(resolver->UpdateAsync()));
    // This object was obtained before the second fetch, which writes into it, so its holders see
    // the new size without asking again.
    EXPECT_EQ(options->size, 9);
    EXPECT_EQ(heard, std::vector<std::string>{"shared"});
}

TEST_F(Resolvers, AKeyFilterUpdatesOnlyThoseKeys) {
    const auto resolver = Start();
    service->answer = ConfigList{Entry(Panel, "a", "1"), Entry(Panel, "b", "2")};
    ASSERT_TRUE(Ends(resolver->UpdateAsync()));
    service->answer = ConfigList{Entry(Panel, "a", "10"), Entry(Panel, "b", "20")};
    // The service answers with both keys changed; the key list in the message decides that only b
    // is taken over.
    const auto message = Make<ConfigurationChangedMessage>(ModuleStageID(Panel).id, Panel.Key, Panel.Stage, "*", 0,
                                                           std::vector<std::string>{"b"});
    const auto update = resolver->OnUpdateAsync(message);
    ASSERT_TRUE(Ends(update));
    EXPECT_TRUE(update.Result());
    EXPECT_EQ(resolver->GetRaw(Panel, "a"), "1");
    EXPECT_EQ(resolver->GetRaw(Panel, "b"), "20");
}

TEST_F(Resolvers, AnUnregisteredStageIsNoneOrAnErrorAsAsked) {
    const auto resolver = Start();
    const ModuleStage stranger{"stranger", "v1"};
    // The last argument says whether an unregistered stage is an error. For a registered stage, a
    // missing key is just an empty result, as the last line shows.
    EXPECT_FALSE(resolver->GetRaw(stranger, {}, "shared", false));
    EXPECT_THROW(resolver->GetRaw(stranger, "shared"), InvalidOperationException);
    EXPECT_FALSE(resolver->GetRaw(Panel, "shared"));
}

TEST_F(Resolvers, AFailingServiceIsRetriedForAMinuteThenGivesUp) {
    const auto resolver = Start();
    service->fails = true;
    const auto update = resolver->UpdateAsync();
    ASSERT_TRUE(Ends(update));
    EXPECT_FALSE(update.Result());
    // Every five seconds from the first attempt, for as long as a minute has not passed.
    EXPECT_EQ(service->calls, 13);
}

TEST_F(Resolvers, TheStoredSnapshotStandsInAndItsChecksumIsSent) {
    const auto resolver = Start();
    service->answer = ConfigList{Entry(Panel, "shared", R"({"size":4})")};
    ASSERT_TRUE(Ends(resolver->UpdateAsync()));
    // Lets the fetched list reach the storage, from which the next fetch takes its checksum.
    MainThread::Pump();
    const int64_t expected = ClientConfigResolver::Checksum(service->answer);

    service->answer.reset();
    const auto update = resolver->UpdateAsync();
    ASSERT_TRUE(Ends(update));
    EXPECT_TRUE(update.Result());
    EXPECT_EQ(service->lastChecksum, expected);
    EXPECT_EQ(resolver->GetRaw(Panel, "shared"), R"({"size":4})");
}

TEST_F(Resolvers, AnUnreadableSnapshotCountsAsNoneAndIsReplaced) {
    // Result() finishes the write within the seed, so the broken text is in place before the
    // resolver can look for a snapshot.
    const auto resolver = Start([](Storage& storage) { storage.SaveAsync("Configurations", "[{ broken").Result(); });
    service->answer = ConfigList{Entry(Panel, "shared", R"({"size":4})")};
    const auto update = resolver->UpdateAsync();
    ASSERT_TRUE(Ends(update));
    EXPECT_TRUE(update.Result());
    EXPECT_EQ(service->calls, 1);
    // Zero is sent when no snapshot could be read. The single call shows that the broken text did
    // not cause a retry.
    EXPECT_EQ(service->lastChecksum, 0);
    MainThread::Pump();
    const auto stored = ClientConfigResolver::GetStoredConfigs();
    // The first Pump let the new list be written; this one completes the read begun above.
    MainThread::Pump();
    ASSERT_TRUE(stored.IsCompleted());
    ASSERT_TRUE(stored.Result());
    EXPECT_EQ(stored.Result()->front()->key, "shared");
}

TEST_F(Resolvers, WithNoAddressTheFetchAnswersEmptyAtOnce) {
    FreshFolder();
    HttpRecorder peer;
    StartApplication(AgainstService(""));
    const DateTime before = Clock::UtcNow();
    const auto update = InstanceProvider::Get<IConfigResolver>()->UpdateAsync();
    // Only the stored snapshot is read, and no time passes.
    MainThread::Pump();
    ASSERT_TRUE(update.IsCompleted());
    EXPECT_EQ(Clock::UtcNow(), before);
    // With neither a server nor a snapshot, the update ends with false and does not fault.
    EXPECT_FALSE(update.Result());
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(Resolvers, TheClientAsksTheServiceRouteOfALoopbackPeer) {
    FreshFolder();
    // The service's answer carries the list as its result.
    HttpRecorder peer({}, R"({"result":)" + ListJson({Entry(Panel, "shared", R"({"size":6})")}) + "}");
    StartApplication(AgainstService(peer.Address()));
    const auto resolver = Cast<ConfigResolver>(InstanceProvider::Get<IConfigResolver>());
    resolver->Register(Panel, true);
    const auto update = resolver->UpdateAsync();
    // Advancing the test clock moves the timers, while the sleep gives the real sockets time to
    // answer. The limit is 300 steps of 10 ms, about 3 seconds on each clock.
    for (int step = 0; step < 300 && !update.IsCompleted(); step++) {
        Clock::Advance(TimeSpan::FromMilliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(update.IsCompleted());
    EXPECT_TRUE(update.Result());
    // The module's own start-up fetch came first.
    ASSERT_EQ(peer.Requests().size(), 2u);
    EXPECT_EQ(peer.Requests()[1].Method, "GET");
    EXPECT_THAT(peer.Requests()[1].Path, HasSubstr("/api/v1/configuration/ids?msIds="));
    EXPECT_EQ(resolver->Get<PanelOptions>(Panel, {}, "shared")->size, 6);
}

TEST_F(Resolvers, TheAdministrationClientSendsEachChangeToItsOwnRoute) {
    FreshFolder();
    HttpRecorder peer({}, R"({"result":true})");
    StartApplication(AgainstService(peer.Address()));
    const auto modules = InstanceProvider::Get<IConfigurationModulesService>();
    const auto answered = [](const Task<bool>& task) {
        for (int step = 0; step < 300 && !task.IsCompleted(); step++) {
            Clock::Advance(TimeSpan::FromMilliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return task.IsCompleted() && task.Result();
    };
    // The blank in the name makes the URL encoding visible in the routes checked below.
    EXPECT_TRUE(answered(modules->SaveStageAsync("panel kit", "v1", "shared", R"({"size":6})", SaveFlags::Force, {})));
    EXPECT_TRUE(answered(modules->RemoveStageAsync("panel kit", "v1", {})));
    EXPECT_TRUE(answered(modules->ClearCache({})));

    std::vector<HttpRecorder::Request> changes;
    // The peer can also receive the module's start-up fetch, which this filter leaves out by its
    // path.
    for (const auto& request : peer.Requests()) {
        if (request.Path.find("/api/v1/configuration/modules") != std::string::npos) changes.push_back(request);
    }
    ASSERT_EQ(changes.size(), 3u);
    const std::string kit = ServiceInvoker::UrlEncode("panel kit");
    EXPECT_EQ(changes[0].Method, "POST");
    EXPECT_EQ(changes[0].Path, "/api/v1/configuration/modules/" + kit + "/v1/shared");
    // The configuration travels as a string inside the JSON body and not as a nested object, which
    // is why its quotes are escaped.
    EXPECT_EQ(changes[0].Body, R"({"configs":"{\"size\":6}"})");
    EXPECT_EQ(changes[1].Method, "DELETE");
    EXPECT_EQ(changes[1].Path, "/api/v1/configuration/modules/" + kit + "/v1");
    EXPECT_EQ(changes[2].Method, "POST");
    EXPECT_EQ(changes[2].Path, "/api/v1/configuration/modules/clear-cache");
    // A POST always carries a body: here one without members.
    EXPECT_EQ(changes[2].Body, "{}");
}

/// A loopback port that nothing listens on.
std::string RefusingAddress() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so the port is 0 and the system picks a free one. As listen is not
    // called, connections to it are refused.
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    // Reads back the chosen port; this has to come before close, after which the descriptor is no
    // longer valid.
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

TEST_F(Resolvers, StartUpDoesNotSitThroughTheRetriesOfARefusingService) {
    FreshFolder();
    const std::string address = RefusingAddress();
    const auto application = Make<TestApplication>(AgainstService(address), ApplicationFlags::Android, false);
    ApplicationManager::Load(nullptr, application, "Test");
    const auto resolver = Cast<ConfigResolver>(InstanceProvider::Get<IConfigResolver>());

    const DateTime start = Clock::UtcNow();
    const auto initialization = ConfigurationsModule::Instance()->InitializeAsync();
    for (int step = 0; step < 300 && !initialization.IsCompleted(); step++)
        Clock::Advance(TimeSpan::FromMilliseconds(10));
    ASSERT_TRUE(initialization.IsCompleted());
    EXPECT_FALSE(initialization.IsFaulted());
    // One call fails, with the transport's own second attempt half a second later, well before the wait is over.
    EXPECT_LT(Clock::UtcNow() - start, ConfigurationsModule::StartupWait);
    // This task ends with the first failure, which lets start-up go on without waiting for the
    // retries.
    EXPECT_TRUE(resolver->FirstFailedAttempt().IsCompleted());
    // The fetch itself keeps to its minute of retries.
    EXPECT_FALSE(resolver->Initialized());
}

TEST_F(Resolvers, StartUpWaitsBrieflyForASilentServiceAndTheLateAnswerStillCounts) {
    const auto resolver = Start();
    // Taken before any list has arrived, so it holds the default size of 1 until a fetch fills it.
    const auto options = resolver->Get<PanelOptions>(Panel, {}, "shared");
    service->answer = ConfigList{Entry(Panel, "shared", R"({"size":8})")};
    service->silence = TaskCompletionSource<>();

    const DateTime start = Clock::UtcNow();
    const auto initialization = ConfigurationsModule::Instance()->InitializeAsync();
    for (int step = 0; step < 500 && !initialization.IsCompleted(); step++)
        Clock::Advance(TimeSpan::FromMilliseconds(10));
    ASSERT_TRUE(initialization.IsCompleted());
    // Start-up ends exactly when StartupWait is over; the 10 ms steps must land on that moment for
    // the times to be equal.
    EXPECT_EQ(Clock::UtcNow() - start, ConfigurationsModule::StartupWait);
    EXPECT_EQ(options->size, 1);

    // Ends the wait inside the service; the fetch that start-up left running then finishes and
    // fills the same object.
    service->silence->SetResult();
    MainThread::Pump();
    EXPECT_EQ(options->size, 8);
}

TEST_F(Resolvers, TheModuleChoosesItsResolverByMode) {
    struct Case {
        ConfigMode mode;
        std::string path;
        std::string resolver;
    };
    // Local gives the folder resolver only when a path is set. Without one it gives the remote
    // resolver, as LocalFlat does even with a path.
    for (const auto& [mode, path, expected] : std::vector<Case>{
             {ConfigMode::RemoteWithCaching, "", "ClientConfigResolver"},
             {ConfigMode::Local, folder, "LocalConfigResolver"},
             {ConfigMode::Local, "", "RemoteConfigResolver"},
             {ConfigMode::LocalFlat, folder, "RemoteConfigResolver"},
             {ConfigMode::Database, "", "RemoteConfigResolver"},
         }) {
        ResetFramework();
        StartApplication([mode, path](ApplicationContext& context) {
            context.RegisterModule<ConfigurationsModule>(
                [mode, path] { return Make<ConfigurationsModule>("v1", path, mode); });
        });
        const auto resolver = InstanceProvider::Get<IConfigResolver>();
        EXPECT_EQ(TypeOf(*resolver).Name(), expected) << EnumName(mode);
        // Both interfaces must lead to the same object, so that users of either one share the same
        // registrations and values.
        EXPECT_EQ(InstanceProvider::Get<IResolver>().Get(), As<IResolver>(resolver).Get());
    }
}

TEST(LocalConfigResolver, ReadsModuleSegmentAndKeyFromTheTree) {
    const std::string root = testing::TempDir() + "local-config-" + std::to_string(getpid());
    const auto write = [&](const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + relative).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the resolver reads it.
        std::ofstream(root + "/" + relative) << text;
    };
    // A path reads as module, segment and key. Of these five files only two give a key: the .bin
    // folder is skipped, the module "other" is not registered, and blank.json holds no value.
    write("panel/vip/shared.json", R"({"size":3})");
    write("panel/top.json", "[1,2]");
    write("panel/.bin/hidden.json", "{}");
    write("other/default/shared.json", "{}");
    write("panel/default/blank.json", "   ");

    SteppedRun run;
    const auto resolver = Make<LocalConfigResolver>(root);
    resolver->Register(Panel, true);
    const auto update = resolver->UpdateAsync();
    MainThread::Pump();
    ASSERT_TRUE(update.IsCompleted());
    EXPECT_TRUE(update.Result());
    EXPECT_EQ(resolver->GetRaw(Panel, "vip", "shared"), R"({"size":3})");
    // A file right in the module's folder takes its own name as the segment.
    EXPECT_EQ(resolver->GetRaw(Panel, "top.json", "top"), "[1,2]");
    EXPECT_FALSE(resolver->GetRaw(Panel, "default", "hidden"));
    EXPECT_FALSE(resolver->GetRaw(Panel, "default", "blank"));
    EXPECT_EQ(resolver->Keys().size(), 2u);
    std::filesystem::remove_all(root);
}

TEST(ConfigurationsModule, TheConfigPathEndsInTheSegment) {
    EXPECT_TRUE(ConfigurationsModule::GetConfigPath().ends_with("Config/default"));
    EXPECT_TRUE(ConfigurationsModule::GetConfigPath("vip").ends_with("Config/vip"));
}

}  // namespace
}  // namespace Quorvel
