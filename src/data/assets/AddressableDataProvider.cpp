/*
 * Loads a text asset by key and parses its JSON into the table type the caller names.
 */
#include "data/assets/AddressableDataProvider.h"

#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "platform/assets/Asset.h"
#include "runtime/Diagnostics.h"

namespace Quorvel {

Task<Ref<ISerializableDataTable>> ShippedTable::LoadTable(const TypeInfo* tableType) const {
    const auto asset = co_await CommonLocator::Get<IAssetManager>()->LoadAssetAsync<TextAsset>(dataKey);
    if (!asset) throw KeyNotFoundException("There is no table \"" + dataKey + "\".");
    co_return ISerializableDataTable::FromJsonText(asset->Text, *tableType);
}

// Logs and returns a completed task, so a caller that awaits Save goes on without an exception.
Task<> ShippedTable::RefuseSave() {
    Diagnostics::Error("AddresableDataProvider: Save was call on load only provider for version content");
    return CompletedTask();
}

}  // namespace Quorvel
