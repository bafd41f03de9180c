#include "framework/serialization/SerializationException.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Moves an index back to the start of the character that holds it, so that an excerpt never splits one.
size_t CharacterStart(const std::string& text, size_t index) {
    while (index > 0 && index < text.size() && IsContinuation(text[index])) --index;
    return index;
}

void AddExcerpt(SerializationException& error, const std::string& text, int64_t position) {
    const auto length = static_cast<int64_t>(text.size());
    const bool inside = position >= 0 && position < length;
    std::string stop = " ";
    if (inside) {
        size_t end = static_cast<size_t>(position) + 1;
        while (end < text.size() && IsContinuation(text[end])) ++end;
        stop = text.substr(static_cast<size_t>(position), end - static_cast<size_t>(position));
    }
    const auto leftStart = CharacterStart(text, static_cast<size_t>(std::max<int64_t>(0, position - 100)));
    const auto leftEnd = static_cast<size_t>(std::clamp<int64_t>(position, 0, length));
    const std::string left = leftStart < leftEnd ? text.substr(leftStart, leftEnd - leftStart) : "";

    const int64_t rightFrom = std::min(length - 1, position + static_cast<int64_t>(stop.size()));
    const int64_t rightCount = std::max<int64_t>(0, std::min(length, position + 101) - position - 1);
    std::string right;
    if (rightFrom >= 0 && rightCount > 0) {
        const size_t from = static_cast<size_t>(rightFrom);
        size_t end = std::min(text.size(), from + static_cast<size_t>(rightCount));
        end = CharacterStart(text, end);
        if (end > from) right = text.substr(from, end - from);
    }

    char32_t code = static_cast<unsigned char>(stop[0]);
    if (stop.size() > 1) {
        size_t at = 0;
        code = Text::NextCodePoint(stop, at);
    }
    error.Data.Set("READING_STOPPED_AT_CHAR", stop);
    error.Data.Set("READING_STOPPED_AT_CHAR_IN_HEXA", fmt::format("{:X}", static_cast<uint32_t>(code)));
    error.Data.Set("JSON_CONTEXT", left + ">>>" + stop + "<<<" + right);
}

}  // namespace

SerializationException SerializationException::Create(const IJsonCursor& cursor, const TypeInfo* type,
                                                      std::string_view method,
                                                      std::optional<std::string_view> propertyName, std::string message,
                                                      std::source_location site) {
    SerializationException error(std::move(message), nullptr, site);
    error.Data.Set("TYPE", type ? type->FullName() : "null");
    error.Data.Set("METHOD", std::string(method));
    if (propertyName) error.Data.Set("PROPERTY", std::string(*propertyName));
    error.Data.Set("POSITION", std::to_string(cursor.Position()));
    error.Data.Set("VERSION", std::to_string(cursor.Version()));

    const std::string* text = cursor.Text();
    if (!text) return error;
    if (text->size() < FullSizeThreshold) {
        error.Data.Set("JSON", *text);
        return error;
    }
    try {
        AddExcerpt(error, *text, cursor.Position());
    } catch (const std::exception& failure) {
        error.Data.Set("JSON_ERROR", failure.what());
    }
    return error;
}

}  // namespace Quorvel
