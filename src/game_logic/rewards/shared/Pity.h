// Pity guarantees a reward after a run of unlucky pulls; each player has one counter for each pity definition.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/IVersionContent.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AGuaranteedReward : SerializableObject {
    /// What a due pull is made from, in place of the row's own definition.
    virtual int64_t GetDefinition() const = 0;
    /// Whether an item of that tier satisfies the guarantee. False when the definition is missing.
    virtual bool Compare(ItemTier tier) const = 0;
    virtual bool Compare(ItemTier tier, bool relic, const IVersionContent& content) const = 0;
    bool Compare(ItemTier tier, bool relic) const;

    static void Describe(TypeBuilder<AGuaranteedReward> type);
};

using IGuaranteedReward = AGuaranteedReward;

/// Goes with a "GearItem" row.
struct GearItemGuaranteedReward : AGuaranteedReward {
    Selection<IGearDefinition> Definition;

    using AGuaranteedReward::Compare;
    int64_t GetDefinition() const override { return Definition; }
    bool Compare(ItemTier tier) const override;
    bool Compare(ItemTier tier, bool relic, const IVersionContent& content) const override;

    static void Describe(TypeBuilder<GearItemGuaranteedReward> type);
};

/// Goes with a "GearTemplate" row.
struct GearTemplateGuaranteedReward : AGuaranteedReward {
    Selection<IGearTemplateDefinition> Definition;

    using AGuaranteedReward::Compare;
    int64_t GetDefinition() const override { return Definition; }
    bool Compare(ItemTier tier) const override;
    bool Compare(ItemTier tier, bool relic, const IVersionContent& content) const override;

    static void Describe(TypeBuilder<GearTemplateGuaranteedReward> type);
};

struct PityDefinition : VersionContentDefinition {
    int32_t TargetPulls = 0;  // With N, the N-th pull after a reset is guaranteed.
    std::string Description;  // Takes the parameter "pulls".
    Ref<IGuaranteedReward> GuaranteedReward;

    static void Describe(TypeBuilder<PityDefinition> type);
};

using IPityDefinition = PityDefinition;

struct PityEntity : SerializableObjectWithId {
    int64_t UserId = 0;
    int32_t TargetPulls = 0;  // Copied from the definition at every reset.
    int32_t CurrentPulls = 0;
    Selection<IPityDefinition> SelectionDefinition;

    bool HasReachedPity() const { return int64_t{CurrentPulls} + 1 >= TargetPulls; }
    void IncreaseOrReset(bool reset, const PityDefinition& definition);

    static void Describe(TypeBuilder<PityEntity> type);
};

using IPityEntity = PityEntity;

void RegisterPity();

}  // namespace Tarnwick
