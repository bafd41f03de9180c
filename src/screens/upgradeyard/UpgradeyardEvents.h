// What the upgrade yard and its pick window hand each other: the pull that opens the window, an offer left unfinished,
// the bonus picked, a reroll, and the pick that the yard then animates.
#pragma once

#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// The pick window's transition data for a new pull.
struct GravePullEvent : AbstractEvent {
    GravePullEvent(bool freePull, int32_t pullAmount) : FreePull(freePull), PullAmount(pullAmount) {}

    bool FreePull = false;
    int32_t PullAmount = 1;
};

/// The pick window's transition data for an offer that was never picked from.
struct RecoveryEvent : AbstractEvent {
    explicit RecoveryEvent(std::vector<Ref<IGraveBonusDefinition>> definitions) : Definitions(std::move(definitions)) {}

    std::vector<Ref<IGraveBonusDefinition>> Definitions;
};

struct ChooseBonus : AbstractEvent {
    ChooseBonus(Selection<IGraveBonusDefinition> target, int32_t gold, int32_t gems)
        : targetBonus(target), spentGold(gold), spentGems(gems) {}

    Selection<IGraveBonusDefinition> targetBonus;
    int32_t spentGold = 0;
    int32_t spentGems = 0;
};

struct RerollEvent : AbstractEvent {
    explicit RerollEvent(bool forAd = false) : ForAd(forAd) {}

    bool ForAd = false;
};

/// The bonus that a pick raised, handed back to the yard.
class GraveUpgraded final : public Object {
public:
    explicit GraveUpgraded(Selection<IGraveBonusDefinition> bonus) : graveBonus(bonus) {}

    Selection<IGraveBonusDefinition> graveBonus;
};

}  // namespace Tarnwick
