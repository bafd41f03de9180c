/*
 * Makes and releases scene objects by key, and adds content packs to the local content. The
 * overloads that take a name first look up a location, and all of them end in Create, which
 * instantiates the template and tracks the copy so that ReleaseInstance can find it. Packs are
 * read whole by ReadCatalog and only then handed to Publish, which remembers their text for later
 * comparison. CatalogsManager picks packs from a config asset and loads them through the asset
 * manager, which must be registered before it initialises.
 */
#include "data/assets/AssetManager.h"

#include <algorithm>

#include "data/assets/PoolRequests.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

using Instance = IAssetManager::Instance;

// Makes new locations on every call, apart from those that GetIResourceLocationByAssetProviderID
// keeps.
Task<std::vector<Ref<ResourceLocation>>> IAssetManager::LoadResourceLocationsAsync(std::string setKey) {
    std::vector<Ref<ResourceLocation>> locations;
    for (std::string& key : Assets::KeysInSet(setKey)) locations.push_back(Make<ResourceLocation>(std::move(key)));
    co_return locations;
}

Instance IAssetManager::InstantiateAsync(SpawnData spawnData) {
    return InstantiateAsync(spawnData.AssetKey, spawnData.Position, spawnData.Rotation, spawnData.ParentTransform);
}

Instance IAssetManager::InstantiateAsync(std::string addressableName, Vector3 position, Quaternion rotation,
                                         Ref<Transform> parent) {
    // An unknown name gives a null location, which Create answers with a null object.
    const auto location = co_await GetIResourceLocationByAssetProviderID(addressableName);
    co_return co_await InstantiateAsync(location, position, rotation, parent);
}

Task<> IAssetManager::InstantiateAsync(std::string addressableName, Vector3 position, Quaternion rotation,
                                       InstanceCallback onInstantiateCompleted, Ref<Transform> parent) {
    // The callback also runs when nothing was made, and then receives null.
    onInstantiateCompleted(co_await InstantiateAsync(addressableName, position, rotation, parent));
}

Instance IAssetManager::InstantiateAsync(Ref<ResourceLocation> location, Vector3 position, Quaternion rotation,
                                         Ref<Transform> parent) {
    return Create(location, {Placement::Mode::GivenPose, parent, true, position, rotation});
}

Instance IAssetManager::InstantiateAsyncUnderParent(SpawnData spawnData) {
    const auto location = co_await GetIResourceLocationByAssetProviderID(spawnData.AssetKey);
    co_return co_await InstantiateAsyncUnderParent(location, spawnData.ParentTransform,
                                                   spawnData.InstantiateInWorldSpace, spawnData.TrackHandle);
}

Instance IAssetManager::InstantiateAsyncUnderParent(std::string addressableName, Ref<Transform> parent) {
    return InstantiateAsyncUnderParent(SpawnData(addressableName, parent));
}

Task<> IAssetManager::InstantiateAsyncUnderParent(std::string addressableName, Ref<Transform> parent,
                                                  InstanceCallback onInstantiateCompleted) {
    onInstantiateCompleted(co_await InstantiateAsyncUnderParent(addressableName, parent));
}

Instance IAssetManager::InstantiateAsyncUnderParent(Ref<ResourceLocation> location, Ref<Transform> parent,
                                                    bool instantiateInWorldSpace, bool trackHandle) {
    using enum Placement::Mode;
    // No pose is given here: Create either leaves the template's own in place or reads it from the
    // template.
    return Create(location, {instantiateInWorldSpace ? TemplateWorldPose : TemplateLocalPose, parent, trackHandle});
}

Task<> AssetManager::Initialize() {
    // CatalogsManager::Initialize fetches this registration, so this has to run first.
    CommonLocator::Register<IAssetManager>(this);
    return CompletedTask();
}

// A virtual method cannot be a template, so LoadAssetAsync<T> passes its type and a cast test as
// plain values and casts the result back.
Task<Ref<Object>> AssetManager::Load(AssetKind kind, std::string key) {
    co_return Assets::Untyped::Load(*kind.Type, kind.Fits, key);
}

Instance AssetManager::Create(Ref<ResourceLocation> location, Placement placement) {
    const auto original = location ? Assets::Load<SceneObject>(location->PrimaryKey) : nullptr;
    if (!original) co_return nullptr;
    // Reads the template's local pose into the placement, so the call below applies it like a
    // given pose, whatever the parent's own pose is.
    if (placement.Pose == Placement::Mode::TemplateWorldPose) {
        placement.Position = original->GetTransform()->GetLocalPosition();
        placement.Rotation = original->GetTransform()->GetLocalRotation();
    }
    const auto instance = placement.Pose == Placement::Mode::TemplateLocalPose
                              ? Instantiate(original, placement.Parent)
                              : Instantiate(original, placement.Position, placement.Rotation, placement.Parent);
    // An object left untracked is unknown to ReleaseInstance, which then returns false and does
    // not destroy it.
    if (instance && placement.Tracked) Track(instance);
    co_return instance;
}

// Sweeping only at a threshold keeps the cost per object low. With 20 left alive at 64 entries the
// next sweep stays at 64; with 50 left it moves to 100. The threshold never falls.
void AssetManager::Track(const Ref<SceneObject>& instance) {
    instances.emplace(instance->GetInstanceId(), instance);
    if (instances.size() < sweepAt) return;
    std::erase_if(instances, [](const auto& entry) { return !entry.second; });
    sweepAt = std::max(sweepAt, 2 * instances.size());
}

