// Whatever bytes arrive, the binary parser takes the values it can off them and refuses the rest with its index error,
// and what it read builds back into the bytes it read.
#include <cstdlib>
#include <cstring>

#include "framework/serialization/BinaryBuilder.h"
#include "runtime/Errors.h"

namespace {

using namespace Quorvel;

template <class Number>
void Copy(BinaryParser& parser, BinaryBuilder& built) {
    Number value{};
    parser.ReadValue(value);
    built.AddValue(value);
}

/// Reads one value of the kind that `selector` names and adds it to the builder.
void ReadOne(BinaryParser& parser, BinaryBuilder& built, uint8_t selector, int length) {
    switch (selector % 8) {
        case 0: return Copy<uint8_t>(parser, built);
        case 1: return Copy<int16_t>(parser, built);
        case 2: return Copy<uint32_t>(parser, built);
        case 3: return Copy<int64_t>(parser, built);
        case 4: return Copy<float>(parser, built);
        case 5: return Copy<double>(parser, built);
        default: {
            ByteArray value;
            parser.ReadValue(value, length);
            if (value.size() != static_cast<size_t>(length)) std::abort();
            built.AddValue(ByteSpan(value));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first bytes choose the layout, the rest is the record.
    const size_t steps = std::min<size_t>(data[0] % 16, size - 1);
    const ByteSpan layout(data + 1, steps);
    const ByteSpan record(data + 1 + steps, size - 1 - steps);

    BinaryParser parser(record);
    BinaryBuilder built;
    for (const uint8_t selector : layout) {
        const int before = parser.Offset();
        const int length = static_cast<int8_t>(selector) / 8;
        try {
            ReadOne(parser, built, selector, length);
        } catch (const Exception&) {
            // A read past the end, or of a negative length, is refused; a wide read leaves the cursor alone.
            const bool single = selector % 8 == 0;
            if (parser.Offset() != before + (single ? 1 : 0)) std::abort();
            break;
        }
        if (parser.Offset() < before || static_cast<size_t>(parser.Offset()) > record.size()) std::abort();
    }
    const ByteArray copy = built.ToArray();
    const size_t read = std::min(static_cast<size_t>(parser.Offset()), copy.size());
    if (copy.size() > record.size()) std::abort();
    if (read > 0 && std::memcmp(copy.data(), record.data(), read) != 0) std::abort();
    return 0;
}
