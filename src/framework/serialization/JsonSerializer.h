// The entry points of the framework's own JSON: any value to text and back, with the shared default options when a
// call brings none, and the indenting of such text for display.
#pragma once

#include <string>
#include <string_view>

#include "framework/serialization/Serializer.h"

namespace Quorvel {

class TextBuilder;

class JsonSerializer {
public:
    /// Nulls left out, "$id" on, enumerations as numbers. Every call shares it, so it is set up at start-up only.
    static SerializationOptions& Options() { return *SerializationOptions::Default(); }

    template <class T>
    static std::string Serialize(const T& value, int32_t version = 0, const SerializationOptions* options = nullptr) {
        Serializer serializer;
        return serializer.SerializeValue(value, version, false, Resolve(options));
    }
    /// A Ref<T> for a class, else a T; none or T's default for an empty text or null.
    template <class T>
    static T Deserialize(std::string_view text, int32_t version = 0, const SerializationOptions* options = nullptr) {
        Serializer serializer;
        return serializer.DeserializeValue<T>(text, version, Resolve(options));
    }
    static Ref<Object> Deserialize(std::string_view text, const TypeInfo& type, int32_t version = 0,
                                   const SerializationOptions* options = nullptr);
    /// One value of each type from a JSON array.
    static std::optional<std::vector<Boxed>> Deserialize(std::string_view text, std::span<const TypeInfo* const> types,
                                                         int32_t version = 0,
                                                         const SerializationOptions* options = nullptr) {
        Serializer serializer;
        return serializer.Deserialize(text, types, version, Resolve(options));
    }
    /// Fills an existing object; null or text that is no object leaves it as it was.
    template <class T>
    static T& Deserialize(T& instance, std::string_view text, int32_t version = 0,
                          const SerializationOptions* options = nullptr) {
        Serializer serializer;
        if constexpr (std::derived_from<T, ISerializable>) {
            serializer.Deserialize(instance, text, version, Resolve(options));
        } else {
            serializer.DeserializeInto(instance, text, version, Resolve(options));
        }
        return instance;
    }

    static const SerializationOptions* Resolve(const SerializationOptions* options) {
        return options ? options : &*SerializationOptions::Default();
    }
};

template <class T>
T Detail::ReadFrameworkJson(std::string_view text) {
    return JsonSerializer::Deserialize<T>(text);
}

namespace SerializerExtensions {

/// The top value carries no "$id". None gives the empty text under the default options.
template <class T>
std::string ToJson(const T& value, int32_t version = 0, const SerializationOptions* options = nullptr) {
    return JsonSerializer::Serialize(value, version, options);
}
template <class T>
BinaryStream& ToJson(const T& value, BinaryStream& output, int32_t version = 0,
                     const SerializationOptions* options = nullptr) {
    Serializer serializer;
    return serializer.SerializeValue(value, output, version, false, JsonSerializer::Resolve(options));
}
template <class T>
T FromJson(std::string_view text, int32_t version = 0, const SerializationOptions* options = nullptr) {
    return JsonSerializer::Deserialize<T>(text, version, options);
}
template <class T>
T FromJson(const BinaryStream& stream, int32_t version = 0, const SerializationOptions* options = nullptr) {
    Serializer serializer;
    return serializer.DeserializeValue<T>(stream, version, JsonSerializer::Resolve(options));
}
inline Ref<Object> FromJson(std::string_view text, const TypeInfo& type, int32_t version = 0,
                            const SerializationOptions* options = nullptr) {
    return JsonSerializer::Deserialize(text, type, version, options);
}

/// Indents compact JSON: four blanks, or a tab, for each level, and escaped line breaks in strings shown as lines.
/// In HTML mode characters beyond 128, and angle brackets in strings, become "&#" and their code.
std::string FormatJson(std::string_view json, bool html = false, bool tabs = false);
TextBuilder& Format(std::string_view json, TextBuilder& builder, bool html = false, bool tabs = false);
/// As FormatJson, but strings are copied as they stand, so that the text reads back to the same values.
std::string IndentJson(std::string_view json);

}  // namespace SerializerExtensions
}  // namespace Quorvel