bool AssetManager::ReleaseInstance(const Ref<SceneObject>& instance) {
    // The entry goes before the object is destroyed, so a second release of the same object
    // returns false.
    if (!instance || instances.erase(instance->GetInstanceId()) == 0) return false;
    Destroy(instance);
    return true;
}

Task<Ref<ResourceLocation>> AssetManager::GetIResourceLocationByAssetProviderID(std::string addressableName) {
    // Callers share one location for a key until ReleaseResourceLocationByKey drops it. Unknown
    // keys are not kept, so each request for one checks and logs again.
    if (const auto known = allocations.find(addressableName); known != allocations.end()) co_return known->second;
    if (!Assets::Exists(addressableName)) {
        Diagnostics::Error("This " + addressableName + " doesn't exist in Addressable");
        co_return nullptr;
    }
    co_return allocations[addressableName] = Make<ResourceLocation>(addressableName);
}

Task<> AssetManager::LoadCatalog(std::string path) {
    Log::Debug("The path to the external catalog is: " + path);
    // Reading comes first: if it throws, Publish has not run and the content is as before.
    CatalogFiles files = ReadCatalog(path);
    Log::Debug("The catalog has been successfully downloaded");
    Publish(path, std::move(files));
    Log::Debug("The catalog has been successfully initialized");
    co_return;
}

Task<> AssetManager::UpdateCatalog() {
    // Reads each pack again in full; Publish then returns early for those whose files are the
    // same.
    for (const std::string& path : catalogs.Keys()) Publish(path, ReadCatalog(path));
    co_return;
}

AssetManager::CatalogFiles AssetManager::ReadCatalog(const std::string& path) {
    const std::filesystem::path folder = Content::Root() / path;
    // An empty path would name the content root itself and take all of it for a pack.
    if (path.empty() || !std::filesystem::is_directory(folder))
        throw IOException("There is no catalog at \"" + path + "\".");
    CatalogFiles files;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (!file.is_regular_file()) continue;
        const std::string text = Files::Read(file.path().string());
        // The parsed node is dropped; the call matters for a failure it may raise, which then
        // comes before anything is published.
        if (file.path().extension() == ".yaml") ContentNode::Parse(text, file.path().string());
        // The name is relative to the pack and has forward slashes: "ui/shop.yaml" for that file
        // in any pack folder.
        files[file.path().lexically_relative(folder).generic_string()] = text;
    }
    return files;
}

void AssetManager::Publish(const std::string& path, CatalogFiles files) {
    // Creates the entry on first use, so even a pack without files is known to UpdateCatalog and
    // gets read again.
    CatalogFiles& published = catalogs[path];
    if (files == published) return;
    // Files that have gone from the pack are handed over once more with empty text.
    for (const auto& [name, text] : published) {
        if (!files.contains(name)) Content::AddFile(name, "");
    }
    for (const auto& [name, text] : files) Content::AddFile(name, text);
    // Stored last, since the loops above need the old set to tell what has gone.
    published = std::move(files);
}

void DlcCatalogDefinition::Describe(TypeBuilder<DlcCatalogDefinition> type) {
    type.Fields(FIELD(Identifier), FIELD(LoadPath), FIELD(IsRetrievedOnStart));
}

void CatalogsConfig::Describe(TypeBuilder<CatalogsConfig> type) {
    type.Base<Asset>().Fields(FIELD(Catalogs));
}

Task<> CatalogsManager::Initialize() {
    assetManager = CommonLocator::Get<IAssetManager>();
    CommonLocator::Register<ICatalogsManager>(this);
    return CompletedTask();
}

// Without a config this ends quietly, as RetrieveCatalogsConfig has already logged it.
Task<> CatalogsManager::LoadOnStartCatalogsAsync() {
    const auto config = RetrieveCatalogsConfig();
    if (!config) co_return;
    std::vector<Task<>> loads;
    for (const DlcCatalogDefinition& catalog : config->Catalogs) {
        if (catalog.IsRetrievedOnStart) loads.push_back(assetManager->LoadCatalog(catalog.LoadPath));
    }
    // The loads are gathered first and awaited together.
    co_await WhenAll(loads);
}

Task<> CatalogsManager::LoadCatalogAsync(std::string identifier) {
    const auto config = RetrieveCatalogsConfig();
    if (!config) co_return;
    // If several entries share an identifier, the first in the config is taken.
    const auto catalog = std::ranges::find(config->Catalogs, identifier, &DlcCatalogDefinition::Identifier);
    if (catalog == config->Catalogs.end()) throw KeyNotFoundException("There is no catalog \"" + identifier + "\".");
    co_await assetManager->LoadCatalog(catalog->LoadPath);
}

Ref<CatalogsConfig> CatalogsManager::RetrieveCatalogsConfig() {
    const std::string folder(CatalogsConstants::CONFIG_RUNTIME_PATH);
    // The key comes out as "Settings/Catalogs/CatalogsConfig". It is looked up on each call, not
    // kept in the manager.
    const auto config = Assets::Load<CatalogsConfig>(folder + "/" + std::string(CatalogsConstants::CONFIG_NAME));
    if (!config) Log::Error("Missing a Catalogs config at \"" + folder + "\" path.");
    return config;
}

}  // namespace Quorvel
