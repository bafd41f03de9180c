/*
 * Finds or makes the one shared CustomCache and forwards each operation to it. Cache() is the way
 * in: it returns the remembered cache while that is alive, and otherwise takes one from the
 * container, initializes it and registers it with CacheFactory. The prefix operations build on a
 * list of matching keys taken beforehand.
 */
#include "framework/caching/CacheHelper.h"

#include <mutex>

#include "framework/caching/CacheFactory.h"
#include "framework/core/InstanceProvider.h"
#include "framework/texts/StringExtensions.h"

namespace Quorvel {
namespace {

struct Held {
    std::mutex mutex;
    // Weak, so this reference alone does not keep the cache alive; guarded by the mutex.
    Weak<CustomCache> cache;
};

Held& Shared() {
    [[clang::no_destroy]] static Held held;
    return held;
}

}  // namespace

Ref<CustomCache> CacheHelper::Cache() {
    Held& held = Shared();
    // Held until the cache is initialized and registered, so other threads wait for a finished
    // one. The mutex is not recursive: nothing run during creation may call Cache() on the same
    // thread.
    const std::lock_guard lock(held.mutex);
    if (Ref<CustomCache> known = held.cache.Lock()) return known;
    if (!InstanceProvider::IsReady()) {
        throw ApplicationException("Cannot create 'CustomCache' instance before Application.OnPrepare() is not done!");
    }
    const auto cache = InstanceProvider::Get<CustomCache>();
    held.cache = cache;
    cache->Initialize();
    CacheFactory::Caches().Add(cache->Name(), cache);
    return cache;
}

int CacheHelper::Count() {
    return Cache()->Count();
}

std::vector<std::string> CacheHelper::Keys() {
    return Cache()->Keys().ToVector();
}

void CacheHelper::Add(const std::string& key, Ref<Object> value) {
    // A zero interval is accepted for a new key only because the mode is None; an expiring mode
    // would throw.
    Cache()->Add(key, std::move(value), TimeSpan::Zero, CacheExpiration::None);
}

void CacheHelper::Add(const std::string& key, Ref<Object> value, TimeSpan expiration, CacheExpiration type,
                      CustomCache::RemovedHandler handler) {
    Cache()->Add(key, std::move(value), expiration, type, std::move(handler));
}

bool CacheHelper::Contains(const std::string& key) {
    return Cache()->Contains(key);
}

Ref<Object> CacheHelper::GetValue(const std::string& key) {
    return Cache()->GetValue(key);
}

std::vector<std::string> CacheHelper::FindKeyStartWith(const std::string& keyPrefix) {
    std::vector<std::string> found;
    for (const std::string& key : Cache()->Keys()) {
        if (StringHelper::StartsWith(key, keyPrefix)) found.push_back(key);
    }
    return found;
}

std::map<std::string, Ref<Object>> CacheHelper::FindStartWith(const std::string& keyPrefix) {
    std::map<std::string, Ref<Object>> found;
    const Ref<CustomCache> cache = Cache();
    for (const std::string& key : FindKeyStartWith(keyPrefix)) {
        Ref<Object> value;
        // Another thread may remove a key after the list was taken; such a key is left out.
        if (cache->TryGetValue(key, value)) found.emplace(key, std::move(value));
    }
    return found;
}

bool CacheHelper::Remove(const std::string& key) {
    return Cache()->Remove(key, true);
}

bool CacheHelper::RemoveStartWith(const std::string& keyPrefix) {
    // The keys are collected first, so removal does not disturb the sequence being walked. An
    // empty prefix matches nothing and therefore removes nothing.
    const std::vector<std::string> keys = FindKeyStartWith(keyPrefix);
    for (const std::string& key : keys) Remove(key);
    return !keys.empty();
}

void CacheHelper::Clear() {
    // Works on a copy of the keys, so a key added during the loop can remain.
    for (const std::string& key : Keys()) Remove(key);
}

void CacheHelper::Destroy() {
    Held& held = Shared();
    Ref<CustomCache> cache;
    {
        const std::lock_guard lock(held.mutex);
        cache = held.cache.Lock();
        held.cache = nullptr;
    }
    // Runs after the lock is released, so code called by the disposal can use Cache() without
    // blocking on this mutex.
    if (cache) cache->Dispose();
}

}  // namespace Quorvel
