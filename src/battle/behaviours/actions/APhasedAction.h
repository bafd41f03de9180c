// The machinery that special actions share. An action serves every unit of its kind; each unit has its own data, which
// holds the phase it is in and when that ends.
#pragma once

#include <string>

#include "battle/behaviours/UnitTools.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "ecs/IConfigurator.h"
#include "ecs/IRunContext.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "runtime/Recycler.h"

namespace Tarnwick {

constexpr int32_t ToAnimationState(SpecialActionAnimation animation) {
    const auto slot = static_cast<int32_t>(animation);
    return AnimationStates::SPECIAL_ACTION1 + (slot >= 1 && slot <= 3 ? slot : 0);
}

/// The first member of TPhase is NotInUse, and the second is the phase that a use starts with. Made for every unit as
/// it comes onto the field, by the dozen in a wave's frame, so from the recycled memory.
template <class TPhase, TPhase Initial = TPhase::NotInUse>
struct PhaseData : Object, Recycler::Recycled {
    using Phase = TPhase;

    Phase state = Initial;
    float timeOfNextStep = 0;  // While not in use, the end of the cooldown.
};

template <class TData>
class APhasedAction : public IUnitSpecialAction {
public:
    std::string Id() const final { return id; }
    Ref<Object> InitEntityData() final { return Make<TData>(); }

    bool IsInProgress(float, Object& entityData) final { return DataOf(entityData).state != Phase::NotInUse; }

    bool CanBeUsed(float currentTime, Entity entity, Object& entityData) final {
        const Step step{entity, DataOf(entityData), currentTime};
        return step.data.state == Phase::NotInUse && step.IsDue() && IsWanted(step);
    }

    void Use(Entity entity, float currentTime, Object& entityData) final {
        DataOf(entityData).state = Phase{1};
        Begin({entity, DataOf(entityData), currentTime});
    }

    void Update(IRunContext& runContext, Entity entity, Object& entityData) final {
        if (DataOf(entityData).state == Phase::NotInUse) return;
        Advance({entity, DataOf(entityData), runContext.TotalTime(), runContext.DeltaTime()});
    }

    /// No cooldown follows: the action is ready again when the interrupted phase would have ended.
    void Cancel(Entity entity, Object& entityData) final {
        TData& data = DataOf(entityData);
        if (data.state == Phase::NotInUse) return;
        Abort(entity, data);
        data.state = Phase::NotInUse;
    }

protected:
    using Phase = TData::Phase;

    /// One unit at one moment.
    struct Step {
        Entity unit;
        TData& data;
        float now = 0;
        float deltaTime = 0;

        bool IsDue() const { return now >= data.timeOfNextStep; }
        void Enter(Phase phase, float duration) const {
            data.state = phase;
            data.timeOfNextStep = now + duration;
        }
        void Finish(float cooldown) const { Enter(Phase::NotInUse, cooldown); }
    };

    explicit APhasedAction(IConfigurator& world, std::string id = {})
        : id(std::move(id)), animations(*world.Resolve<IAnimationStateChangeQueue>()) {}

    /// Asked only when the action is ready. It may note a target in the data.
    virtual bool IsWanted(const Step&) { return true; }
    virtual void Begin(const Step&) {}
    /// Every frame while in use.
    virtual void Advance(const Step& step) = 0;
    /// Takes back what the running phase did to the unit.
    virtual void Abort(Entity unit, TData&) { Queue(unit, AnimationStates::IDLE); }

    void Queue(Entity unit, int32_t animationState) const { animations.QueueChange(unit, animationState); }

private:
    static TData& DataOf(Object& entityData) { return static_cast<TData&>(entityData); }

    std::string id;
    IAnimationStateChangeQueue& animations;
};

void RegisterSharedActions(IUnitSpecialActionFactory& factory);
void RegisterEnemyActions(IUnitSpecialActionFactory& factory);
void RegisterMinionActions(IUnitSpecialActionFactory& factory);

}  // namespace Tarnwick
