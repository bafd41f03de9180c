/*
 * Tells the type system which fields each ability operation carries and registers the concrete
 * operation classes. Path is listed once, on the abstract base; the other descriptions name that
 * base and add just their own members. AVisitedOperation sits between the two in the class
 * hierarchy but is left out here, since it contributes a method and no data. Nothing here carries
 * an operation out: that goes through Accept and a visitor. A new operation needs its struct, a
 * visitor overload, a Describe if it has fields, and a place in the registration list.
 */
#include "game_logic/definitions/shared/AbilityOperations.h"

#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// Polymorphic because operations are held through a reference to their base, so the data itself
// has to say which concrete class to create.
void AAbilityOperation::Describe(TypeBuilder<AAbilityOperation> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind).Fields(FIELD(Path));
}

void UnlockMinionsOperation::Describe(TypeBuilder<UnlockMinionsOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(MinionDefinition));
}

void UnlockMinionFamilyOperation::Describe(TypeBuilder<UnlockMinionFamilyOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(MinionFamily));
}

void AddMinionsOperation::Describe(TypeBuilder<AddMinionsOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(Multiply), FIELD(MinionsAdded));
}

void RemoveMinionOperation::Describe(TypeBuilder<RemoveMinionOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(MinionsRemoved));
}

void ForgetReactionOperation::Describe(TypeBuilder<ForgetReactionOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(ReactionEvent), FIELD(TagToDelete));
}

void NumberAbilityOperation::Describe(TypeBuilder<NumberAbilityOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(Operation), FIELD(Value));
}

void AddReactionOperation::Describe(TypeBuilder<AddReactionOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(ReactionEvent), FIELD(Reaction));
}

void SetSpecialActionOperation::Describe(TypeBuilder<SetSpecialActionOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(Action));
}

void EvolveMinionOperation::Describe(TypeBuilder<EvolveMinionOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(DieOnEvolve), FIELD(SecondEvolution));
}

void AddToListOperation::Describe(TypeBuilder<AddToListOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(AddOnEnd), FIELD(Value));
}

void PercentRegenAbilityOperation::Describe(TypeBuilder<PercentRegenAbilityOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(Value));
}

void AddSpawnerOperation::Describe(TypeBuilder<AddSpawnerOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(Definition));
}

void UnlockHexOperation::Describe(TypeBuilder<UnlockHexOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(HexDefinition));
}

void AddProjectileOperation::Describe(TypeBuilder<AddProjectileOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(StepsNumber));
}

void SwitchProjectileUpgradeOperation::Describe(TypeBuilder<SwitchProjectileUpgradeOperation> type) {
    type.Base<AAbilityOperation>().Fields(FIELD(FlipDirection), FIELD(NewValues), FIELD(SequenceBulletCount));
}

// Names concrete classes only, as the abstract base cannot be created. ClearListOperation belongs
// here although it has no Describe above: it adds nothing to Path, and looking up Describe on it
// finds the one inherited from the base.
void RegisterAbilityOperations() {
    RegisterTypes<UnlockMinionsOperation, UnlockMinionFamilyOperation, AddMinionsOperation, RemoveMinionOperation,
                  ForgetReactionOperation, NumberAbilityOperation, AddReactionOperation, SetSpecialActionOperation,
                  EvolveMinionOperation, AddToListOperation, ClearListOperation, PercentRegenAbilityOperation,
                  AddSpawnerOperation, UnlockHexOperation, AddProjectileOperation, SwitchProjectileUpgradeOperation>();
}

}  // namespace Tarnwick
