/*
 * Ties each event to one list of a stats record, and finds, edits and runs those lists. Running
 * starts from the entity's component, which leads to the record and then to the list, and the
 * three React forms share one loop. A null list means that there is nothing to run, while
 * selecting a list for an unknown event throws.
 */
#include "battle/model/UnitReactions.h"

#include "battle/model/ConversionFactory.h"
#include "battle/model/components/UnitComponents.h"
#include "ecs/IEntityManager.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

/// In the order of ReactionEvent.
constexpr std::array Lists{
    &AReactiveStats::ReactionsOnSpawn,          &AReactiveStats::ReactionsOnAttack,
    &AReactiveStats::ReactionsOnHitting,        &AReactiveStats::ReactionsOnBeingHit,
    &AReactiveStats::ReactionsOnDealingDamage,  &AReactiveStats::ReactionsOnReceivingDamage,
    &AReactiveStats::ReactionsOnDeath,          &AReactiveStats::ReactionsOnKill,
    &AReactiveStats::ReactionsOnAttackSequence, &AReactiveStats::ReactionsOnDeathStart,
    &AReactiveStats::ReactionsOnAuraHit,        &AReactiveStats::ReactionsOnFirstAuraHit,
};

// Arguments go by reference, so each reaction sees the value left by the one before: adding 5 and
// then doubling turns 10 into 30. List order therefore matters.
template <class... Arguments>
bool RunAll(const ReactionList* list, Arguments&... arguments) {
    // Once false it stays false, but the loop goes on: answers of true, false, true run all three
    // and give false.
    bool goOn = true;
    // By index, and holding each: a reaction may change the list.
    for (size_t i = 0; list && i < list->size(); ++i) goOn &= Ref((*list)[i])->React(arguments...);
    return goOn;
}

}  // namespace

void AReactiveStats::Describe(TypeBuilder<AReactiveStats> type) {
    type.Fields(FIELD(ReactionsOnSpawn), FIELD(ReactionsOnAttack), FIELD(ReactionsOnHitting),
                FIELD(ReactionsOnBeingHit), FIELD(ReactionsOnDealingDamage), FIELD(ReactionsOnReceivingDamage),
                FIELD(ReactionsOnDeath), FIELD(ReactionsOnKill), FIELD(ReactionsOnAttackSequence),
                FIELD(ReactionsOnDeathStart), FIELD(ReactionsOnAuraHit), FIELD(ReactionsOnFirstAuraHit));
}

ReactionList* AReactiveStats::GetEventList(ReactionEvent event) {
    // A negative value becomes a huge index, so one comparison covers both ends.
    const auto index = static_cast<size_t>(event);
    return index < Lists.size() ? &(this->*Lists[index]) : nullptr;
}

// Replaces whatever the lists held, so reactions added by hand must come afterwards. Each
// enumerated event needs its entry in Lists, as the result is dereferenced unchecked.
void AReactiveStats::ConvertReactionDefinitions(const UnitReactionDefinitions& definitions,
                                                IUnitEventReactionFactory& factory) {
    for (const auto event : EnumValues<ReactionEvent>())
        *GetEventList(event) = factory.CreateAll(definitions.ReactionsOn(event));
}

namespace UnitReactions {

const ReactionList* FindReactions(Entity entity, ReactionEvent event) {
    const auto* component = entity.TryGet<UnitReactionsComponent>();
    // Points into the record itself, so it shows later edits to that list.
    return component && component->reactions ? &SelectReactionList(*component->reactions, event) : nullptr;
}

ReactionList& SelectReactionList(IUnitReactions& reactions, ReactionEvent reactionEvent) {
    if (auto* list = reactions.GetEventList(reactionEvent)) return *list;
    throw ArgumentOutOfRangeException("reactionEvent");
}

void AddReaction(IUnitReactions& reactions, ReactionEvent event, Ref<IUnitEventReaction> reaction) {
    // A null reaction is ignored before the event is even looked at.
    if (reaction) SelectReactionList(reactions, event).push_back(std::move(reaction));
}

// The others keep their order, and so the order they run in. A reaction added twice takes two
// calls to remove.
bool RemoveReaction(IUnitReactions& reactions, ReactionEvent event, const Ref<IUnitEventReaction>& reaction) {
    auto& list = SelectReactionList(reactions, event);
    const auto found = std::find(list.begin(), list.end(), reaction);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

bool React(const ReactionList* list, Entity source) {
    return RunAll(list, source);
}

bool React(const ReactionList* list, Entity source, Entity other) {
    return RunAll(list, source, other);
}

// The caller's own variable is changed, and keeps the result even when the answer is false.
bool React(const ReactionList* list, Entity source, Entity other, int32_t& value) {
    return RunAll(list, source, other, value);
}

}  // namespace UnitReactions

}  // namespace Tarnwick
