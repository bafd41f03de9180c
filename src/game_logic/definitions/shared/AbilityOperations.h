// The steps of what an ability or bonus does to a running battle. They hold only data: the battle's applicator visits
// them.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Declared ahead because Accept needs the name, while the full class can only follow the
// operations that its overloads mention.
class IAbilityOperationVisitor;

// Common base of the operations, so that one list can mix them. Code that holds only this type
// reaches the concrete class through Accept, without casts or type checks.
struct AAbilityOperation : SerializableObject {
    std::string Path;  // What it applies to. A trailing "?" makes a property path optional.

    // Const, so one shared definition can be applied many times; whatever changes must live in the
    // visitor or in the battle it works on.
    virtual void Accept(IAbilityOperationVisitor& applicator) const = 0;

    static void Describe(TypeBuilder<AAbilityOperation> type);
};

/// Hands the operation to the overload for its own class.
template <class TOperation>
struct AVisitedOperation : AAbilityOperation {
    // Final, so a concrete operation cannot replace the dispatch. A class derived from a concrete
    // operation would still be visited as that operation.
    void Accept(IAbilityOperationVisitor& applicator) const final;
};

struct UnlockMinionsOperation : AVisitedOperation<UnlockMinionsOperation> {
    Selection<IMinionDefinition> MinionDefinition;

    static void Describe(TypeBuilder<UnlockMinionsOperation> type);
};

struct UnlockMinionFamilyOperation : AVisitedOperation<UnlockMinionFamilyOperation> {
    Selection<IMinionFamilyDefinition> MinionFamily;

    static void Describe(TypeBuilder<UnlockMinionFamilyOperation> type);
};

/// Path: a family.
struct AddMinionsOperation : AVisitedOperation<AddMinionsOperation> {
    bool Multiply = false;
    int32_t MinionsAdded = 0;

    static void Describe(TypeBuilder<AddMinionsOperation> type);
};

/// Path: a family.
struct RemoveMinionOperation : AVisitedOperation<RemoveMinionOperation> {
    int32_t MinionsRemoved = 0;

    static void Describe(TypeBuilder<RemoveMinionOperation> type);
};

// Carries both an event and a tag, whereas AddReactionOperation pairs the event with a whole
// reaction.
struct ForgetReactionOperation : AVisitedOperation<ForgetReactionOperation> {
    ReactionEvent ReactionEvent{};
    std::string TagToDelete;

    static void Describe(TypeBuilder<ForgetReactionOperation> type);
};

enum class NumericCalculation { Set, Add, AddDefaultPercent, Remove, Multiply, Subtract };
ENUM_NAMES(NumericCalculation, Set, Add, AddDefaultPercent, Remove, Multiply, Subtract);

/// Path: numeric or boolean properties.
struct NumberAbilityOperation : AVisitedOperation<NumberAbilityOperation> {
    // Starts as Set, the first enumerator. Together with a Value of 0, an operation whose fields
    // were not filled in reads as "set to 0", not as "change nothing".
    NumericCalculation Operation{};
    float Value = 0;

    static void Describe(TypeBuilder<NumberAbilityOperation> type);
};

struct AddReactionOperation : AVisitedOperation<AddReactionOperation> {
    ReactionEvent ReactionEvent{};
    Ref<IUnitEventReactionDefinition> Reaction;

    static void Describe(TypeBuilder<AddReactionOperation> type);
};

/// Path: a family.
struct SetSpecialActionOperation : AVisitedOperation<SetSpecialActionOperation> {
    Ref<IUnitSpecialActionDefinition> Action;

    static void Describe(TypeBuilder<SetSpecialActionOperation> type);
};

/// Path: a family, a hex, or empty for the weapon.
struct EvolveMinionOperation : AVisitedOperation<EvolveMinionOperation> {
    bool DieOnEvolve = false;
    bool SecondEvolution = false;

    static void Describe(TypeBuilder<EvolveMinionOperation> type);
};

struct AddToListOperation : AVisitedOperation<AddToListOperation> {
    bool AddOnEnd = false;  // Appends the last element plus Value.
    float Value = 0;

    static void Describe(TypeBuilder<AddToListOperation> type);
};

