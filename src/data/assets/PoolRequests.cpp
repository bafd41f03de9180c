/*
 * Brings what callers pass into the form the pool works with. One SpawnData constructor fills
 * position and rotation, the other the instantiation flags, and each leaves the rest at its
 * defaults.
 */
#include "data/assets/PoolRequests.h"

#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

std::string ACategoryData::CategoryKey() const {
    return Text::IsBlank(Category) ? "Default" : Category;
}

SpawnData::SpawnData(std::string assetKey, Vector3 position, Quaternion rotation, Ref<Transform> parentTransform,
                     std::string categoryKey)
    : ACategoryData{std::move(assetKey), std::move(categoryKey)},
      Position(position),
      Rotation(rotation),
      ParentTransform(std::move(parentTransform)) {}

SpawnData::SpawnData(std::string assetKey, Ref<Transform> parentTransform, bool instantiateInWorldSpace,
                     bool trackHandle, std::string categoryKey)
    : ACategoryData{std::move(assetKey), std::move(categoryKey)},
      ParentTransform(std::move(parentTransform)),
      InstantiateInWorldSpace(instantiateInWorldSpace),
      TrackHandle(trackHandle) {}

// The clock is read here, not when the pool gets the request: one built at 12 s with a delay of
// 2.5 s falls due at 14.5 s, however late it is handed over.
DelayedSpawnData::DelayedSpawnData(SpawnData request, float delaySeconds)
    : SpawnData(std::move(request)), Delay(FrameTime::Now() + delaySeconds) {}

void PoolableSetting::Describe(TypeBuilder<PoolableSetting> type) {
    type.Fields(FIELD(AssetKey).With(HoldsAssetKey{}), FIELD(PreloadCount), FIELD(CategoryKey));
}

void PoolableSettingsScriptableObject::Describe(TypeBuilder<PoolableSettingsScriptableObject> type) {
    type.Base<Asset>().Fields(FIELD(PoolableSettings));
}

}  // namespace Quorvel
