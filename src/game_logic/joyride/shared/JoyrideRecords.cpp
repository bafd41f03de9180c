/*
 * Tells the type system which fields of the joyride's definition, player record and messages it
 * handles, then registers those types. A field left out of its Describe list stays unknown there,
 * so a new member of a struct needs an entry here too.
 */
#include "game_logic/joyride/shared/JoyrideRecords.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void JoyrideDefinition::Describe(TypeBuilder<JoyrideDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Periodicity), FIELD(EntryLimit), FIELD(Minigame), FIELD(Reward));
}

void JoyrideData::Describe(TypeBuilder<JoyrideData> type) {
    // The marked numbers are counts or amounts, so zero is their floor. Claims and DoubleClaims
    // hold a value of Entries: with Entries at 4 and Claims at 3, the latest entry is still
    // unclaimed.
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(PeriodStart), FIELD(PeriodEnd),
                                                 FIELD(Entries).NeverNegative(), FIELD(Claims).NeverNegative(),
                                                 FIELD(DoubleClaims).NeverNegative(), FIELD(Definition),
                                                 FIELD(MinigamesData), FIELD(LastClaimValue).NeverNegative());
}

void ClaimJoyrideRequest::Describe(TypeBuilder<ClaimJoyrideRequest> type) {
    type.Fields(FIELD(RewardValue));
}

void ClaimJoyrideDataResult::Describe(TypeBuilder<ClaimJoyrideDataResult> type) {
    type.Base<Result>().Fields(FIELD(Reward));
}

void LoadJoyrideDataResult::Describe(TypeBuilder<LoadJoyrideDataResult> type) {
    type.Base<Result>().Fields(FIELD(JoyrideData));
}

void UpdateJoyrideMinigameDataRequest::Describe(TypeBuilder<UpdateJoyrideMinigameDataRequest> type) {
    type.Fields(FIELD(Data));
}

void RegisterJoyrideRecords() {
    // The definition is registered apart from the plain records and messages below.
    RegisterDefinitions<JoyrideDefinition>();
    RegisterTypes<JoyrideData, ClaimJoyrideRequest, ClaimJoyrideDataResult, LoadJoyrideDataResult,
                  UpdateJoyrideMinigameDataRequest>();
}

}  // namespace Tarnwick
