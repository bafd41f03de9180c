#include "framework/texts/TextBuilder.h"

#include "framework/core/InstanceProvider.h"
#include "framework/io/BytesExtensions.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel {

Ref<TextBuilder> TextBuilder::Get() {
    const auto pooled = InstanceProvider::IsReady() ? InstanceProvider::TryGet<TextBuilder>() : nullptr;
    return pooled ? pooled : Make<TextBuilder>();
}

void TextBuilder::SetLength(int length) {
    if (length < 0) throw ArgumentOutOfRangeException("length");
    builder.resize(static_cast<size_t>(length));
}

TextBuilder& TextBuilder::Append(char value, int repeatCount) {
    if (repeatCount < 0) throw ArgumentOutOfRangeException("repeatCount");
    builder.append(static_cast<size_t>(repeatCount), value);
    return *this;
}

TextBuilder& TextBuilder::Append(std::string_view value, int startIndex, int count) {
    return Append(AsText(BytesExtensions::Slice(AsBytes(value), startIndex, count)));
}

TextBuilder& TextBuilder::Insert(int index, std::string_view value) {
    builder.insert(Checked(index, 0), value);
    return *this;
}

TextBuilder& TextBuilder::Remove(int startIndex, int length) {
    builder.erase(Checked(startIndex, length), static_cast<size_t>(length));
    return *this;
}

TextBuilder& TextBuilder::Replace(std::string_view oldValue, std::string_view newValue) {
    return Replace(oldValue, newValue, 0, Length());
}

TextBuilder& TextBuilder::Replace(std::string_view oldValue, std::string_view newValue, int startIndex, int count) {
    const std::string replaced = Text::Replace(ToString(startIndex, count), oldValue, newValue);
    return Remove(startIndex, count).Insert(startIndex, replaced);
}

TextBuilder& TextBuilder::Clear() {
    builder.clear();
    return *this;
}

std::string TextBuilder::ToString(int startIndex, int length) const {
    return builder.substr(Checked(startIndex, length), static_cast<size_t>(length));
}

void TextBuilder::SetCapacity(int32_t) {
    throw NotSupportedException();
}

void TextBuilder::Dispose() {
    if (!InstanceProvider::IsReady() || Mode() == PoolableMode::None) {
        Free();
    } else if (Length() > MaxReusableCapacity) {
        InstanceProvider::Remove(this);
    } else {
        InstanceProvider::Release(this);
    }
}

size_t TextBuilder::Checked(int startIndex, int length) const {
    if (startIndex < 0 || length < 0 || length > Length() - startIndex) throw ArgumentOutOfRangeException("startIndex");
    return static_cast<size_t>(startIndex);
}

}  // namespace Quorvel
