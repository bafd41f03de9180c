/*
 * Builds a short id from a Guid by cutting it down to 12 base-62 digits, or takes given text
 * unchanged once its length is right.
 */
#include "framework/core/Suid.h"

#include <bit>

#include "framework/core/NumberHelper.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {

const Suid Suid::Empty{Guid::Empty};

Suid::Suid(const Guid& guid) : value(ShortGuidBase62(guid)) {}

std::string Suid::ShortGuidBase62(const Guid& guid) {
    constexpr auto digits = NumberHelper::Base62Digits;
    std::string text;
    for (uint64_t half : std::bit_cast<std::array<uint64_t, 2>>(guid.ToByteArray())) {
        // A 64-bit half can take 11 digits, so the first may leave room for just one from the
        // second. A half of 125 gives digits[1], then digits[2].
        for (; half > 0 && text.size() < Length; half /= digits.size()) text += digits[half % digits.size()];
    }
    text.resize(Length, '0');
    return text;
}

Suid::Suid(std::string_view text) : value(text) {
    // Counts UTF-16 units, so text beyond ASCII may hold more than 12 bytes.
    if (Text::Utf16Length(text) != Length) {
        throw ArgumentOutOfRangeException("value", Format("Value '{0}' must be 12 chars!", text));
    }
}

bool Suid::IsEmpty() const {
    return value.find_first_not_of('0') == std::string::npos;
}

TypeSuidAttribute::TypeSuidAttribute(std::string_view text, bool isSuid)
    : TypeSuidAttribute(isSuid ? TypeSuidAttribute(Quorvel::Suid(text))
                               : TypeSuidAttribute(Quorvel::Guid::Parse(text))) {}

}  // namespace Quorvel
