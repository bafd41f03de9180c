// The switches of one serialization, and the convertors that let a type which does not describe its own serial form
// be written and read through the visitor all the same. The shared default is read by every call without a lock, so
// it is set up at start-up only.
#pragma once

#include <functional>
#include <map>
#include <typeindex>

#include "runtime/Errors.h"
#include "runtime/Object.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

class Serializer;

namespace Detail {
bool IsReading(const Serializer& serializer);
bool IsContainerType(const TypeInfo& type);
}  // namespace Detail

/// Writes or reads the members of one value through the visitor, and returns the value.
template <class T>
using ConvertorDelegate = std::function<T(Serializer& serializer, T value)>;

class IConvertorRegister : public virtual Object {
public:
    /// `value` points at a value of the registered type, a Ref for a class.
    virtual void Serializer(Quorvel::Serializer& serializer, void* value) = 0;
    /// For an object held by an untyped reference; none for a register of a plain value type.
    virtual Ref<Object> SerializeObject(Quorvel::Serializer& serializer, Ref<Object> value) = 0;
};

/// Reading into no value first makes one with `creator`.
template <class T>
class ConvertorRegister final : public IConvertorRegister {
public:
    ConvertorRegister(ConvertorDelegate<T> perform, std::function<T()> creator)
        : perform(std::move(perform)), creator(std::move(creator)) {}

    void Serializer(Quorvel::Serializer& serializer, void* value) override {
        T& slot = *static_cast<T*>(value);
        if constexpr (IsRef<T>) {
            if (Detail::IsReading(serializer) && !slot) slot = creator ? creator() : T{};
        }
        slot = perform(serializer, slot);
    }

    Ref<Object> SerializeObject(Quorvel::Serializer& serializer, Ref<Object> value) override {
        if constexpr (IsRef<T>) {
            T slot = Cast<typename T::ElementType>(value);
            Serializer(serializer, &slot);
            return Ref<Object>(slot);
        } else {
            return nullptr;
        }
    }

private:
    ConvertorDelegate<T> perform;
    std::function<T()> creator;
};

class ISerializationOptions : public virtual Object {
public:
    /// Enumerations as "~Name" rather than numbers.
    virtual bool EnumAsString() const = 0;
    /// Members that hold none, NaN, zero time or the smallest date are written too.
    virtual bool IncludeNulls() const = 0;
};

class SerializationOptions : public virtual ISerializationOptions {
public:
    SerializationOptions(bool unsafeMode, bool includeNulls, bool includeSuids, bool enumAsString)
        : unsafeMode(unsafeMode), includeNulls(includeNulls), includeSuids(includeSuids), enumAsString(enumAsString) {}
    explicit SerializationOptions(bool includeNulls = false, bool includeSuids = true, bool enumAsString = false)
        : SerializationOptions(false, includeNulls, includeSuids, enumAsString) {}

    /// Nulls left out, "$id" on for polymorphic members, enumerations as numbers.
    static const Ref<SerializationOptions>& Default();

    bool UnsafeMode() const { return unsafeMode; }
    void SetUnsafeMode(bool value) { unsafeMode = value; }
    bool IncludeNulls() const override { return includeNulls; }
    void SetIncludeNulls(bool value) { includeNulls = value; }
    /// Objects written polymorphically begin with "$id", the short id of their class.
    bool IncludeSuids() const { return includeSuids; }
    void SetIncludeSuids(bool value) { includeSuids = value; }
    bool EnumAsString() const override { return enumAsString; }
    void SetEnumAsString(bool value) { enumAsString = value; }

    /// For a class, T is its Ref. Lists and tables cannot be registered, and a type only once.
    template <class T>
    void Register(ConvertorDelegate<T> convertor, std::function<T()> creator = {}) {
        const TypeInfo& type = TypeOf<T>();
        const TypeInfo& key = type.Kind() == TypeKind::Reference ? type.Element() : type;
        Add(key, Make<ConvertorRegister<T>>(std::move(convertor), std::move(creator)));
    }

    /// The convertor registered for exactly that type.
    bool TryGetConvertor(const TypeInfo& type, Ref<IConvertorRegister>& convertor) const;

private:
    void Add(const TypeInfo& type, Ref<IConvertorRegister> convertor);

    bool unsafeMode;
    bool includeNulls;
    bool includeSuids;
    bool enumAsString;
    std::map<std::type_index, Ref<IConvertorRegister>> convertors;
};

}  // namespace Quorvel
