// Forward declarations of the asset and pool managers.
#pragma once

namespace Quorvel {

class IAssetManager;
class ICatalogsManager;
class IPoolManager;
class Poolable;
struct SpawnData;

}  // namespace Quorvel
