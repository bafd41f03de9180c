#include "framework/core/sources/Storage.h"

#include "framework/serialization/JsonSerializer.h"

namespace Quorvel {
namespace {

template <class Record>
std::string JsonOf(const Record& record) {
    Serializer serializer;
    return serializer.SerializeValue(static_cast<const ISerializable&>(record), 0, false,
                                     JsonSerializer::Resolve(nullptr));
}

}  // namespace

StorageEntry::StorageEntry(int64_t id, std::string key, Unknown value, int16_t version, int32_t stamp)
    : id(id), key(std::move(key)), stamp(stamp), version(version), value(std::move(value)) {}

void StorageEntry::Read(IDataReader& reader) {
    id = reader.GetInt64("id");
    key = reader.GetString("key");
    stamp = reader.GetInt32("stamp");
    version = reader.GetInt16("version");
    value = reader.GetUnknown("value");
}

void StorageEntry::OnSerialize(Serializer& serializer) {
    serializer.Int64("id", id);
    serializer.String("key", key);
    serializer.Int32("stamp", stamp);
    serializer.Int16("version", version);
    serializer.Unknown("value", value);
}

std::string StorageEntry::ToString() const {
    return JsonOf(*this);
}

StorageTrans::StorageTrans(int64_t id, std::string key, std::string productKey, std::string storeKey, DateTime created,
                           std::string type, std::string typeKey, double typeAmount, double price, int16_t version,
                           const Ref<ISerializable>& data)
    : id(id),
      key(std::move(key)),
      productKey(std::move(productKey)),
      storeKey(std::move(storeKey)),
      created(created),
      type(std::move(type)),
      typeKey(std::move(typeKey)),
      typeAmount(typeAmount),
      price(price),
      version(version),
      value(data ? Unknown(SerializerExtensions::ToJson(data, version)) : Unknown()) {}

void StorageTrans::Read(IDataReader& reader) {
    id = reader.GetInt64("id");
    key = reader.GetString("key");
    productKey = reader.GetString("productKey");
    storeKey = reader.GetString("storeKey");
    created = reader.GetDateTime("created");
    type = reader.GetString("type");
    typeKey = reader.GetString("typeKey");
    typeAmount = static_cast<double>(reader.GetDecimal("typeAmount"));
    price = static_cast<double>(reader.GetDecimal("price"));
    version = reader.GetInt16("version");
    value = reader.GetUnknown("value");
}

void StorageTrans::OnSerialize(Serializer& serializer) {
    serializer.Int64("id", id);
    serializer.String("key", key);
    serializer.String("productKey", productKey);
    serializer.String("storeKey", storeKey);
    serializer.DateTime("created", created);
    serializer.String("type", type);
    serializer.String("typeKey", typeKey);
    serializer.Double("typeAmount", typeAmount);
    serializer.Double("price", price);
    serializer.Int16("version", version);
    serializer.Unknown("value", value);
}

std::string StorageTrans::ToString() const {
    return JsonOf(*this);
}

void StorageValue::Read(IDataReader& reader) {
    key = reader.GetString("key");
    value = reader.GetString("value");
}

void StorageValue::OnSerialize(Serializer& serializer) {
    serializer.String("key", key);
    serializer.String("value", value);
}

std::string StorageValue::ToString() const {
    return JsonOf(*this);
}

}  // namespace Quorvel
