// The visitor that an object's one OnSerialize receives: in writing mode each typed member call writes one member of
// the current JSON object, in reading mode the same call takes that member back into the field. A member that the
// text lacks resets the field to its default. One visitor serves one call of an entry point.
//
//     void OnSerialize(Serializer& serializer) override {
//         serializer.TimeSpan("interval", interval);
//         serializer.Enum("continueOn", continueOn);
//     }
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/core/InstanceProvider.h"
#include "framework/core/Item.h"
#include "framework/core/TypeExtensions.h"
#include "framework/serialization/CustomTable.h"
#include "framework/serialization/ISerializable.h"
#include "framework/serialization/SerializationOptions.h"
#include "framework/serialization/json/JsonReader.h"
#include "framework/serialization/json/JsonWriter.h"
#include "runtime/Boxed.h"
#include "runtime/Enum.h"

namespace Quorvel {

class BinaryStream;

/// Gives the value of a member that the text lacks.
template <class T>
using DefaultValueFunc = std::function<T()>;

namespace Detail {

// Matches the exact type only, with no const or reference stripped, so callers have to pass a
// plain T, as deduction from a const T& parameter gives them.
template <class T>
inline constexpr bool IsOptional = false;
template <class T>
inline constexpr bool IsOptional<std::optional<T>> = true;

/// Describes its members itself.
template <class T>
concept Describes = requires(T& value, Serializer& serializer) { value.OnSerialize(serializer); };
/// A plain value that describes its members itself.
template <class T>
concept ValueRecord = !std::is_base_of_v<Object, T> && Describes<T>;

// A set has a key_type but no mapped_type, so it isn't a map here. It has no push_back either, so
// it is written as an array through the plain range branch of WriteAny, while ReadAny has no list
// branch for it.
template <class T>
concept JsonMap = std::ranges::range<T> && requires {
    typename T::key_type;
    typename T::mapped_type;
};

// std::string is shut out by name because it is a range with push_back too, and would otherwise be
// taken for an array of characters.
template <class T>
concept JsonList = std::ranges::range<T> && !JsonMap<T> && !std::same_as<T, std::string> &&
                   requires(T& list, std::ranges::range_value_t<T> item) { list.push_back(item); };

/// None, for the members that writing leaves out.
template <class T>
bool IsNone(const T& value) {
    // Looks only at whether something is held, not at what it is: an optional that holds an empty
    // text isn't none and is written, while a plain empty std::string is left out.
    if constexpr (IsRef<T> || IsOptional<T>) {
        return !value;
    } else if constexpr (std::same_as<T, std::string>) {
        return value.empty();
    } else if constexpr (std::same_as<T, CustomValue>) {
        return value.IsNull();
    } else if constexpr (std::same_as<T, Unknown>) {
        return value.IsEmpty();
    } else {
        // Numbers, flags, enumerations, records, lists and maps are not none, so a zero is still
        // written as 0 and an empty vector as an empty array.
        return false;
    }
}

/// Whether a missing member takes the default function's value: true for what can be none.
template <class T>
inline constexpr bool CanBeNone = IsRef<T> || IsOptional<T> || std::same_as<T, std::string> ||
                                  std::same_as<T, CustomValue> || JsonList<T> || JsonMap<T>;

}  // namespace Detail

/// A primitive that a convertible record wraps.
using ConvertiblePrimitive = std::variant<bool, char, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t,
                                          float, double, std::string, DateTime>;

/// A value record that wraps one primitive, written as the bare primitive.
class IConvertibleBase {
public:
    virtual ~IConvertibleBase() = default;
    virtual ConvertiblePrimitive Value() const = 0;
    // Convertible passes the alternative named by its TConvertible argument, or a text for
    // std::string. An implementation has to take that same alternative out of the variant.
    virtual void SetValue(ConvertiblePrimitive value) = 0;
};

/// Names the primitive that the record wraps.
template <class T>
class IConvertible : public IConvertibleBase {};

/// An object together with the GUID of its class, so that the class can be found again when it is read.
template <class T>
struct Polymorfic {
    // Reading needs it: ReadEntity builds an empty record first and then fills it, and that empty
    // record is also the result for a null.
    Polymorfic() = default;
    // Keeps the GUID as text, since OnSerialize hands it to the text member of the serializer in
    // both directions.
    Polymorfic(const Quorvel::Guid& id, T value) : guid(id.ToString()), entity(std::move(value)) {}

    Quorvel::Guid Guid() const { return Quorvel::Guid::Parse(guid); }
    // The reference points into this record and ends with it. Code that wants to keep the object
    // moves or copies the entity out, as DictionaryPolymorfic does.
    const T& Entity() const { return entity; }

    /// The class is looked up when writing as well: an unregistered one fails either way.
    void OnSerialize(auto& serializer) {
        // Has to come before the entity: in reading mode this call fills guid, and the class to
        // create is looked up from it below.
        serializer.String("guid", guid);
        // The writer never writes an empty GUID: read, it is one that the text lacks.
        if (guid.empty() && !serializer.IsWriting()) throw ArgumentNullException("input");
        const Suid suid(Quorvel::Guid::Parse(guid));
        const std::type_info* type = InstanceProvider::ToType(suid, true);
        // The class found by GUID goes in as the type to create, so T may be an interface or a
        // base class. In writing mode that type isn't used, and the object is written without
        // "$id" because the GUID already names its class.
        serializer.Entity("entity", entity, TypeOf(*type));
    }

