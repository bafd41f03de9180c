/*
 * Describes the loading tip and info dialog tables to the type system and registers both as
 * definitions.
 */
#include "game_logic/settings/shared/ClientDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadingTipDefinition::Describe(TypeBuilder<LoadingTipDefinition> type) {
    // Only Text is marked as a text key; the image and the requirement are values of their own
    // types.
    type.Base<VersionContentDefinition>().Fields(FIELD(Text).With(HoldsTextKey{}), FIELD(OptionalImage),
                                                 FIELD(DisplayRequirement));
}

void InfoDefinition::Describe(TypeBuilder<InfoDefinition> type) {
    // Title, Subtitle and Body hold text keys, while VideoUrl and VideoAddressableKey are plain
    // strings and so go unmarked.
    type.Base<VersionContentDefinition>().Fields(FIELD(InfoType), FIELD(Title).With(HoldsTextKey{}),
                                                 FIELD(Subtitle).With(HoldsTextKey{}), FIELD(Body).With(HoldsTextKey{}),
                                                 FIELD(AutoHideTime), FIELD(Image), FIELD(VideoUrl),
                                                 FIELD(VideoAddressableKey));
}

void RegisterClientDefinitions() {
    RegisterDefinitions<LoadingTipDefinition, InfoDefinition>();
}

}  // namespace Tarnwick
