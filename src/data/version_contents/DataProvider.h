// Where a repository's table comes from and goes to.
#pragma once

#include <string>
#include <string_view>

#include "data/version_contents/SerializableDataTable.h"
#include "runtime/Task.h"

namespace Quorvel {

template <class TData>
class IDataProvider : public virtual Object {
public:
    virtual Task<Ref<SerializableDataTable<TData>>> Load() = 0;
    virtual Task<> Save(Ref<SerializableDataTable<TData>> table) = 0;
};

/// The part of DataProvider that needs no row type.
class TableFile {
public:
    TableFile(std::string_view folder, std::string_view tableName);

    const std::string& DataPath() const { return dataPath; }

protected:
    Ref<Object> LoadTable(const TypeInfo& tableType) const;
    Task<> SaveTable(const ISerializableDataTable* table) const;

private:
    std::string dataPath;
};

/// Keeps a table as <folder>/<tableName>.json. See TableStore.h for when and how it reaches the disk.
template <class TData>
class DataProvider final : public IDataProvider<TData>, public TableFile {
public:
    using Table = SerializableDataTable<TData>;
    using TableFile::TableFile;

    /// Ends at once. A missing file gives an empty table; a damaged one, an empty one among them, fails the task and is
    /// left as it is.
    Task<Ref<Table>> Load() override { co_return Cast<Table>(LoadTable(TypeOf<Table>())); }
    Task<> Save(Ref<Table> table) override { return SaveTable(table.Get()); }
};

}  // namespace Quorvel
