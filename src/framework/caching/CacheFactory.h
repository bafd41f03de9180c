// The registry of named caches: a name yields the same cache for as long as the registry holds it, and diagnostics
// list, clean and dispose of all of them from here.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "framework/caching/Cache.h"
#include "framework/collections/SyncTable.h"
#include "runtime/Errors.h"

namespace Quorvel {

class CacheFactory {
public:
    /// The cache already registered under the name, in any letter case, when it has these types; the options,
    /// handler and capacity are then not applied. With `preferSettingsOptions` (or without options) the section
    /// "caching" decides the options of the name, falling back to the given ones and then to defaults.
    template <class TKey, class TValue, class KeyRules = ExactKeys<TKey>>
    static Ref<Cache<TKey, TValue, KeyRules>> Create(
        const std::string& name, Ref<CacheOptions> options = nullptr,
        typename Cache<TKey, TValue, KeyRules>::RemovedHandler handler = {}, int capacity = 128,
        bool preferSettingsOptions = true) {
        using Typed = Cache<TKey, TValue, KeyRules>;
        if (name.empty()) throw ArgumentNullException("name");
        options = ResolveOptions(name, std::move(options), preferSettingsOptions);
        const std::lock_guard lock(CreationMutex());
        if (const Ref<ICache> existing = Caches().GetValue(name)) {
            if (Ref<Typed> typed = As<Typed>(existing)) return typed;
            ThrowOtherType(name, *existing);
        }
        auto created = Make<Typed>(name, std::move(options), std::move(handler), capacity);
        Caches().Add(name, created);
        return created;
    }
    template <class TKey, class TValue, class KeyRules = ExactKeys<TKey>>
    static Ref<Cache<TKey, TValue, KeyRules>> Create(
        const std::string& name, TimeSpan expiration,
        typename Cache<TKey, TValue, KeyRules>::RemovedHandler handler = {}, int capacity = 128,
        bool preferSettingsOptions = true) {
        return Create<TKey, TValue, KeyRules>(name, Make<CacheOptions>(expiration), std::move(handler), capacity,
                                              preferSettingsOptions);
    }

    static Ref<ICache> Get(const std::string& name);
    /// None also when the registered cache has other types.
    template <class TKey, class TValue, class KeyRules = ExactKeys<TKey>>
    static Ref<Cache<TKey, TValue, KeyRules>> Get(const std::string& name) {
        return As<Cache<TKey, TValue, KeyRules>>(Get(name));
    }

    static int Count() { return Caches().Count(); }
    static SyncTable<std::string, Ref<ICache>>& Caches();
    /// Each cache under its name, or under "Cache." and its name.
    static std::map<std::string, Ref<ICache>> GetState(bool prefix = false);
    static void Clean();
    static void Flush() {}
    /// Disposes of every cache and empties the registry; the caches go on working for those who hold them.
    static void Destroy();

private:
    static Ref<CacheOptions> ResolveOptions(const std::string& name, Ref<CacheOptions> options, bool preferSettings);
    [[noreturn]] static void ThrowOtherType(const std::string& name, const ICache& existing);
    static std::recursive_mutex& CreationMutex();
};

}  // namespace Quorvel
