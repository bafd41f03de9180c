// The framework's storage contract: the records a storage keeps, and the sources that load and save them. The
// storages themselves belong to the service side; the game carries the records and the interfaces.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Unknown.h"
#include "framework/core/sources/DataReader.h"
#include "framework/serialization/ISerializable.h"
#include "runtime/Task.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

class IServiceContext;

/// One keyed value of an owner inside a storage section; the value is JSON text.
class StorageEntry final : public ISerializable, public IDataReadable {
public:
    StorageEntry() = default;
    StorageEntry(int64_t id, std::string key, Unknown value, int16_t version = 0, int32_t stamp = 0);

    int64_t ID() const { return id; }
    void SetID(int64_t value) { id = value; }
    const std::string& Key() const { return key; }
    int32_t Stamp() const { return stamp; }
    void SetStamp(int32_t value) { stamp = value; }
    int16_t Version() const { return version; }
    void SetVersion(int16_t value) { version = value; }
    const Unknown& Value() const { return value; }
    void SetValue(Unknown json) { value = std::move(json); }

    void Read(IDataReader& reader) override;
    void OnSerialize(Serializer& serializer) override;
    std::string ToString() const override;

private:
    int64_t id = 0;
    std::string key;
    int32_t stamp = 0;
    int16_t version = 0;
    Unknown value;
};

/// One transaction of an owner: what was bought, where, for how much, and extra data as JSON text.
class StorageTrans final : public ISerializable, public IDataReadable {
public:
    StorageTrans() = default;
    /// The extra data is written with the record's version; none gives a value without text.
    StorageTrans(int64_t id, std::string key, std::string productKey, std::string storeKey, DateTime created,
                 std::string type, std::string typeKey, double typeAmount, double price, int16_t version,
                 const Ref<ISerializable>& data);

    int64_t ID() const { return id; }
    void SetID(int64_t value) { id = value; }
    const std::string& Key() const { return key; }
    const std::string& ProductKey() const { return productKey; }
    const std::string& StoreKey() const { return storeKey; }
    DateTime Created() const { return created; }
    const std::string& Type() const { return type; }
    void SetType(std::string value) { type = std::move(value); }
    const std::string& TypeKey() const { return typeKey; }
    void SetTypeKey(std::string value) { typeKey = std::move(value); }
    double TypeAmount() const { return typeAmount; }
    void SetTypeAmount(double value) { typeAmount = value; }
    double Price() const { return price; }
    void SetPrice(double value) { price = value; }
    int16_t Version() const { return version; }
    void SetVersion(int16_t value) { version = value; }
    const Unknown& Value() const { return value; }
    void SetValue(Unknown json) { value = std::move(json); }

    void Read(IDataReader& reader) override;
    void OnSerialize(Serializer& serializer) override;
    std::string ToString() const override;

private:
    int64_t id = 0;
    std::string key;
    std::string productKey;
    std::string storeKey;
    DateTime created;
    std::string type;
    std::string typeKey;
    double typeAmount = 0;
    double price = 0;
    int16_t version = 0;
    Unknown value;
};

