// Everyday work on maps: lenient and strict lookups, get-or-create, bulk adding that overwrites or keeps, searches,
// conversions of keys and values, equality, and conversion into a synchronised or a dynamic table. Also a string map
// whose missing key names itself, and the join of a sequence into one text.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/collections/ListExtensions.h"
#include "framework/collections/SyncTable.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel {

namespace DictionaryExtensions {

template <class Map>
bool IsNullOrEmpty(const Map* self) {
    return !self || self->empty();
}
template <class Map>
bool IsNotNullOrEmpty(const Map* self) {
    return !IsNullOrEmpty(self);
}

/// A missing key is the key-not-found error "Given key {0} was not found in dictionary".
template <class Map, class Key>
const auto& Get(const Map& self, const Key& key) {
    const auto found = self.find(key);
    if (found == self.end()) {
        throw KeyNotFoundException(
            Format("Given key {0} was not found in dictionary", ListExtensions::Detail::TextOf(key)));
    }
    return found->second;
}
/// The default value for a missing key.
template <class Map, class Key>
auto GetValue(const Map& self, const Key& key) {
    const auto found = self.find(key);
    return found != self.end() ? found->second : typename Map::mapped_type();
}
/// Adds what the creator makes of a missing key.
template <class Map, class Key, class Creator>
auto& GetValue(Map& self, const Key& key, const Creator& creator) {
    if (const auto found = self.find(key); found != self.end()) return found->second;
    return self.emplace(key, creator(key)).first->second;
}
template <class Map, class Key>
auto& GetOrAdd(Map& self, const Key& key) {
    return self.try_emplace(key).first->second;
}

/// A copy of `self` in which the pairs of `dic` win.
template <class Map>
std::unordered_map<typename Map::key_type, typename Map::mapped_type> Concat(const Map& self, const Map& dic) {
    std::unordered_map<typename Map::key_type, typename Map::mapped_type> joined(self.begin(), self.end());
    for (const auto& [key, value] : dic) joined.insert_or_assign(key, value);
    return joined;
}
template <class Key, class Value>
std::unordered_map<Key, Value> ToDictionary(const std::pair<Key, Value>& self) {
    return {self};
}

/// The first pair that matches, or the default pair.
template <class Map, class Predicate>
std::pair<typename Map::key_type, typename Map::mapped_type> Find(const Map& self, const Predicate& func) {
    for (const auto& pair : self) {
        if (func(pair)) return pair;
    }
    return {};
}
template <class Map, class Predicate>
Map FindAll(const Map& self, const Predicate& func) {
    Map found;
    for (const auto& pair : self) {
        if (func(pair)) found.insert_or_assign(pair.first, pair.second);
    }
    return found;
}
/// The value of the first key that matches, or the default value.
template <class Map, class Predicate>
auto FindByKey(const Map& self, const Predicate& func) {
    for (const auto& [key, value] : self) {
        if (func(key)) return value;
    }
    return typename Map::mapped_type();
}
template <class Map, class Action>
void ForEach(const Map& self, const Action& func) {
    for (const auto& [key, value] : self) func(value);
}

/// Same keys, and values that the comparer calls equal (the value of `self` first).
template <class Map, class Second, class Equal = std::equal_to<>>
bool IsEqual(const Map* self, const Second* second, Equal valueComparer = {}) {
    if (static_cast<const void*>(self) == static_cast<const void*>(second)) return true;
    if (!self || !second || self->size() != second->size()) return false;
    for (const auto& [key, value] : *self) {
        const auto found = second->find(key);
        if (found == second->end() || !valueComparer(value, found->second)) return false;
    }
    return true;
}

/// Without overwriting, a key that is present is the argument error; the pairs stored before it stay.
template <class Map, class Pairs>
void AddRange(Map& self, const Pairs& other, bool overwriteDuplicityKeys = false) {
    for (const auto& [key, value] : other) {
        if (overwriteDuplicityKeys) {
            self.insert_or_assign(key, value);
        } else if (!self.emplace(key, value).second) {
            throw ArgumentException("An item with the same key has already been added.", "key");
        }
    }
}
/// Keeps the values of keys that are present; true when every pair was stored.
template <class Map, class Pairs>
bool TryAddRange(Map& self, const Pairs& other, bool overwriteDuplicityKeys = false, bool returnOnFirstError = false) {
    bool stored = true;
    for (const auto& [key, value] : other) {
        if (overwriteDuplicityKeys) {
            self.insert_or_assign(key, value);
        } else if (!self.emplace(key, value).second) {
            stored = false;
            if (returnOnFirstError) return false;
        }
    }
    return stored;
}

/// New maps compare keys by their own equality, whatever `self` used.
template <class Map, class Converter>
auto ConvertValues(const Map& self, const Converter& convertFunc) {
    using TNewValue = std::decay_t<std::invoke_result_t<Converter, const typename Map::mapped_type&>>;
    std::unordered_map<typename Map::key_type, TNewValue> converted(self.size());
    for (const auto& [key, value] : self) converted.emplace(key, convertFunc(value));
    return converted;
}
/// Two keys that convert to one are the argument error.
template <class Map, class Converter>
auto ConvertKeys(const Map& self, const Converter& convertFunc) {
    using TNewKey = std::decay_t<std::invoke_result_t<Converter, const typename Map::key_type&>>;
    std::unordered_map<TNewKey, typename Map::mapped_type> converted(self.size());
    for (const auto& [key, value] : self) {
        if (!converted.emplace(convertFunc(key), value).second) {
            throw ArgumentException("An item with the same key has already been added.", "key");
        }
    }
    return converted;
}
template <class Map, class Converter, class Excluded = std::nullptr_t>
auto ConvertToList(const Map& self, const Converter& convertFunc, const Excluded& excluded = nullptr) {
    using TListValue =
        std::decay_t<std::invoke_result_t<Converter, const typename Map::key_type&, const typename Map::mapped_type&>>;
    std::vector<TListValue> converted;
    for (const auto& [key, value] : self) {
        if constexpr (!std::is_null_pointer_v<Excluded>) {
            if (excluded(value)) continue;
        }
        converted.push_back(convertFunc(key, value));
    }
    return converted;
}
/// Keys equal ignoring case end as one entry of the last value.
template <class Map>
Ref<CustomTable> ToCustomTable(const Map& self) {
    auto table = Make<CustomTable>();
    for (const auto& [key, value] : self) table->Add(ListExtensions::Detail::TextOf(key), CustomValue(value));
    return table;
}
/// Keys equal ignoring case, as a synchronised table of text keys takes them, end as one entry of the last value.
template <class Map>
auto ToSyncTable(const Map& self) {
    SyncTable<typename Map::key_type, typename Map::mapped_type> table;
    for (const auto& [key, value] : self) table.Add(key, value);
    return table;
}

}  // namespace DictionaryExtensions

