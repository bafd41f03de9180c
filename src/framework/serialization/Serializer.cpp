#include "framework/serialization/Serializer.h"

#include "framework/core/TypeExtensions.h"
#include "framework/io/BinaryStream.h"
#include "runtime/Format.h"

namespace Quorvel {

bool Detail::IsReading(const Serializer& serializer) {
    return !serializer.IsWriting();
}

Serializer::~Serializer() {
    Dispose();
}

void Serializer::Dispose() {
    options = nullptr;
    version = 0;
    write = false;
    if (builder) builder->Dispose();
    if (parser) parser->Dispose();
}

void Serializer::BeginWriting(int32_t callVersion, const SerializationOptions* callOptions) {
    version = callVersion;
    write = true;
    options = callOptions;
    builder = std::make_unique<JsonWriter>(*this);
}

void Serializer::BeginReading(int32_t callVersion, const SerializationOptions* callOptions, std::string_view text) {
    version = callVersion;
    write = false;
    options = callOptions;
    parser = std::make_unique<JsonReader>(*this, text);
}

void Serializer::BeginReading(int32_t callVersion, const SerializationOptions* callOptions,
                              const BinaryStream& stream) {
    version = callVersion;
    write = false;
    options = callOptions;
    parser = std::make_unique<JsonReader>(*this, &stream);
}

std::string Serializer::Serialize(const Ref<Object>& value, int32_t callVersion, bool polymorphic,
                                  const SerializationOptions* callOptions) {
    return SerializeValue(value, callVersion, polymorphic, callOptions);
}

BinaryStream& Serializer::Serialize(const Ref<Object>& value, BinaryStream& output, int32_t callVersion,
                                    bool polymorphic, const SerializationOptions* callOptions) {
    return SerializeValue(value, output, callVersion, polymorphic, callOptions);
}

void Serializer::FillObject(const std::function<void()>& fill) {
    JsonReader& reader = *parser;
    if (reader.ParseNullOrUndefined()) return;
    reader.RemoveEmptyChars(false);
    if (!reader.Move('{')) return;
    if (!reader.IsNextChar('}')) {
        reader.ReadSuid();
        fill();
    }
    reader.MoveClose('}');
}

void Serializer::Deserialize(ISerializable& instance, std::string_view value, int32_t callVersion,
                             const SerializationOptions* callOptions) {
    BeginReading(callVersion, callOptions, value);
    FillObject([&] { instance.OnSerialize(*this); });
}

void Serializer::Deserialize(ISerializable& instance, const BinaryStream& value, int32_t callVersion,
                             const SerializationOptions* callOptions) {
    BeginReading(callVersion, callOptions, value);
    FillObject([&] { instance.OnSerialize(*this); });
}

Ref<Object> Serializer::Deserialize(std::string_view value, const TypeInfo& type, int32_t callVersion,
                                    const SerializationOptions* callOptions) {
    BeginReading(callVersion, callOptions, value);
    parser->RemoveEmptyChars(true);
    return parser->PeekNext() < 0 ? nullptr : ReadObject(type);
}

Ref<Object> Serializer::Deserialize(const BinaryStream& value, const TypeInfo& type, int32_t callVersion,
                                    const SerializationOptions* callOptions) {
    BeginReading(callVersion, callOptions, value);
    parser->RemoveEmptyChars(true);
    return parser->PeekNext() < 0 ? nullptr : ReadObject(type);
}

Ref<IConvertorRegister> Serializer::FindConvertor(const TypeInfo& type) const {
    Ref<IConvertorRegister> convertor;
    if (options) options->TryGetConvertor(type, convertor);
    return convertor;
}

void Serializer::Unsupported(const TypeInfo& type, bool writing, std::string_view typeCode) {
    if (writing) {
        builder->Fail(&type, typeCode.empty() ? "Not supported type!"
                                              : "Not supported convertible type '" + std::string(typeCode) + "'!");
    }
    if (!typeCode.empty()) {
        parser->Fail(&type, "ParseValue", std::nullopt,
                     "Unsupported convertible type '" + std::string(typeCode) + "'!");
    }
    parser->Fail(&type, "ParseValue^Type", std::nullopt, "Not supported type!");
}

Ref<Object> Serializer::CreateNamed(const Suid& suid) {
    if (!InstanceProvider::IsReady()) return nullptr;
    if (const auto registered = InstanceProvider::TryGet(suid)) return registered;
    if (const std::type_info* named = InstanceProvider::ToType(suid)) {
        const TypeInfo& namedType = TypeOf(*named);
        if (namedType.CanCreate()) return namedType.Create();
    }
    return nullptr;
}

Ref<Object> Serializer::CreateInstance(const TypeInfo& type, const std::optional<Suid>& suid, bool honourSuid) {
    const bool ready = InstanceProvider::IsReady();
    if (honourSuid && suid) {
        if (const auto named = CreateNamed(*suid)) return named;
    }
    if (ready && type.IsKnown()) {
        if (const auto registered = InstanceProvider::TryGet(type.Id())) return registered;
    }
    if (type.CanCreate()) return type.Create();
    // An interface that no class stands for is read as a table, which holds whatever the object has.
    const auto table = Make<CustomTable>();
    if (TypeOf(*table).IsA(type)) return table;
    throw InvalidCastException("Cannot create an instance of " + type.FullName() + ".");
}

Ref<Object> Serializer::ReadObject(const TypeInfo& type) {
    JsonReader& reader = *parser;
    if (type.IsA(TypeOf<CustomTable>())) {
        std::optional<Suid> none;
        return reader.ParseTable(Cast<CustomTable>(CreateInstance(type, none, false)));
    }
    if (type.IsA(TypeOf<CustomList>())) return reader.ParseList();
    if (const Ref<IConvertorRegister> convertor = FindConvertor(type)) {
        std::optional<Suid> suid;
        if (!reader.BeginObject(suid)) return nullptr;
        Ref<Object> value;
        if (!reader.IsNextChar('}')) value = convertor->SerializeObject(*this, nullptr);
        reader.EndObject();
        return value;
    }
    if (!TypeExtensions::IsSerializable(type) && type != TypeOf<Object>()) Unsupported(type, false);

    std::optional<Suid> suid;
    if (!reader.BeginObject(suid)) return nullptr;
    const Ref<Object> instance = CreateInstance(type, suid, true);
    const auto serializable = As<ISerializable>(instance);
    if (!serializable) throw InvalidCastException("A " + TypeOf(*instance).FullName() + " cannot serialize itself.");
    if (!TypeOf(*instance).IsA(type)) {
        throw InvalidCastException(TypeOf(*instance).FullName() + " is no " + type.FullName() + ".");
    }
    if (const auto table = As<CustomTable>(instance)) {
        // A table that "$id" named: its own members, then its entries.
        table->OnSerialize(*this);
        reader.SkipSeparator();
        for (bool first = true;; first = false) {
            const std::optional<std::string> key = reader.NextKey(first, &TypeOf(*table), "ParseTable<>", "");
            if (!key) break;
            table->Add(*key, reader.ParseValue());
        }
    } else if (!reader.IsNextChar('}')) {
        serializable->OnSerialize(*this);
    }
    reader.EndObject();
    return instance;
}

std::optional<std::vector<Boxed>> Serializer::Deserialize(std::string_view text, std::span<const TypeInfo* const> types,
                                                          int32_t callVersion,
                                                          const SerializationOptions* callOptions) {
    BeginReading(callVersion, callOptions, text);
    JsonReader& reader = *parser;
    reader.RemoveEmptyChars(true);
    if (reader.PeekNext() < 0 || reader.ParseNullOrUndefined()) return std::nullopt;
    if (!reader.Move('[')) {
        reader.Fail(nullptr, "To(Type[])", "item^?",
                    Format("Unexpected character '{0}', required is '['.", reader.CurrentText()));
    }
    if (types.empty()) {
        reader.MoveClose(']');
        return std::nullopt;
    }
    std::vector<Boxed> slots(types.size());
    for (size_t i = 0;; ++i) {
        if (i < types.size() && !types[i]) ++i;
        if (reader.IsNextChar(']')) break;
        if (i < types.size()) {
            slots[i] = ReadBoxed(*types[i]);
        } else {
            reader.ParseValue();
        }
        if (reader.IsNextChar(']')) break;
        if (!reader.Move(',')) {
            reader.Fail(i < types.size() ? types[i] : nullptr, "To(Type[])", "item^" + std::to_string(i),
                        "Excepted delimiter is ','!");
        }
    }
    reader.MoveClose(']');
    return slots;
}

Boxed Serializer::ReadBoxed(const TypeInfo& type) {
    JsonReader& reader = *parser;
    const auto number = [&](auto store) {
        const auto value = type.NewValue();
        if (!store(value.get())) throw OverflowException("The number is out of the range of " + type.Name() + ".");
        return Boxed::CopyOf(type, value.get());
    };
    switch (type.Kind()) {
        case TypeKind::Bool: return reader.ParseBoolean();
        case TypeKind::Enum:
            return number([&](void* value) {
                return type.SetInteger(value, reader.ParseInteger<int32_t>(reader.ParseNumber()));
            });
        case TypeKind::Integer: {
            const std::string text = reader.ParseNumber();
            const __int128_t whole = type.IsSigned() ? __int128_t{reader.ParseInteger<int64_t>(text)}
                                                     : __int128_t{reader.ParseInteger<uint64_t>(text)};
            return number([&](void* value) { return type.SetInteger(value, whole); });
        }
        case TypeKind::Float:
            return number(
                [&](void* value) { return type.SetFloat(value, reader.ParseFloating(reader.ParseNumber())); });
        case TypeKind::String: return Boxed(reader.ParseString());
        case TypeKind::Reference: return ReadObject(type.Element());
        case TypeKind::Object: return ReadObject(type);
        default: break;
    }
    if (type == TypeOf<Quorvel::DateTime>()) return reader.ParseDateTime();
    if (type == TypeOf<Quorvel::TimeSpan>()) return *reader.ParseTimeSpan();
    if (type == TypeOf<Quorvel::Unknown>()) return reader.ParseUnknown();
    Unsupported(type, false);
}

ByteArray Serializer::ReadBytesValue() {
    JsonReader& reader = *parser;
    reader.RemoveEmptyChars(true);
    if (reader.PeekNext() == '"') {
        const std::string text = reader.ParseString().value_or("");
        const auto bytes = Base64::TryDecode(text);
        if (!bytes) throw FormatException("The input is not a valid Base-64 string.");
        return *bytes;
    }
    ByteArray bytes;
    const TypeInfo* type = &TypeOf<ByteArray>();
    if (!reader.BeginList(type, "ReadList<,>", "")) return bytes;
    for (bool first = true; reader.NextElement(first, type, "ReadList<,>", ""); first = false) {
        bytes.push_back(reader.ParseInteger<uint8_t>(reader.ParseNumber()));
    }
    reader.EndList();
    return bytes;
}

std::optional<int64_t> Serializer::ReadEnumNumber(
    std::string_view name, const std::function<std::optional<int64_t>(std::string_view)>& parse) {
    JsonReader& reader = *parser;
    if (options && options->EnumAsString()) {
        std::optional<std::string> text = reader.ReadString(name);
        if (!text) return std::nullopt;
        std::erase(*text, '~');
        if (const auto number = parse(*text)) return number;
        throw ArgumentException("Requested value '" + *text + "' was not found.");
    }
    return reader.ReadInt32(name);
}

// ---- Scalar members ----

void Serializer::String(std::string_view name, std::string& value,
                        const DefaultValueFunc<std::string>& defaultValueFunc) {
    if (write) {
        builder->Write(name, value.empty() ? std::optional<std::string>() : std::optional<std::string>(value));
        return;
    }
    auto read = parser->ReadString(name);
    value = read ? std::move(*read) : (defaultValueFunc ? defaultValueFunc() : std::string());
}

void Serializer::String(std::string_view name, std::optional<std::string>& value,
                        const DefaultValueFunc<std::optional<std::string>>& defaultValueFunc) {
    if (write) return builder->Write(name, value);
    auto read = parser->ReadString(name);
    value = read ? std::move(read) : (defaultValueFunc ? defaultValueFunc() : std::nullopt);
}

#define QUORVEL_SCALAR_MEMBER(Family, Type, Read, Written, Missing)                                               \
    void Serializer::Family(std::string_view name, Type& value, const DefaultValueFunc<Type>& defaultValueFunc) { \
        if (write) return builder->Write(name, Written);                                                          \
        const auto read = parser->Read(name);                                                                     \
        value = read ? *read : (defaultValueFunc ? defaultValueFunc() : Missing);                                 \
    }
QUORVEL_SCALAR_MEMBER(Boolean, bool, ReadBoolean, value, false)
QUORVEL_SCALAR_MEMBER(Char, char, ReadChar, value, '\0')
QUORVEL_SCALAR_MEMBER(Byte, uint8_t, ReadByte, static_cast<uint64_t>(value), uint8_t{0})
QUORVEL_SCALAR_MEMBER(Int16, int16_t, ReadInt16, static_cast<int64_t>(value), int16_t{0})
QUORVEL_SCALAR_MEMBER(UInt16, uint16_t, ReadUInt16, static_cast<uint64_t>(value), uint16_t{0})
QUORVEL_SCALAR_MEMBER(Int32, int32_t, ReadInt32, static_cast<int64_t>(value), 0)
QUORVEL_SCALAR_MEMBER(UInt32, uint32_t, ReadUInt32, static_cast<uint64_t>(value), 0u)
QUORVEL_SCALAR_MEMBER(Int64, int64_t, ReadInt64, value, int64_t{0})
QUORVEL_SCALAR_MEMBER(UInt64, uint64_t, ReadUInt64, value, uint64_t{0})
QUORVEL_SCALAR_MEMBER(Single, float, ReadSingle, value, std::numeric_limits<float>::quiet_NaN())
QUORVEL_SCALAR_MEMBER(Double, double, ReadDouble, value, std::numeric_limits<double>::quiet_NaN())
QUORVEL_SCALAR_MEMBER(Unknown, Quorvel::Unknown, ReadUnknown, value, Quorvel::Unknown::Empty)
#undef QUORVEL_SCALAR_MEMBER

void Serializer::DateTime(std::string_view name, Quorvel::DateTime& value,
                          const DefaultValueFunc<Quorvel::DateTime>& defaultValueFunc, TimePrecision precision) {
    if (write) return builder->Write(name, value, precision);
    const auto read = parser->ReadDateTime(name);
    value = read ? *read : (defaultValueFunc ? defaultValueFunc() : Quorvel::DateTime::MinValue);
}

void Serializer::TimeSpan(std::string_view name, Quorvel::TimeSpan& value,
                          const DefaultValueFunc<Quorvel::TimeSpan>& defaultValueFunc, TimePrecision precision) {
    if (write) return builder->Write(name, value, precision);
    const auto read = parser->ReadTimeSpan(name);
    value = read ? *read : (defaultValueFunc ? defaultValueFunc() : Quorvel::TimeSpan::Zero);
}

void Serializer::Bytes(std::string_view name, std::optional<ByteArray>& value,
                       const DefaultValueFunc<std::optional<ByteArray>>& defaultValueFunc) {
    if (write) return builder->Write(name, value);
    auto read = parser->ReadBytes(name);
    value = read ? std::move(read) : (defaultValueFunc ? defaultValueFunc() : std::nullopt);
}

}  // namespace Quorvel
