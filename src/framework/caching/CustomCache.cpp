/*
 * Gives each entry its own expiration mode, interval and removal handler on top of the base cache.
 * Add stores or updates an entry and queues it for expiry; Renew moves its due second on reads,
 * and RemoveInternal finally calls its handler. The lock from SyncRoot() guards values and
 * handlers. Initialize sets up the expiry queue.
 */
#include "framework/caching/CustomCache.h"

namespace Quorvel {

CustomCache::CustomCacheEntry::CustomCacheEntry(const std::string& key, Ref<Object> value, int32_t seconds,
                                                CacheExpiration mode, int32_t interval, RemovedHandler removed)
    : CacheEntry(key, std::move(value), seconds + interval),
      Mode(mode),
      Interval(interval),
      Removed(std::move(removed)) {}

void CustomCache::CustomCacheEntry::SetAccess(int32_t second) {
    AccessTime = Mode == CacheExpiration::Sliding ? second + Interval : second;
}

void CustomCache::CustomCacheEntry::Renew(int32_t second) {
    // An absolute entry keeps its due second: a read before the tick that queues it must not bring it forward.
    if (Mode != CacheExpiration::Absolute) SetAccess(second);
}

CustomCache::CustomCache(std::string name)
    : CustomCacheBase(
          std::move(name), Make<CacheOptions>(), 128,
          [](const std::string&, const Ref<Object>&, int32_t) -> Ref<CacheEntry> { throw NotSupportedException(); }) {}

void CustomCache::Initialize() {
    // Makes a repeated call harmless, as when CacheHelper gets the same cache from the container
    // again.
    if (HasQueue()) return;
    CreateQueue();
    OnIntervalTimer();
}

void CustomCache::Add(const std::string& key, Ref<Object> value, TimeSpan interval, CacheExpiration expiration,
                      RemovedHandler handler) {
    // Fractions of a second are cut off: 2500 ms becomes 2, and 900 ms becomes 0 although it
    // passes the check for an interval above zero.
    const auto seconds = static_cast<int32_t>(interval.Ticks() / TimeSpan::TicksPerSecond);
    const std::lock_guard lock(SyncRoot());
    if (const Ref<CacheEntry> found = FindLocked(key)) {
        // The cast holds because the base's entry creator throws, leaving the Add below as the
        // source of entries.
        auto& entry = static_cast<CustomCacheEntry&>(*found);
        // Must be read before SetAccess overwrites it.
        const int32_t dueBefore = entry.AccessTime;
        entry.Mode = expiration;
        entry.Interval = seconds;
        entry.SetAccess(CurrentSeconds());
        entry.Value = std::move(value);
        entry.Removed = std::move(handler);
        if (expiration != CacheExpiration::None && dueBefore <= 0) QueueInsert(found);
        return;
    }
    auto created =
        Make<CustomCacheEntry>(key, std::move(value), CurrentSeconds(), expiration, seconds, std::move(handler));
    StoreLocked(key, created);
    if (expiration == CacheExpiration::None) return;
    if (interval <= TimeSpan::Zero) throw ArgumentNullException("interval");
    QueueInsert(std::move(created));
}

bool CustomCache::RemoveInternal(const std::string& key, Ref<CacheEntry> entry, CacheEntryReason reason, bool dispose) {
    const Ref<CustomCacheEntry> custom = As<CustomCacheEntry>(entry);
    Ref<Object> value;
    if (custom) {
        const std::lock_guard lock(SyncRoot());
        // Copied before the base removal so the handler still has the value afterwards; the lock
        // keeps a concurrent Add from replacing it mid-copy.
        value = custom->Value;
    }
    const bool removed = CustomCacheBase::RemoveInternal(key, entry, reason, dispose);
    if (!custom) return removed;
    RemovedHandler handler;
    {
        const std::lock_guard lock(SyncRoot());
        // Taking the handler out under the lock means a second removal of this entry finds it
        // empty. The call itself follows outside this lock, and happens even when the base reports
        // that nothing was removed.
        handler = std::exchange(custom->Removed, {});
    }
    if (handler) handler(key, value, reason);
    return removed;
}

std::string CustomCache::ToString() const {
    const std::string count = "{\"count\":" + std::to_string(Count());
    // Three entries without a queue give {"count":3}; with one, the queue's text follows the
    // count.
    return HasQueue() ? count + ",\"queue\":" + QueueText() + "}" : count + "}";
}

}  // namespace Quorvel
