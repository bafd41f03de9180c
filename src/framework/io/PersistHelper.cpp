#include "framework/io/PersistHelper.h"

#include "framework/serialization/json/JsonReader.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel {

void PersistHelper::ReadEntry(Serializable& entry, std::string_view text, int32_t version) {
    // The serializer passes over null, a value that is no object and whatever follows the object.
    if (!Text::TrimStart(text).starts_with('{')) throw InvalidDataException("The text holds no JSON object.");
    Serializer serializer;
    serializer.Deserialize(entry, text, version, JsonSerializer::Resolve(nullptr));
    JsonReader& reader = serializer.Reader();
    reader.RemoveEmptyChars(true);
    if (reader.PeekNext() >= 0) throw InvalidDataException("The text goes on after its JSON object.");
}

}  // namespace Quorvel
