/*
 * Hands out an idle object when the store has one for the request, and otherwise has the asset
 * manager make a new one. Timed requests wait in two lists that OnUpdate serves: an expired
 * lifetime goes back through File, while a passed delay only sets a flag that lets the waiting
 * spawn go on. Despawning, expiry and preloading all end in File. Initialize must run first, as it
 * creates the store and both lists.
 */
#include "data/assets/PoolManager.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Diagnostics.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

void LogFailure(const CategoryBinding::Result& result, LogSite site = LogSite::Current()) {
    if (result.HasError()) Log::Error(result.Error, {}, {}, site);
}

/// Takes the entries that are due out of the list, newest first.
template <class Entry>
std::vector<Entry> TakeDue(std::vector<Entry>& entries, float Entry::* dueTime) {
    // The due entries leave the list before the caller acts on them, so an action that adds an
    // entry does not disturb the loop. With due times 3, 9 and 5 added in that order, a call at 6
    // gives 5, then 3, and keeps 9.
    const auto isDue = [&](const Entry& entry) { return entry.*dueTime <= FrameTime::Now(); };
    std::vector<Entry> due;
    std::copy_if(entries.rbegin(), entries.rend(), std::back_inserter(due), isDue);
    std::erase_if(entries, isDue);
    return due;
}

}  // namespace

void Despawner::Update() {
    for (const DespawnerData& entry : TakeDue(itemsForDespawn, &DespawnerData::LifeSpan)) despawnAction(entry);
}

void DelayedSpawner::Update() {
    for (const DelayedSpawnData& entry : TakeDue(itemsForSpawn, &DelayedSpawnData::Delay)) entry.TimesUp();
}

void PoolManager::Describe(TypeBuilder<PoolManager> type) {
    type.Base<Behaviour>().Fields(FIELD(settingsName).With(HoldsAssetKey{}));
}

Task<> PoolManager::Initialize() {
    CommonLocator::Register<IPoolManager>(this);
    // An expired lifetime takes the same path as Despawn, with the category its request named.
    despawner = std::make_unique<Despawner>([this](const DespawnerData& entry) { File(entry); });
    delayedSpawner = std::make_unique<DelayedSpawner>();
    assetManager = CommonLocator::Get<IAssetManager>();
    categoryBinding.emplace(assetManager);
    if (!assetManager) {
        Diagnostics::Error(
            "AssetManager could not be found, please make sure, that asset manager is initialized in the CommonLocator "
            "before PoolingManager");
    }
    return CompletedTask();
}

CategoryBinding& PoolManager::Store() {
    // A call that comes before Initialize fails here with a clear message instead of reading an
    // empty optional.
    if (!categoryBinding) throw InvalidOperationException("The pool manager is not initialised.");
    return *categoryBinding;
}

void PoolManager::OnUpdate() {
    // Both are null until Initialize has run. Lifetimes are served first, so expired objects are
    // handed back before a delayed spawn that falls due in the same update looks for an idle one.
    if (despawner) despawner->Update();
    if (delayedSpawner) delayedSpawner->Update();
}

Task<Ref<Poolable>> PoolManager::Spawn(SpawnData request, Use use, Finder find) {
    const Ref<Poolable> idle = Store().Dequeue(request).Data;
    if (idle && use == Use::AtPosition) co_return co_await SetupPoolableBeforeSpawnOnPosition(request, idle, find);

    if (idle) {
        co_return use == Use::Cache ? SetupPoolableBeforeCacheUnderParent(request, *idle, find)
                                    : SetupPoolableBeforeSpawnUnderParent(request, *idle, find);
    }
    // The asset manager gets the whole request and places the new object itself, so none of the
    // setup steps for idle objects run on this path.
    const auto instance = co_await (use == Use::AtPosition ? assetManager->InstantiateAsync(request)
                                                           : assetManager->InstantiateAsyncUnderParent(request));
    const Ref<Poolable> poolable = AdoptNew(instance, request.AssetKey, find);
    // A Cache request stops at the key that AdoptNew assigned, so OnSpawn does not run for it.
    if (poolable && use != Use::Cache) poolable->Spawn(request.AssetKey);
    co_return poolable;
}

