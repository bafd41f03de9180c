#include "game_logic/gear/shared/GearDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void GearBonusSetup::Describe(TypeBuilder<GearBonusSetup> type) {
    type.Fields(FIELD(Tier), FIELD(Bonus));
}

void GearDefinition::Describe(TypeBuilder<GearDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Icon),
                                                 FIELD(Description).With(HoldsTextKey{}), FIELD(Relic), FIELD(Token),
                                                 FIELD(Bonuses), FIELD(Slot), FIELD(Tier), FIELD(IsRemoved),
                                                 FIELD(Replacement), FIELD(SetInfoDefinition));
}

void TierChance::Describe(TypeBuilder<TierChance> type) {
    type.Fields(FIELD(Tier), FIELD(Chance));
}

void GearTemplateDefinition::Describe(TypeBuilder<GearTemplateDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(RelicChance), FIELD(OptionalItemSlot), FIELD(Icon),
                                                 FIELD(TierChances));
}

void RegisterGearDefinitions() {
    RegisterDefinitions<GearDefinition, GearTemplateDefinition>();
}

}  // namespace Tarnwick
