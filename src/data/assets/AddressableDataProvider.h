// Reads a definition table that ships with the game, anew at every Load. It cannot be saved.
#pragma once

#include "data/version_contents/DataProvider.h"

namespace Quorvel {

/// The part of AddressableDataProvider that needs no row type.
class ShippedTable {
public:
    explicit ShippedTable(std::string dataKey) : dataKey(std::move(dataKey)) {}

protected:
    Task<Ref<ISerializableDataTable>> LoadTable(const TypeInfo* tableType) const;
    static Task<> RefuseSave();

private:
    std::string dataKey;
};

template <class TData>
class AddressableDataProvider final : public IDataProvider<TData>, public ShippedTable {
public:
    using Table = SerializableDataTable<TData>;
    using ShippedTable::ShippedTable;

    /// Fails for an unknown key and for a text that is no table.
    Task<Ref<Table>> Load() override { co_return Cast<Table>(co_await LoadTable(&TypeOf<Table>())); }
    Task<> Save(Ref<Table>) override { return RefuseSave(); }
};

}  // namespace Quorvel
