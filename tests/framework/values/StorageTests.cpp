/*
 * Tests the storage records and the lookup of their sources. RowReader plays a database row, from
 * which the records fill themselves before they are written back as JSON. Two stub sources then
 * show which one GetSource picks: the source registered for the type if there is one, otherwise
 * the universal one. Their tasks are finished when returned, so waiting on a result doesn't block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/ApplicationContext.h"
#include "framework/core/sources/Storage.h"
#include "framework/serialization/JsonSerializer.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

/// One row of named columns.
class RowReader final : public IDataReader {
public:
    // Takes ownership of the columns. Their order sets the ordinals, so the first pair is column
    // 0.
    explicit RowReader(std::vector<std::pair<std::string, Boxed>> columns) : row(std::move(columns)) {}

    using IDataReader::GetBoolean, IDataReader::GetByte, IDataReader::GetBytes, IDataReader::GetChar,
        IDataReader::GetDataTypeName, IDataReader::GetDateTime, IDataReader::GetDecimal, IDataReader::GetDouble,
        IDataReader::GetFieldType, IDataReader::GetGuid, IDataReader::GetInt16, IDataReader::GetInt32,
        IDataReader::GetInt64, IDataReader::GetList, IDataReader::GetSingle, IDataReader::GetString,
        IDataReader::GetTable, IDataReader::GetUnknown, IDataReader::IsDBNull, IDataReader::Value;

    int32_t FieldCount() const override { return static_cast<int32_t>(row.size()); }
    // The row is current from the start, so a record can read its columns without a call to
    // Read(), which would return false here.
    bool RequireRead() const override { return false; }
    // The numeric, date and text getters go through this method and convert the boxed value, so a
    // column can be read as another type than it was stored in. An ordinal out of range makes at()
    // throw. Overriding one overload hides the others of the same name in the base, which is why
    // the using declarations above bring them back.
    Boxed Value(int32_t ordinal) override { return row.at(ordinal).second; }
    bool HasRows() const override { return true; }
    bool ContainsName(std::string_view name) const override {
        return std::ranges::any_of(row, [&](const auto& column) { return column.first == name; });
    }
    bool GetBoolean(int32_t ordinal) override { return Value(ordinal).To<bool>(); }
    uint8_t GetByte(int32_t ordinal) override { return Value(ordinal).To<uint8_t>(); }
    // The getters for bytes, characters, type names, Guids, lists and tables return an empty value
    // whatever the column holds. A record that needs one of them needs a real implementation here
    // first.
    ByteArray GetBytes(int32_t) override { return {}; }
    char16_t GetChar(int32_t) override { return 0; }
    std::string GetDataTypeName(int32_t) override { return {}; }
    DateTime GetDateTime(int32_t ordinal) override { return Value(ordinal).To<DateTime>(); }
    // Converts by way of double, so the result has no more precision than that.
    long double GetDecimal(int32_t ordinal) override { return Value(ordinal).To<double>(); }
    double GetDouble(int32_t ordinal) override { return Value(ordinal).To<double>(); }
    int64_t GetEnumValue(int32_t ordinal) override { return Value(ordinal).To<int64_t>(); }
    const TypeInfo& GetFieldType(int32_t ordinal) override { return *Value(ordinal).Type(); }
    Guid GetGuid(int32_t) override { return {}; }
    int16_t GetInt16(int32_t ordinal) override { return Value(ordinal).To<int16_t>(); }
    int32_t GetInt32(int32_t ordinal) override { return Value(ordinal).To<int32_t>(); }
    int64_t GetInt64(int32_t ordinal) override { return Value(ordinal).To<int64_t>(); }
    Ref<CustomList> GetList(int32_t) override { return nullptr; }
    std::string GetName(int32_t ordinal) override { return row.at(ordinal).first; }
    // Returns the first column whose name matches exactly, case included. An unknown name throws
    // instead of giving -1, so optional columns have to be tested with ContainsName first.
    int32_t GetOrdinal(std::string_view name) override {
        for (size_t index = 0; index < row.size(); index++) {
            if (row[index].first == name) return static_cast<int32_t>(index);
        }
        throw IndexOutOfRangeException(std::string(name));
    }
    float GetSingle(int32_t ordinal) override { return Value(ordinal).To<float>(); }
    std::string GetString(int32_t ordinal, bool) override { return Value(ordinal).To<std::string>(); }
    Ref<CustomTable> GetTable(int32_t) override { return nullptr; }
    Unknown GetUnknown(int32_t ordinal) override { return Unknown(Value(ordinal).To<std::string>()); }
    bool IsDBNull(int32_t ordinal) override { return Value(ordinal).IsNull(); }
    bool NextResult() override { return false; }
    Task<bool> NextResultAsync() override { return TaskFromResult(false); }
    bool Read() override { return false; }
    Task<bool> ReadAsync() override { return TaskFromResult(false); }
    void Param_Add(const std::map<std::string, Boxed>&) override {}
    void Param_Add(const std::string&, Boxed) override {}
    void Param_Clear() override {}
    bool Param_Contains(std::string_view) const override { return false; }
    Boxed Param_Value(std::string_view) const override { return {}; }
    bool Param_Remove(std::string_view) override { return false; }
    void Dispose() override {}

private:
    std::vector<std::pair<std::string, Boxed>> row;
};

TEST(StorageRecords, FillThemselvesFromARowAndWriteTheirMembersInOrder) {
    // The columns are boxed in different widths, from int16_t to int64_t, and the value is a
    // string that holds JSON.
    RowReader reader({{"id", int64_t{7}},
                      {"key", std::string("gear")},
                      {"stamp", int32_t{3}},
                      {"version", int16_t{2}},
                      {"value", std::string(R"({"tier":4})")}});
    StorageEntry entry;
    entry.Read(reader);
    // The value appears as a nested object, not as a quoted string, so the stored JSON is put in
    // as it is.
    EXPECT_EQ(entry.ToString(), R"({"id":7,"key":"gear","stamp":3,"version":2,"value":{"tier":4}})");

    StorageValue value;
    // Here the value is plain text and does come out quoted.
    RowReader pair({{"key", std::string("a")}, {"value", std::string("b")}});
    value.Read(pair);
    EXPECT_EQ(value.ToString(), R"({"key":"a","value":"b"})");
}

TEST(StorageRecords, ATransactionKeepsItsExtraDataAsJsonOfItsVersion) {
    // The last argument is the extra data. Null leaves Value() empty, while the StorageValue below
    // is turned into its JSON text.
    const StorageTrans bare(1, "t", "pack", "store", DateTime(), "gold", "coins", 100, 1.99, 1, nullptr);
    EXPECT_TRUE(bare.Value().IsEmpty());
    const StorageTrans full(1, "t", "pack", "store", DateTime(), "gold", "coins", 100, 1.99, 1,
                            Make<StorageValue>("why", "gift"));
    EXPECT_EQ(full.Value().ToString(), R"({"key":"why","value":"gift"})");
}

// Its load yields null for every id and type, which tells it apart from ValueSource.
struct AnySource final : IUniversalSource {
    Task<Ref<Object>> LoadAsync(int64_t, const TypeInfo&) override { return TaskFromResult(Ref<Object>()); }
    Task<> SaveAsync(int64_t, Ref<Object>, const TypeInfo&) override { return CompletedTask(); }
    Task<> DeleteAsync(int64_t) override { return CompletedTask(); }
};

// Implements the typed methods alone. The untyped LoadAsync that callers use has to reach
// LoadTypedAsync through the base class.
struct ValueSource final : ITypedUniversalSource<StorageValue> {
    Task<Ref<StorageValue>> LoadTypedAsync(int64_t id) override {
        return TaskFromResult(Make<StorageValue>("id", std::to_string(id)));
    }
    Task<> SaveTypedAsync(int64_t, Ref<StorageValue>) override { return CompletedTask(); }
    Task<> DeleteAsync(int64_t) override { return CompletedTask(); }
};

class StorageSources : public FrameworkTest {};

TEST_F(StorageSources, TheSourceOfATypeComesBeforeTheUniversalOne) {
    // Nothing is registered before the application starts, and the lookup then gives an empty
    // reference rather than throwing.
    EXPECT_FALSE(IUniversalSource::GetSource<StorageValue>());
    StartApplication([](ApplicationContext& context) {
        // The universal source is registered first, and the typed one must still win for
        // StorageValue.
        context.RegisterSingleton<IUniversalSource, AnySource>();
        context.RegisterSingleton<ITypedUniversalSource<StorageValue>, ValueSource>();
    });
    const auto source = IUniversalSource::GetSource<StorageValue>();
    ASSERT_TRUE(As<ValueSource>(source));
    // The text "5" is the id passed through ValueSource, since AnySource would have returned null.
    EXPECT_EQ(source->LoadAsync<StorageValue>(5).Result()->Value(), "5");
    // StorageEntry has no source of its own, so the lookup falls back to the universal one.
    EXPECT_TRUE(As<AnySource>(IUniversalSource::GetSource<StorageEntry>()));
}

}  // namespace
}  // namespace Quorvel
