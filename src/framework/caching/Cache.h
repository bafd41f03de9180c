// A keyed cache that can expire entries a fixed time after their last access or store, tells a removal handler about
// each removal and expiry, and disposes of values that leave it. Expiry runs on the scheduler's thread through a heap
// queue in seconds; the cache reads the clock once per tick. Made through CacheFactory or by a derived cache.
#pragma once

#include <atomic>
#include <charconv>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/caching/CacheOptions.h"
#include "framework/collections/HeapQueue.h"
#include "framework/collections/QueueWrapper.h"
#include "framework/collections/SyncTable.h"
#include "framework/core/TimeExtensions.h"
#include "framework/core/Unknown.h"
#include "framework/serialization/JsonSerializer.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

enum class CacheExpiration { None = 0, Absolute = 1, Sliding = 2 };
enum class CacheEntryReason { Removed = 1, Expired = 2 };

/// A stored value that decides its own expiry: asked when its time has come, false keeps it for another period.
class ICacheable : public virtual Object {
public:
    virtual bool IsExpired(DateTime accessTime, TimeSpan expiration) const = 0;
    virtual bool IsExpired() const = 0;
};

/// What an editor sees of one entry.
struct CacheEntryState {
    DateTime Access;
    Unknown Value;

    void OnSerialize(auto& serializer) {
        serializer.DateTime("access", Access);
        serializer.Value("value", Value);
    }
};

/// A cache whatever its key and value types, for the registry and diagnostics. Keys arrive as text.
class ICache : public virtual IDisposable {
public:
    virtual std::string Name() const = 0;
    virtual int Count() const = 0;
    virtual std::vector<std::string> GetKeys() = 0;
    /// Removes and disposes of the value; a key text that does not convert to the key type is the invalid-cast error.
    virtual void RemoveValue(std::string_view key) = 0;
    virtual void Clean() = 0;
    /// The entry's text, with its access time; the empty text and the minimum date-time for a missing key.
    virtual std::string ToString(std::string_view key, bool view, DateTime& accessTime) = 0;
    /// {"count":...} and the expiry state.
    virtual std::string ToString() const = 0;
};

class ICacheEditor : public virtual Object {
public:
    virtual CacheEntryState FindValue(std::string_view key, bool viewMode) = 0;
    virtual void RemoveValue(std::string_view key) = 0;
};

namespace CacheText {
/// Whole seconds from 2000-01-01 to the present, in UTC.
int32_t CurrentSeconds();
/// 2000-01-01 plus the seconds, or the minimum date-time for none.
DateTime AccessDate(int32_t seconds);
/// The value's JSON text; any failure to write it is an "EXCEPTION >> " text.
std::string ValueJson(const TypeInfo& type, const void* value, bool asEditorView);
/// The readable name of the value's class, with " ^ " and the count when it holds items.
std::string ValueSummary(const Object* value, const TypeInfo& declared, std::optional<int> count);
void TraceForeignEntry(std::string_view cacheName, std::string_view entryText);
[[noreturn]] void ThrowEarlierAccess(std::string_view cacheName, std::string_view key, int32_t seconds,
                                     int32_t current);
}  // namespace CacheText

/// Told of every removal by key and every expiry, with the value that left.
template <class TKey, class TValue>
using CacheEntryRemovedDelegate = std::function<void(const TKey& key, const TValue& value, CacheEntryReason reason)>;

template <class TKey, class TValue, class KeyRules = ExactKeys<TKey>>
class Cache : public ICache, public ICacheEditor, public ISerializable {
public:
    using RemovedHandler = CacheEntryRemovedDelegate<TKey, TValue>;

    /// One key's record. Its access time is also its priority in the expiry queue; -1 once removed.
    class CacheEntry : public IHeapEntry<int32_t> {
    public:
        CacheEntry(TKey key, TValue value, int32_t seconds)
            : AccessTime(seconds), Key(std::move(key)), Value(std::move(value)) {}

        int32_t Priority() const override { return AccessTime; }
        bool Canceled() const override { return AccessTime <= 0; }
        void SetCanceled(bool) override { AccessTime = -1; }
        /// A store, or a value that asked to stay.
        virtual void SetAccess(int32_t second) { AccessTime = second; }
        /// A read of a cache with sliding expiration.
        virtual void Renew(int32_t second) { SetAccess(second); }

