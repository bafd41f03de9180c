// The game's way to assets and templates by key; find it with CommonLocator. An unknown key gives none. Content is
// local, so these tasks end inside the call unless a test puts a slower manager in its place. Main thread only.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "data/assets/Fwd.h"
#include "platform/scene/Transform.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Proof that a key exists.
struct ResourceLocation final : Object {
    explicit ResourceLocation(std::string key) : PrimaryKey(std::move(key)) {}

    std::string PrimaryKey;
};

class IAssetManager : public virtual Object {
public:
    using Instance = Task<Ref<SceneObject>>;
    using InstanceCallback = std::function<void(Ref<SceneObject>)>;

    /// T is an asset class, SceneObject for a template, or a component on a template's root.
    template <class T>
    Task<Ref<T>> LoadAssetAsync(std::string addressableName) {
        co_return As<T>(co_await Load({&typeid(T), &Fits<T>}, std::move(addressableName)));
    }
    template <class T>
    Task<> LoadAssetAsync(std::string addressableName, std::function<void(Ref<T>)> onLoadCompleted) {
        onLoadCompleted(co_await LoadAssetAsync<T>(std::move(addressableName)));
    }
    /// The holder is done with a loaded asset.
    virtual void ReleaseAsset(const Ref<Object>& asset) = 0;

    Instance InstantiateAsync(SpawnData spawnData);
    Instance InstantiateAsync(std::string addressableName, Vector3 position, Quaternion rotation,
                              Ref<Transform> parent = nullptr);
    Task<> InstantiateAsync(std::string addressableName, Vector3 position, Quaternion rotation,
                            InstanceCallback onInstantiateCompleted, Ref<Transform> parent = nullptr);
    Instance InstantiateAsync(Ref<ResourceLocation> location, Vector3 position, Quaternion rotation,
                              Ref<Transform> parent = nullptr);

    // The copy keeps the template's local pose, or with `instantiateInWorldSpace` has it as its world pose.
    Instance InstantiateAsyncUnderParent(SpawnData spawnData);
    Instance InstantiateAsyncUnderParent(std::string addressableName, Ref<Transform> parent);
    Task<> InstantiateAsyncUnderParent(std::string addressableName, Ref<Transform> parent,
                                       InstanceCallback onInstantiateCompleted);
    Instance InstantiateAsyncUnderParent(Ref<ResourceLocation> location, Ref<Transform> parent,
                                         bool instantiateInWorldSpace = false, bool trackHandle = true);

    /// Destroys an object that was made here and tracked. False, with nothing done, for any other.
    virtual bool ReleaseInstance(const Ref<SceneObject>& instance) = 0;

    /// Logs an unknown key and gives none.
    virtual Task<Ref<ResourceLocation>> GetIResourceLocationByAssetProviderID(std::string addressableName) = 0;
    virtual void ReleaseResourceLocationByKey(const std::string& key) = 0;
    /// The locations of every asset that a set key names, in the set's order; none for a key that names no set.
    virtual Task<std::vector<Ref<ResourceLocation>>> LoadResourceLocationsAsync(std::string setKey);
    /// Loads the assets of class T at the locations; one that is missing or of another class is left out.
    template <class T>
    Task<std::vector<Ref<T>>> LoadAssetsAsync(std::vector<Ref<ResourceLocation>> locations) {
        std::vector<Ref<T>> assets;
        for (const auto& location : locations) {
            if (!location) continue;
            if (auto asset = co_await LoadAssetAsync<T>(location->PrimaryKey)) assets.push_back(std::move(asset));
        }
        co_return assets;
    }

    /// Adds a content pack: a folder laid out like content/. One that cannot be read fails and adds nothing.
    virtual Task<> LoadCatalog(std::string path) = 0;
    /// Takes over what has changed in the packs that are loaded.
    virtual Task<> UpdateCatalog() = 0;

protected:
    struct AssetKind {
        const std::type_info* Type;
        bool (*Fits)(Object*);
    };

    struct Placement {
        enum class Mode { GivenPose, TemplateLocalPose, TemplateWorldPose };

        Mode Pose;
        Ref<Transform> Parent;
        bool Tracked = true;
        Vector3 Position;
        Quaternion Rotation;
    };

    virtual Task<Ref<Object>> Load(AssetKind kind, std::string key) = 0;
    virtual Instance Create(Ref<ResourceLocation> location, Placement placement) = 0;

private:
    template <class T>
    static bool Fits(Object* object) {
        return dynamic_cast<T*>(object) != nullptr;
    }
};

}  // namespace Quorvel