    std::string guid;
    T entity;
};

class ISerializer : public virtual IDisposable {
public:
    /// `options` none means the shared defaults' absence: nulls are then written.
    virtual std::string Serialize(const Ref<Object>& value, int32_t version = 0, bool polymorphic = false,
                                  const SerializationOptions* options = nullptr) = 0;
    /// Appends the JSON to `output`, which comes back rewound.
    virtual BinaryStream& Serialize(const Ref<Object>& value, BinaryStream& output, int32_t version = 0,
                                    bool polymorphic = false, const SerializationOptions* options = nullptr) = 0;
    /// Fills an existing object; text that is null or no object leaves it as it was.
    virtual void Deserialize(ISerializable& instance, std::string_view value, int32_t version = 0,
                             const SerializationOptions* options = nullptr) = 0;
    virtual void Deserialize(ISerializable& instance, const BinaryStream& value, int32_t version = 0,
                             const SerializationOptions* options = nullptr) = 0;
    /// A new object of the type, or of the registered class that "$id" names; none for null.
    virtual Ref<Object> Deserialize(std::string_view value, const TypeInfo& type, int32_t version = 0,
                                    const SerializationOptions* options = nullptr) = 0;
    virtual Ref<Object> Deserialize(const BinaryStream& value, const TypeInfo& type, int32_t version = 0,
                                    const SerializationOptions* options = nullptr) = 0;

    // Saves the caller the type argument and the cast. Serializer repeats the non-template
    // overloads, which would hide this one, and so brings it back with a using declaration.
    template <class T>
    Ref<T> Deserialize(std::string_view value, int32_t version = 0, const SerializationOptions* options = nullptr) {
        return Cast<T>(Deserialize(value, TypeOf<T>(), version, options));
    }
};

// Both directions share one object: an entry point sets the call up through BeginWriting or
// BeginReading, and the member calls then test the write flag and dereference builder or parser
// without checking it. A member call made before an entry point has therefore nothing to work on.
// The state is overwritten by the next call, so an object must not start a second call on the
// serializer it is being visited by.
class Serializer final : public virtual ISerializer {
public:
    Serializer() = default;
    ~Serializer() override;

    // None when the caller passed no options, so test it before use.
    const SerializationOptions* Options() const { return options; }
    // The number the caller passed, 0 by default, unless SetVersion replaced it during the call.
    // An OnSerialize can branch on it to skip members that an older layout lacks.
    int32_t Version() const { return version; }
    /// An envelope that stores its version may adopt it for the members after it.
    void SetVersion(int32_t value) { version = value; }
    // For an OnSerialize that has to do something in one direction only, such as the empty GUID
    // check in Polymorfic.
    bool IsWriting() const { return write; }

    std::string Serialize(const Ref<Object>& value, int32_t version = 0, bool polymorphic = false,
                          const SerializationOptions* options = nullptr) override;
    BinaryStream& Serialize(const Ref<Object>& value, BinaryStream& output, int32_t version = 0,
                            bool polymorphic = false, const SerializationOptions* options = nullptr) override;
    void Deserialize(ISerializable& instance, std::string_view value, int32_t version = 0,
                     const SerializationOptions* options = nullptr) override;
    void Deserialize(ISerializable& instance, const BinaryStream& value, int32_t version = 0,
                     const SerializationOptions* options = nullptr) override;
    Ref<Object> Deserialize(std::string_view value, const TypeInfo& type, int32_t version = 0,
                            const SerializationOptions* options = nullptr) override;
    Ref<Object> Deserialize(const BinaryStream& value, const TypeInfo& type, int32_t version = 0,
                            const SerializationOptions* options = nullptr) override;
    using ISerializer::Deserialize;
    void Dispose() override;

    /// The JSON of any value the visitor handles.
    template <class T>
    std::string SerializeValue(const T& value, int32_t callVersion, bool polymorphic,
                               const SerializationOptions* callOptions) {
        // Must run before builder is touched. Whether the whole value is none is worked out here
        // and passed beside the callback, because the writer sees only the callback and not the
        // typed value.
        BeginWriting(callVersion, callOptions);
        return builder->Serialize(Detail::IsNone(value), [&] { WriteAny(value, polymorphic); });
    }
    template <class T>
    BinaryStream& SerializeValue(const T& value, BinaryStream& output, int32_t callVersion, bool polymorphic,
                                 const SerializationOptions* callOptions) {
        BeginWriting(callVersion, callOptions);
        return builder->Serialize(Detail::IsNone(value), [&] { WriteAny(value, polymorphic); }, output);
    }

    /// A new T from the text: its default for an empty text or null.
    template <class T>
    T DeserializeValue(std::string_view text, int32_t callVersion, const SerializationOptions* callOptions) {
        // Sets up the parser that ReadTop dereferences, so the two calls can't be swapped.
        BeginReading(callVersion, callOptions, text);
        return ReadTop<T>();
    }
    template <class T>
    T DeserializeValue(const BinaryStream& stream, int32_t callVersion, const SerializationOptions* callOptions) {
        BeginReading(callVersion, callOptions, stream);
        return ReadTop<T>();
    }

    /// Fills a plain record that describes itself.
    template <Detail::Describes T>
    T& DeserializeInto(T& instance, std::string_view text, int32_t callVersion,
                       const SerializationOptions* callOptions) {
        // The lambda holds the caller's instance by reference, so the fields are overwritten in
        // place and no second T is built. Once the record is visited, a field that the text lacks
        // is reset to its default rather than kept.
        BeginReading(callVersion, callOptions, text);
        FillObject([&] { instance.OnSerialize(*this); });
        return instance;
    }

    /// The object read of a class known at run time: "$id" and the container may choose a subclass.
    Ref<Object> ReadObject(const TypeInfo& type);

