#include "data/version_contents/SerializableDataTable.h"

#include "framework/logging/Log.h"
#include "framework/serialization/pooled_streams/StreamBuilders.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/Numeric.h"

namespace Quorvel {

std::string ISerializableDataTable::ToString(const ISerializableDataTable& table) {
    return ReadStreamBuilder::FromWriter([&table](WriteStreamBuilder& text) { text.Base64().GZip().WriteJson(table); })
        .ReadString();
}

Ref<ISerializableDataTable> ISerializableDataTable::FromString(std::string_view text, const TypeInfo& tableType) {
    return FromJsonText(ReadStreamBuilder::FromString(text).Base64().GZip().ReadString(), tableType);
}

Ref<ISerializableDataTable> ISerializableDataTable::FromJsonText(std::string_view json, const TypeInfo& tableType) {
    auto table = Cast<ISerializableDataTable>(ObjectFromJson(json, tableType));
    if (!table) throw NullReferenceException("JSON deserialization returned null");
    return table;
}

std::string ISerializableDataTable::GetHash(const ISerializableDataTable& table) {
    return ReadStreamBuilder::FromJson(table).ComputeSha256();
}

std::string ISerializableDataTable::GetHash(std::string_view text) {
    return ReadStreamBuilder::FromString(text).ComputeSha256();
}

void ISerializableDataTable::LogMissingOnUpdate(const TypeInfo& tableType, int64_t id) {
    Log::Error(Format("{0} data with id: {1} for update doesn't exist", tableType.Name(), id), {}, {},
               LogSite::Current("Update"));
}

void ISerializableDataTable::LogMissingOnRemove(const TypeInfo& tableType, int64_t id) {
    Log::Error(Format("{0} Can't remove data with id: {1}", tableType.Name(), id), {}, {}, LogSite::Current("Remove"));
}

int64_t ISerializableDataTable::IdAfter(int64_t largest) {
    return Numeric::CheckedAdd(largest, 1);
}

}  // namespace Quorvel
