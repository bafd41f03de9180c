// Small operations built from a getter, a member path or a type's description: setters, adders, comparers and copiers.
// A getter is a callable that returns a reference to the member.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <ranges>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace ExpressionHelper {

/// Gives (x, value), or just (value) for a getter without a parameter.
template <class Getter>
auto CreateSetterFromGetter(Getter getter) {
    if constexpr (std::is_invocable_v<Getter>) {
        return [getter](auto value) { getter() = std::move(value); };
    } else {
        return [getter](auto&& x, auto value) { std::invoke(getter, x) = std::move(value); };
    }
}

template <class Getter>
auto CreateListAdderFromGetter(Getter getter) {
    return [getter](auto&& x, auto element) { std::invoke(getter, x).push_back(std::move(element)); };
}

inline auto CreateListAdder() {
    return CreateListAdderFromGetter(std::identity());
}

/// The adder throws ArgumentException for a key that is present.
template <class Getter>
auto CreateDictionaryAdderFromGetter(Getter getter) {
    return [getter](auto&& x, const auto& key, auto value) {
        if (!std::invoke(getter, x).emplace(key, std::move(value)).second) Detail::ThrowDuplicateKey();
    };
}

/// Creates the objects that are missing on the way to the last member, as in (x, &X::A, &A::B, &B::C). True when it
/// created any.
template <class T, class Member, class... Rest>
bool TryInitializePathToMember(const Ref<T>& instance, [[maybe_unused]] Member member, Rest... rest) {
    if (!instance) throw ArgumentNullException("instance");
    if constexpr (sizeof...(Rest) == 0) {
        return false;
    } else {
        auto& next = (*instance).*member;
        using Next = std::remove_reference_t<decltype(next)>;
        static_assert(IsRef<Next>, "Value member in path, this wont work");
        const bool isMissing = !next;
        if (isMissing) next = Make<typename Next::ElementType>();
        return TryInitializePathToMember(next, rest...) || isMissing;
    }
}

/// Takes the addresses of two values of one type; either may be null.
using Comparer = std::function<bool(const void* left, const void* right)>;

/// Compares the described fields, following references. A reference field is followed only where it first occurs,
/// which also ends the walk through a type that refers to itself.
Comparer CreateComparer(const TypeInfo& type, const std::vector<const FieldInfo*>& ignoredMembers = {});

template <class T>
std::function<bool(const T* left, const T* right)> CreateComparer(
    const std::vector<const FieldInfo*>& ignoredMembers = {}) {
    return CreateComparer(TypeOf<T>(), ignoredMembers);
}

/// Equal items in the same order; either sequence may be null.
template <class Sequence>
auto CreateCollectionComparer() {
    return [](const Sequence* left, const Sequence* right) {
        return left == right || (left && right && std::ranges::equal(*left, *right));
    };
}

template <class T>
auto CreateHashGenerator() {
    return [](const T& obj) { return static_cast<int32_t>(DefaultHash<T>()(obj)); };
}

}  // namespace ExpressionHelper

/// Copies the described fields and writable properties of one object into another. What they refer to is shared.
class DynamicObjectCopy {
public:
    template <class T>
    void CopyValues(const T& inputInstance, T& outputInstance) const {
        Copy(TypeOf<T>(), &inputInstance, &outputInstance, false);
    }

    /// With `logInfo`, the routine names each step on the standard output.
    template <class T>
    static std::function<void(const T& source, T& target)> GenerateCopyAction(bool logInfo = false) {
        return [logInfo](const T& source, T& target) { Copy(TypeOf<T>(), &source, &target, logInfo); };
    }

private:
    static void Copy(const TypeInfo& type, const void* source, void* target, bool logInfo);
};

namespace Deconstructors {

/// The first elements, for a structured binding.
template <size_t Count, std::ranges::random_access_range Range>
auto Deconstruct(const Range& array) {
    if (std::ranges::size(array) < Count) {
        throw ArgumentOutOfRangeException("array", "array doesn't contain enough elements");
    }
    std::array<std::ranges::range_value_t<Range>, Count> first;
    std::copy_n(std::ranges::begin(array), Count, first.begin());
    return first;
}

}  // namespace Deconstructors
}  // namespace Quorvel
