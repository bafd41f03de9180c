// The meaning of every kind of requirement. The client's and the server's checker differ only in where they get the
// facts about the player.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/requirements/shared/Requirements.h"

namespace Tarnwick {

class RequirementEvaluator {
public:
    /// An absent requirement holds; one of an unknown kind does not.
    bool Holds(const Ref<IRequirement>& requirement) const;

    /// Whether the measured `value` stands to the threshold `conditionValue` as `comparison` asks. Equality allows
    /// for rounding. Throws for a comparison outside the enumeration.
    static bool EvaluateNumeric(Comparison comparison, float conditionValue, float value);

protected:
    ~RequirementEvaluator() = default;

    /// In UTC.
    virtual DateTime Now() const = 0;
    virtual bool IsFeatureUnlocked(Unlockable feature) const = 0;
    virtual bool HasAccountFlag(AccountFlags flag) const = 0;
    virtual int32_t PlayerLevel() const = 0;
    virtual int32_t ChapterUnlocked(ProgressMode mode) const = 0;
    virtual int32_t StageUnlocked(ProgressMode mode) const = 0;
    virtual int32_t CurrencyAmount(int64_t currencyDefinitionId) const = 0;
    /// DateTime::MinValue when the player never watched one.
    virtual DateTime LastAdWatched(AdType type) const = 0;
    /// None when the player has no such building.
    virtual std::optional<int32_t> BuildingLevel(int64_t buildingDefinitionId) const = 0;
    virtual bool IsStoreItemAvailable(int64_t storeItemDefinitionId) const = 0;

private:
    bool Combine(ListConditionLogic logic, const std::vector<Ref<IRequirement>>& children) const;
    std::optional<float> ActualValue(const Ref<IRequirement>& requirement) const;
};

}  // namespace Tarnwick
