// Two small data assets that content can share between objects while the game runs: a set of items, and one value that
// tells a listener when it is assigned.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/assets/Asset.h"

namespace Tarnwick {

template <class T>
class RuntimeSet : public Asset {
public:
    void Initialize() { items.clear(); }
    /// An item that is there already is not added again.
    void Add(const T& item) {
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    /// Removes the first equal item.
    bool Remove(const T& item) {
        const auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end()) return false;
        items.erase(found);
        return true;
    }

    std::vector<T> items;
};

template <class T>
class RuntimeVariable : public Asset {
public:
    using OnChangeDelegate = std::function<void(const T& newValue, const T& oldValue)>;

    const T& Value() const { return item; }
    /// Every assignment is told, also one that keeps the value.
    void SetValue(T value) {
        T old = std::exchange(item, std::move(value));
        if (OnChanged) OnChanged(item, old);
    }

    OnChangeDelegate OnChanged;

private:
    T item{};
};

}  // namespace Tarnwick
