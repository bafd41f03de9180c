// An array borrowed from its thread's pool for as long as this object lives, so that a volley allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel {

template <class T>
class PooledArray {
public:
    explicit PooledArray(int32_t size) {
        if (!spares.empty()) {
            array = std::move(spares.back());
            spares.pop_back();
        }
        array.resize(std::max(size, 0));
    }
    PooledArray(PooledArray&&) noexcept = default;
    ~PooledArray() { Dispose(); }

    int32_t Length() const { return static_cast<int32_t>(array.size()); }
    T& operator[](int32_t index) {
        if (index < 0 || index >= Length()) throw IndexOutOfRangeException();
        return array[index];
    }
    auto begin() { return array.begin(); }
    auto end() { return array.end(); }

    /// Gives the array back early.
    void Dispose() {
        if (array.capacity() == 0) return;
        array.clear();
        spares.push_back(std::exchange(array, std::vector<T>()));
    }

private:
    static inline thread_local std::vector<std::vector<T>> spares;

    std::vector<T> array;
};

}  // namespace Quorvel
