#include "battle/factories/GamePoolManager.h"

#include "battle/factories/PreBattleAnalysis.h"
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Waits.h"

namespace Tarnwick {

Task<> GamePoolManager::PreloadFromAnalysis() {
    const auto stopwatch = Stopwatch::StartNew();
    // A blast fells a few hundred at most; their bars wait here without the frame growing the list.
    waiting.reserve(512);
    // Room for any key, so that filing an object of another kind takes no memory in a frame.
    lastFiledKey.reserve(128);
    std::vector<Task<>> loads;
    for (const auto& key : PreloadAnalysis->assetsToPreload.Keys()) loads.push_back(PreloadAsset(key));
    co_await WhenAll(loads);
    Log::Debug(Format("Battle loading: entity assets loading time {0}", stopwatch.ElapsedMilliseconds()));
}

GamePoolManager::Pool& GamePoolManager::GetPool(const std::string& key) {
    if (Pool* pool = pools.Find(key)) return *pool;
    Log::Debug("Creating new pool for key " + key);
    return pools[key];
}

GamePoolManager::Pool& GamePoolManager::PoolToFileIn(const std::string& key) {
    if (!lastFiledPool || key != lastFiledKey) {
        lastFiledPool = &GetPool(key);
        lastFiledKey = key;
    }
    return *lastFiledPool;
}

Task<> GamePoolManager::PreloadAsset(std::string key) {
    const auto loaded = co_await CommonLocator::Get<IAssetManager>()->LoadAssetAsync<SceneObject>(key);
    const auto source = loaded ? loaded->GetComponent<Poolable>() : nullptr;
    if (!source) {
        Log::Error("Failed to load poolable object " + key + (loaded ? " - not a poolable type" : " "));
        co_return;
    }
    Pool& pool = GetPool(key);
    if (!pool.Source) pool.Source = source;
}

Task<> GamePoolManager::LoadOnDemand(std::string key) {
    Log::Debug("Failed to find a requested asset " + key + " among preloaded assets");
    return PreloadAsset(std::move(key));
}

Ref<Poolable> GamePoolManager::Spawn(Pool& pool, const std::string& key, Vector3 position, Quaternion rotation,
                                     const Ref<Transform>& parent) {
    if (pool.Idle.empty() && firstWaiting < waiting.size()) DespawnDue(static_cast<int32_t>(waiting.size()));
    Ref<Poolable> instance;
    // An idle instance is gone if its parent was destroyed.
    while (!instance && !pool.Idle.empty()) {
        instance = std::move(pool.Idle.back());
        pool.Idle.pop_back();
    }

    if (instance) {
        // Its parts are asked for together rather than one after the other as it wakes, and the next one's while it
        // does: a wave's demons rest in their pool out of the cache, and wake by the dozen.
        instance->GetFootprint().AskFor();
        // Read in place: whether the next one is still there would be read from its far end.
        if (!pool.Idle.empty()) pool.Idle.back().GetEvenIfDestroyed()->GetFootprint().AskFor();
        instance->SetFiled(false);
        instance->GetTransform()->SetPositionAndRotation(position, rotation);
    } else {
        if (!pool.Source) throw KeyNotFoundException("There is no pooled template '" + key + "'.");
        instance = Instantiate(pool.Source, position, rotation, parent);
        Adopt(instance, key);
        instance->Spawn(key);
        // Its parts are at hand now, as they will be read when it is handed out again.
        if (!instance->IsDestroyed()) instance->GetFootprint().Note(*instance->GetSceneObject());
        return instance;
    }
    instance->Spawn(key);
    return instance;
}

void GamePoolManager::AskAheadFor(const std::string& key, int32_t count) const {
    const Pool* pool = pools.Find(key);
    if (!pool || count <= 0) return;
    // The idle stack is taken from its top.
    const size_t asked = std::min(static_cast<size_t>(count), pool->Idle.size());
    for (size_t i = pool->Idle.size() - asked; i < pool->Idle.size(); ++i) {
        // Read in place: whether it is still there would be read from its far end.
        pool->Idle[i].GetEvenIfDestroyed()->GetFootprint().AskFor();
    }
}

void GamePoolManager::Fill(const std::string& key, int32_t count) {
    const auto* demand = PreloadAnalysis ? PreloadAnalysis->assetsToPreload.Find(key) : nullptr;
    const Ref<Transform> parent = demand ? demand->Parent : nullptr;
    // Looked up each time: a new instance may take something from another pool, and so add one.
    for (Pool* pool = pools.Find(key); pool && pool->Source && std::ssize(pool->Idle) < count; pool = pools.Find(key)) {
        const Ref<Poolable> instance = Instantiate(pool->Source, parent);
        Adopt(instance, key);
        if (!instance->GetSceneObject()->IsActiveInHierarchy()) hiddenFills.push_back(instance);
        instance->AssignKey(key);
        Despawn(instance);
        instance->GetFootprint().Note(*instance->GetSceneObject());
    }
}

void GamePoolManager::SetUpHiddenFills() {
    for (const auto& instance : std::exchange(hiddenFills, {})) {
        const auto object = instance->GetSceneObject();
        const auto parent = object ? object->GetTransform()->GetParent() : nullptr;
        // Only an idle one, under a parent that is shown now; switched on for a moment, it sets itself up.
        if (!parent || object->IsActiveSelf() || !parent->GetSceneObject()->IsActiveInHierarchy()) continue;
        object->SetActive(true);
        object->SetActive(false);
        instance->GetFootprint().Note(*object);
    }
}

void GamePoolManager::Adopt(const Ref<Poolable>& instance, const std::string& key) {
    allExistingPoolables.push_back(instance);
    if (const auto managed = As<ManagedPoolable>(instance)) managed->SetPoolManager(this);
    if (prepareNew) prepareNew(*instance, key);
}

void GamePoolManager::Despawn(const Ref<Poolable>& poolable) {
    if (poolable->IsFiled()) return;
    poolable->Despawn();
    ReturnToPoolWithoutDisable(poolable);
}

void GamePoolManager::Despawn(std::span<Poolable* const> poolables) {
    // Each step of the asking goes one object further ahead than the next, so that what a step reads was asked for by
    // the one before, an object earlier.
    const auto count = std::ssize(poolables);
    for (ptrdiff_t next = -SwitchAheadSteps; next < count; ++next) {
        for (int step = 0; step < SwitchAheadSteps; ++step) {
            const ptrdiff_t ahead = next + SwitchAheadSteps - step;
            if (ahead >= 0 && ahead < count && poolables[ahead]) AskAheadForSwitch(*poolables[ahead], step);
        }
        // One may have been destroyed by the switching off of another.
        if (next >= 0 && poolables[next] && !poolables[next]->IsDestroyed()) Despawn(Ref<Poolable>(poolables[next]));
    }
}

void GamePoolManager::ReturnToPoolWithoutDisable(const Ref<Poolable>& poolable) {
    if (poolable->IsFiled() || poolable->AssignedKey().empty()) return;
    poolable->SetFiled(true);
    PoolToFileIn(poolable->AssignedKey()).Idle.push_back(poolable);
}

void GamePoolManager::DespawnSoon(const Ref<Poolable>& poolable) {
    if (poolable->IsFiled()) return;
    poolable->SetFiled(true);
    waiting.push_back(poolable);
}

void GamePoolManager::DespawnDue(int32_t count) {
    // Each has lain hidden for a frame or more, out of the cache. As in a batch's Despawn, each step of the asking goes
    // one object further ahead than the next, the first steps taken before the first goes.
    const size_t first = firstWaiting;
    const ptrdiff_t limit = count;
    const auto askAhead = [&](ptrdiff_t next) {
        for (int step = 0; step < SwitchAheadSteps; ++step) {
            const ptrdiff_t ahead = next + SwitchAheadSteps - step;
            if (ahead < 0 || ahead >= limit || first + static_cast<size_t>(ahead) >= waiting.size()) continue;
            // Read in place: whether it is still there would be read from its far end.
            if (const Poolable* poolable = waiting[first + static_cast<size_t>(ahead)].GetEvenIfDestroyed()) {
                AskAheadForSwitch(*poolable, step);
            }
        }
    };
    for (ptrdiff_t next = -SwitchAheadSteps; next < 0; ++next) askAhead(next);
    for (ptrdiff_t next = 0; count > 0 && firstWaiting < waiting.size(); --count, ++next) {
        askAhead(next);
        const Ref<Poolable> poolable = std::move(waiting[firstWaiting++]);
        // Destroyed with its parent meanwhile.
        if (!poolable) continue;
        poolable->Despawn();
        if (!poolable->AssignedKey().empty()) PoolToFileIn(poolable->AssignedKey()).Idle.push_back(poolable);
    }
    if (firstWaiting < waiting.size()) return;
    waiting.clear();
    firstWaiting = 0;
}

Task<> GamePoolManager::Clear() {
    auto share = Stopwatch::StartNew();
    int32_t deletedInFrame = 0;
    int32_t deletedInTotal = 0;
    while (!allExistingPoolables.empty()) {
        const Ref<Poolable> instance = std::move(allExistingPoolables.back());
        allExistingPoolables.pop_back();
        if (!instance) continue;

        DestroyNow(instance->GetSceneObject());
        ++deletedInFrame;
        ++deletedInTotal;
        if (share.ElapsedMilliseconds() > MAX_MS_PER_FRAME_DURING_SHUTDOWN) {
            Log::Debug(Format("Deleting {0} pooled objects", std::exchange(deletedInFrame, 0)));
            co_await NextFrame();
            share.Restart();
        }
    }

    waiting.clear();
    firstWaiting = 0;
    for (auto& [key, pool] : pools) {
        pool.Idle.clear();
        if (pool.Source) CommonLocator::Get<IAssetManager>()->ReleaseAsset(pool.Source->GetSceneObject());
    }
    Log::Debug(Format("Deleted total {0} pooled objects", deletedInTotal));
}

}  // namespace Tarnwick
