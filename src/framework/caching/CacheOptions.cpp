/*
 * Fills cache options from configuration and hands them out by cache name. Caches hold on to their
 * options objects, so a refill changes those objects instead of replacing them. One mutex covers
 * both the refill and the lookup of the name table.
 */
#include "framework/caching/CacheOptions.h"

#include "framework/serialization/CustomTable.h"

namespace Quorvel {

CacheOptions::CacheOptions(TimeSpan expiration, bool slidingExpiration, bool disposeDisposable, bool enabled)
    : enabled(enabled),
      expiration(expiration),
      slidingExpiration(slidingExpiration),
      disposeDisposable(disposeDisposable) {}

void CacheOptions::FillFrom(const CustomTable& table) {
    enabled = table.GetBoolean("enabled", true);
    expiration = table.GetTimeSpan("expiration", TimeSpan::Zero);
    slidingExpiration = table.GetBoolean("slidingExpiration", true);
    disposeDisposable = table.GetBoolean("disposeDisposable", true);
}

void CachingOptions::FillFrom(const CustomTable& table) {
    const std::lock_guard lock(mutex);
    const Ref<CustomTable> empty = CustomTable::Empty();
    for (const auto& [name, value] : table) {
        // A new name gets a null reference here, which the next line replaces; a known name keeps
        // its object.
        Ref<CacheOptions>& options = caches[name];
        if (!options) options = Make<CacheOptions>();
        const Ref<CustomTable> section = table.GetTable(name);
        options->FillFrom(section ? *section : *empty);
    }
    // A dropped name is reset, not erased, because a cache may still hold its object. If "users"
    // leaves the table, its expiration returns to zero.
    for (const auto& [name, options] : caches) {
        if (!table.ContainsKey(name)) options->FillFrom(*empty);
    }
}

Ref<CacheOptions> CachingOptions::Get(const std::string& name, Ref<CacheOptions> defaultOptions) {
    const std::lock_guard lock(mutex);
    if (const auto found = caches.find(name); found != caches.end()) return found->second;
    if (defaultOptions) return defaultOptions;
    auto created = Make<CacheOptions>();
    created->FillFrom(*CustomTable::Empty());
    // Kept so that the next Get returns the same object and FillFrom can update it.
    caches.emplace(name, created);
    return created;
}

}  // namespace Quorvel
