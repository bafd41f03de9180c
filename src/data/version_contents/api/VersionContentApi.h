// The client's way to the game data tables. At start-up it checks the version, tells the server which tables it has and
// loads each from where the server says; from then on it is the game's IVersionContent.
#pragma once

#include "communication/AApi.h"
#include "data/version_contents/LocalVersionContent.h"
#include "data/version_contents/api/ServiceMessages.h"

namespace Quorvel {

enum class VersionState : int32_t { Unsupported, OutOfDate, Current };
ENUM_NAMES(VersionState, Unsupported, OutOfDate, Current);

struct CheckedVersion {
    VersionState State = VersionState::Unsupported;
    /// None when the server refused the check.
    Ref<GameVersion> Version;
    /// As the server assigned it.
    std::string DataVariant;
};

class IVersionContentApi : public virtual IApi {
public:
    using Differences = LocalVersionContent::Differences;

    /// The four steps below in one go, for the default variant.
    Task<VersionState> LoadContent(BakedDataLoader loader);

    virtual Task<CheckedVersion> CheckVersionRequest(std::optional<VariantInfo> variant) = 0;
    virtual Task<LocalDataHashes> PrepareLocalData(BakedDataLoader loader) = 0;
    /// None when the server refused. It needs a version check that the server answered.
    virtual Task<std::optional<Differences>> LoadVersionContent(LocalDataHashes hashes) = 0;
    /// Gives how many tables did not come from the cache. After a failure the earlier tables stay.
    virtual Task<int32_t> ApplyVersionContentDifferences(Differences differences, BakedDataLoader loader) = 0;
};

class VersionContentServiceFacade final : public AServiceFacade {
public:
    Task<Ref<CheckVersionResult>> CheckVersion(std::string version, std::optional<VariantInfo> variant);
    Task<Ref<LoadVersionContentDifferenceResult>> LoadVersionContentDifference(
        Ref<LoadVersionContentDifferenceRequest> request);
    /// Every table at once.
    Task<Ref<LoadVersionContentResult>> LoadVersionContent();
};

class VersionContentApi final : public AApi<VersionContentServiceFacade>,
                                public IVersionContentApi,
                                public IVersionContent {
public:
    VersionContentApi(std::string contentFolderPath, std::vector<DefinitionType> allowedTypes)
        : contentFolderPath(std::move(contentFolderPath)), allowedTypes(std::move(allowedTypes)) {}

    Task<CheckedVersion> CheckVersionRequest(std::optional<VariantInfo> variant) override;
    Task<LocalDataHashes> PrepareLocalData(BakedDataLoader loader) override;
    Task<std::optional<Differences>> LoadVersionContent(LocalDataHashes hashes) override;
    Task<int32_t> ApplyVersionContentDifferences(Differences differences, BakedDataLoader loader) override;

    int64_t DataVersion() const override { return content->DataVersion(); }
    int32_t Count() const override { return content->Count(); }
    Ref<ISerializableDataTable> FindTable(std::string_view name) const override { return content->FindTable(name); }

private:
    void LogUndecidedTables(const Differences& differences) const;

    const std::string contentFolderPath;
    const std::vector<DefinitionType> allowedTypes;
    Ref<GameVersion> version;
    Ref<VersionContent> content = Make<VersionContent>(-1);
};

class VersionContentApiBuilder {
public:
    /// The cache is "ContentData" in the data folder.
    VersionContentApiBuilder();

    /// A class that is added twice has one table.
    VersionContentApiBuilder& AddSupportedDefinitionType(DefinitionType type);
    template <class TDefinition>
    VersionContentApiBuilder& AddSupportedDefinitionType() {
        return AddSupportedDefinitionType(DefinitionType::Of<TDefinition>());
    }
    /// All that the modules have registered.
    VersionContentApiBuilder& AddRegisteredDefinitionTypes();

    VersionContentApiBuilder& SetContentFolderPath(std::string folder);
    /// Takes the folder in which that path lies.
    VersionContentApiBuilder& SetContentDataPath(const std::string& newPath);

    Ref<VersionContentApi> Build() const;

private:
    std::string contentFolderPath;
    std::vector<DefinitionType> supportedTypes;
};

}  // namespace Quorvel
