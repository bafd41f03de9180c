// Features that the player's progress unlocks, the conditions for them, and what each player has unlocked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class UnlockableState {
    Locked,    // Never stored: a feature without an entry is locked.
    Unlocked,  // Its cutscene is still to be shown.
    Watching,  // Only in the client's cache.
    Seen,
};
ENUM_NAMES(UnlockableState, Locked, Unlocked, Watching, Seen);

struct IUnlockCutscene : SerializableObject {
    static void Describe(TypeBuilder<IUnlockCutscene> type);
};

struct UnlockCutsceneAssetKey : IUnlockCutscene {
    std::string AssetKey;

    static void Describe(TypeBuilder<UnlockCutsceneAssetKey> type);
};

struct UnlockableDefinition : VersionContentDefinition {
    Ref<IUnlockable> Unlockable;
    Ref<IUnlockCutscene> OptionalCutscene;  // Without one the feature counts as seen at once.

    static void Describe(TypeBuilder<UnlockableDefinition> type);
};

struct ProgressionUnlockDefinition : VersionContentDefinition {
    Ref<IRequirement> Condition;
    std::vector<Selection<IUnlockableDefinition>> Features;  // No feature may be listed twice in the whole table.

    static void Describe(TypeBuilder<ProgressionUnlockDefinition> type);
};

using IProgressionUnlockDefinition = ProgressionUnlockDefinition;

struct UnlockedFeature {
    int64_t UserId = 0;
    Selection<IUnlockableDefinition> Feature;
    UnlockableState State{};

    static void Describe(TypeBuilder<UnlockedFeature> type);
};

struct ProgressionUnlock : SerializableObjectWithId {
    int64_t UserId = 0;
    std::vector<UnlockedFeature> UnlockedFeatures;  // At most one for each feature.

    /// None while the feature is locked.
    UnlockedFeature* Find(int64_t unlockableDefinitionId);

    static void Describe(TypeBuilder<ProgressionUnlock> type);
};

using IProgressionUnlock = ProgressionUnlock;

void RegisterProgressionUnlock();

}  // namespace Tarnwick
