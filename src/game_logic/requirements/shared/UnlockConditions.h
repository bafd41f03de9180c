// The forerunners of the requirements. Game data may still carry them, but nothing evaluates them.
#pragma once

#include <cstdint>
#include <vector>

#include "game_logic/requirements/shared/Requirements.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// ENUM_NAMES repeats the list, so a new value has to go in both places.
enum class CustomUnlockable { OfferRoad, OfferTakeAPick };
ENUM_NAMES(CustomUnlockable, OfferRoad, OfferTakeAPick);

struct AUnlockCondition : SerializableObject {
    static void Describe(TypeBuilder<AUnlockCondition> type);
};

using IUnlockCondition = AUnlockCondition;

// `Condition` is the comparison and `Value` the threshold, the same pair that the numeric
// requirements carry.
struct ANumericUnlockCondition : AUnlockCondition {
    Comparison Condition{};
    float Value = 0;

    static void Describe(TypeBuilder<ANumericUnlockCondition> type);
};

struct ListCondition : AUnlockCondition {
    ListConditionLogic Logic{};
    // Children may be lists or negations themselves, so conditions can nest to form a tree.
    std::vector<Ref<IUnlockCondition>> Conditions;

    static void Describe(TypeBuilder<ListCondition> type);
};

struct NotCondition : AUnlockCondition {
    // A child condition, unlike the field of the same name in ANumericUnlockCondition, which is a
    // comparison.
    Ref<IUnlockCondition> Condition;

    static void Describe(TypeBuilder<NotCondition> type);
};

struct OldUnlockableCondition : AUnlockCondition {
    Unlockable Unlockable{};

    static void Describe(TypeBuilder<OldUnlockableCondition> type);
};

struct HasPremiumAccountCondition : AUnlockCondition {};

// Has the same three fields as ProgressUnlockRequirement.
struct ProgressUnlockCondition : AUnlockCondition {
    ProgressMode ProgressMode{};
    int32_t Chapter = 0;
    int32_t Stage = 0;

    static void Describe(TypeBuilder<ProgressUnlockCondition> type);
};

struct ChapterUnlockCondition : ANumericUnlockCondition {
    ProgressMode ProgressMode{};

    static void Describe(TypeBuilder<ChapterUnlockCondition> type);
};

// Adds no field to the numeric base, so it has no Describe of its own.
struct PlayerLevelCondition : ANumericUnlockCondition {};

// Counterpart of CustomRequirement, but keyed by CustomUnlockable instead of Unlockable, so the
// two flags are not interchangeable.
struct CustomUnlock {
    CustomUnlockable Unlockable{};
    Ref<IUnlockCondition> Condition;

    static void Describe(TypeBuilder<CustomUnlock> type);
};

void RegisterUnlockConditions();

}  // namespace Tarnwick
