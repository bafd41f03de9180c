// The application's own cache from text to object, held by the service container and reached through CacheHelper.
// Keys ignore letter case, and every entry has its own expiration mode, interval and removal handler.
#pragma once

#include "framework/caching/Cache.h"
#include "framework/core/CommonLocator.h"

namespace Quorvel {

/// A cache whose entries each carry an expiration mode, an interval and a removal handler of their own. Entries are
/// made only through its Add with a mode; the inherited Add can only update a key that is present.
template <class TKey, class TValue, class KeyRules = ExactKeys<TKey>>
class EntryModeCache : public Cache<TKey, TValue, KeyRules> {
    using Base = Cache<TKey, TValue, KeyRules>;

public:
    using typename Base::CacheEntry;
    using typename Base::RemovedHandler;

    /// An entry whose access time is the second at which it falls due.
    class ModeEntry final : public CacheEntry {
    public:
        ModeEntry(const TKey& key, TValue value, int32_t seconds, CacheExpiration mode, int32_t interval,
                  RemovedHandler removed)
            : CacheEntry(key, std::move(value), seconds + interval),
              Mode(mode),
              Interval(interval),
              Removed(std::move(removed)) {}

        /// A store: the due second is t plus the interval for a sliding entry, t otherwise.
        void SetAccess(int32_t second) override {
            this->AccessTime = Mode == CacheExpiration::Sliding ? second + Interval : second;
        }
        /// A read moves a sliding entry, and records the last read of one that never expires. An absolute entry
        /// keeps its due second: a read before the tick that queues it must not bring it forward.
        void Renew(int32_t second) override {
            if (Mode != CacheExpiration::Absolute) SetAccess(second);
        }

        std::atomic<CacheExpiration> Mode;
        /// Whole seconds.
        std::atomic<int32_t> Interval;
        /// Guarded by the cache's lock.
        RemovedHandler Removed;
    };

    /// Creates the expiry queue, once.
    void Initialize() {
        if (this->HasQueue()) return;
        this->CreateQueue();
        this->OnIntervalTimer();
    }

    /// Replaces the value, mode, interval and handler of a key that is present, without a handler call or a
    /// disposal. A new key with an expiring mode needs an interval above zero; without one it stays, never expiring.
    void Add(const TKey& key, TValue value, TimeSpan interval, CacheExpiration expiration,
             RemovedHandler handler = {}) {
        const auto seconds = static_cast<int32_t>(interval.Ticks() / TimeSpan::TicksPerSecond);
        const std::lock_guard lock(this->SyncRoot());
        if (const Ref<CacheEntry> found = this->FindLocked(key)) {
            auto& entry = static_cast<ModeEntry&>(*found);
            const int32_t dueBefore = entry.AccessTime;
            entry.Mode = expiration;
            entry.Interval = seconds;
            entry.SetAccess(this->CurrentSeconds());
            entry.Value = std::move(value);
            entry.Removed = std::move(handler);
            if (expiration != CacheExpiration::None && dueBefore <= 0) this->QueueInsert(found);
            return;
        }
        auto created =
            Make<ModeEntry>(key, std::move(value), this->CurrentSeconds(), expiration, seconds, std::move(handler));
        this->StoreLocked(key, created);
        if (expiration == CacheExpiration::None) return;
        if (interval <= TimeSpan::Zero) throw ArgumentNullException("interval");
        this->QueueInsert(std::move(created));
    }
    using Base::Add;

    /// {"count":..,"queue":..}
    std::string ToString() const override {
        const std::string count = "{\"count\":" + std::to_string(this->Count());
        return this->HasQueue() ? count + ",\"queue\":" + this->QueueText() + "}" : count + "}";
    }
    using Base::ToString;

protected:
    EntryModeCache(std::string name, int capacity)
        : Base(std::move(name), Make<CacheOptions>(), capacity,
               [](const TKey&, const TValue&, int32_t) -> Ref<CacheEntry> { throw NotSupportedException(); }) {}

    /// After the cache-wide handler and the disposal, an expired entry's own handler, once, whether or not the
    /// entry was still stored. Removals by key call no entry's own handler.
    bool RemoveInternal(const TKey& key, Ref<CacheEntry> entry, CacheEntryReason reason, bool dispose) override {
        const Ref<ModeEntry> custom = As<ModeEntry>(entry);
        TValue value;
        if (custom) {
            const std::lock_guard lock(this->SyncRoot());
            value = custom->Value;
        }
        const bool removed = Base::RemoveInternal(key, entry, reason, dispose);
        if (!custom) return removed;
        RemovedHandler handler;
        {
            const std::lock_guard lock(this->SyncRoot());
            handler = std::exchange(custom->Removed, {});
        }
        if (handler) handler(key, value, reason);
        return removed;
    }
};

/// A plain value kept in a cache of objects.
template <class T>
class CachedValue final : public Object {
public:
    explicit CachedValue(T value) : Value(std::move(value)) {}

    const T Value;
};

class CustomCache : public EntryModeCache<std::string, Ref<Object>, IgnoreCaseKeys>, public virtual ISingleton {
public:
    using CustomCacheEntry = ModeEntry;

    /// Room for 128 keys to begin with; no limit.
    explicit CustomCache(std::string name = "default") : EntryModeCache(std::move(name), 128) {}
};

}  // namespace Quorvel
