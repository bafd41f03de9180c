// What units do when an event happens to them. The lists belong to a stats record, so a reaction and any state it keeps
// serve every unit of that kind.
#pragma once

#include <string>

#include "battle/model/Fwd.h"
#include "ecs/Entity.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"

namespace Tarnwick {

/// Answering false asks the system that raised the event to drop it. A form that is not overridden does nothing.
class IUnitEventReaction : public virtual Object {
public:
    explicit IUnitEventReaction(std::string tag = {}) : Tag(std::move(tag)) {}

    virtual bool React(Entity /*source*/) { return true; }
    virtual bool React(Entity /*source*/, Entity /*other*/) { return true; }
    /// For the damage events; it may change `value`.
    virtual bool React(Entity /*source*/, Entity /*other*/, int32_t& /*value*/) { return true; }

    const std::string Tag;
};
using AUnitEventReaction = IUnitEventReaction;

struct AReactiveStats : virtual Object {
    /// Null for a value outside the enumeration.
    ReactionList* GetEventList(ReactionEvent event);
    /// Fills all twelve lists.
    void ConvertReactionDefinitions(const UnitReactionDefinitions& definitions, IUnitEventReactionFactory& factory);

    ReactionList ReactionsOnSpawn;
    ReactionList ReactionsOnAttack;
    ReactionList ReactionsOnHitting;
    ReactionList ReactionsOnBeingHit;
    ReactionList ReactionsOnDealingDamage;
    ReactionList ReactionsOnReceivingDamage;
    ReactionList ReactionsOnDeath;
    ReactionList ReactionsOnKill;
    ReactionList ReactionsOnAttackSequence;
    ReactionList ReactionsOnDeathStart;
    ReactionList ReactionsOnAuraHit;
    ReactionList ReactionsOnFirstAuraHit;

    static void Describe(TypeBuilder<AReactiveStats> type);
};

namespace UnitReactions {

/// Null when the entity has no reactions.
const ReactionList* FindReactions(Entity entity, ReactionEvent event);
ReactionList& SelectReactionList(IUnitReactions& reactions, ReactionEvent reactionEvent);
void AddReaction(IUnitReactions& reactions, ReactionEvent event, Ref<IUnitEventReaction> reaction);
/// Removes the first occurrence.
bool RemoveReaction(IUnitReactions& reactions, ReactionEvent event, const Ref<IUnitEventReaction>& reaction);

// Every reaction of the list runs; the answer is false if any answered so. A null list answers true.
bool React(const ReactionList* list, Entity source);
bool React(const ReactionList* list, Entity source, Entity other);
bool React(const ReactionList* list, Entity source, Entity other, int32_t& value);

/// Runs the source's own list for the event.
template <class... Rest>
bool Raise(ReactionEvent event, Entity source, Rest&&... rest) {
    return React(FindReactions(source, event), source, rest...);
}

}  // namespace UnitReactions

}  // namespace Tarnwick
