/*
 * Tells the type system which fields each request and result of the dungeon service has, and
 * registers the eight types together. The results name Result as their base, so their own fields
 * come on top of its fields; the requests name no base. A field added to one of the structs needs
 * a FIELD entry here too, or its description leaves the field out.
 */
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void UseDungeonAttemptRequest::Describe(TypeBuilder<UseDungeonAttemptRequest> type) {
    type.Fields(FIELD(ElementalDungeonDefinitionId));
}

void BuyDungeonAttemptRequest::Describe(TypeBuilder<BuyDungeonAttemptRequest> type) {
    type.Fields(FIELD(ElementalDungeonDefinitionId));
}

void LevelUpDungeonStageRequest::Describe(TypeBuilder<LevelUpDungeonStageRequest> type) {
    type.Fields(FIELD(DungeonDefinitionId), FIELD(LevelUpAmount));
}

void UnlockDungeonRequest::Describe(TypeBuilder<UnlockDungeonRequest> type) {
    type.Fields(FIELD(ElementalDungeonDefinitionId));
}

void LoadElementalDungeonsResult::Describe(TypeBuilder<LoadElementalDungeonsResult> type) {
    type.Base<Result>().Fields(FIELD(ElementalDungeonProgresses));
}

void BuyDungeonsAttemptResult::Describe(TypeBuilder<BuyDungeonsAttemptResult> type) {
    type.Base<Result>().Fields(FIELD(NewAttemptCount), FIELD(CurrencyCost));
}

void LevelUpDungeonStageResult::Describe(TypeBuilder<LevelUpDungeonStageResult> type) {
    type.Base<Result>().Fields(FIELD(StageUnlocked), FIELD(ChapterUnlocked));
}

void UnlockDungeonResult::Describe(TypeBuilder<UnlockDungeonResult> type) {
    type.Base<Result>().Fields(FIELD(CurrencyCost));
}

// A new message needs an entry in this list as well as a Describe of its own.
void RegisterElementalDungeonMessages() {
    RegisterTypes<UseDungeonAttemptRequest, BuyDungeonAttemptRequest, LevelUpDungeonStageRequest, UnlockDungeonRequest,
                  LoadElementalDungeonsResult, BuyDungeonsAttemptResult, LevelUpDungeonStageResult,
                  UnlockDungeonResult>();
}

}  // namespace Tarnwick