    /// A JSON array read as one value of each type, in order: an element beyond the types is dropped, a type
    /// beyond the elements leaves its slot none, and a missing type skips its slot. None for null or no text.
    std::optional<std::vector<Boxed>> Deserialize(std::string_view text, std::span<const TypeInfo* const> types,
                                                  int32_t callVersion = 0,
                                                  const SerializationOptions* callOptions = nullptr);
    /// The typed value read of a type known at run time.
    Boxed ReadBoxed(const TypeInfo& type);

    // ---- Scalar members ----

    /// An empty text counts as none.
    void String(std::string_view name, std::string& value, const DefaultValueFunc<std::string>& defaultValueFunc = {});
    void String(std::string_view name, std::optional<std::string>& value,
                const DefaultValueFunc<std::optional<std::string>>& defaultValueFunc = {});
    void Boolean(std::string_view name, bool& value, const DefaultValueFunc<bool>& defaultValueFunc = {});
    void Char(std::string_view name, char& value, const DefaultValueFunc<char>& defaultValueFunc = {});
    void Byte(std::string_view name, uint8_t& value, const DefaultValueFunc<uint8_t>& defaultValueFunc = {});
    void Int16(std::string_view name, int16_t& value, const DefaultValueFunc<int16_t>& defaultValueFunc = {});
    void UInt16(std::string_view name, uint16_t& value, const DefaultValueFunc<uint16_t>& defaultValueFunc = {});
    void Int32(std::string_view name, int32_t& value, const DefaultValueFunc<int32_t>& defaultValueFunc = {});
    void UInt32(std::string_view name, uint32_t& value, const DefaultValueFunc<uint32_t>& defaultValueFunc = {});
    void Int64(std::string_view name, int64_t& value, const DefaultValueFunc<int64_t>& defaultValueFunc = {});
    void UInt64(std::string_view name, uint64_t& value, const DefaultValueFunc<uint64_t>& defaultValueFunc = {});
    /// NaN is left out, and is what a missing member reads as.
    void Single(std::string_view name, float& value, const DefaultValueFunc<float>& defaultValueFunc = {});
    void Double(std::string_view name, double& value, const DefaultValueFunc<double>& defaultValueFunc = {});
    /// The precision applies to writing; reading takes any date text.
    void DateTime(std::string_view name, Quorvel::DateTime& value,
                  const DefaultValueFunc<Quorvel::DateTime>& defaultValueFunc = {},
                  TimePrecision precision = TimePrecision::Auto);
    void TimeSpan(std::string_view name, Quorvel::TimeSpan& value,
                  const DefaultValueFunc<Quorvel::TimeSpan>& defaultValueFunc = {},
                  TimePrecision precision = TimePrecision::Auto);
    /// As Base64 text.
    void Bytes(std::string_view name, std::optional<ByteArray>& value,
               const DefaultValueFunc<std::optional<ByteArray>>& defaultValueFunc = {});
    void Unknown(std::string_view name, Quorvel::Unknown& value,
                 const DefaultValueFunc<Quorvel::Unknown>& defaultValueFunc = {});

    /// The accessor form of every scalar member: `set` may be none for a member that is only written.
    template <class Get, class Set, class Member>
    void Accessor(std::string_view name, const Get& get, const Set& set, Member member) {
        // Value-initialised because the getter isn't called when reading. Get has to return a
        // plain type that the member function takes by reference, such as int32_t with Int32.
        // String is overloaded, so a pointer to it needs a cast before Member can be deduced. The
        // empty braces passed below are an absent default function, so a missing member gives the
        // setter the usual default of its kind.
        std::invoke_result_t<Get> value{};
        if (write) value = get();
        (this->*member)(name, value, {});
        // Tests the type, not the value: only nullptr itself drops the setter, and then the call
        // isn't compiled at all. An empty std::function would still be called. When reading, the
        // setter also runs for a missing member, with the default.
        if constexpr (!std::is_null_pointer_v<Set>) {
            if (!write) set(value);
        }
    }

    // The std::type_identity_t around the default function keeps it out of deduction, so E comes
    // from value alone and a bare lambda can be passed. Without it a lambda would not match
    // std::function and the call would fail to compile. The structured members below use the same
    // device.
    template <class E>
        requires std::is_enum_v<E>
    void Enum(std::string_view name, E& value, const std::type_identity_t<DefaultValueFunc<E>>& defaultValueFunc = {}) {
        if (write) {
            // Stays empty for an enumeration without registered names; the number is passed in
            // either case.
            std::string memberName;
            if constexpr (NamedEnum<E>) memberName = EnumName(value);
            builder->WriteEnum(name, static_cast<int64_t>(value), memberName);
            return;
        }
        if (const auto read = ReadEnum<E>(name)) {
            value = *read;
        } else {
            // The default function counts here, unlike for an enumeration passed to Value, where a
            // missing member gives E{} whatever the function says.
            value = defaultValueFunc ? defaultValueFunc() : SmallestOf<E>();
        }
    }

    // ---- Structured members ----

    /// The value's own kind decides its form: number, text, object, list, table or convertor.
    template <class T>
    void Value(std::string_view name, T& value,
               const std::type_identity_t<DefaultValueFunc<T>>& defaultValueFunc = {}) {
        // The false affects writing alone. ReadAny is the reader for both this and
        // ValuePolymorphic, and it chooses by T whether "$id" is honoured.
        Member(name, value, defaultValueFunc, false, [&] { return ReadAny<T>(); });
    }
    template <class T>
    void ValuePolymorphic(std::string_view name, T& value,
                          const std::type_identity_t<DefaultValueFunc<T>>& defaultValueFunc = {}) {
        Member(name, value, defaultValueFunc, true, [&] { return ReadAny<T>(); });
    }

