// The root of the conditions that game data sets. They hold only data: the client's and the server's checker evaluate
// them.
#pragma once

#include "data/version_contents/SerializableObject.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct IRequirement : SerializableObject {
    static void Describe(TypeBuilder<IRequirement> type);
};

using ARequirement = IRequirement;

enum class Comparison { LessThan, LessThanOrEqual, IsEqual, NotEqual, GreaterThanOrEqual, GreaterThan };
ENUM_NAMES(Comparison, LessThan, LessThanOrEqual, IsEqual, NotEqual, GreaterThanOrEqual, GreaterThan);

/// Compares some figure of the player, on the left, with `Value`.
struct ANumericUnlockRequirement : ARequirement {
    Comparison Condition{};
    float Value = 0;

    static void Describe(TypeBuilder<ANumericUnlockRequirement> type);
};

}  // namespace Tarnwick
