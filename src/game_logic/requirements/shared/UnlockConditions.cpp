/*
 * Describes the bases and fields of the older condition types to the runtime's type builder and
 * registers the concrete ones. The types form one hierarchy under AUnlockCondition, and each
 * description names only its direct base and the fields it adds.
 */
#include "game_logic/requirements/shared/UnlockConditions.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

// Polymorphism and its discriminator are set once, on the root; the derived descriptions only
// refer back to it through their base.
void AUnlockCondition::Describe(TypeBuilder<AUnlockCondition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void ANumericUnlockCondition::Describe(TypeBuilder<ANumericUnlockCondition> type) {
    type.Base<AUnlockCondition>().Fields(FIELD(Condition), FIELD(Value));
}

void ListCondition::Describe(TypeBuilder<ListCondition> type) {
    type.Base<AUnlockCondition>().Fields(FIELD(Logic), FIELD(Conditions));
}

void NotCondition::Describe(TypeBuilder<NotCondition> type) {
    type.Base<AUnlockCondition>().Fields(FIELD(Condition));
}

void OldUnlockableCondition::Describe(TypeBuilder<OldUnlockableCondition> type) {
    type.Base<AUnlockCondition>().Fields(FIELD(Unlockable));
}

void ProgressUnlockCondition::Describe(TypeBuilder<ProgressUnlockCondition> type) {
    type.Base<AUnlockCondition>().Fields(FIELD(ProgressMode), FIELD(Chapter), FIELD(Stage));
}

void ChapterUnlockCondition::Describe(TypeBuilder<ChapterUnlockCondition> type) {
    type.Base<ANumericUnlockCondition>().Fields(FIELD(ProgressMode));
}

void CustomUnlock::Describe(TypeBuilder<CustomUnlock> type) {
    type.Fields(FIELD(Unlockable), FIELD(Condition));
}

// The two abstract bases are left out, as is CustomUnlock, which is not a condition but holds one.
void RegisterUnlockConditions() {
    RegisterTypes<ListCondition, NotCondition, OldUnlockableCondition, HasPremiumAccountCondition,
                  ProgressUnlockCondition, ChapterUnlockCondition, PlayerLevelCondition>();
}

}  // namespace Tarnwick
