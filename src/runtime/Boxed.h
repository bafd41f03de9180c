// A value of any type, or none, that remembers its exact type: a 32-bit 5 is not a 64-bit 5. It never changes, so its
// copies share it. A boxed object is held by reference.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/TypeInfo.h"

namespace Quorvel {

class Boxed {
public:
    Boxed() = default;
    Boxed(std::nullptr_t) {}

    /// Any text is kept as a std::string, an optional as what it holds, and an empty reference as none.
    template <class T>
        requires(!std::is_same_v<T, Boxed>)
    Boxed(T held) {
        if constexpr (std::is_convertible_v<T, Ref<Object>>) {
            HoldObject(held);
        } else if constexpr (Detail::IsInstanceOf<T, std::optional>) {
            if (held) *this = Boxed(std::move(*held));
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, std::string_view>) {
            *this = Boxed(std::string(held));
        } else {
            type = &TypeOf<T>();
            value = std::make_shared<const T>(std::move(held));
        }
    }

    /// Boxes a copy of a value known by address.
    static Boxed CopyOf(const TypeInfo& type, const void* value);

    bool IsNull() const { return type == nullptr; }
    /// Null for none; an object's run-time class.
    const TypeInfo* Type() const { return type; }
    /// The address that goes with Type.
    const void* Address() const { return value.get(); }

    /// The value if it is exactly a T, else null.
    template <class T>
    const T* TryGet() const {
        return type == &TypeOf<T>() ? static_cast<const T*>(value.get()) : nullptr;
    }
    template <class T>
    bool Is() const {
        return TryGet<T>() != nullptr;
    }
    /// None unless it holds an object.
    Ref<Object> AsObject() const;

    /// The value converted as by ConvertInto; none gives T's default. Throws InvalidCastException when no rule applies.
    template <class T>
    T To() const {
        T result{};
        if (!ConvertInto(TypeOf<T>(), &result)) Detail::ThrowInvalidCast(type->Id(), typeid(T));
        return result;
    }

    /// Converts between booleans, numbers, enumerations and texts, with range checks and rounding half to even; from
    /// texts to dates and other types with a text form; and between lists and between maps, item by item. Throws the
    /// format and overflow errors. False when no rule applies.
    bool ConvertInto(const TypeInfo& target, void* result) const;

    /// A scalar's invariant text, the empty text for none, and otherwise the type's name.
    std::string ToString() const;

    /// Of the same type and equal; objects by identity.
    bool operator==(const Boxed& other) const;

    /// JSON reads back as bool, int64_t, double, text, std::vector<Boxed> or OrderedMap<std::string, Boxed>.
    static void Describe(TypeBuilder<Boxed> type);

private:
    void HoldObject(const Ref<Object>& object);

    const TypeInfo* type = nullptr;
    std::shared_ptr<const void> value;
};

}  // namespace Quorvel
