/*
 * Settles for each data table whether it comes from the baked data, the local cache or the server,
 * and holds the tables that result. The version check comes first and stores the server's version,
 * which the later steps need. Hashes of the baked and local copies then go to the server, and
 * applying its answer builds the content that the IVersionContent calls read. The facade turns the
 * server steps into messages, and the builder gathers the folder and the table types beforehand.
 */
#include "data/version_contents/api/VersionContentApi.h"

#include <algorithm>
#include <filesystem>

#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomList.h"
#include "framework/serialization/CustomTable.h"
#include "platform/device/Device.h"

namespace Quorvel {
namespace {

using namespace VersionContentServiceConstants;
using Differences = IVersionContentApi::Differences;
using enum VersionContentDifferenceOperation;

// A missing hash table and a missing entry both give an empty string, which tells the server that
// the client has no such copy.
std::string HashOf(const Ref<SerializableHashesTable>& table, const std::string& name) {
    return table ? table->Hashes().GetOr(name) : std::string();
}

// Counts the tables by source: two baked, five local and one provided give V1 = 2, V2 = 5 and V3 =
// 1. An operation outside these three throws before the event is logged.
void ReportDifferences(const Differences& differences) {
    AnalyticsValues values;
    const auto provided = Make<CustomList>();
    for (const auto& [name, difference] : differences) {
        switch (difference.Operation) {
            case UseBaked: ++values.V1; break;
            case UseLocal: ++values.V2; break;
            case UseProvided:
                ++values.V3;
                provided->Add(std::string_view(name));
                break;
            default: throw ArgumentOutOfRangeException("diff");
        }
    }
    const auto data = Make<CustomTable>();
    if (values.V3 > 0) data->Add("usedRemoteTableKeys", provided);
    values.Data = data;
    AnalyticsLog::Event(0, "AppliedVersionContentDifferences", "System", values);
}

}  // namespace

// An unsupported version or a refused check ends the call before local data is prepared. A later
// refusal throws instead, so Current is returned only once the tables are applied.
Task<VersionState> IVersionContentApi::LoadContent(BakedDataLoader loader) {
    const CheckedVersion checked = co_await CheckVersionRequest(std::nullopt);
    if (checked.State == VersionState::Unsupported) co_return checked.State;

    const auto differences = co_await LoadVersionContent(co_await PrepareLocalData(loader));
    if (!differences) throw InvalidOperationException("Failed to load local data!");
    co_await ApplyVersionContentDifferences(*differences, loader);
    co_return VersionState::Current;
}

Task<Ref<CheckVersionResult>> VersionContentServiceFacade::CheckVersion(std::string version,
                                                                        std::optional<VariantInfo> variant) {
    const auto request = Make<CheckVersionRequest2>();
    request->Version = std::move(version);
    request->Variant = std::move(variant);
    return SendMessageAsync(CHECK_VERSION2, request);
}

Task<Ref<LoadVersionContentDifferenceResult>> VersionContentServiceFacade::LoadVersionContentDifference(
    Ref<LoadVersionContentDifferenceRequest> request) {
    return SendMessageAsync(LOAD_VERSION_CONTENT_DIFFERENCE, request);
}

Task<Ref<LoadVersionContentResult>> VersionContentServiceFacade::LoadVersionContent() {
    return SendMessageAsync(LOAD_VERSION_CONTENT,
                            {.Format = CommunicationMessageFormat::Json | CommunicationMessageFormat::Brotli});
}

// A refused check gives the default CheckedVersion, Unsupported and without a Version, and leaves
// the stored version as it was. An answered check stores the version even when its ClientVersion
// differs from the app's.
Task<CheckedVersion> VersionContentApi::CheckVersionRequest(std::optional<VariantInfo> variant) {
    const auto result = co_await serviceFacade->CheckVersion(std::string(Device::AppVersion), variant);
    if (result->HasError()) {
        Log::Error("Error response: " + result->Error);
        co_return {};
    }
    version = result->Version;
    const bool isCurrent = version->ClientVersion == Device::AppVersion;
    co_return {isCurrent ? VersionState::Current : VersionState::Unsupported, version, result->DataVariant};
}

Task<LocalDataHashes> VersionContentApi::PrepareLocalData(BakedDataLoader loader) {
    return LocalVersionContent::PrepareLocalData(contentFolderPath, std::move(loader));
}

Task<std::optional<Differences>> VersionContentApi::LoadVersionContent(LocalDataHashes hashes) {
    if (!version) {
        throw InvalidOperationException(
            "Could not load version content: ensure that CheckVersionRequest has completed successfully.");
    }
    const auto request = Make<LoadVersionContentDifferenceRequest>();
    // Each allowed type gets an entry, even with both hashes empty, so that the server can decide
    // on tables the client lacks.
    for (const DefinitionType& type : allowedTypes) {
        const std::string& name = type.TableName();
        request->LocalContentHashes.Add(name, {HashOf(hashes.Baked, name), HashOf(hashes.Local, name)});
    }

    const auto result = co_await serviceFacade->LoadVersionContentDifference(request);
    if (!result->HasError()) co_return result->Differences;
    Log::Error("Could not get hashes from server:\n" + result->Error);
    co_return std::nullopt;
}

// The order keeps the old tables in use on failure: an unknown operation throws in
// ReportDifferences before loading starts, and content is replaced only after FromDifferences has
// finished.
Task<int32_t> VersionContentApi::ApplyVersionContentDifferences(Differences differences, BakedDataLoader loader) {
    LogUndecidedTables(differences);
    ReportDifferences(differences);
    const auto local =
        co_await LocalVersionContent::FromDifferences(contentFolderPath, loader, allowedTypes, differences);
    if (!version) throw InvalidOperationException("Missing version");
    content = local->ToVersionContent(version->ContentVersion);

    int32_t notCached = 0;
    // The comparison adds 1 or 0, so two baked, five local and one provided table give 3.
    for (const auto& [name, difference] : differences) notCached += difference.Operation != UseLocal;
    co_return notCached;
}

void VersionContentApi::LogUndecidedTables(const Differences& differences) const {
    std::vector<std::string> undecided;
    for (const DefinitionType& type : allowedTypes) {
        if (!differences.contains(type.TableName())) undecided.push_back(type.TableName());
    }
    if (undecided.empty()) return;
    Log::Error("These hashes were left undecided - server did not send a reply for them and we might crash:\n" +
               JoinValues(", ", undecided));
}

VersionContentApiBuilder::VersionContentApiBuilder()
    : contentFolderPath(std::filesystem::path(Device::DataFolder()) / "ContentData") {}

// Types are compared by Row, and the one added first stays.
VersionContentApiBuilder& VersionContentApiBuilder::AddSupportedDefinitionType(DefinitionType type) {
    if (std::ranges::count(supportedTypes, type.Row, &DefinitionType::Row) == 0) supportedTypes.push_back(type);
    return *this;
}

VersionContentApiBuilder& VersionContentApiBuilder::AddRegisteredDefinitionTypes() {
    for (const DefinitionType& type : AllowedDefinitionTypes()) AddSupportedDefinitionType(type);
    return *this;
}

VersionContentApiBuilder& VersionContentApiBuilder::SetContentFolderPath(std::string folder) {
    contentFolderPath = std::move(folder);
    return *this;
}

// Works on the text of the path alone: "saves/tables.json" gives "saves", while a bare
// "tables.json" has no parent and throws.
VersionContentApiBuilder& VersionContentApiBuilder::SetContentDataPath(const std::string& newPath) {
    const std::string folder = std::filesystem::path(newPath).parent_path();
    if (folder.empty()) throw ArgumentException("Invalid path: '" + newPath + "'", "newPath");
    return SetContentFolderPath(folder);
}

// Registers the definitions before the api is made. The builder itself is unchanged and can build
// again.
Ref<VersionContentApi> VersionContentApiBuilder::Build() const {
    for (const DefinitionType& type : supportedTypes) RegisterDefinition(type);
    return Make<VersionContentApi>(contentFolderPath, supportedTypes);
}

}  // namespace Quorvel
