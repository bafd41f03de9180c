// What callers ask of the pool manager. Due times are absolute, in seconds of game time.
#pragma once

#include <functional>

#include "data/assets/Poolable.h"
#include "platform/assets/Asset.h"

namespace Quorvel {

struct ACategoryData {
    /// "Default" while the category is blank.
    std::string CategoryKey() const;

    std::string AssetKey;
    std::string Category;
};

using ICategoryData = ACategoryData;

struct ReleaseData : ACategoryData {
    explicit ReleaseData(std::string assetKey, std::string categoryKey = {})
        : ACategoryData{std::move(assetKey), std::move(categoryKey)} {}
};

struct SpawnData : ACategoryData {
    SpawnData(std::string assetKey, Vector3 position, Quaternion rotation, Ref<Transform> parentTransform = nullptr,
              std::string categoryKey = {});
    SpawnData(std::string assetKey, Ref<Transform> parentTransform, bool instantiateInWorldSpace = false,
              bool trackHandle = true, std::string categoryKey = {});

    Vector3 Position;
    Quaternion Rotation;
    Ref<Transform> ParentTransform;
    bool InstantiateInWorldSpace = false;
    bool TrackHandle = false;
};

struct DelayedSpawnData : SpawnData {
    DelayedSpawnData(SpawnData request, float delaySeconds);

    std::function<void()> TimesUp;
    /// The due time.
    float Delay = 0;
};

struct DespawnData {
    Ref<Poolable> Instance;
    std::string Category;
};

using IDespawnData = DespawnData;

struct DespawnerData : DespawnData {
    /// The due time.
    float LifeSpan = 0;
};

struct PoolableSetting {
    static void Describe(TypeBuilder<PoolableSetting> type);

    std::string AssetKey;
    int16_t PreloadCount = 0;
    std::string CategoryKey;
};

/// What the pool makes ahead of time.
class PoolableSettingsScriptableObject final : public Asset {
public:
    static void Describe(TypeBuilder<PoolableSettingsScriptableObject> type);

    std::vector<PoolableSetting> PoolableSettings;
};

}  // namespace Quorvel
