// Registers the asset, catalog and pool managers, which the template "AssetManagers" holds in their order.
#pragma once

namespace Quorvel {

void RegisterAssetManagers();

}  // namespace Quorvel
