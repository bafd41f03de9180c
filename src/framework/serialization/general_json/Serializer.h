// The process-wide set-up of the JSON mapper, which carries every message, table and stored record: its failures are
// logged before they are thrown. Polymorphic members and lists are declared in the type descriptions.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Json.h"

namespace Quorvel {

/// Makes the mapper log what it refuses and skips. Using the Serializer does so too.
void RegisterGeneralJson();

namespace GeneralJson {

struct TypeBinding {
    const TypeInfo* Declared;
    const TypeInfo* Concrete;
};

/// A value declared exactly as TInterface is read as a TConcrete. For a binding that never changes, `ReadAs` in the
/// interface's description does the same.
template <class TConcrete, class TInterface>
    requires std::derived_from<TConcrete, TInterface>
TypeBinding AbstractConverter() {
    return {&TypeOf<TInterface>(), &TypeOf<TConcrete>()};
}

struct SerializerSettings {
    Quorvel::Formatting Formatting = Quorvel::Formatting::None;
    std::vector<TypeBinding> Converters;
};

class Serializer {
public:
    /// For start-up: it takes no lock.
    static void UpdateSettings(const std::function<void(SerializerSettings&)>& options);

    template <class T>
    static std::string Serialize(const T& value, std::optional<Formatting> formatting = {}) {
        const Formatting usual = Settings().Formatting;
        return ToJson(value, formatting.value_or(usual));
    }
    template <class T>
    static void Serialize(const T& value, std::ostream& output, std::optional<Formatting> formatting = {}) {
        output << Serialize(value, formatting);
    }

    /// A Ref<T> for a class derived from Object, otherwise a T.
    template <class T>
    static auto Deserialize(std::string_view text) {
        Settings();
        return FromJson<T>(text);
    }

private:
    static SerializerSettings& Settings();
};

/// Bounded JSON text of any value, for log messages.
namespace SerializationExtensions {

inline constexpr int StringifyDefaultCharLimit = 2048;

/// Sets the limit that no call can exceed, and the indentation. At first they are 2048 and indented.
void Setup(int charLimit, Formatting formatting);

std::string Stringify(const TypeInfo& type, const void* value, int charLimit);

/// The text is simply cut at the limit. None gives the empty text.
template <class T>
std::string Stringify(const T& value, int charLimit = StringifyDefaultCharLimit) {
    return Stringify(TypeOf<T>(), std::addressof(value), charLimit);
}

}  // namespace SerializationExtensions
}  // namespace GeneralJson
}  // namespace Quorvel
