/*
 * Describes the kinds of minigame settings and the definitions that use them, then registers them
 * by name. The three concrete kinds share AMinigameSettings as their base, which sets how a kind
 * is told apart in data.
 */
#include "game_logic/definitions/shared/MinigameSettings.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The discriminator is declared once, on the base; each concrete kind names this base in its own
// Describe.
void AMinigameSettings::Describe(TypeBuilder<AMinigameSettings> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void DummyMinigameSettings::Describe(TypeBuilder<DummyMinigameSettings> type) {
    type.Base<AMinigameSettings>().Fields(FIELD(SceneId), FIELD(ManagerTag));
}

void GatesMinigameSettings::Describe(TypeBuilder<GatesMinigameSettings> type) {
    type.Base<AMinigameSettings>().Fields(FIELD(SceneId), FIELD(ManagerTag), FIELD(StageID));
}

void StageMinigameSettings::Describe(TypeBuilder<StageMinigameSettings> type) {
    type.Base<AMinigameSettings>().Fields(FIELD(Chapter), FIELD(Stage));
}

void MinigameDefinition::Describe(TypeBuilder<MinigameDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Settings));
}

void MinigameMapping::Describe(TypeBuilder<MinigameMapping> type) {
    type.Fields(FIELD(BaseEndGameMinigame));
}

// A new kind of settings must be added to RegisterTypes. The abstract base isn't listed, only the
// kinds derived from it.
void RegisterMinigameSettings() {
    RegisterDefinitions<MinigameDefinition>();
    RegisterTypes<DummyMinigameSettings, GatesMinigameSettings, StageMinigameSettings>();
}

}  // namespace Tarnwick
