// The asset manager over local content, and the manager of optional content packs. The root initialises both.
#pragma once

#include <map>
#include <unordered_map>

#include "data/assets/IAssetManager.h"
#include "framework/core/IManager.h"
#include "platform/assets/Asset.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class AssetManager : public Component, public IAssetManager, public IManager {
public:
    Task<> Initialize() override;

    /// Content stays loaded once it is, so there is nothing to count.
    void ReleaseAsset(const Ref<Object>&) override {}
    bool ReleaseInstance(const Ref<SceneObject>& instance) override;
    Task<Ref<ResourceLocation>> GetIResourceLocationByAssetProviderID(std::string addressableName) override;
    void ReleaseResourceLocationByKey(const std::string& key) override { allocations.erase(key); }
    Task<> LoadCatalog(std::string path) override;
    Task<> UpdateCatalog() override;

protected:
    Task<Ref<Object>> Load(AssetKind kind, std::string key) override;
    Instance Create(Ref<ResourceLocation> location, Placement placement) override;

private:
    /// The text of each file, by its path within the pack.
    using CatalogFiles = std::map<std::string, std::string>;

    static CatalogFiles ReadCatalog(const std::string& path);
    void Publish(const std::string& path, CatalogFiles files);
    void Track(const Ref<SceneObject>& instance);

    std::unordered_map<std::string, Ref<ResourceLocation>> allocations;
    OrderedMap<std::string, CatalogFiles> catalogs;
    /// By instance id. Those that died some other way are swept out when the map reaches `sweepAt`.
    std::unordered_map<int32_t, Weak<SceneObject>> instances;
    size_t sweepAt = 64;
};

struct DlcCatalogDefinition {
    static void Describe(TypeBuilder<DlcCatalogDefinition> type);

    std::string Identifier;
    std::string LoadPath;
    bool IsRetrievedOnStart = false;
};

class CatalogsConfig final : public Asset {
public:
    static void Describe(TypeBuilder<CatalogsConfig> type);

    std::vector<DlcCatalogDefinition> Catalogs;
};

namespace CatalogsConstants {
inline constexpr std::string_view CONFIG_RUNTIME_PATH = "Settings/Catalogs";
inline constexpr std::string_view CONFIG_NAME = "CatalogsConfig";
}  // namespace CatalogsConstants

class ICatalogsManager : public IManager {
public:
    virtual Task<> LoadOnStartCatalogsAsync() = 0;
    /// Fails when no catalog has that identifier.
    virtual Task<> LoadCatalogAsync(std::string identifier) = 0;
};

class CatalogsManager final : public Component, public ICatalogsManager {
public:
    Task<> Initialize() override;
    Task<> LoadOnStartCatalogsAsync() override;
    Task<> LoadCatalogAsync(std::string identifier) override;

private:
    static Ref<CatalogsConfig> RetrieveCatalogsConfig();

    Ref<IAssetManager> assetManager;
};

}  // namespace Quorvel
