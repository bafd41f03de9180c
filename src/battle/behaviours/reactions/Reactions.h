// The reactions that code builds or derives from. Those that only definitions name are private to Reactions.cpp.
#pragma once

#include <functional>
#include <vector>

#include "battle/behaviours/Fwd.h"
#include "battle/model/UnitReactions.h"
#include "battle/model/stats/LootStats.h"

namespace Tarnwick {

/// Does the same to the source whatever the form of the event, and leaves the value alone.
class ASourceReaction : public AUnitEventReaction {
public:
    using AUnitEventReaction::AUnitEventReaction;

    bool React(Entity source) override = 0;
    bool React(Entity source, Entity) override { return React(source); }
    bool React(Entity source, Entity, int32_t&) override { return React(source); }
};

/// A form without a callback answers true.
class AnonymousReaction final : public AUnitEventReaction {
public:
    bool React(Entity source) override { return !OneEntity || OneEntity(source); }
    bool React(Entity source, Entity other) override { return !TwoEntities || TwoEntities(source, other); }
    bool React(Entity source, Entity other, int32_t& value) override {
        return !TwoEntitiesInt || TwoEntitiesInt(source, other, value);
    }

    std::function<bool(Entity)> OneEntity;
    std::function<bool(Entity, Entity)> TwoEntities;
    std::function<bool(Entity, Entity, int32_t&)> TwoEntitiesInt;
};

/// Runs one of two reactions, either of which may be none, in the form that it was itself run in.
class IfReaction final : public AUnitEventReaction {
public:
    using AUnitEventReaction::AUnitEventReaction;

    bool React(Entity source) override;
    bool React(Entity source, Entity other) override;
    bool React(Entity source, Entity other, int32_t& value) override;

    /// Gets None and 0 for what the form lacks.
    std::function<bool(Entity source, Entity other, int32_t value)> Condition;
    Ref<AUnitEventReaction> ReactionIfTrue;
    Ref<AUnitEventReaction> ReactionIfFalse;

private:
    Ref<AUnitEventReaction> Choose(Entity source, Entity other, int32_t value) const;
};

class MultiplyValueReaction : public AUnitEventReaction {
public:
    explicit MultiplyValueReaction(float multiplier, std::string tag = {})
        : AUnitEventReaction(std::move(tag)), Multiplier(multiplier) {}

    using AUnitEventReaction::React;
    /// Truncates.
    bool React(Entity source, Entity other, int32_t& value) override;

    float Multiplier;
};

/// Drops the event.
class InterruptReaction : public ASourceReaction {
public:
    using ASourceReaction::ASourceReaction;

    using ASourceReaction::React;
    bool React(Entity) override { return false; }
};

/// Acts only on events with two parties and no value. `chance` is a fraction.
class ApplyStatusToOtherReaction : public AUnitEventReaction {
public:
    ApplyStatusToOtherReaction(float chance, IRandomProvider& random, Ref<IStatusSource> status,
                               IStatusManager& statusManager, std::string tag = {});

    using AUnitEventReaction::React;
    bool React(Entity source, Entity other) override;

private:
    float chance;
    IRandomProvider& random;
    Ref<IStatusSource> status;
    IStatusManager& statusManager;
};

/// `chance` is a fraction.
class ApplyStatusToSourceReaction : public ASourceReaction {
public:
    ApplyStatusToSourceReaction(float chance, IRandomProvider& random, Ref<IStatusSource> status,
                                IStatusManager& statusManager, std::string tag = {});

    using ASourceReaction::React;
    bool React(Entity source) override;

private:
    float chance;
    IRandomProvider& random;
    Ref<IStatusSource> status;
    IStatusManager& statusManager;
};

/// Drops at most one item on each entity that its selector picks.
class CustomDropOnEntityReaction : public AUnitEventReaction {
public:
    CustomDropOnEntityReaction(Ref<CustomDropOnEntityReactionDefinition> definition, IRandomProvider& random,
                               IEntityFactory& entityFactory, IPlayerLookup& playerLookup);

    bool React(Entity source) override;
    bool React(Entity source, Entity other) override;
    bool React(Entity source, Entity other, int32_t&) override { return React(source, other); }

protected:
    /// Drops the first entry whose roll succeeds. The entity may be None or gone.
    virtual void EvaluateDrop(Entity entity);
    /// The first entry whose roll succeeds, or null.
    const DropItemStats* RollDrop() const;
    void CreateDrop(const DropItemStats& drop, int32_t value, Entity origin) const;

    IRandomProvider& random;
    IEntityFactory& entityFactory;
    IPlayerLookup& playerLookup;
    std::vector<DropItemStats> drops;  // In order of priority.

private:
    std::pair<Entity, Entity> Select(Entity source, Entity other) const;

    EntitySelector entitySelector;
};

/// The burst of a cursed unit. With a second party, it goes off on that one and is credited to its curse.
class CurseMarkExplosionOnSourceReaction final : public ASourceReaction {
public:
    CurseMarkExplosionOnSourceReaction(Ref<CurseMarkExplosionOnSourceDefinition> definition, IStatusFactory& statuses,
                                       IAoeGeneratorSelector& generators);

    using ASourceReaction::React;
    bool React(Entity source) override;
    bool React(Entity source, Entity other) override;

    Ref<Tarnwick::AoeStats> AoeStats;

private:
    IAoeGeneratorSelector& generators;
};

void RegisterReactions(IUnitEventReactionFactory& factory);

}  // namespace Tarnwick
