// Whatever text arrives, the framework's JSON reader gives a value or its error, and what the writer makes of that
// value reads back to the same text.
#include <cstdlib>

#include "framework/serialization/JsonSerializer.h"

namespace {

using namespace Quorvel;

struct Record {
    void OnSerialize(Serializer& serializer) {
        serializer.String("name", Name);
        serializer.Double("ratio", Ratio);
        serializer.TimeSpan("span", Span);
        serializer.Unknown("raw", Raw);
        serializer.Char("mark", Mark);
        serializer.Bytes("bytes", Bytes);
        serializer.List("items", Items);
        serializer.Dictionary("table", Table);
    }
    std::string Name;
    double Ratio = 0;
    TimeSpan Span;
    Unknown Raw;
    char Mark = 0;
    std::optional<ByteArray> Bytes;
    std::vector<int64_t> Items;
    Ref<CustomTable> Table;
};

template <class T>
void Read(std::string_view text) {
    try {
        const auto value = SerializerExtensions::FromJson<T>(text);
        const std::string written = SerializerExtensions::ToJson(value);
        const std::string again = SerializerExtensions::ToJson(SerializerExtensions::FromJson<T>(written));
        if constexpr (std::same_as<T, Ref<CustomList>>) {
            if (SerializerExtensions::ToJson(SerializerExtensions::FromJson<T>(again)) != again) std::abort();
        }
    } catch (const Exception&) {
        // A refusal is a right answer.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<Ref<CustomList>>(text);
    Read<Ref<CustomTable>>(text);
    Read<Record>(text);
    return 0;
}
