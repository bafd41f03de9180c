// A JSON-like document: untyped values under text keys that ignore case and keep their order. Reading is lenient, and
// a missing key is never an error. It is shared by reference and has no lock.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/serialization/CustomList.h"
#include "runtime/OrderedMap.h"
#include "runtime/Text.h"

namespace Quorvel {

class BinaryStream;

/// What Parse gives for a text that holds no table: none, the shared read-only table, or a new one.
enum class ParseMode : int32_t { None, Empty, New };

QUORVEL_EXCEPTION(ReadOnlyException, Exception, "The table is read-only.");

class CustomTable : public virtual ISerializable, public CustomGetters<CustomTable, std::string_view> {
public:
    using Entry = std::pair<std::string, CustomValue>;
    using KeyPath = std::span<const std::string>;

    struct KeyHash {
        size_t operator()(std::string_view key) const { return std::hash<std::string>()(Text::ToUpper(key)); }
    };
    struct KeyEqual {
        bool operator()(std::string_view a, std::string_view b) const { return Text::EqualsIgnoreCase(a, b); }
    };
    template <class Value>
    using Dictionary = OrderedMap<std::string, Value, KeyHash, KeyEqual>;

    CustomTable() = default;
    /// Two keys that differ only in case raise the duplicate-key error.
    template <std::ranges::range Map>
    explicit CustomTable(const Map& source) {
        for (const auto& [key, value] : source) entries.Add(key, value);
    }

    static Ref<CustomTable> Of(std::initializer_list<Entry> source) { return Make<CustomTable>(source); }
    /// Shared and read-only.
    static Ref<CustomTable> Empty();
    static bool IsNullOrEmpty(const Ref<CustomTable>& table) { return !table || table->entries.empty(); }
    static bool IsNotNullOrEmpty(const Ref<CustomTable>& table) { return !IsNullOrEmpty(table); }
    static std::optional<std::string> ToString(const Ref<CustomTable>& table, bool nullIfEmpty = false);
    static Unknown ToUnknown(const Ref<CustomTable>& table, bool nullIfEmpty = false);

    /// A malformed text raises the reader's error.
    static Ref<CustomTable> Parse(std::string_view text, ParseMode mode = ParseMode::None);
    static Ref<CustomTable> Parse(const BinaryStream& stream, ParseMode mode = ParseMode::None);
    static Ref<CustomTable> Parse(const Unknown& json, ParseMode mode = ParseMode::None) {
        return Parse(json.ToBodyString(), mode);
    }
    /// True also when the text holds no table.
    static bool TryParse(std::string_view text, Ref<CustomTable>& table);
    static bool TryParse(const Unknown& json, Ref<CustomTable>& table) { return TryParse(json.ToBodyString(), table); }
    static Ref<CustomTable> TryParse(std::string_view text);
    static Ref<CustomTable> TryParse(const Unknown& json) { return TryParse(json.ToBodyString()); }

    /// Stores or replaces. A replaced entry keeps its place and the spelling of its key.
    void Add(std::string_view key, CustomValue value);
    template <class T, std::predicate<const T&> Predicate>
    void Add(std::string_view key, const T& value, Predicate addIfTrue) {
        RequireWritable();
        if (addIfTrue(value)) Add(key, value);
    }
    /// Makes the tables along the path. A text on the way is replaced by the value; any other value ends the walk.
    void Add(KeyPath keys, CustomValue value);
    template <std::ranges::range Map>
    void AddRange(const Map& source, bool onlyIfNotExists = false) {
        for (const auto& [key, value] : source) {
            RequireWritable();
            if (!onlyIfNotExists || !ContainsKey(key)) Add(key, value);
        }
    }
    /// Nested tables merge in turn. Values of different types are an argument error unless both flags are set.
    void Merge(const CustomTable& source, bool replaceIfExists = false, bool tryConvert = false);
    bool Remove(std::string_view key) { return entries.Remove(std::string(key)); }
    void Clear() { entries.clear(); }

