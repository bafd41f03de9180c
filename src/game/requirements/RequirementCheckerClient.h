// Decides on the device whether a requirement of the game data holds for the player, from the client's caches. The
// root registers it lazily as IRequirementCheckerClient; every fact is looked up at each evaluation, so the checker
// always sees the caches as they are now.
#pragma once

#include "framework/core/ITime.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/shared/RequirementEvaluator.h"

namespace Tarnwick {

using namespace Quorvel;

class RequirementCheckerClient final : public IRequirementCheckerClient, private RequirementEvaluator {
public:
    explicit RequirementCheckerClient(Ref<ITime> time) : time(std::move(time)) {}

    bool Evaluate(const Ref<IRequirement>& requirement) override { return Holds(requirement); }

private:
    DateTime Now() const override;
    bool IsFeatureUnlocked(Unlockable feature) const override;
    bool HasAccountFlag(AccountFlags flag) const override;
    /// 0 without a profile.
    int32_t PlayerLevel() const override;
    int32_t ChapterUnlocked(ProgressMode mode) const override;
    int32_t StageUnlocked(ProgressMode mode) const override;
    /// 0 for a currency that the player does not hold.
    int32_t CurrencyAmount(int64_t currencyDefinitionId) const override;
    /// The client keeps no record of watched advertisements yet, so an advertisement counts as never watched and
    /// the hours since are unbounded.
    DateTime LastAdWatched(AdType type) const override;
    std::optional<int32_t> BuildingLevel(int64_t buildingDefinitionId) const override;
    /// False while no store is registered.
    bool IsStoreItemAvailable(int64_t storeItemDefinitionId) const override;

    Ref<ITime> time;
};

}  // namespace Tarnwick