/// A map from text whose lookup of a missing key names the key in its error.
template <class TValue>
class StringKeyAwareDictionary : public std::unordered_map<std::string, TValue> {
public:
    using std::unordered_map<std::string, TValue>::unordered_map;

    /// The key-not-found error "String key is not in dictionary: '" and the key.
    const TValue& operator[](const std::string& key) const {
        const auto found = this->find(key);
        if (found == this->end()) throw KeyNotFoundException("String key is not in dictionary: '" + key + "'");
        return found->second;
    }
    TValue& operator[](const std::string& key) {
        const auto found = this->find(key);
        if (found == this->end()) throw KeyNotFoundException("String key is not in dictionary: '" + key + "'");
        return found->second;
    }
    /// Insert or replace.
    void Set(const std::string& key, TValue value) { this->insert_or_assign(key, std::move(value)); }
};

namespace ArrayExtensions {
/// The elements' texts with the separator between neighbours; an empty reference gives an empty text.
template <std::ranges::range Range>
std::string ToStringList(const Range& self, std::string_view separator = ", ") {
    return Text::Join(separator, self, [](const auto& item) {
        if constexpr (requires { item == nullptr; }) {
            if (item == nullptr) return std::string();
        }
        return ListExtensions::Detail::TextOf(item);
    });
}
}  // namespace ArrayExtensions

}  // namespace Quorvel
