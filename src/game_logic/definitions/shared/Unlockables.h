// What the player's progress unlocks: a feature of the game, or an ability tree. Both compare by value.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class Unlockable {
    None,
    Shop,
    UpgradePath,
    Gear,
    Idle,
    DoubleReward,
    HellMode,
    Library,
    Elemental,
    BattlePass,
    QuestBook,
    OfferRoad,
    OfferTakeAPick,
    LiveOpsEvents,
    AppReview,
    Artifacts,
    PremiumAccount,
    PreBattleBoost,
    Joyride,
    Revive,
    BaseBuilding,
    Count
};
ENUM_NAMES(Unlockable, None, Shop, UpgradePath, Gear, Idle, DoubleReward, HellMode, Library, Elemental, BattlePass,
           QuestBook, OfferRoad, OfferTakeAPick, LiveOpsEvents, AppReview, Artifacts, PremiumAccount, PreBattleBoost,
           Joyride, Revive, BaseBuilding, Count);

struct IUnlockable : SerializableObject {
    virtual bool Equals(const IUnlockable& other) const = 0;
    virtual int32_t GetHashCode() const = 0;

    static void Describe(TypeBuilder<IUnlockable> type);
};

/// Only `Unlockable` is compared, so a bare value finds the full one of the data.
struct UnlockableEnum : IUnlockable {
    Asset2DKeyDefinition ImageKey;
    bool HasFeatureScreen = false;  // Otherwise it unlocks silently.
    Unlockable Unlockable{};
    std::string DisplayName;

    bool Equals(const IUnlockable& other) const override;
    int32_t GetHashCode() const override { return static_cast<int32_t>(Unlockable); }

    static void Describe(TypeBuilder<UnlockableEnum> type);
};

struct UnlockableAbilityTreeSelection : IUnlockable {
    Selection<IAbilityTreeDefinition> Selection;

    bool Equals(const IUnlockable& other) const override;
    int32_t GetHashCode() const override { return Selection.GetHashCode(); }

    static void Describe(TypeBuilder<UnlockableAbilityTreeSelection> type);
};

namespace Unlockables {
/// The bare value of a feature, to ask about it by.
Ref<UnlockableEnum> Of(Unlockable feature);
}  // namespace Unlockables

void RegisterUnlockables();

}  // namespace Tarnwick
