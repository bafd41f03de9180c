// The pooled scene objects of one battle: visuals, weapons, bars, telegraphs, numbers and effects. The battle screen
// makes it, registers it with the world, and clears it after the battle.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "battle/world/Fwd.h"
#include "data/assets/Fwd.h"
#include "data/assets/Poolable.h"
#include "ecs/IECSService.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

struct PreBattleAnalysis;

class GamePoolManager final : public Component, public virtual IECSService {
public:
    /// Loads every template that PreloadAnalysis lists. No instances are made ahead of use.
    Task<> PreloadFromAnalysis();

    /// Ends inside the call when the template is loaded. An instance that is reused keeps its parent. Fails with
    /// KeyNotFoundException for a key that names no pooled template.
    /// A loaded template spawns with no coroutine, so that the key is not copied for one: the projectiles of a volley
    /// and the demons of a wave spawn by the dozen.
    template <class T>
    Task<Ref<T>> SpawnAsync(const std::string& assetName, Vector3 position, Quaternion rotation = {},
                            const Ref<Transform>& parentTransform = nullptr) {
        Pool& pool = GetPool(assetName);
        if (!pool.Source) return SpawnOnceLoaded<T>(assetName, position, rotation, parentTransform);
        try {
            return TaskFromResult(Cast<T>(Spawn(pool, assetName, position, rotation, parentTransform)));
        } catch (...) {
            return TaskFromException<Ref<T>>(std::current_exception());
        }
    }

    /// Whether the template under the key is loaded, so that TrySpawnLoaded would spawn it.
    bool IsLoaded(const std::string& assetName) const {
        const Pool* pool = pools.Find(assetName);
        return pool && pool->Source;
    }

    /// As SpawnAsync, at once and with no task, into `spawned`; false, and nothing spawned, while the template is not
    /// loaded. For what one frame spawns by the dozen, as a blast's numbers and drops.
    template <class T>
    bool TrySpawnLoaded(const std::string& assetName, Ref<T>& spawned, Vector3 position, Quaternion rotation = {},
                        const Ref<Transform>& parentTransform = nullptr) {
        Pool& pool = GetPool(assetName);
        if (!pool.Source) return false;
        spawned = Cast<T>(Spawn(pool, assetName, position, rotation, parentTransform));
        return true;
    }

    /// The instance at once when its template is loaded, as every template that the analysis names is; null when it is
    /// not, for SpawnAsync to load it. Starts no coroutine: one blast that fells a hundred demons starts a hundred
    /// bursts.
    template <class T>
    Ref<T> SpawnLoaded(const std::string& assetName, Vector3 position, Quaternion rotation = {}) {
        Ref<T> spawned;
        TrySpawnLoaded(assetName, spawned, position, rotation);
        return spawned;
    }

    /// Makes idle instances of a loaded template until its key has `count` of them, under the parent that the analysis
    /// names for it. For the loading: the battle's opening fields many units in one frame, which then build nothing.
    /// A key without a loaded template is left as it is.
    void Fill(const std::string& key, int32_t count);

    /// Lets the idle instances that a fill made under a parent then hidden, as the battle's interface is while it
    /// loads, make their first set-up, which an object makes when it is first shown: once the parent is shown, still
    /// behind the curtain, rather than in the battle's frame that first takes each of them.
    void SetUpHiddenFills();

    /// Runs on every instance as it is made, with the key of its pool, in the loading's fills and in the battle alike,
    /// before its first use.
    using Preparation = std::function<void(Poolable& instance, const std::string& key)>;
    void PrepareNewInstancesWith(Preparation prepare) { prepareNew = std::move(prepare); }

    /// Asks for the memory of the idle instances that the next `count` spawns under the key take, and returns at once:
    /// for spawns foreseen a frame ahead, whose instances rested out of the cache. A key with no pool asks for nothing.
    void AskAheadFor(const std::string& key, int32_t count) const;

    /// Switches the object off and files it among the idle ones. An object that is filed already is left as it is.
    void Despawn(const Ref<Poolable>& poolable);
    /// Despawns each in turn, as Despawn would one after the other, asking ahead for the memory of those further on:
    /// a level-up's sweep of the drops on the ground or the bodies of a crowd go back together, and each of them has
    /// lain idle long enough to have left the cache. A null one is passed over.
    void Despawn(std::span<Poolable* const> poolables);
    /// For an object that ends its own display.
    void ReturnToPoolWithoutDisable(const Ref<Poolable>& poolable);
    /// Despawns the object in a later frame, a few a frame in the order given: for what is out of sight already and
    /// plays no part in the battle, as the bars of a crowd that fell together. A spawn that finds its pool empty first
    /// takes back every one that is still waiting.
    void DespawnSoon(const Ref<Poolable>& poolable);
    /// Despawns up to `count` of those that wait, the oldest first. The battle's last system calls it each frame.
    void DespawnDue(int32_t count);

    /// Destroys every instance, in use or not, over as many frames as it takes.
    Task<> Clear();

    Ref<PreBattleAnalysis> PreloadAnalysis;

private:
    static constexpr int32_t MAX_MS_PER_FRAME_DURING_SHUTDOWN = 10;

    struct Pool {
        Ref<Poolable> Source;
        std::vector<Ref<Poolable>> Idle;  // A stack.
    };

    Pool& GetPool(const std::string& key);
    /// GetPool for an object going back: a batch of one kind finds its pool without working out the key's hash for
    /// each. The pools never move.
    Pool& PoolToFileIn(const std::string& key);
    Task<> PreloadAsset(std::string key);
    Task<> LoadOnDemand(std::string key);
    template <class T>
    Task<Ref<T>> SpawnOnceLoaded(std::string assetName, Vector3 position, Quaternion rotation,
                                 Ref<Transform> parentTransform) {
        co_await LoadOnDemand(assetName);
        co_return Cast<T>(Spawn(GetPool(assetName), assetName, position, rotation, parentTransform));
    }
    Ref<Poolable> Spawn(Pool& pool, const std::string& key, Vector3 position, Quaternion rotation,
                        const Ref<Transform>& parent);

    /// A new instance is registered, given this manager and prepared.
    void Adopt(const Ref<Poolable>& instance, const std::string& key);

    OrderedMap<std::string, Pool> pools;
    std::vector<Ref<Poolable>> allExistingPoolables;
    /// What the fills made under a hidden parent, not set up yet.
    std::vector<Ref<Poolable>> hiddenFills;
    Preparation prepareNew;
    /// Those that DespawnSoon took, filed already, from `firstWaiting` on.
    std::vector<Ref<Poolable>> waiting;
    size_t firstWaiting = 0;
    Pool* lastFiledPool = nullptr;
    std::string lastFiledKey;
};

/// A pooled object that can give itself back.
class ManagedPoolable : public Poolable {
public:
    void SetPoolManager(const Ref<IGamePoolManager>& manager) { poolManager = manager; }

protected:
    void ReturnToPool() { poolManager->Despawn(this); }

    Weak<IGamePoolManager> poolManager;
};

}  // namespace Tarnwick