        std::string ToString() const { return Format("key: {0} accessTime: {1}", KeyText(Key), AccessTime.load()); }
        /// The value's JSON text, or the name of its type with the count of a collection.
        std::string ToString(bool view) const {
            if (view) return CacheText::ValueJson(TypeOf<TValue>(), &Value, false);
            return CacheText::ValueSummary(nullptr, TypeOf<TValue>(), CountOf(Value));
        }
        /// The same as a JSON variant; a failure to write the value shows as text.
        Unknown ToEditor(bool view) const {
            if (view) return Unknown(CacheText::ValueJson(TypeOf<TValue>(), &Value, true));
            return Unknown("\"" + CacheText::ValueSummary(ObjectOf(Value), TypeOf<TValue>(), CountOf(Value)) + "\"");
        }
        void OnSerialize(auto& serializer) {
            serializer.Int32("accessTime", AccessTime);
            serializer.Value("key", Key);
            serializer.Value("value", Value);
        }

        std::atomic<int32_t> AccessTime;
        const TKey Key;
        /// Guarded by the cache's lock while the entry is stored.
        TValue Value;
    };

    using CreateEntryHandler = std::function<Ref<CacheEntry>(const TKey&, const TValue&, int32_t)>;

    /// With an expiration above zero the cache gets an expiry queue, once and for good.
    Cache(std::string cacheName, Ref<CacheOptions> cacheOptions, RemovedHandler handler = {}, int capacity = 128)
        : name(std::move(cacheName)), options(std::move(cacheOptions)), removedHandler(std::move(handler)) {
        if (!options) throw ArgumentNullException("options");
        table.reserve(static_cast<size_t>(std::max(capacity, 0)));
        OnIntervalTimer();
        if (options->Expiration() > TimeSpan::Zero) CreateQueue();
    }

    std::string Name() const override { return name; }
    TimeSpan Expiration() const { return options->Expiration(); }
    const Ref<CacheOptions>& Options() const { return options; }
    int Count() const override {
        const std::lock_guard lock(syncRoot);
        return static_cast<int>(table.size());
    }

    /// Stored with the cache's present second.
    void Add(const TKey& key, TValue value) { Add(key, std::move(value), currentSeconds); }
    /// An existing entry takes the new value and second in place: no handler call, no disposal, same heap place.
    void Add(const TKey& key, TValue value, int32_t seconds) {
        if (IsNullKey(key)) throw ArgumentNullException("key");
        const std::lock_guard lock(syncRoot);
        if (const auto found = table.find(key); found != table.end() && found->second->AccessTime > 0) {
            CacheEntry& entry = *found->second;
            if (seconds < entry.AccessTime)
                CacheText::ThrowEarlierAccess(name, KeyText(key), seconds, entry.AccessTime);
            entry.SetAccess(seconds);
            entry.Value = std::move(value);
            return;
        }
        Ref<CacheEntry> created =
            createEntryHandler ? createEntryHandler(key, value, seconds) : Make<CacheEntry>(key, value, seconds);
        table.insert_or_assign(key, created);
        keysChanged = true;
        if (queue) queue->Insert(std::move(created));
    }
    void Set(const TKey& key, TValue value) { Add(key, std::move(value)); }

    /// Renews the entry when the cache slides.
    bool TryGetValue(const TKey& key, TValue& value) {
        if (IsNullKey(key)) return false;
        const std::lock_guard lock(syncRoot);
        const auto found = table.find(key);
        if (found == table.end()) return false;
        if (options->SlidingExpiration()) found->second->Renew(currentSeconds);
        value = found->second->Value;
        return true;
    }
    TValue GetValue(const TKey& key, TValue defaultValue = TValue()) {
        TValue value;
        return TryGetValue(key, value) ? value : defaultValue;
    }
    TValue operator[](const TKey& key) { return GetValue(key); }
    /// Never renews.
    TValue GetDictionaryValue(const TKey& key) const {
        if (IsNullKey(key)) return TValue();
        const std::lock_guard lock(syncRoot);
        const auto found = table.find(key);
        return found != table.end() ? found->second->Value : TValue();
    }
    /// Never renews; the minimum date-time and the default value for a missing key.
    TValue GetValue(std::string_view keyText, DateTime& accessTime) {
        accessTime = DateTime::MinValue;
        const Ref<CacheEntry> entry = Find(keyText);
        if (!entry) return TValue();
        accessTime = CacheText::AccessDate(entry->AccessTime);
        const std::lock_guard lock(syncRoot);
        return entry->Value;
    }
    bool Contains(const TKey& key) const {
        RequireKey(key);
        const std::lock_guard lock(syncRoot);
        return table.contains(key);
    }

