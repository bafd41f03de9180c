#include "framework/core/Unknown.h"

#include "runtime/Text.h"

namespace Quorvel {

const Unknown Unknown::Null{std::nullopt};
const Unknown Unknown::Empty{std::string()};
const Unknown Unknown::Void{std::string("{}")};

bool Unknown::Equals(const Unknown& a, const Unknown& b) {
    return a.value && b.value && Text::EqualsIgnoreCase(*a.value, *b.value);
}

int Unknown::Length() const {
    return value ? static_cast<int>(Text::Utf16Length(*value)) : 0;
}

Unknown Unknown::Replace(std::string_view oldValue, std::string_view newValue) {
    if (value) value = Text::Replace(*value, oldValue, newValue);
    return *this;
}

std::string Unknown::ToBodyString() const {
    const std::string text = ToString();
    const bool quoted = text.size() >= 2 && text.starts_with('"') && text.ends_with('"');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

std::optional<ByteArray> Unknown::ToBytes() const {
    if (!value) return std::nullopt;
    return ToByteArray(*value);
}

}  // namespace Quorvel
