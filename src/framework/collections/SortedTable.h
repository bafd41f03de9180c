// A map in key order that answers a missing key with the default value. For one thread at a time.
#pragma once

#include <functional>
#include <map>

namespace Quorvel {

template <class TKey, class TValue>
class SortedTable : public std::map<TKey, TValue, std::function<bool(const TKey&, const TKey&)>> {
public:
    /// Negative when the first key comes first. An empty one stands for the keys' own order.
    using Comparison = std::function<int(const TKey&, const TKey&)>;

    explicit SortedTable(Comparison comparison = {})
        : SortedTable::map(
              [comparison](const TKey& a, const TKey& b) { return comparison ? comparison(a, b) < 0 : a < b; }) {}

    template <class Map>
        requires requires(const Map& map) { map.begin()->second; }
    explicit SortedTable(const Map& dic, Comparison comparison = {}) : SortedTable(std::move(comparison)) {
        this->insert(dic.begin(), dic.end());
    }

    /// Replaces the value of a key that is present.
    void Add(const TKey& key, TValue value) { this->insert_or_assign(key, std::move(value)); }

    TValue GetValue(const TKey& key) const {
        const auto found = this->find(key);
        return found != this->end() ? found->second : TValue();
    }
    /// Never adds. Const, so that `table[key] = value` does not compile.
    const TValue operator[](const TKey& key) const { return GetValue(key); }

    template <class Creator>
    TValue GetValue(const TKey& key, Creator creator) {
        if (!this->contains(key)) Add(key, creator(key));
        return GetValue(key);
    }

    /// It is written as an object with no members.
    void OnSerialize(auto&) {}
};

template <class TKey, class TValue>
using SortedRefTable = SortedTable<TKey, TValue>;

}  // namespace Quorvel
