// Forward declarations of the game data tables, and the names under which their records are read.
#pragma once

#include "runtime/TypeFwd.h"

namespace Quorvel {

struct SerializableObject;
struct SerializableObjectWithId;
struct VersionContentDefinition;
using IObject = SerializableObject;
using IObjectWithId = SerializableObjectWithId;
using IVersionContentDefinition = VersionContentDefinition;
using IFiltrable = VersionContentDefinition;

struct AssetKeyDefinition;
struct Asset2DKeyDefinition;
struct Asset3DKeyDefinition;
using IAssetKey = AssetKeyDefinition;
using IAsset2DKey = Asset2DKeyDefinition;
using IAsset3DKey = Asset3DKeyDefinition;

template <class TDefinition>
struct Selection;
template <class TSerializableObject>
class SerializableDataTable;
class ISerializableDataTable;
class IVersionContent;
class VersionContent;

}  // namespace Quorvel
