// A list of untyped values, read by position with lenient typed getters: what a JSON array of unknown content
// becomes, and the base of the log and analytics records. It is shared by reference and has no lock.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/serialization/CustomValue.h"
#include "framework/serialization/ISerializable.h"
#include "runtime/Errors.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// Defined in "runtime/Json.h", which the callers of the generic list getters include.
template <class T>
auto FromJson(std::string_view text);

namespace Detail {
/// The framework's JSON read of a T. Defined in "framework/serialization/JsonSerializer.h", which the callers of the
/// generic list getters include for element types that describe themselves.
template <class T>
T ReadFrameworkJson(std::string_view text);
}  // namespace Detail

/// A position outside the list raises the out-of-range error, in every getter.
class CustomList : public virtual ISerializable, public CustomGetters<CustomList, int> {
public:
    CustomList() = default;
    explicit CustomList(std::vector<CustomValue> values) : Items(std::move(values)) {}
    template <std::ranges::range Collection>
    explicit CustomList(const Collection& values) : Items(values.begin(), values.end()) {}

    static Ref<CustomList> Of(std::initializer_list<CustomValue> values) { return Make<CustomList>(values); }
    /// Shared by all: nothing may add to it.
    static Ref<CustomList> Empty();
    static bool IsNullOrEmpty(const Ref<CustomList>& list) { return !list || list->Items.empty(); }
    static bool IsNotNullOrEmpty(const Ref<CustomList>& list) { return !IsNullOrEmpty(list); }

    /// None for an empty text or a JSON null; a malformed text raises the reader's error.
    static Ref<CustomList> Parse(std::string_view text);
    static Ref<CustomList> Parse(const Unknown& json) { return Parse(json.ToBodyString()); }
    static bool TryParse(std::string_view text, Ref<CustomList>& list);
    static bool TryParse(const Unknown& json, Ref<CustomList>& list) { return TryParse(json.ToBodyString(), list); }

    int Count() const { return static_cast<int>(Items.size()); }
    void Add(CustomValue value) { Items.push_back(std::move(value)); }
    void Set(int index, CustomValue value);
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    const CustomValue& GetValue(int index) const;
    const CustomValue& operator[](int index) const { return GetValue(index); }
    template <class T>
    T GetValue(int index) const {
        return GetValue(index).IsNull() ? T{} : GetValue(index).CastTo<T>();
    }

    /// Unlike a table's getter, it gives the fallback for a real number.
    TimeSpan GetTimeSpan(int index, TimeSpan fallback = {}) const;
    /// Unlike a table's getter, it reads only the numbers 0 to 255.
    template <class E>
    E GetEnum(int index) const {
        return static_cast<E>(GetByte(index));
    }

    using CustomGetters::GetList;
    /// Reads each element of the inner list as JSON. Empty when there is no list at that position.
    template <class T>
    auto GetList(int index, bool ignoreInvalidValues = true) const {
        const auto read = [](const CustomValue& item) {
            return item.IsNull() ? decltype(FromJson<T>(""))() : ReadElement<T>(item);
        };
        const auto inner = GetList(index);
        return (inner ? inner : Empty())->ToArray(read, ignoreInvalidValues);
    }

    template <class T>
    std::vector<T> ToArray() const {
        return ToArray([](const CustomValue& item) { return item.CastTo<T>(); });
    }
    /// With `ignoreInvalidValues`, an element whose conversion throws is left out.
    template <class Converter>
    auto ToArray(const Converter& converter, bool ignoreInvalidValues = false) const {
        std::vector<std::invoke_result_t<const Converter&, const CustomValue&>> result;
        for (const CustomValue& item : Items) {
            try {
                result.push_back(converter(item));
            } catch (const std::exception&) {
                if (!ignoreInvalidValues) throw;
            }
        }
        return result;
    }

    /// Reads the text form of an element as a T: with the framework's JSON when T describes its members itself, else
    /// through its type description.
    template <class T>
    static auto ReadElement(const CustomValue& item) {
        if (item.IsNull()) throw InvalidCastException("A null element has no text form.");
        if constexpr (std::same_as<T, std::string>) {
            return item.ToString();
        } else if constexpr (requires(T& value, Serializer& serializer) { value.OnSerialize(serializer); }) {
            return Detail::ReadFrameworkJson<std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T>>(
                item.ToString());
        } else {
            return FromJson<T>(item.If<bool>() ? (*item.If<bool>() ? "true" : "false") : item.ToString());
        }
    }

    /// An empty list also equals none.
    bool Equals(const Ref<CustomList>& other) const { return other ? Items == other->Items : Items.empty(); }
    /// A deep copy, as a plain list.
    Ref<CustomList> Clone() const;

    std::string ToJson() const;
    std::string ToString() const override { return ToJson(); }
    void OnSerialize(Serializer&) override {}
    static void Describe(TypeBuilder<CustomList> type);

    std::vector<CustomValue> Items;
};

}  // namespace Quorvel
