// What a world's tables are keyed by: one key for each type, usable where the type is only declared.
#pragma once

#include <string>
#include <string_view>

namespace Quorvel {

class TypeKey {
public:
    template <class T>
    static const TypeKey& Of() {
        static constinit TypeKey key(__PRETTY_FUNCTION__);
        return key;
    }

    TypeKey(const TypeKey&) = delete;

    /// "HealthComponent".
    std::string Name() const;
    /// "Tarnwick.HealthComponent".
    std::string FullName() const;
    /// A small number, given out on first use, by which tables find the type without hashing.
    size_t Index() const { return index != 0 ? index : AssignIndex(); }

private:
    explicit constexpr TypeKey(const char* signature) : signature(signature) {}
    size_t AssignIndex() const;

    const char* signature;
    mutable size_t index = 0;
};

}  // namespace Quorvel
