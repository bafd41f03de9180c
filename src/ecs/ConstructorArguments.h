// Fills a constructor's parameters without being told their types: each argument is a placeholder that converts to
// whatever the parameter asks for. Only IConfigurator uses this.
#pragma once

#include <bit>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ecs/IECSService.h"
#include "ecs/TypeKey.h"

namespace Quorvel::Detail {

/// An object as one of its types, and as the Object that a Ref to it counts on.
struct ServicePointer {
    void* Address = nullptr;
    Object* Owner = nullptr;
};

/// Leaves the argument list of a constructor that cannot be filled, before the constructor begins.
struct UnfilledParameter {};

/// One try at one constructor.
class ConstructorAttempt {
public:
    ConstructorAttempt(const IConfigurator& configurator, const TypeKey& created, size_t parameterCount);

    ServicePointer FindService(const TypeKey& type) const;
    /// Notes the next argument, and logs the creation after the last.
    void Accept(const Object* object);
    void Accept(const TypeKey& valueType);

private:
    void LogWhenComplete() const;

    const IConfigurator& configurator;
    const TypeKey& created;
    size_t parameterCount;
    std::vector<std::string> argumentNames;
};

template <class T>
inline constexpr bool IsPointerLike = IsRef<T> || std::is_pointer_v<T>;
template <class T>
inline constexpr bool IsPointerLike<Weak<T>> = true;

template <class T>
inline constexpr bool IsOptionalParameter = false;
template <class T>
inline constexpr bool IsOptionalParameter<std::optional<T>> = true;

/// Any conversion serves, except between the kinds of number and truth values.
template <class Extra, class Parameter>
concept FitsAsValue =
    std::is_convertible_v<Extra&, Parameter> &&
    (!std::is_arithmetic_v<Parameter> || (std::is_floating_point_v<Extra> == std::is_floating_point_v<Parameter> &&
                                          std::is_same_v<Extra, bool> == std::is_same_v<Parameter, bool>));

template <class... Extras>
class ArgumentSource : ConstructorAttempt {
public:
    ArgumentSource(const IConfigurator& configurator, const TypeKey& created, size_t parameterCount, Extras&... extras)
        : ConstructorAttempt(configurator, created, parameterCount), extras(extras...) {}

    /// For a parameter that refers to a T: the service of that type, or else the next extra value.
    template <class T>
    ServicePointer TakeObject() {
        ServicePointer found = FindService(TypeKey::Of<std::remove_const_t<T>>());
        if (!found.Address) TakeExtra([&](auto& extra) { return PointTo<T>(extra, found); });
        if (found.Owner || !found.Address) {
            Accept(found.Owner);
        } else {
            Accept(TypeKey::Of<std::remove_const_t<T>>());
        }
        return found;
    }

    template <class T>
    T TakeValue() {
        std::optional<T> value;
        TakeExtra([&]<class Extra>(Extra& extra) {
            if constexpr (FitsAsValue<std::remove_const_t<Extra>, T>) value.emplace(extra);
            return value.has_value();
        });
        Accept(TypeKey::Of<T>());
        return std::move(*value);
    }

private:
    template <class Taker>
    void TakeExtra([[maybe_unused]] Taker take) {
        [[maybe_unused]] size_t index = 0;
        if (!std::apply([&](auto&... extra) { return ((index++ == nextExtra && take(extra)) || ...); }, extras)) {
            throw UnfilledParameter();
        }
        ++nextExtra;
    }

    template <class T, class Extra>
    static bool PointTo(Extra& extra, ServicePointer& result) {
        if constexpr (std::is_null_pointer_v<Extra>) {
            return true;
        } else if constexpr (IsRef<std::remove_const_t<Extra>>) {
            result.Owner = extra.GetObject();
            return Convert<T>(extra.Get(), result);
        } else if constexpr (std::is_pointer_v<Extra>) {
            return Convert<T>(extra, result);
        } else {
            return Convert<T>(&extra, result);
        }
    }

    template <class T, class From>
    static bool Convert(From* from, ServicePointer& result) {
        if constexpr (std::is_convertible_v<From*, Object*>) result.Owner = from;
        T* converted = nullptr;
        if constexpr (std::is_convertible_v<From*, T*>) {
            converted = from;
        } else if constexpr (std::is_convertible_v<T*, From*> && std::is_convertible_v<From*, Object*>) {
            converted = dynamic_cast<T*>(from);
        }
        result.Address = const_cast<std::remove_const_t<T>*>(converted);
        return converted || !from;
    }

    std::tuple<Extras&...> extras;
    size_t nextExtra = 0;
};

/// Stands for any parameter but a Created, which would choose the copy constructor.
template <class Created, class Source>
struct AnyArgument {
    /// An optional takes the placeholder itself, and asks it for its value type.
    template <class T>
        requires(!std::is_same_v<std::remove_const_t<T>, Created> && !IsOptionalParameter<std::remove_const_t<T>>)
    operator T() const {
        using Parameter = std::remove_const_t<T>;
        if constexpr (std::is_pointer_v<Parameter>) {
            return static_cast<Parameter>(source->template TakeObject<std::remove_pointer_t<Parameter>>().Address);
        } else if constexpr (IsPointerLike<Parameter>) {
            using Target = Parameter::ElementType;
            const ServicePointer found = source->template TakeObject<Target>();
            return Ref<Target>(static_cast<Target*>(found.Address), found.Owner);
        } else {
            return source->template TakeValue<Parameter>();
        }
    }

    /// Volatile makes it the worse match for a parameter that is taken by value.
    template <class T>
        requires(!std::is_same_v<std::remove_const_t<T>, Created> && !IsPointerLike<std::remove_const_t<T>>)
    operator T&() const volatile& {
        const ServicePointer found = source->template TakeObject<T>();
        if (!found.Address) throw UnfilledParameter();
        return *static_cast<T*>(found.Address);
    }

    Source* source;
};

inline constexpr size_t MaxConstructorParameters = 20;

template <size_t, class T>
using Repeated = T;

template <class T, size_t... I>
consteval bool HasConstructorWith(std::index_sequence<I...>) {
    return std::is_constructible_v<T, Repeated<I, const AnyArgument<T, ArgumentSource<>>&>...>;
}

/// Bit n is set when T can be constructed from n arguments.
template <class T>
inline constexpr uint32_t ConstructorArities = []<size_t... Count>(std::index_sequence<Count...>) {
    return ((HasConstructorWith<T>(std::make_index_sequence<Count>()) ? 1u << Count : 0u) | ...);
}(std::make_index_sequence<MaxConstructorParameters + 1>());

/// Tries the constructors from the longest to the shortest. Null when none can be filled.
template <class T, uint32_t Arities = ConstructorArities<T>, class... Extras>
T* Construct(const IConfigurator& configurator, Extras&... extras) {
    if constexpr (Arities == 0) {
        return nullptr;
    } else {
        constexpr size_t Count = std::bit_width(Arities) - 1;
        try {
            ArgumentSource<Extras...> source(configurator, TypeKey::Of<T>(), Count, extras...);
            [[maybe_unused]] const AnyArgument<T, decltype(source)> argument{&source};
            // Braces convert the arguments from left to right.
            return [&]<size_t... I>(std::index_sequence<I...>) {
                return new T{(void(I), argument)...};
            }(std::make_index_sequence<Count>());
        } catch (const UnfilledParameter&) {
            return Construct < T, Arities & ~(1u << Count) > (configurator, extras...);
        }
    }
}

}  // namespace Quorvel::Detail