    /// An object of exactly T: reading always makes a new T, and ignores "$id".
    template <class T>
    void Entity(std::string_view name, T& value,
                const std::type_identity_t<DefaultValueFunc<T>>& defaultValueFunc = {}) {
        Member(name, value, defaultValueFunc, false, [&] { return ReadEntity<T>(false); });
    }
    /// Writes "$id"; reading lets it, and the container, choose the class.
    template <class T>
    void EntityPolymorphic(std::string_view name, T& value,
                           const std::type_identity_t<DefaultValueFunc<T>>& defaultValueFunc = {}) {
        // The same true is needed on both sides: the first makes the writer put "$id" in, the
        // second lets ReadEntity act on it.
        Member(name, value, defaultValueFunc, true, [&] { return ReadEntity<T>(true); });
    }

    /// An object created from "$id" if it names a registered class, else from the container by `type`, else as
    /// `type`.
    template <class T>
    void Entity(std::string_view name, T& value, const TypeInfo& type,
                const std::type_identity_t<DefaultValueFunc<T>>& defaultValueFunc = {}) {
        // T has to be a reference type, because ReadEntityOf uses its ElementType. The type
        // argument serves reading only; writing takes the object as it is and adds no "$id".
        Member(name, value, defaultValueFunc, false, [&] { return ReadEntityOf<T>(type); });
    }

    /// The object wrapped with the GUID of its class, which must declare one.
    template <class T>
    void EntityPolymorfic(std::string_view name, T& value,
                          const std::type_identity_t<DefaultValueFunc<T>>& defaultValueFunc = {}) {
        // Doesn't go through Member, since what is written and read is the wrapper and not T
        // itself. The member becomes an object with "guid" and "entity" inside.
        if (write) {
            if (!value && !builder->IncludeNulls()) return;
            builder->WriteProperty(name);
            // A null is written bare, not wrapped: ToGuid would give it the GUID of the
            // placeholder class, and it would read back as an object with an empty entity.
            if (!value) return builder->WriteValueNull();
            WriteAny(Polymorfic<T>(ToGuid(value), value), false);
            return;
        }
        if (parser->ParseProperty(name, false)) {
            // A null in the text gives an empty wrapper, whose entity is none, so the next line
            // lets the default function replace it just as for a missing member.
            value = ReadEntity<Polymorfic<T>>(false).entity;
            if (!value && defaultValueFunc) value = defaultValueFunc();
            return;
        }
        value = defaultValueFunc ? defaultValueFunc() : T{};
    }

    /// Each value wrapped with the GUID of its class. A dictionary that reads back as another type counts as missing.
    template <class TDic>
    void DictionaryPolymorfic(
        std::string_view name, std::optional<TDic>& value,
        const std::type_identity_t<DefaultValueFunc<std::optional<TDic>>>& defaultValueFunc = {}) {
        using Key = typename TDic::key_type;
        using Item = typename TDic::mapped_type;
        using Wrapped = std::map<Key, Polymorfic<Item>>;
        // The wrapped values are gathered in a std::map, so Key needs an ordering and the members
        // come out in key order, whatever order TDic keeps.
        if (write) {
            if (!value && !builder->IncludeNulls()) return;
            builder->WriteProperty(name);
            if (!value) return builder->WriteValueNull();
            Wrapped wrapped;
            // A null item isn't skipped: ToGuid gives it the GUID of the placeholder class, so its
            // key survives the round trip and reads back with an empty entity.
            for (const auto& [key, item] : *value) wrapped.try_emplace(key, ToGuid(item), item);
            WriteAny(wrapped, false);
            return;
        }
        if (parser->ParseProperty(name, false)) {
            std::optional<TDic> unwrapped;
            // Tested by hand because ReadAny returns an empty map for a null too, which would be
            // indistinguishable from an empty object. Only an opening brace makes the result
            // present.
            if (parser->IsNextChar('{')) {
                unwrapped.emplace();
                // The items of the temporary map are bound by plain reference, not const, so that
                // each entity can be moved out of its wrapper.
                for (auto& [key, item] : ReadAny<Wrapped>()) unwrapped->try_emplace(key, std::move(item.entity));
            } else {
                parser->ParseNullOrUndefined();
            }
            // An empty object gives a present dictionary with no items and doesn't take the
            // default. Only a value that wasn't an object does.
            value = unwrapped ? std::move(unwrapped) : (defaultValueFunc ? defaultValueFunc() : std::nullopt);
            return;
        }
        value = defaultValueFunc ? defaultValueFunc() : std::nullopt;
    }

    /// A record that wraps one primitive, written as that primitive; reading sets its value in place.
    template <class T, class TConvertible>
        requires std::derived_from<T, IConvertible<TConvertible>>
    void Convertible(std::string_view name, T& value,
                     const std::type_identity_t<DefaultValueFunc<TConvertible>>& defaultValueFunc = {}) {
        // TConvertible can't be deduced from the arguments, so callers spell out both template
        // arguments. There is no test for none here: a record that wraps an empty text still
        // writes its member.
        if (write) {
            builder->WriteProperty(name);
            // The alternative held at run time picks the WriteAny branch, so a record that holds
            // the int32_t 5 is written as 5, with no object around it.
            std::visit([&](const auto& primitive) { WriteAny(primitive, false); }, value.Value());
            return;
        }
        if (parser->ParseProperty(name, false)) {
            if constexpr (std::same_as<TConvertible, std::string>) {
                // A text that is null takes the default, as a missing one does.
                auto text = parser->ParseString();
                value.SetValue(text ? std::move(*text) : (defaultValueFunc ? defaultValueFunc() : std::string()));
            } else {
                value.SetValue(ReadAny<TConvertible>());
            }
        } else if constexpr (std::same_as<TConvertible, std::string>) {
            value.SetValue(defaultValueFunc ? defaultValueFunc() : std::string());
        } else {
            // The default function is used for text alone. A missing number becomes 0 and a
            // missing flag false even if a function was given, the same rule that Member applies
            // to values that can't be none.
            value.SetValue(TConvertible{});
        }
    }

