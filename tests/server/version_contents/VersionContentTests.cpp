#include <gmock/gmock.h>

#include "data/version_contents/api/Module.h"
#include "data/version_contents/api/VersionContentApi.h"
#include "platform/device/Device.h"
#include "runtime/Files.h"
#include "server/version_contents/VersionContentService.h"
#include "support/files/TemporaryFolder.h"
#include "support/services/ServiceTest.h"

namespace Tarnwick {
namespace {

using namespace VersionContentServiceConstants;
using enum VersionContentDifferenceOperation;

struct LanternDefinition : VersionContentDefinition {};

Ref<SerializableDataTable<LanternDefinition>> LanternTable(std::string name) {
    const auto table = Make<SerializableDataTable<LanternDefinition>>();
    table->Add(Make<LanternDefinition>());
    table->Get(1)->Name = std::move(name);
    return table;
}

Task<std::string> BakedBundle(std::string asset) {
    co_return asset == "Hashes" ? R"({"Hashes":{"LanternDefinition":"B"}})"
                                : R"({"Data":{"1":{"Id":1,"Name":"Baked"}}})";
}

struct Versions final : IVersionRepository {
    void Add(std::string_view clientVersion, int64_t contentVersion) {
        const auto entry = Entries.emplace_back(Make<ISupportedVersion>());
        entry->Id = std::ssize(Entries);
        entry->ClientVersion = clientVersion;
        entry->ContentVersion = contentVersion;
    }
    Task<std::vector<Ref<ISupportedVersion>>> Get(std::string) override { co_return Entries; }

    std::vector<Ref<ISupportedVersion>> Entries;
};

/// A server whose table is newer than the baked one.
struct PatchingService final : AService<Session> {
    PatchingService() : AService(SERVICE_ID) {
        RegisterAction(CHECK_VERSION2, &PatchingService::Check);
        RegisterAction(LOAD_VERSION_CONTENT_DIFFERENCE, &PatchingService::Decide);
    }

    Ref<CheckVersionResult> Check(const Ref<Session>&, const Ref<CheckVersionRequest2>& request) {
        const auto result = Make<CheckVersionResult>();
        result->Version = Make<GameVersion>();
        result->Version->ClientVersion = request->Version;
        return result;
    }

    Ref<LoadVersionContentDifferenceResult> Decide(const Ref<Session>&,
                                                   const Ref<LoadVersionContentDifferenceRequest>& request) {
        const bool isCached = request->LocalContentHashes.at("LanternDefinition").LocalHash == "P";
        Decisions.push_back(isCached ? UseLocal : UseProvided);
        const auto result = Make<LoadVersionContentDifferenceResult>();
        result->Differences["LanternDefinition"] = {
            Decisions.back(), "P", isCached ? "" : ISerializableDataTable::ToString(*LanternTable("Patched"))};
        return result;
    }

    std::vector<VersionContentDifferenceOperation> Decisions;
};

class VersionContents : public ServiceTest {
protected:
    VersionContents() { RegisterVersionContentApi(); }

    Ref<VersionContentApi> NewApi() const {
        return VersionContentApiBuilder()
            .SetContentFolderPath(folder.Path())
            .AddSupportedDefinitionType<LanternDefinition>()
            .AddSupportedDefinitionType<LanternDefinition>()
            .Build();
    }
    std::string LanternAfterStart() const {
        const auto api = NewApi();
        EXPECT_EQ(api->LoadContent(BakedBundle).Result(), VersionState::Current);
        return api->Find<LanternDefinition>(1)->Name;
    }
    void ServeOwnService() {
        const DefinitionSource lanterns = [](Ref<VersionContent> content) {
            content->Add("LanternDefinition", LanternTable("Server"));
            return CompletedTask();
        };
        Serve(Make<VersionContentService>(versions, std::vector{lanterns}));
    }

    TemporaryFolder folder;
    const Ref<Versions> versions = Make<Versions>();
};

TEST_F(VersionContents, TheCheckPicksTheFirstOfTheNewestAndTheBakedTablesAreUsed) {
    ServeOwnService();
    for (const int64_t contentVersion : {3, 5, 5}) versions->Add(Device::AppVersion, contentVersion);

    const CheckedVersion checked = NewApi()->CheckVersionRequest(VariantInfo{"b", "test"}).Result();
    EXPECT_EQ(checked.Version->Id, 2);
    EXPECT_EQ(checked.DataVariant, "b");
    EXPECT_EQ(session->DataVersion, 5);
    EXPECT_EQ(LanternAfterStart(), "Baked");

    const auto whole = Make<VersionContentServiceFacade>()->LoadVersionContent().Result()->VersionContent;
    EXPECT_EQ(whole->DataVersion(), 5);
    EXPECT_EQ(whole->Find<LanternDefinition>(1)->Name, "Server");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(VersionContents, AnUnknownOrDifferentVersionIsUnsupportedAndLoadsNothing) {
    ServeOwnService();
    const auto api = NewApi();
    EXPECT_EQ(api->LoadContent(BakedBundle).Result(), VersionState::Unsupported);
    EXPECT_THROW(api->LoadVersionContent({}).Wait(), InvalidOperationException);
    EXPECT_EQ(session->DataVersion, 1);

    versions->Add("99.0", 2);
    EXPECT_EQ(api->LoadContent(BakedBundle).Result(), VersionState::Unsupported);
    EXPECT_TRUE(api->IsEmpty());
    EXPECT_EQ(api->DataVersion(), -1);
}

TEST_F(VersionContents, AServersTableIsCachedAndFetchedAgainWhenTheCacheIsDamaged) {
    const auto patcher = Serve(Make<PatchingService>());
    EXPECT_EQ(LanternAfterStart(), "Patched");
    EXPECT_EQ(LanternAfterStart(), "Patched");

    Files::Write(LocalVersionContent::GetFilePath(folder.Path(), "LanternDefinition"), "rot");
    EXPECT_ANY_THROW(NewApi()->LoadContent(BakedBundle).Wait());
    EXPECT_EQ(LanternAfterStart(), "Patched");
    EXPECT_THAT(patcher->Decisions, testing::ElementsAre(UseProvided, UseLocal, UseLocal, UseProvided));
}

}  // namespace
}  // namespace Tarnwick
