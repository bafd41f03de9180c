// Values by name, to pass as the data of a transition.
#pragma once

#include "runtime/Boxed.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class DictionaryParameters final : public Object {
public:
    static Ref<DictionaryParameters> Create(std::string key, Boxed value);

    /// These chain, and throw for a key that is present.
    Ref<DictionaryParameters> Add(std::string key, Boxed value);
    Ref<DictionaryParameters> Add(const std::vector<std::pair<std::string, Boxed>>& pairs);

    bool Has(const std::string& key) const { return internalDictionary.contains(key); }
    /// A missing key is logged and gives T's default; a value of another type throws InvalidCastException.
    template <class T>
    T Get(const std::string& key) const {
        const Boxed value = Lookup(key);
        if (value.IsNull()) return T{};
        if constexpr (IsRef<T>) {
            if (const T object = As<typename T::ElementType>(value.AsObject())) return object;
        } else {
            if (const T* held = value.TryGet<T>()) return *held;
        }
        Detail::ThrowInvalidCast(value.Type()->Id(), typeid(T));
    }
    /// A missing key is logged.
    void Remove(const std::string& key);

private:
    Boxed Lookup(const std::string& key) const;

    OrderedMap<std::string, Boxed> internalDictionary;
};

}  // namespace Quorvel