    /// The GUID that the class of the value declares; none reads as the placeholder None.
    template <class T>
    static Quorvel::Guid ToGuid(const T& value) {
        // For a reference the class of the object itself counts, not the declared X, so a subclass
        // behind a base reference gives its own GUID. A plain value can only be of its static
        // type.
        if constexpr (IsRef<T>) {
            const TypeInfo& type = value ? TypeOf(*value) : TypeOf<None>();
            return *TypeExtensions::ToGuid(type, true);
        } else {
            return *TypeExtensions::ToGuid(TypeOf<T>(), true);
        }
    }

    /// A list, a table or an array of any element.
    template <class TList>
    void List(std::string_view name, TList& value,
              const std::type_identity_t<DefaultValueFunc<TList>>& defaultValueFunc = {}) {
        // Does the same as Value; ReadAny and WriteAny pick the form from TList, so an optional
        // list or a reference to a table works as well.
        Member(name, value, defaultValueFunc, false, [&] { return ReadAny<TList>(); });
    }
    template <class TList>
    void ListPolymorphic(std::string_view name, TList& value,
                         const std::type_identity_t<DefaultValueFunc<TList>>& defaultValueFunc = {}) {
        // WriteAny passes the flag on to the elements, so the objects inside carry "$id" and not
        // the array.
        Member(name, value, defaultValueFunc, true, [&] { return ReadAny<TList>(); });
    }
    template <class T>
    void ListEntity(std::string_view name, std::vector<T>& value,
                    const std::type_identity_t<DefaultValueFunc<std::vector<T>>>& defaultValueFunc = {}) {
        List(name, value, defaultValueFunc);
    }
    template <class T>
    void ListEntityPolymorphic(std::string_view name, std::vector<T>& value,
                               const std::type_identity_t<DefaultValueFunc<std::vector<T>>>& defaultValueFunc = {}) {
        ListPolymorphic(name, value, defaultValueFunc);
    }
    template <class T>
    void Array(std::string_view name, std::vector<T>& value,
               const std::type_identity_t<DefaultValueFunc<std::vector<T>>>& defaultValueFunc = {}) {
        List(name, value, defaultValueFunc);
    }
    template <class T>
    void ArrayPolymorphic(std::string_view name, std::vector<T>& value,
                          const std::type_identity_t<DefaultValueFunc<std::vector<T>>>& defaultValueFunc = {}) {
        ListPolymorphic(name, value, defaultValueFunc);
    }
    template <class TDic>
    void Dictionary(std::string_view name, TDic& value,
                    const std::type_identity_t<DefaultValueFunc<TDic>>& defaultValueFunc = {}) {
        Member(name, value, defaultValueFunc, false, [&] { return ReadAny<TDic>(); });
    }
    template <class TDic>
    void DictionaryPolymorphic(std::string_view name, TDic& value,
                               const std::type_identity_t<DefaultValueFunc<TDic>>& defaultValueFunc = {}) {
        // The flag reaches the values and not the keys, which are written as text either way.
        Member(name, value, defaultValueFunc, true, [&] { return ReadAny<TDic>(); });
    }

    // Only for writing mode: builder is dereferenced without a check, so test IsWriting first.
    // Output written through it has to keep the JSON well formed, separators included. Reader is
    // the counterpart for reading mode.
    JsonWriter& Writer() { return *builder; }
    JsonReader& Reader() { return *parser; }

private:
    void BeginWriting(int32_t callVersion, const SerializationOptions* callOptions);
    void BeginReading(int32_t callVersion, const SerializationOptions* callOptions, std::string_view text);
    void BeginReading(int32_t callVersion, const SerializationOptions* callOptions, const BinaryStream& stream);
    /// The instance form: null or anything but an object leaves the fields as they were.
    void FillObject(const std::function<void()>& fill);
    Ref<Object> CreateInstance(const TypeInfo& type, const std::optional<Suid>& suid, bool honourSuid);
    // May return none; WriteAny and ReadAny both test the result and turn none into Unsupported.
    Ref<IConvertorRegister> FindConvertor(const TypeInfo& type) const;
    // Keeps the work that doesn't depend on the enumeration out of the template; the callback
    // supplies the one typed step, turning a name into its number.
    std::optional<int64_t> ReadEnumNumber(std::string_view name,
                                          const std::function<std::optional<int64_t>(std::string_view)>& parse);
    // The noreturn attribute matters to the callers: the int8_t branch of ReadAny has no return
    // statement, and the convertor branches dereference the convertor right after this check.
    [[noreturn]] void Unsupported(const TypeInfo& type, bool writing, std::string_view typeCode = {});

    // The common path of the structured members. The caller supplies the reader as a callable,
    // because how T is read differs between them, while writing differs only by the polymorphic
    // flag.
    template <class T, class Read>
    void Member(std::string_view name, T& value, const DefaultValueFunc<T>& defaultValueFunc, bool polymorphic,
                const Read& read) {
        if (write) {
            // Decided before the name is written, since a property name can't be taken back. With
            // nulls included, the none value goes on to WriteAny in the usual way.
            if (Detail::IsNone(value) && !builder->IncludeNulls()) return;
            builder->WriteProperty(name);
            WriteAny(value, polymorphic);
            return;
        }
        if (parser->ParseProperty(name, false)) {
            value = read();
            // The value was present but may have been null. CanBeNone also covers lists and maps,
            // yet IsNone is false for them, so a list that is present and empty stays empty; only
            // a missing one takes the default function.
            if constexpr (Detail::CanBeNone<T>) {
                if (Detail::IsNone(value) && defaultValueFunc) value = defaultValueFunc();
            }
            return;
        }
        if constexpr (Detail::CanBeNone<T>) {
            value = defaultValueFunc ? defaultValueFunc() : T{};
        } else {
            // The default function is ignored for numbers, flags, enumerations and records. With a
            // function that returns 7, an int32_t passed to Value reads as 0 when the text lacks
            // it.
            value = T{};
        }
    }