// Path says everything this operation needs. It is still a type of its own, because the type alone
// selects the visitor's overload.
struct ClearListOperation : AVisitedOperation<ClearListOperation> {};

/// Path: a family, or empty for the hero.
struct PercentRegenAbilityOperation : AVisitedOperation<PercentRegenAbilityOperation> {
    float Value = 0;

    static void Describe(TypeBuilder<PercentRegenAbilityOperation> type);
};

/// Path: a family, or empty for the hero.
struct AddSpawnerOperation : AVisitedOperation<AddSpawnerOperation> {
    Ref<MinionSpawnerDefinition> Definition;

    static void Describe(TypeBuilder<AddSpawnerOperation> type);
};

struct UnlockHexOperation : AVisitedOperation<UnlockHexOperation> {
    Selection<IHexDefinition> HexDefinition;

    static void Describe(TypeBuilder<UnlockHexOperation> type);
};

/// Applies steps of the target's projectile upgrade.
struct AddProjectileOperation : AVisitedOperation<AddProjectileOperation> {
    int32_t StepsNumber = 0;

    static void Describe(TypeBuilder<AddProjectileOperation> type);
};

// ToFan comes first and is therefore what a value-initialised FlipDirection holds.
enum class ProjectileUpgradeDirection { ToFan, ToSequence };
ENUM_NAMES(ProjectileUpgradeDirection, ToFan, ToSequence);

/// Replaces the target's projectile upgrade and converts the steps already gained.
struct SwitchProjectileUpgradeOperation : AVisitedOperation<SwitchProjectileUpgradeOperation> {
    using Direction = ProjectileUpgradeDirection;

    ProjectileUpgradeDirection FlipDirection{};
    Ref<ProjectileUpgradeDefinition> NewValues;
    int32_t SequenceBulletCount = 0;

    static void Describe(TypeBuilder<SwitchProjectileUpgradeOperation> type);
};

// Has one overload for each concrete operation. All are pure virtual, so adding an operation here
// makes every implementing class fail to compile until it handles the new case. In the other
// direction, an operation with no overload fails in Accept, because sibling operations do not
// convert to one another.
class IAbilityOperationVisitor {
public:
    virtual void Visit(const UnlockMinionsOperation& operation) = 0;
    virtual void Visit(const UnlockMinionFamilyOperation& operation) = 0;
    virtual void Visit(const AddMinionsOperation& operation) = 0;
    virtual void Visit(const RemoveMinionOperation& operation) = 0;
    virtual void Visit(const ForgetReactionOperation& operation) = 0;
    virtual void Visit(const NumberAbilityOperation& operation) = 0;
    virtual void Visit(const AddReactionOperation& operation) = 0;
    virtual void Visit(const SetSpecialActionOperation& operation) = 0;
    virtual void Visit(const EvolveMinionOperation& operation) = 0;
    virtual void Visit(const AddToListOperation& operation) = 0;
    virtual void Visit(const ClearListOperation& operation) = 0;
    virtual void Visit(const PercentRegenAbilityOperation& operation) = 0;
    virtual void Visit(const AddSpawnerOperation& operation) = 0;
    virtual void Visit(const UnlockHexOperation& operation) = 0;
    virtual void Visit(const AddProjectileOperation& operation) = 0;
    virtual void Visit(const SwitchProjectileUpgradeOperation& operation) = 0;

protected:
    // Protected and not virtual: a visitor is lent to Accept for the length of the call, and
    // nobody may delete it through this interface.
    ~IAbilityOperationVisitor() = default;
};

// Defined down here because the body calls Visit, which requires the complete visitor class.
template <class TOperation>
void AVisitedOperation<TOperation>::Accept(IAbilityOperationVisitor& applicator) const {
    // The cast holds only if each operation passes its own type as TOperation. UnlockHexOperation
    // derives from AVisitedOperation<UnlockHexOperation>, so overload resolution picks Visit(const
    // UnlockHexOperation&). Naming another struct there would compile and then treat the object as
    // the wrong class.
    applicator.Visit(static_cast<const TOperation&>(*this));
}

void RegisterAbilityOperations();

}  // namespace Tarnwick
