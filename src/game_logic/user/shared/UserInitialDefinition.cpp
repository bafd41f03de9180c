/*
 * Describes the starting packages of new players, with their currencies and profile values, and
 * registers the package as a definition.
 */
#include "game_logic/user/shared/UserInitialDefinition.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// When a currency is listed twice, set-up keeps the first entry: 100 and then 30 grants 100.
void InitialCurrencyValue::Describe(TypeBuilder<InitialCurrencyValue> type) {
    type.Fields(FIELD(Currency), FIELD(StartingAmount));
}

void InitialPlayerProfileValue::Describe(TypeBuilder<InitialPlayerProfileValue> type) {
    type.Fields(FIELD(BaseAttack), FIELD(BaseHealth), FIELD(BaseLevel), FIELD(BaseStageUnlocked),
                FIELD(BaseChapterUnlocked));
}

void UserInitialDefinition::Describe(TypeBuilder<UserInitialDefinition> type) {
    // Weight sets the share of draws: with weights 3, 0 and 1 the total is 4, draws 0 to 2 pick
    // the first and draw 3 the last.
    type.Base<VersionContentDefinition>().Fields(FIELD(Weight), FIELD(Stores), FIELD(StartingCurrencies),
                                                 FIELD(StartingEnergy), FIELD(SecondsPerEnergyPoint),
                                                 FIELD(InitialPlayerProfile));
}

void RegisterUserInitialDefinition() {
    RegisterDefinitions<UserInitialDefinition>();
}

}  // namespace Tarnwick