    template <class E>
    std::optional<E> ReadEnum(std::string_view name) {
        // Without registered names the callback gives none for any text, so such an enumeration
        // can only be read from a number.
        const auto number = ReadEnumNumber(name, [](std::string_view text) -> std::optional<int64_t> {
            if constexpr (NamedEnum<E>) {
                if (const auto parsed = TryParseEnum<E>(text, true)) return static_cast<int64_t>(*parsed);
            }
            return std::nullopt;
        });
        if (!number) return std::nullopt;
        // The number isn't compared with the declared values here, so the field can hold one that
        // has no name.
        return static_cast<E>(*number);
    }

    /// The first declared value by its unsigned bit pattern, as a missing enumeration member reads.
    template <class E>
    static E SmallestOf() {
        if constexpr (NamedEnum<E>) {
            const auto& values = EnumValues<E>();
            // Guards the dereference below: for an empty range min_element returns the end, which
            // must not be read.
            if (values.empty()) return E{};
            using Unsigned = std::make_unsigned_t<std::underlying_type_t<E>>;
            // Negative values sort last this way. With the declared values -1, 1 and 2 in an
            // int32_t enumeration, -1 counts as 4294967295, so the result is 1; if 0 is declared,
            // it wins.
            return *std::ranges::min_element(values, {}, [](E item) { return static_cast<Unsigned>(item); });
        } else {
            return E{};
        }
    }

    // JSON keys are text, so each key type needs a text form that KeyFrom can turn back. A change
    // to one of the two has to be matched in the other.
    template <class K>
    static std::string KeyText(const K& key) {
        if constexpr (std::same_as<K, std::string>) {
            return key;
        } else if constexpr (NamedEnum<K>) {
            return EnumName(key);
        } else if constexpr (std::is_enum_v<K>) {
            return std::to_string(static_cast<int64_t>(key));
        } else if constexpr (std::same_as<K, bool>) {
            // Capitalised, which is why KeyFrom compares without regard to case.
            return key ? "True" : "False";
        } else {
            // A char key lands here too and is written as its code: 'A' gives "65", which the last
            // branch of KeyFrom reads as an integer again.
            return std::to_string(key);
        }
    }

    template <class K>
    K KeyFrom(const std::string& text) const {
        if constexpr (std::same_as<K, std::string>) {
            return text;
        } else if constexpr (std::is_enum_v<K>) {
            if constexpr (NamedEnum<K>) {
                // A name is tried first; text that isn't one falls through to the number form,
                // which is what KeyText writes for an enumeration without names.
                if (const auto parsed = TryParseEnum<K>(text, true)) return *parsed;
            }
            return static_cast<K>(parser->ParseInteger<int64_t>(text));
        } else if constexpr (std::same_as<K, bool>) {
            if (Text::EqualsIgnoreCase(text, "true")) return true;
            if (Text::EqualsIgnoreCase(text, "false")) return false;
            // Only the two words are accepted, so a key such as "1" is refused instead of being
            // read as true.
            throw FormatException("'" + text + "' is not a boolean.");
        } else if constexpr (std::floating_point<K>) {
            return static_cast<K>(parser->ParseFloating(text));
        } else {
            return parser->ParseInteger<K>(text);
        }
    }

