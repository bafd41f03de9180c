// The application's own cache from text to object, held by the service container and reached through CacheHelper.
// Keys ignore letter case, and every entry has its own expiration mode, interval and removal handler.
#pragma once

#include "framework/caching/Cache.h"
#include "framework/core/CommonLocator.h"

namespace Quorvel {

using CustomCacheBase = Cache<std::string, Ref<Object>, IgnoreCaseKeys>;

class CustomCache : public CustomCacheBase, public virtual ISingleton {
public:
    /// An entry whose access time is the second at which it falls due.
    class CustomCacheEntry final : public CacheEntry {
    public:
        CustomCacheEntry(const std::string& key, Ref<Object> value, int32_t seconds, CacheExpiration mode,
                         int32_t interval, RemovedHandler removed);

        /// A store: the due second is t plus the interval for a sliding entry, t otherwise.
        void SetAccess(int32_t second) override;
        /// A read moves only a sliding entry, and records the last read of one that never expires.
        void Renew(int32_t second) override;

        std::atomic<CacheExpiration> Mode;
        /// Whole seconds.
        std::atomic<int32_t> Interval;
        /// Guarded by the cache's lock.
        RemovedHandler Removed;
    };

    explicit CustomCache(std::string name = "default");

    /// Creates the expiry queue, once; CacheHelper calls it whenever it reaches the cache anew.
    void Initialize();
    /// Replaces the value of a key that is present. A new key with an expiring mode needs an interval above zero.
    void Add(const std::string& key, Ref<Object> value, TimeSpan interval, CacheExpiration expiration,
             RemovedHandler handler = {});
    using CustomCacheBase::Add;

    /// {"count":..,"queue":..}
    std::string ToString() const override;
    using CustomCacheBase::ToString;

protected:
    /// After the cache-wide handler and the disposal, an expired entry's own handler, once.
    bool RemoveInternal(const std::string& key, Ref<CacheEntry> entry, CacheEntryReason reason, bool dispose) override;
};

}  // namespace Quorvel