    /// The key snapshot, shared with every caller until the keys change.
    Snapshot<TKey> Keys() {
        const std::lock_guard lock(syncRoot);
        if (keysChanged) {
            std::vector<TKey> current;
            current.reserve(table.size());
            for (const auto& [key, entry] : table) current.push_back(key);
            keys = Snapshot<TKey>(std::move(current));
            keysChanged = false;
        }
        return *keys;
    }
    std::vector<TValue> Values() const {
        const std::lock_guard lock(syncRoot);
        std::vector<TValue> values;
        values.reserve(table.size() + 10);
        for (const auto& [key, entry] : table) values.push_back(entry->Value);
        return values;
    }
    std::vector<std::string> GetKeys() override {
        std::vector<std::string> texts;
        for (const TKey& key : Keys()) texts.push_back(KeyText(key));
        return texts;
    }

    /// Calls the handler, then disposes of the value when asked to.
    bool Remove(const TKey& key, bool dispose = true) {
        RequireKey(key);
        return RemoveInternal(key, nullptr, CacheEntryReason::Removed, dispose);
    }
    void RemoveValue(std::string_view key) override {
        const std::optional<TKey> converted = ParseKey(key);
        if (!converted) throw InvalidCastException();
        Remove(*converted, true);
    }
    /// Empties the cache without a handler call or a disposal.
    void Clear() {
        const std::lock_guard lock(syncRoot);
        table.clear();
        keysChanged = true;
        if (queue) queue->Clear();
    }

    /// Over the live table, with no lock: for walks that no change overlaps.
    auto begin() const { return table.begin(); }
    auto end() const { return table.end(); }

    void Clean() override {}
    /// Changes nothing: the cache goes on storing and expiring.
    void Dispose() override {}

    std::string ToString(std::string_view keyText, bool view, DateTime& accessTime) override {
        accessTime = DateTime::MinValue;
        const Ref<CacheEntry> entry = Find(keyText);
        if (!entry) return {};
        accessTime = CacheText::AccessDate(entry->AccessTime);
        const std::lock_guard lock(syncRoot);
        return entry->ToString(view);
    }
    CacheEntryState FindValue(std::string_view keyText, bool viewMode) override {
        const Ref<CacheEntry> entry = Find(keyText);
        if (!entry) return {DateTime::MinValue, Unknown()};
        const std::lock_guard lock(syncRoot);
        return {CacheText::AccessDate(entry->AccessTime), entry->ToEditor(viewMode)};
    }

    /// Write-only members: "count" and, for a cache that expires, "expire", "sliding" and "queue".
    void OnSerialize(Serializer& serializer) override {
        int32_t count = Count();
        serializer.Int32("count", count);
        if (!queue && options->Expiration() == TimeSpan::Zero) return;
        TimeSpan expire = options->Expiration();
        bool sliding = options->SlidingExpiration();
        Ref<ISerializable> queueState = queue;
        serializer.TimeSpan("expire", expire);
        serializer.Boolean("sliding", sliding);
        serializer.Value("queue", queueState);
    }
    /// The JSON text of OnSerialize.
    std::string ToString() const override {
        Serializer serializer;
        return serializer.SerializeValue(static_cast<const ISerializable&>(*this), 0, false,
                                         JsonSerializer::Resolve(nullptr));
    }

protected:
    /// For a derived cache, which makes its own entries and decides on its queue.
    Cache(std::string cacheName, Ref<CacheOptions> cacheOptions, int capacity, CreateEntryHandler creator)
        : name(std::move(cacheName)), options(std::move(cacheOptions)), createEntryHandler(std::move(creator)) {
        table.reserve(static_cast<size_t>(std::max(capacity, 0)));
    }

    /// Removes the key's entry, or the given entry only while the table still holds that very entry under its key.
    /// The handler and the disposal run outside the lock, the handler first.
    virtual bool RemoveInternal(const TKey& key, Ref<CacheEntry> entry, CacheEntryReason reason, bool dispose) {
        bool foreign = false;
        {
            const std::lock_guard lock(syncRoot);
            const auto found = table.find(key);
            const Ref<CacheEntry> stored = found != table.end() ? found->second : nullptr;
            if (!entry) {
                entry = stored;
            } else {
                foreign = stored && stored != entry;
            }
        }
        // Outside the lock: the log may come back to this cache.
        if (foreign) CacheText::TraceForeignEntry(name, entry->ToString());
        if (!entry) return false;
        if (reason == CacheEntryReason::Removed && queue) queue->Remove(entry);

        TValue value;
        {
            const std::lock_guard lock(syncRoot);
            keysChanged = true;
            const auto found = table.find(key);
            if (found == table.end() || found->second != entry) return false;
            table.erase(found);
            entry->SetCanceled(true);
            value = std::exchange(entry->Value, TValue());
        }
        if (removedHandler) removedHandler(key, value, reason);
        if (dispose) DisposeValue(value);
        return true;
    }