    int Count() const { return static_cast<int>(entries.size()); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    bool ContainsKey(std::string_view key) const { return TryGetValue(key) != nullptr; }
    bool ContainsValue(const CustomValue& value) const;
    const CustomValue* TryGetValue(std::string_view key) const { return entries.Find(std::string(key)); }

    /// A null value for a missing key.
    const CustomValue& GetValue(std::string_view key) const;
    const CustomValue& operator[](std::string_view key) const { return GetValue(key); }
    template <class T>
    T GetValue(std::string_view key) const {
        return GetValue(key).CastTo<T>();
    }
    TimeSpan GetTimeSpan(std::string_view key, TimeSpan fallback = {}) const {
        return GetValue(key).AsTimeSpan(fallback);
    }
    template <class E>
    E GetEnum(std::string_view key, E fallback = {}) const {
        return GetValue(key).AsEnum(fallback);
    }

    // These answer none when the key holds no list.
    using CustomGetters::GetList;
    template <std::invocable<const CustomValue&> Converter>
    auto GetList(std::string_view key, const Converter& converter, bool ignoreInvalidValues = true) const {
        const auto list = GetList(key);
        return list ? std::optional(list->ToArray(converter, ignoreInvalidValues)) : std::nullopt;
    }
    /// Reads each element as JSON.
    template <class T>
    auto GetList(std::string_view key, bool ignoreInvalidValues = true) const {
        const auto read = [](const CustomValue& item) { return CustomList::ReadElement<T>(item); };
        return GetList(key, read, ignoreInvalidValues);
    }
    /// Leaves out the elements that do not convert.
    template <class T>
    std::optional<std::vector<T>> GetListOfConvertible(std::string_view key) const {
        return GetList(key, [](const CustomValue& item) -> T {
            if constexpr (std::same_as<T, std::string>) {
                if (item.AsObject()) throw InvalidCastException();
                return item.ToString();
            } else if constexpr (std::same_as<T, DateTime>) {
                return item.If<std::string>() ? item.AsDateTime() : item.CastTo<T>();
            } else {
                if (item.IsNull()) throw InvalidCastException();
                return item.Convert<T>();
            }
        });
    }

    /// The value at a path such as "a/b.c", or null where a step is missing or no table.
    const CustomValue& Select(std::string_view path) const;
    const CustomValue& Select(KeyPath keys) const;
    Ref<CustomTable> SelectTable(std::string_view path) const { return Select(path).AsTable(); }
    Ref<CustomList> SelectList(std::string_view path) const { return Select(path).AsList(); }
    std::string SelectString(std::string_view path) const { return Select(path).AsString(); }
    std::string SelectString(KeyPath keys) const { return Select(keys).AsString(); }
    DateTime SelectDateTime(std::string_view path) const { return Select(path).AsDateTime(); }
    double SelectDouble(std::string_view path, double fallback = NotANumber) const {
        return Select(path).Convert(fallback);
    }
    float SelectSingle(std::string_view path, float fallback = NotANumber) const {
        return Select(path).Convert(fallback);
    }
    int64_t SelectInt64(std::string_view path, int64_t fallback = 0) const { return Select(path).Convert(fallback); }
    int32_t SelectInt32(std::string_view path, int32_t fallback = 0) const { return Select(path).Convert(fallback); }
    int16_t SelectInt16(std::string_view path, int16_t fallback = 0) const { return Select(path).Convert(fallback); }
    bool SelectBoolean(std::string_view path, bool fallback = false) const { return Select(path).Convert(fallback); }
    /// Unlike GetTimeSpan, it gives the fallback for a number.
    TimeSpan SelectTimeSpan(std::string_view path, TimeSpan fallback) const;

    /// The branches that match a path, in which "*" is any key and "ab%" any key that starts so. Leaves are shared.
    /// None when nothing matches, and this table itself for a path of only stars.
    Ref<CustomTable> SelectTree(std::string_view path);
    Ref<CustomTable> SelectTree(KeyPath keys);

    /// An empty table also equals none.
    bool Equals(const Ref<CustomTable>& other) const { return other ? entries == other->entries : entries.empty(); }
    /// The keys that only this table has, then those that only the other has, then those whose values differ.
    std::vector<std::string> GetKeysOfDifferingEntries(const Ref<CustomTable>& other) const;
    /// A deep copy, as a plain and writable table.
    Ref<CustomTable> Clone() const;

    template <class Converter>
    auto ToDictionary(const Converter& converter) const {
        Dictionary<std::invoke_result_t<const Converter&, const CustomValue&>> result;
        for (const auto& [key, value] : entries) result.Add(key, converter(value));
        return result;
    }

    std::string ToJson() const;
    std::string ToString() const override { return ToJson(); }
    /// A derived table adds members of its own here, which are written before the entries.
    void OnSerialize(Serializer&) override {}
    static void Describe(TypeBuilder<CustomTable> type);

private:
    void RequireWritable() const;

    Dictionary<CustomValue> entries;
    bool isReadonly = false;
};

using IReadOnlyCustomTable = const CustomTable;
using IReadOnlyTable = const CustomTable;

/// Two keys that convert to the same one raise the duplicate-key error.
namespace TableExtensions {

template <class Table, class KeyFunction, class ValueFunction>
auto Convert(const Table& table, const KeyFunction& toKey, const ValueFunction& toValue) {
    OrderedMap<decltype(toKey(table.begin()->first)), decltype(toValue(table.begin()->second))> result;
    for (const auto& [key, value] : table) result.Add(toKey(key), toValue(value));
    return result;
}

/// Takes a CustomTable, whose values are cast, or any map to V.
template <class V, class Table, class KeyFunction>
auto ConvertKeys(const Table& table, const KeyFunction& toKey) {
    return Convert(table, toKey, []<class Value>(const Value& value) -> V {
        if constexpr (std::same_as<Value, CustomValue>) {
            return value.template CastTo<V>();
        } else {
            return value;
        }
    });
}

}  // namespace TableExtensions

namespace CollectionHelper {

template <class T>
const std::vector<T>& EmptyList() {
    static const std::vector<T> empty;
    return empty;
}

}  // namespace CollectionHelper
}  // namespace Quorvel
