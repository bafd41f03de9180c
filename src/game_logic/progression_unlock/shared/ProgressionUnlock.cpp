/*
 * Describes the fields and bases of the unlock definitions and player records to the type system,
 * and registers them. It also holds the lookup that the server uses both to test whether a feature
 * is unlocked and to change its state.
 */
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void IUnlockCutscene::Describe(TypeBuilder<IUnlockCutscene> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void UnlockCutsceneAssetKey::Describe(TypeBuilder<UnlockCutsceneAssetKey> type) {
    type.Base<IUnlockCutscene>().Fields(FIELD(AssetKey));
}

void UnlockableDefinition::Describe(TypeBuilder<UnlockableDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Unlockable), FIELD(OptionalCutscene));
}

void ProgressionUnlockDefinition::Describe(TypeBuilder<ProgressionUnlockDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Condition), FIELD(Features));
}

void UnlockedFeature::Describe(TypeBuilder<UnlockedFeature> type) {
    type.Fields(FIELD(UserId), FIELD(Feature), FIELD(State));
}

void ProgressionUnlock::Describe(TypeBuilder<ProgressionUnlock> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(UnlockedFeatures));
}

// Searches the list from the start. The pointer leads into the vector, so it must not be kept
// across adding a feature, which may move the entries.
UnlockedFeature* ProgressionUnlock::Find(int64_t unlockableDefinitionId) {
    const auto found = std::ranges::find_if(
        UnlockedFeatures, [&](const UnlockedFeature& entry) { return entry.Feature == unlockableDefinitionId; });
    return found == UnlockedFeatures.end() ? nullptr : &*found;
}

// The two definition types are registered as definitions, the cutscene and the player's record as
// ordinary types.
void RegisterProgressionUnlock() {
    RegisterDefinitions<UnlockableDefinition, ProgressionUnlockDefinition>();
    RegisterTypes<UnlockCutsceneAssetKey, ProgressionUnlock>();
}

}  // namespace Tarnwick