Task<Ref<Poolable>> PoolManager::SpawnTimed(DelayedSpawnData request, Timing timing, Finder find) {
    if (timing == Timing::Lifetime) {
        const auto poolable = co_await Spawn(request, Use::AtPosition, find);
        // Delay is already a due time, fixed when the request was built, so loading uses up part
        // of the lifetime: 3 s asked for at 10 s end at 13 s, even if the object appears only at
        // 11 s.
        despawner->AddPoolable({{poolable, request.Category}, request.Delay});
        co_return poolable;
    }
    if (timing == Timing::LaterUnderParent) {
        co_await WaitUntilDue(request);
        co_return co_await Spawn(request, Use::UnderParent, find);
    }
    // The object is taken before the wait, so the loading of a new one falls into the delay and
    // not after it. The caller's component type is looked up only once the delay is over.
    Ref<Poolable> reserved = Store().Dequeue(request).Data;
    if (!reserved) {
        reserved = co_await InstantiateAsyncInternal(request);
        if (reserved) CategoryBinding::Park(*reserved, GetTransform());
    }
    co_await WaitUntilDue(request);
    co_return co_await SetupPoolableBeforeSpawnOnPosition(request, reserved, find);
}

Task<> PoolManager::WaitUntilDue(DelayedSpawnData request) {
    // The flag is shared because this function returns before either user is done with it: the
    // list entry sets it, and the returned wait reads it.
    const auto isDue = std::make_shared<bool>(false);
    request.TimesUp = [isDue] { *isDue = true; };
    delayedSpawner->AddPoolable(std::move(request));
    return WaitUntil([isDue] { return *isDue; });
}

Ref<Poolable> PoolManager::GetPoolableComponent(const SceneNode& source, Finder find) const {
    // The store holds plain Poolables, so find looks on the same object for the component type
    // this caller asked for.
    const Ref<Poolable> poolable = find(source);
    if (!poolable) Log::Error("This {Name} GetComponent is null", GetName());
    return poolable;
}

Ref<Poolable> PoolManager::AdoptNew(const Ref<SceneObject>& instance, const std::string& assetKey, Finder find) const {
    if (!instance) {
        Log::Error("Failed to instantiate addressable asset: {SpawnDataAssetKey}", assetKey);
        return nullptr;
    }
    const Ref<Poolable> poolable = GetPoolableComponent(*instance, find);
    if (!poolable) {
        Log::Error("Addressable asset under key: {SpawnDataAssetKey} does not have Poolable component attached",
                   assetKey);
        return nullptr;
    }
    // The key is set even if no spawn follows, because Despawn later gives it back as the key to
    // file the object under.
    poolable->AssignKey(assetKey);
    return poolable;
}

Task<Ref<Poolable>> PoolManager::InstantiateAsyncInternal(SpawnData request) {
    co_return AdoptNew(co_await assetManager->InstantiateAsync(request), request.AssetKey, &Find<Poolable>);
}

Task<Ref<Poolable>> PoolManager::SetupPoolableBeforeSpawnOnPosition(SpawnData request, Ref<Poolable> idle,
                                                                    Finder find) {
    const Ref<Poolable> poolable = GetPoolableComponent(*idle, find);
    if (!poolable) co_return nullptr;
    // OnSpawn runs before the object moves, so a hook that reads the position here still sees the
    // old place.
    poolable->Spawn(request.AssetKey);
    const Ref<Transform> transform = poolable->GetTransform();
    transform->SetParent(request.ParentTransform);
    transform->SetLocalScale(Vector3::One);
    transform->SetPositionAndRotation(request.Position, request.Rotation);

    // What woke up with the object may move it in this frame.
    co_await AfterLateUpdate();
    // The object may be destroyed during the wait, hence the second test. The request is held by
    // value so that it outlasts the wait.
    if (transform) transform->SetPositionAndRotation(request.Position, request.Rotation);
    co_return poolable;
}

