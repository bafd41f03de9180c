// A database-style reader of rows, from which a stored record fills itself. The framework declares it; the storages
// that implement it belong to the service side. A getter by column name looks the ordinal up and reads by ordinal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "framework/core/Unknown.h"
#include "runtime/Boxed.h"
#include "runtime/DateTime.h"
#include "runtime/Encoding.h"
#include "runtime/Guid.h"
#include "runtime/Task.h"

namespace Quorvel {

class CustomList;
class CustomTable;
class TypeInfo;

class IDataReader : public virtual IDisposable {
public:
    virtual int32_t FieldCount() const = 0;
    /// Whether a row must be read before the first value.
    virtual bool RequireRead() const = 0;
    virtual Boxed Value(int32_t ordinal) = 0;
    virtual Boxed Value(std::string_view name) { return Value(GetOrdinal(name)); }
    virtual bool HasRows() const = 0;
    virtual bool ContainsName(std::string_view name) const = 0;

    virtual bool GetBoolean(int32_t ordinal) = 0;
    virtual bool GetBoolean(std::string_view name) { return GetBoolean(GetOrdinal(name)); }
    virtual uint8_t GetByte(int32_t ordinal) = 0;
    virtual uint8_t GetByte(std::string_view name) { return GetByte(GetOrdinal(name)); }
    virtual ByteArray GetBytes(int32_t ordinal) = 0;
    virtual ByteArray GetBytes(std::string_view name) { return GetBytes(GetOrdinal(name)); }
    virtual char16_t GetChar(int32_t ordinal) = 0;
    virtual char16_t GetChar(std::string_view name) { return GetChar(GetOrdinal(name)); }
    virtual std::string GetDataTypeName(int32_t ordinal) = 0;
    virtual std::string GetDataTypeName(std::string_view name) { return GetDataTypeName(GetOrdinal(name)); }
    virtual DateTime GetDateTime(int32_t ordinal) = 0;
    virtual DateTime GetDateTime(std::string_view name) { return GetDateTime(GetOrdinal(name)); }
    /// A decimal number, as the widest floating point.
    virtual long double GetDecimal(int32_t ordinal) = 0;
    virtual long double GetDecimal(std::string_view name) { return GetDecimal(GetOrdinal(name)); }
    virtual double GetDouble(int32_t ordinal) = 0;
    virtual double GetDouble(std::string_view name) { return GetDouble(GetOrdinal(name)); }
    /// The underlying value of an enumeration column.
    virtual int64_t GetEnumValue(int32_t ordinal) = 0;
    template <class E>
    E GetEnum(int32_t ordinal) {
        return static_cast<E>(GetEnumValue(ordinal));
    }
    template <class E>
    E GetEnum(std::string_view name) {
        return GetEnum<E>(GetOrdinal(name));
    }
    virtual const TypeInfo& GetFieldType(int32_t ordinal) = 0;
    virtual const TypeInfo& GetFieldType(std::string_view name) { return GetFieldType(GetOrdinal(name)); }
    virtual Guid GetGuid(int32_t ordinal) = 0;
    virtual Guid GetGuid(std::string_view name) { return GetGuid(GetOrdinal(name)); }
    virtual int16_t GetInt16(int32_t ordinal) = 0;
    virtual int16_t GetInt16(std::string_view name) { return GetInt16(GetOrdinal(name)); }
    virtual int32_t GetInt32(int32_t ordinal) = 0;
    virtual int32_t GetInt32(std::string_view name) { return GetInt32(GetOrdinal(name)); }
    virtual int64_t GetInt64(int32_t ordinal) = 0;
    virtual int64_t GetInt64(std::string_view name) { return GetInt64(GetOrdinal(name)); }
    virtual Ref<CustomList> GetList(int32_t ordinal) = 0;
    virtual Ref<CustomList> GetList(std::string_view name) { return GetList(GetOrdinal(name)); }

    virtual std::string GetName(int32_t ordinal) = 0;
    /// Raises the index error for a column that the row does not have.
    virtual int32_t GetOrdinal(std::string_view name) = 0;

    virtual float GetSingle(int32_t ordinal) = 0;
    virtual float GetSingle(std::string_view name) { return GetSingle(GetOrdinal(name)); }
    /// `intern` may share one copy of texts that repeat.
    virtual std::string GetString(int32_t ordinal, bool intern = false) = 0;
    virtual std::string GetString(std::string_view name, bool intern = false) {
        return GetString(GetOrdinal(name), intern);
    }
    virtual Ref<CustomTable> GetTable(int32_t ordinal) = 0;
    virtual Ref<CustomTable> GetTable(std::string_view name) { return GetTable(GetOrdinal(name)); }
    virtual Unknown GetUnknown(int32_t ordinal) = 0;
    virtual Unknown GetUnknown(std::string_view name) { return GetUnknown(GetOrdinal(name)); }
    virtual Boxed GetValue(int32_t ordinal) { return Value(ordinal); }
    virtual Boxed GetValue(std::string_view name) { return Value(name); }
    /// The first column of the row as a T.
    template <class T>
    T GetValue() {
        return GetValue(0).template To<T>();
    }

    virtual bool IsDBNull(int32_t ordinal) = 0;
    virtual bool IsDBNull(std::string_view name) { return IsDBNull(GetOrdinal(name)); }

    virtual bool NextResult() = 0;
    virtual Task<bool> NextResultAsync() = 0;
    virtual bool Read() = 0;
    virtual Task<bool> ReadAsync() = 0;

    virtual void Param_Add(const std::map<std::string, Boxed>& parameters) = 0;
    virtual void Param_Add(const std::string& name, Boxed value) = 0;
    virtual void Param_Clear() = 0;
    virtual bool Param_Contains(std::string_view name) const = 0;
    virtual Boxed Param_Value(std::string_view name) const = 0;
    template <class T>
    T Param_GetValue(std::string_view name) const {
        return Param_Value(name).template To<T>();
    }
    virtual bool Param_Remove(std::string_view name) = 0;
};

/// A record that fills itself from the reader's current row, by column name.
class IDataReadable : public virtual Object {
public:
    virtual void Read(IDataReader& reader) = 0;
};

}  // namespace Quorvel