    void CreateQueue() {
        const Weak<Cache> self(this);
        const std::lock_guard lock(syncRoot);
        queue = Make<HeapQueue<int32_t, CacheEntry>>(
            name,
            [self](const Ref<CacheEntry>& entry) {
                if (const Ref<Cache> cache = self.Lock()) cache->OnQueueRemoved(entry);
            },
            [self] {
                const Ref<Cache> cache = self.Lock();
                return cache ? cache->OnIntervalTimer() : 0;
            },
            HeapPriorityTypes::Seconds, nullptr, 512);
    }
    bool HasQueue() const { return queue != nullptr; }
    std::string QueueText() const { return queue ? queue->ToString() : std::string("null"); }
    int32_t CurrentSeconds() const { return currentSeconds; }
    void QueueInsert(Ref<CacheEntry> entry) {
        if (queue) queue->Insert(std::move(entry));
    }
    std::mutex& SyncRoot() const { return syncRoot; }
    /// Only under the lock.
    Ref<CacheEntry> FindLocked(const TKey& key) const {
        const auto found = table.find(key);
        return found != table.end() ? found->second : nullptr;
    }
    void StoreLocked(const TKey& key, Ref<CacheEntry> entry) {
        table.insert_or_assign(key, std::move(entry));
        keysChanged = true;
    }

    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string>) {
            return std::string(key);
        } else {
            return Format("{0}", key);
        }
    }

    /// The clock reading of this tick, and the highest access time that has come due with it.
    int32_t OnIntervalTimer() {
        currentSeconds = CacheText::CurrentSeconds();
        const auto expiration = static_cast<int32_t>(options->Expiration().Ticks() / TimeSpan::TicksPerSecond);
        return currentSeconds - expiration;
    }

private:
    void OnQueueRemoved(const Ref<CacheEntry>& entry) {
        if (!entry || entry->Canceled()) return;
        if constexpr (requires { As<ICacheable>(std::declval<TValue>()); }) {
            Ref<ICacheable> cacheable;
            {
                const std::lock_guard lock(syncRoot);
                cacheable = As<ICacheable>(entry->Value);
            }
            if (cacheable && !cacheable->IsExpired()) {
                entry->SetAccess(currentSeconds);
                QueueInsert(entry);
                return;
            }
        }
        RemoveInternal(entry->Key, entry, CacheEntryReason::Expired, options->DisposeDisposable());
    }

    Ref<CacheEntry> Find(std::string_view keyText) const {
        const std::optional<TKey> key = ParseKey(keyText);
        if (!key) throw InvalidCastException();
        const std::lock_guard lock(syncRoot);
        return FindLocked(*key);
    }

    static std::optional<TKey> ParseKey(std::string_view text) {
        if constexpr (std::is_constructible_v<TKey, std::string_view>) {
            return TKey(text);
        } else if constexpr (std::is_integral_v<TKey>) {
            TKey key{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
            if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return key;
        } else {
            return std::nullopt;
        }
    }
    static bool IsNullKey(const TKey& key) {
        if constexpr (requires { key == nullptr; }) {
            return key == nullptr;
        } else {
            return false;
        }
    }
    static void RequireKey(const TKey& key) {
        if (IsNullKey(key)) throw ArgumentNullException("key");
    }
    static void DisposeValue(const TValue& value) {
        if constexpr (requires { As<IDisposable>(value); }) {
            if (const Ref<IDisposable> disposable = As<IDisposable>(value)) disposable->Dispose();
        }
    }
    static const Object* ObjectOf(const TValue& value) {
        if constexpr (requires { value.GetObject(); }) {
            return value.GetObject();
        } else {
            return nullptr;
        }
    }
    static std::optional<int> CountOf(const TValue& value) {
        if constexpr (requires { As<ICountable>(value); }) {
            if (const Ref<ICountable> countable = As<ICountable>(value)) return countable->Count();
            return std::nullopt;
        } else if constexpr (requires { value.size(); }) {
            return static_cast<int>(value.size());
        } else {
            return std::nullopt;
        }
    }

    const std::string name;
    mutable std::mutex syncRoot;
    const Ref<CacheOptions> options;
    std::unordered_map<TKey, Ref<CacheEntry>, typename KeyRules::Hash, typename KeyRules::Equal> table;
    Ref<HeapQueue<int32_t, CacheEntry>> queue;
    const RemovedHandler removedHandler;
    std::atomic<int32_t> currentSeconds{0};
    bool keysChanged = true;
    std::optional<Snapshot<TKey>> keys;
    const CreateEntryHandler createEntryHandler;
};

}  // namespace Quorvel