    // Picks the form from the static type, and the order of the branches carries meaning. bool and
    // char are integral types, so they are taken before the integer branches; std::string is a
    // range, so it comes before the array branch; and a type that describes itself is written as
    // an object even if it is also a range. A new branch has to go above the broader ones that
    // would match its type.
    template <class T>
    void WriteAny(const T& value, bool polymorphic) {
        JsonWriter& writer = *builder;
        if constexpr (std::same_as<T, int8_t>) {
            Unsupported(TypeOf<T>(), true, "SByte");
        } else if constexpr (std::same_as<T, bool> || std::same_as<T, char> || std::same_as<T, double> ||
                             std::same_as<T, float>) {
            writer.WriteValue(value);
        } else if constexpr (std::is_enum_v<T>) {
            // Always a bare number. The Enum member is the form that also passes on the name.
            writer.WriteValue(static_cast<int64_t>(value));
        } else if constexpr (std::unsigned_integral<T>) {
            // Widened so that one overload serves the unsigned widths, and a uint8_t of 65 comes
            // out as the number 65 rather than as a character.
            writer.WriteValue(static_cast<uint64_t>(value));
        } else if constexpr (std::integral<T>) {
            writer.WriteValue(static_cast<int64_t>(value));
        } else if constexpr (std::same_as<T, std::string>) {
            writer.WriteValue(std::string_view(value));
        } else if constexpr (std::same_as<T, Quorvel::DateTime> || std::same_as<T, Quorvel::TimeSpan> ||
                             std::same_as<T, Quorvel::Unknown>) {
            writer.WriteValue(value);
        } else if constexpr (std::same_as<T, CustomValue>) {
            writer.WriteValue(value, polymorphic);
        } else if constexpr (Detail::IsOptional<T>) {
            // Reached for elements of lists and maps and for members kept by IncludeNulls: an
            // element can't be left out without shifting the ones after it, so it is written as
            // null.
            if (!value) return writer.WriteValueNull();
            WriteAny(*value, polymorphic);
        } else if constexpr (IsRef<T>) {
            writer.WriteObjectValue(Ref<Object>(value), polymorphic);
        } else if constexpr (std::derived_from<T, CustomTable>) {
            writer.WriteTable(value, polymorphic);
        } else if constexpr (std::derived_from<T, CustomList>) {
            writer.WriteList(value, polymorphic);
        } else if constexpr (Detail::Describes<T>) {
            writer.WriteStartObject();
            // Comes before the members because the reader gets the id back from BeginObject, when
            // it still has to choose the class. Plain records don't derive from Object and carry
            // no id.
            if constexpr (std::is_base_of_v<Object, T>) writer.WriteSuid(TypeOf(value), polymorphic);
            // OnSerialize isn't const, since one method serves both directions. The cast relies on
            // the visitor only reading the fields while it writes; an OnSerialize that changes
            // them itself would alter an object the caller passed as const.
            const_cast<T&>(value).OnSerialize(*this);
            writer.WriteEndObject();
        } else if constexpr (Detail::JsonMap<T>) {
            writer.WriteStartObject();
            for (const auto& [key, item] : value) {
                writer.AppendSeparator();
                // The view points into the temporary from KeyText, which lives until the end of
                // this statement, so the text must be written within it.
                writer.WriteValue(std::string_view(KeyText(key)));
                writer.Append(':');
                WriteAny(item, polymorphic);
            }
            writer.WriteEndObject();
        } else if constexpr (std::ranges::range<T>) {
            writer.WriteStartArray();
            for (const auto& item : value) {
                writer.AppendSeparator();
                // Turns the proxy elements of std::vector<bool> into real bool values, which
                // otherwise would match none of the scalar branches.
                WriteAny(static_cast<std::ranges::range_value_t<T>>(item), polymorphic);
            }
            writer.WriteEndArray();
        } else {
            // Last resort for a type that neither is built in nor describes itself: a convertor
            // registered for it writes the members between the braces.
            const Ref<IConvertorRegister> convertor = FindConvertor(TypeOf<T>());
            if (!convertor) Unsupported(TypeOf<T>(), true);
            writer.WriteStartObject();
            // The convertor takes a pointer it may write through, as it serves reading too. The
            // copy keeps the caller's const value out of its reach, and it requires T to be
            // copyable.
            T copy = value;
            convertor->Serializer(*this, &copy);
            writer.WriteEndObject();
        }
    }

    template <class T>
    T ReadTop() {
        JsonReader& reader = *parser;
        reader.RemoveEmptyChars(true);
        // A negative result means the end of the text. It is tested here because the parsers below
        // expect a value to be there; an empty text thus gives 0 for a number and an empty list
        // for a vector.
        if (reader.PeekNext() < 0) return T{};
        return ReadAny<T>();
    }

    // The mirror of WriteAny, with the same need for narrow branches before broad ones. It takes
    // exactly one value from the shared parser, so nested calls continue where the last one
    // stopped.
    template <class T>
    T ReadAny() {
        JsonReader& reader = *parser;
        if constexpr (std::same_as<T, int8_t>) {
            Unsupported(TypeOf<T>(), false, "SByte");
        } else if constexpr (std::same_as<T, bool>) {
            return reader.ParseBoolean();
        } else if constexpr (std::same_as<T, char>) {
            reader.RemoveEmptyChars(true);
            return reader.ParseChar();
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(reader.ParseInteger<int32_t>(reader.ParseNumber()));
        } else if constexpr (std::floating_point<T>) {
            const double number = reader.ParseFloating(reader.ParseNumber());
            // The text is parsed as a double first, and narrowing a finite value beyond the range
            // of float is undefined. 1e39 exceeds the float maximum of about 3.4e38 and throws;
            // infinity and NaN pass through to the cast. For double the test can't be true.
            if (std::isfinite(number) && std::abs(number) > std::numeric_limits<T>::max()) {
                throw OverflowException("The number is out of the range of " + TypeOf<T>().Name() + ".");
            }
            return static_cast<T>(number);
        } else if constexpr (std::integral<T>) {
            return reader.ParseInteger<T>(reader.ParseNumber());
        } else if constexpr (std::same_as<T, std::string>) {
            // A null becomes an empty text, which IsNone counts as none, so Member can still
            // replace it with the default function's value.
            return reader.ParseString().value_or("");
        } else if constexpr (std::same_as<T, Quorvel::DateTime>) {
            return reader.ParseDateTime();
        } else if constexpr (std::same_as<T, Quorvel::TimeSpan>) {
            return *reader.ParseTimeSpan();
        } else if constexpr (std::same_as<T, Quorvel::Unknown>) {
            return reader.ParseUnknown();
        } else if constexpr (std::same_as<T, CustomValue>) {
            return reader.ParseValue();
        } else if constexpr (std::same_as<T, ByteArray>) {
            return ReadBytesValue();
        } else if constexpr (Detail::IsOptional<T>) {
            // Has to be asked before the inner type is read, whose own branch may have no way to
            // express a null.
            if (reader.ParseNullOrUndefined()) return std::nullopt;
            return ReadAny<typename T::value_type>();
        } else if constexpr (IsRef<T>) {
            using X = typename T::ElementType;
            if constexpr (std::derived_from<X, CustomTable>) {
                // The table is created before parsing so that the rows land in an instance of X
                // itself, which the parser is given to fill.
                std::optional<Suid> none;
                return Cast<X>(reader.ParseTable(Cast<CustomTable>(CreateInstance(TypeOf<X>(), none, false))));
            } else if constexpr (std::derived_from<X, CustomList>) {
                return Cast<X>(reader.ParseList());
            } else if constexpr (std::same_as<X, Object>) {
                // With nothing known but Object, the text decides what is made: ParseValue reads
                // whatever stands there and its object form is returned.
                return reader.ParseValue().AsObject();
            } else if constexpr (std::derived_from<X, ISerializable>) {
                // "$id" is honoured even when the member was written by a call without the
                // polymorphic flag; without an id the declared class is made.
                return ReadEntity<T>(true);
            } else {
                return Cast<X>(ReadObject(TypeOf<X>()));
            }
        } else if constexpr (Detail::ValueRecord<T>) {
            return ReadEntity<T>(false);
        } else if constexpr (Detail::JsonMap<T>) {
            T map{};
            const TypeInfo* type = &TypeOf<T>();
            if (!reader.BeginTable(type, "ReadTable<,>", "")) return map;
            for (bool first = true;; first = false) {
                const std::optional<std::string> key = reader.NextKey(first, type, "ParseTable<,>", "");
                if (!key) break;
                // The key is converted before its value is read, so a key that doesn't fit K fails
                // before any nested object is built.
                auto converted = KeyFrom<typename T::key_type>(*key);
                auto item = ReadAny<typename T::mapped_type>();
                // A repeated key is an error, not an overwrite. The test is on the converted key:
                // "True" and "true" are different texts but the same bool key, so the second one
                // throws.
                if (!map.try_emplace(std::move(converted), std::move(item)).second) {
                    throw ArgumentException("An item with the same key has already been added. Key: " + *key);
                }
            }
            reader.EndObject();
            return map;
        } else if constexpr (Detail::JsonList<T>) {
            T list{};
            const TypeInfo* type = &TypeOf<T>();
            if (!reader.BeginList(type, "ReadList<,>", "")) return list;
            // The first flag starts true and is cleared after one round, so the reader can tell
            // the opening element from those that follow another. The map loop above works the
            // same way.
            for (bool first = true; reader.NextElement(first, type, "ReadList<,>", ""); first = false) {
                list.push_back(ReadAny<std::ranges::range_value_t<T>>());
            }
            reader.EndList();
            return list;
        } else {
            const Ref<IConvertorRegister> convertor = FindConvertor(TypeOf<T>());
            if (!convertor) Unsupported(TypeOf<T>(), false);
            T value{};
            std::optional<Suid> suid;
            if (!reader.BeginObject(suid)) return value;
            // For an empty object the convertor isn't called, and the value keeps what T{} gave
            // it.
            if (!reader.IsNextChar('}')) convertor->Serializer(*this, &value);
            reader.EndObject();
            return value;
        }
    }