Ref<Poolable> PoolManager::PlaceUnderParent(const SpawnData& request, const Poolable& idle, Finder find) const {
    const Ref<Poolable> poolable = GetPoolableComponent(idle, find);
    if (!poolable) return nullptr;
    Transform* transform = poolable->GetTransform();
    // The parent comes first, since local values are measured against it: under a parent at (5, 0,
    // 0), local zero is that same point.
    transform->SetParent(request.ParentTransform);
    transform->SetLocalScale(Vector3::One);
    transform->SetLocalPosition(Vector3::Zero);
    return poolable;
}

Ref<Poolable> PoolManager::SetupPoolableBeforeSpawnUnderParent(const SpawnData& request, const Poolable& idle,
                                                               Finder find) const {
    const Ref<Poolable> poolable = PlaceUnderParent(request, idle, find);
    // Here, unlike in the spawn at a position, the object already stands in its place when OnSpawn
    // runs.
    if (poolable) poolable->Spawn(request.AssetKey);
    return poolable;
}

Ref<Poolable> PoolManager::SetupPoolableBeforeCacheUnderParent(const SpawnData& request, const Poolable& idle,
                                                               Finder find) const {
    const Ref<Poolable> poolable = PlaceUnderParent(request, idle, find);
    if (poolable) poolable->AssignKey(request.AssetKey);
    return poolable;
}

void PoolManager::File(const DespawnData& despawnData) {
    // A refusal by the store is logged under "Despawn", whichever path led here.
    LogFailure(Store().AddToCategory(despawnData, GetTransform()), LogSite::Current("Despawn"));
}

Task<> PoolManager::Preload() {
    const auto settings = co_await assetManager->LoadAssetAsync<PoolableSettingsScriptableObject>(settingsName);
    if (!settings) {
        Log::Error("poolable settings scriptable object is null");
        co_return;
    }
    std::vector<Task<>> stocking;
    // The entries are stocked side by side and awaited together. A count of 0 or less makes
    // nothing and logs nothing here, as the loop in Stock does not run.
    for (const PoolableSetting& setting : settings->PoolableSettings)
        stocking.push_back(Stock(setting.AssetKey, setting.PreloadCount));
    co_await WhenAll(stocking);
}

Task<> PoolManager::Preload(PoolableSetting poolableSetting) {
    // The count is checked first, so a setting with a bad count and a blank key logs only the
    // count.
    if (poolableSetting.PreloadCount <= 0) {
        Log::Error("poolable settings preload count is 0 or negative number");
    } else if (Text::IsBlank(poolableSetting.AssetKey)) {
        Log::Error("poolable settings asset key is null or white space");
    } else {
        co_await Stock(poolableSetting.AssetKey, poolableSetting.PreloadCount);
    }
}

Task<> PoolManager::Stock(std::string assetKey, int count) {
    const SpawnData request(assetKey, GetTransform()->GetPosition(), GetTransform()->GetRotation(), GetTransform());
    for (int made = 0; made < count; ++made) {
        // The loop counts attempts: with a count of 3 and one failure, two objects are filed.
        if (const auto poolable = co_await InstantiateAsyncInternal(request)) File({poolable});
    }
}

void PoolManager::ReleaseAsset(const ICategoryData& categoryData) {
    LogFailure(Store().ReleaseAsset(categoryData));
}

void PoolManager::ReleaseAssets(const ICategoryData& categoryData) {
    LogFailure(Store().ReleaseAssets(categoryData));
}

void PoolManager::ReleaseCategory(const std::string& categoryKey) {
    LogFailure(Store().ReleaseCategory(categoryKey));
}

void PoolManager::ReleaseCategories(const std::vector<std::string>& categoryKeys) {
    // Each category has its own result, so one failure does not hide another.
    for (const auto& result : Store().ReleaseCategories(categoryKeys)) LogFailure(result);
}

}  // namespace Quorvel
