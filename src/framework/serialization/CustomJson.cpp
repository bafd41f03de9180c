// The JSON forms of tables and lists: their own text is the framework's JSON, and as members of described types they
// take the general mapper's.
#include "framework/core/TimeExtensions.h"
#include "framework/io/BinaryStream.h"
#include "framework/serialization/CustomTable.h"
#include "framework/serialization/JsonSerializer.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

JsonValue ValueToJson(const CustomValue& value, size_t depth);

JsonValue TableToJson(const CustomTable& table, size_t depth = 0) {
    JsonValue::Members members;
    for (const auto& [key, value] : table) members.push_back({key, ValueToJson(value, depth + 1)});
    return JsonValue(std::move(members));
}

JsonValue ListToJson(const CustomList& list, size_t depth = 0) {
    return JsonValue(list.ToArray([depth](const CustomValue& item) { return ValueToJson(item, depth + 1); }));
}

JsonValue ValueToJson(const CustomValue& value, size_t depth) {
    if (depth > JsonValue::MaxDepth) throw JsonException("The document is nested too deeply, or holds itself.", {});
    if (const auto table = value.AsTable()) return TableToJson(*table, depth);
    if (const auto list = value.AsList()) return ListToJson(*list, depth);
    return std::visit(
        []<class T>(const T& held) -> JsonValue {
            if constexpr (std::same_as<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::same_as<T, char>) {
                return std::string(1, held);
            } else if constexpr (std::same_as<T, DateTime>) {
                return DateTimeExtensions::ToString(held, TimePrecision::Auto);
            } else if constexpr (std::same_as<T, TimeSpan>) {
                return held.ToString();
            } else if constexpr (std::same_as<T, Unknown>) {
                return ParseJson(held.ToString());
            } else if constexpr (IsRef<T>) {
                return held ? ToJsonValue(TypeOf(*held), AddressOf(*held)) : nullptr;
            } else {
                return held;
            }
        },
        value.Data());
}

Ref<CustomTable> TableFromJson(const JsonValue& json) {
    if (json.IsNull()) return nullptr;
    const auto table = Make<CustomTable>();
    for (const auto& [key, value] : json.AsObject()) table->Add(key, CustomValue::FromJsonValue(value));
    return table;
}

Ref<CustomList> ListFromJson(const JsonValue& json) {
    if (json.IsNull()) return nullptr;
    const auto list = Make<CustomList>();
    for (const JsonValue& item : json.AsArray()) list->Add(CustomValue::FromJsonValue(item));
    return list;
}

}  // namespace

JsonValue CustomValue::ToJsonValue() const {
    return ValueToJson(*this, 0);
}

CustomValue CustomValue::FromJsonValue(const JsonValue& json) {
    if (json.IsObject()) return TableFromJson(json);
    if (json.IsArray()) return ListFromJson(json);
    if (json.IsString()) return json.AsString();
    if (json.IsBool()) return json.AsBool();
    if (json.IsNull()) return nullptr;
    if (!json.IsInteger() || json.AsWideInteger() > INT64_MAX) return json.AsNumber();
    const int64_t number = json.AsInteger();
    return std::in_range<int32_t>(number) ? CustomValue(static_cast<int32_t>(number)) : CustomValue(number);
}

Ref<CustomTable> CustomTable::Parse(std::string_view text, ParseMode mode) {
    const auto table = JsonSerializer::Deserialize<Ref<CustomTable>>(Text::WithoutByteOrderMark(text));
    if (table || mode == ParseMode::None) return table;
    return mode == ParseMode::Empty ? Empty() : Make<CustomTable>();
}

Ref<CustomTable> CustomTable::Parse(const BinaryStream& stream, ParseMode mode) {
    return Parse(stream.ToString(), mode);
}

std::string CustomTable::ToJson() const {
    return JsonSerializer::Serialize(*this);
}

void CustomTable::Describe(TypeBuilder<CustomTable> type) {
    type.Convert([](const CustomTable& table) { return TableToJson(table); },
                 [](const JsonValue& json) { return json.IsNull() ? CustomTable() : *TableFromJson(json); });
}

Ref<CustomList> CustomList::Parse(std::string_view text) {
    return JsonSerializer::Deserialize<Ref<CustomList>>(Text::WithoutByteOrderMark(text));
}

std::string CustomList::ToJson() const {
    return JsonSerializer::Serialize(*this);
}

void CustomList::Describe(TypeBuilder<CustomList> type) {
    type.Convert([](const CustomList& list) { return ListToJson(list); },
                 [](const JsonValue& json) { return json.IsNull() ? CustomList() : *ListFromJson(json); });
}

}  // namespace Quorvel
