/*
 * Defines the feature-unlock change's constructor and destructor here, after the include for the
 * unlockable definition, because the header that declares the change only forward-declares that
 * type.
 */
#include "game/tutorial/Changes.h"

#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"

namespace Tarnwick::Ftue {

FeatureUnlockFinishedChange::FeatureUnlockFinishedChange(std::string cutsceneAssetKey,
                                                         Ref<Tarnwick::UnlockableDefinition> unlockableDefinition)
    : CutsceneAssetKey(std::move(cutsceneAssetKey)), UnlockableDefinition(std::move(unlockableDefinition)) {}

FeatureUnlockFinishedChange::~FeatureUnlockFinishedChange() = default;

}  // namespace Tarnwick::Ftue