/// A plain key and text.
class StorageValue final : public ISerializable, public IDataReadable {
public:
    StorageValue() = default;
    StorageValue(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    const std::string& Key() const { return key; }
    const std::string& Value() const { return value; }

    void Read(IDataReader& reader) override;
    void OnSerialize(Serializer& serializer) override;
    std::string ToString() const override;

private:
    std::string key;
    std::string value;
};

class ISource : public virtual ISingleton {};
class IBridge : public virtual ISingleton {};

// A section names a storage area, an id is an owner, a key prefix filters keys. The operations of the entity and
// transaction sources are secured calls; those of the value source need a session.

class IStorageEntitySource : public virtual ISource {
public:
    virtual Task<std::vector<std::string>> GetKeysAsync(std::string section, int64_t id, std::string keyPrefix,
                                                        Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<std::vector<Ref<StorageEntry>>> LoadListAsync(std::string section, int64_t id,
                                                               std::string keyPrefix = {},
                                                               Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> SaveListAsync(std::string section, int64_t id, std::vector<Ref<StorageEntry>> entries,
                                     Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<Ref<StorageEntry>> LoadAsync(std::string section, int64_t id, std::string key,
                                              Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> RemoveAsync(std::string section, int64_t id, std::string key,
                                   Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> SaveAsync(std::string section, int64_t id, Ref<StorageEntry> entry,
                                 Ref<IServiceContext> context = nullptr) = 0;
};

class IStorageTransSource : public virtual ISource {
public:
    /// Counts by a key of the storage's choosing; the mode is the storage's too.
    virtual Task<std::map<std::string, int32_t>> GetStatsAsync(std::string section, int64_t id, int32_t mode,
                                                               Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<std::vector<Ref<StorageTrans>>> LoadListAsync(std::string section, int64_t id,
                                                               std::string keyPrefix = {},
                                                               Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<Ref<StorageTrans>> LoadAsync(std::string section, int64_t id, std::string key,
                                              Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> RemoveAsync(std::string section, int64_t id, std::string key,
                                   Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> SaveAsync(std::string section, int64_t id, Ref<StorageTrans> entry,
                                 Ref<IServiceContext> context = nullptr) = 0;
};

class IStorageValueSource : public virtual ISource {
public:
    /// A count of 0 asks for all.
    virtual Task<std::vector<std::string>> GetKeysAsync(std::string section, std::string keyPrefix, int32_t count = 0,
                                                        Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<std::vector<Ref<StorageValue>>> LoadListAsync(std::string section, std::string keyPrefix,
                                                               int32_t count,
                                                               Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> SaveListAsync(std::string section, std::vector<Ref<StorageValue>> entries,
                                     Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<Ref<StorageValue>> LoadAsync(std::string section, std::string key,
                                              Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> RemoveAsync(std::string section, std::string key, Ref<IServiceContext> context = nullptr) = 0;
    virtual Task<bool> SaveAsync(std::string section, Ref<StorageValue> entry,
                                 Ref<IServiceContext> context = nullptr) = 0;
};

/// Keeps values of any type by owner id.
class IUniversalSource : public virtual ISource {
public:
    virtual Task<Ref<Object>> LoadAsync(int64_t id, const TypeInfo& type) = 0;
    virtual Task<> SaveAsync(int64_t id, Ref<Object> value, const TypeInfo& type) = 0;
    virtual Task<> DeleteAsync(int64_t id) = 0;

    template <class T>
    Task<Ref<T>> LoadAsync(int64_t id);
    template <class T>
    Task<> SaveAsync(int64_t id, Ref<T> value) {
        return SaveAsync(id, Ref<Object>(std::move(value)), TypeOf<T>());
    }

    /// The source registered for T, else the universal one, else none; it never fails.
    template <class T>
    static Ref<IUniversalSource> GetSource();
};

/// A source for the values of one type only.
template <class T>
class ITypedUniversalSource : public IUniversalSource {
public:
    virtual Task<Ref<T>> LoadTypedAsync(int64_t id) = 0;
    virtual Task<> SaveTypedAsync(int64_t id, Ref<T> value) = 0;

    Task<Ref<Object>> LoadAsync(int64_t id, const TypeInfo&) override { return LoadAsObject(id); }
    Task<> SaveAsync(int64_t id, Ref<Object> value, const TypeInfo&) override {
        return SaveTypedAsync(id, Cast<T>(value));
    }

private:
    // A coroutine of its own, so that no reference is held across the wait.
    Task<Ref<Object>> LoadAsObject(int64_t id) { co_return co_await LoadTypedAsync(id); }
};

template <class T>
Task<Ref<T>> IUniversalSource::LoadAsync(int64_t id) {
    co_return Cast<T>(co_await LoadAsync(id, TypeOf<T>()));
}

template <class T>
Ref<IUniversalSource> IUniversalSource::GetSource() {
    if (!InstanceProvider::IsReady()) return nullptr;
    if (Ref<IUniversalSource> typed = InstanceProvider::TryGet<ITypedUniversalSource<T>>()) return typed;
    return InstanceProvider::TryGet<IUniversalSource>();
}

}  // namespace Quorvel
