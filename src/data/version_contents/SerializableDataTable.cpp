#include "data/version_contents/SerializableDataTable.h"

#include "framework/core/CryptoHelper.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/GzipHelper.h"
#include "runtime/Json.h"
#include "runtime/Numeric.h"

namespace Quorvel {

std::string ISerializableDataTable::ToString(const ISerializableDataTable& table) {
    return Base64::Encode(GzipHelper::Zip(ToJson(table)));
}

Ref<ISerializableDataTable> ISerializableDataTable::FromString(std::string_view text, const TypeInfo& tableType) {
    return FromJsonText(GzipHelper::Unzip(Base64::Decode(text)), tableType);
}

Ref<ISerializableDataTable> ISerializableDataTable::FromJsonText(std::string_view json, const TypeInfo& tableType) {
    auto table = Cast<ISerializableDataTable>(ObjectFromJson(json, tableType));
    if (!table) throw NullReferenceException("JSON deserialization returned null");
    return table;
}

std::string ISerializableDataTable::GetHash(const ISerializableDataTable& table) {
    return GetHash(ToJson(table));
}

std::string ISerializableDataTable::GetHash(std::string_view text) {
    return Hex::EncodeUpper(CryptoHelper::Sha256(AsBytes(text)));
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
