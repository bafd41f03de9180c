// The framework's registry: a map that any thread may use, whose keys and values can be walked while it changes.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "runtime/Errors.h"
#include "runtime/OrderedMap.h"
#include "runtime/Text.h"

namespace Quorvel {

/// Keys are the same when they are equal.
template <class TKey>
struct ExactKeys {
    using Hash = DefaultHash<TKey>;
    using Equal = std::equal_to<>;
};

/// Text keys that differ only in letter case are one key.
struct IgnoreCaseKeys {
    struct Hash {
        size_t operator()(const std::string& key) const { return std::hash<std::string>()(Text::ToUpper(key)); }
    };
    struct Equal {
        bool operator()(const std::string& a, const std::string& b) const { return Text::EqualsIgnoreCase(a, b); }
    };
};

template <class TKey>
using DefaultKeys = std::conditional_t<std::is_same_v<TKey, std::string>, IgnoreCaseKeys, ExactKeys<TKey>>;

/// A list that never changes, shared by all who asked for it.
template <class T>
class Snapshot {
public:
    explicit Snapshot(std::vector<T> all) : items(std::make_shared<const std::vector<T>>(std::move(all))) {}

    auto begin() const { return items->begin(); }
    auto end() const { return items->end(); }
    size_t size() const { return items->size(); }
    bool empty() const { return items->empty(); }
    decltype(auto) operator[](size_t index) const { return (*items)[index]; }
    std::vector<T> ToVector() const { return *items; }

private:
    std::shared_ptr<const std::vector<T>> items;
};

/// Walked in insertion order. Text keys ignore case unless `ExactKeys<std::string>` is given.
/// A missing key reads as the default value; a key that is an empty reference is never stored.
template <class TKey, class TValue, class Comparer = DefaultKeys<TKey>>
class SyncTable {
public:
    using Entry = std::pair<TKey, TValue>;

    SyncTable() = default;
    /// Throws ArgumentException when two of the keys are the same to this table.
    template <class Map>
        requires requires(const Map& map) { map.begin()->second; }
    explicit SyncTable(const Map& dictionary) {
        for (const auto& [key, value] : dictionary) entries.Add(key, value);
    }
    SyncTable(const SyncTable& other) : SyncTable(other.Entries()) {}

    /// Replaces the value of a key that is present.
    void Add(const TKey& key, TValue value) {
        RequireWritable();
        if (IsNull(key)) throw ArgumentNullException("key");
        const std::lock_guard lock(syncRoot);
        DropSnapshots();
        if (TValue* stored = entries.Find(key)) {
            std::swap(*stored, value);
        } else {
            entries.Add(key, std::move(value));
        }
    }

    void AddIfNotEquals(const TKey& key, TValue value, const TKey& defaultKey) {
        if (!(key == defaultKey)) Add(key, std::move(value));
    }

    std::optional<TValue> TryGet(const TKey& key) const {
        const std::lock_guard lock(syncRoot);
        const TValue* value = entries.Find(key);
        return value ? std::optional<TValue>(*value) : std::nullopt;
    }
    TValue GetValue(const TKey& key) const { return TryGet(key).value_or(TValue()); }
    /// Const, so that `table[key] = value` does not compile.
    const TValue operator[](const TKey& key) const { return GetValue(key); }

    /// The creator runs outside the lock: of two threads that miss together, each gets its own and the later is kept.
    /// Hold Lock() around the call where that matters.
    template <class Creator>
    TValue GetValue(const TKey& key, Creator creator) {
        if (auto found = TryGet(key)) return *std::move(found);
        TValue created = creator(key);
        Add(key, created);
        return created;
    }

    bool Remove(const TKey& key) {
        if (IsNull(key)) return false;
        RequireWritable();
        return TryGetRemove(key).has_value();
    }

    /// Of several threads that take out one key, exactly one gets the value.
    std::optional<TValue> TryGetRemove(const TKey& key) {
        const std::lock_guard lock(syncRoot);
        std::optional<TValue> taken = TryGet(key);
        if (!taken) return taken;
        DropSnapshots();
        entries.Remove(key);
        return taken;
    }

    void Clear() {
        decltype(entries) dropped;
        const std::lock_guard lock(syncRoot);
        DropSnapshots();
        dropped.swap(entries);
    }

    bool ContainsKey(const TKey& key) const {
        const std::lock_guard lock(syncRoot);
        return entries.contains(key);
    }
    int Count() const {
        const std::lock_guard lock(syncRoot);
        return static_cast<int>(entries.size());
    }

    // These two are rebuilt at the first request after a change.
    Snapshot<TKey> Keys() const {
        const std::lock_guard lock(syncRoot);
        if (!keys) keys.emplace(entries.Keys());
        return *keys;
    }
    Snapshot<TValue> Values() const {
        const std::lock_guard lock(syncRoot);
        if (!values) values.emplace(entries.Values());
        return *values;
    }
    std::vector<Entry> Entries() const {
        const std::lock_guard lock(syncRoot);
        return {entries.begin(), entries.end()};
    }

    /// Makes several operations one step.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(syncRoot); }

protected:
    explicit SyncTable(bool isReadOnly) : readOnly(isReadOnly) {}

private:
    static bool IsNull(const TKey& key) {
        if constexpr (std::is_pointer_v<TKey>) {
            return !key;
        } else if constexpr (requires { key.Identity(); }) {
            return !key.Identity();
        } else {
            return false;
        }
    }

    void RequireWritable() const {
        if (readOnly) throw NotSupportedException("Read only dictionary!");
    }

    void DropSnapshots() {
        keys.reset();
        values.reset();
    }

    mutable std::recursive_mutex syncRoot;
    bool readOnly = false;
    OrderedMap<TKey, TValue, typename Comparer::Hash, typename Comparer::Equal> entries;
    mutable std::optional<Snapshot<TKey>> keys;
    mutable std::optional<Snapshot<TValue>> values;
};

/// A table whose text keys are compared exactly.
template <class TValue>
using OrdinalSyncTable = SyncTable<std::string, TValue, ExactKeys<std::string>>;

}  // namespace Quorvel