    /// An object read: none for null or for anything but an object.
    template <class T>
    T ReadEntity(bool honourSuid) {
        JsonReader& reader = *parser;
        if constexpr (IsRef<T>) {
            using X = typename T::ElementType;
            std::optional<Suid> suid;
            if (!reader.BeginObject(suid)) return nullptr;
            Ref<X> instance;
            // An id that no registration knows leaves the instance none, and the next line falls
            // back to the declared class instead of failing.
            if (honourSuid && suid) instance = Cast<X>(CreateNamed(*suid));
            if (!instance) instance = CreateTyped<X>();
            // An empty object skips the visit, so the fields keep what construction gave them.
            // With even one member in the text, OnSerialize runs and resets the fields that the
            // text lacks, which can give a different result.
            if (!reader.IsNextChar('}')) instance->OnSerialize(*this);
            reader.EndObject();
            return instance;
        } else {
            // A record can't be none, so a null gives one in its default state. The id is received
            // but plays no part, because the type is fixed at compile time.
            T instance{};
            std::optional<Suid> suid;
            if (!reader.BeginObject(suid)) return instance;
            if (!reader.IsNextChar('}')) instance.OnSerialize(*this);
            reader.EndObject();
            return instance;
        }
    }

    template <class T>
    T ReadEntityOf(const TypeInfo& type) {
        using X = typename T::ElementType;
        std::optional<Suid> suid;
        if (!parser->BeginObject(suid)) return nullptr;
        // The instance has to exist before the members are read, since OnSerialize writes them
        // straight into its fields. That is why the class is settled from the id and the given
        // type at this point.
        const Ref<X> instance = Cast<X>(CreateInstance(type, suid, true));
        if (!parser->IsNextChar('}')) instance->OnSerialize(*this);
        parser->EndObject();
        return instance;
    }

    ByteArray ReadBytesValue();
    /// The registered instance or class for a short id; none when no registration knows it.
    Ref<Object> CreateNamed(const Suid& suid);

    /// The container's instance of X, else a new X.
    template <class X>
    Ref<X> CreateTyped() {
        // Before the container is set up this step is passed over, so reading also works without
        // one.
        if (InstanceProvider::IsReady()) {
            if (const auto registered = InstanceProvider::TryGet<X>()) return registered;
        }
        // Decided at compile time, because Make on an abstract class or one without a default
        // constructor wouldn't compile. Such a class is left to CreateInstance, which works from
        // the type at run time.
        if constexpr (std::is_default_constructible_v<X> && !std::is_abstract_v<X>) {
            return Make<X>();
        } else {
            return Cast<X>(CreateInstance(TypeOf<X>(), std::nullopt, false));
        }
    }

    // Not owned: the caller's options must stay alive for the whole call, and none is allowed.
    const SerializationOptions* options = nullptr;
    int32_t version = 0;
    // Chooses between the two pointers below: member calls use builder when it is true and parser
    // when it is false, and only the matching one may be relied on.
    bool write = false;
    std::unique_ptr<JsonWriter> builder;
    std::unique_ptr<JsonReader> parser;
};

}  // namespace Quorvel
