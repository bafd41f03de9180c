// The effects that act on an area: the areas that explosions make, areas that units leave behind them, and explosions
// that another step queued on an entity.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

/// Waits out an area's telegraph, shows it, hits everything in its radius once or at intervals, grows it and ends it.
class AoeSystem final : public ACommonEntitySystem<AoeComponent>, public virtual IECSService {
public:
    AoeSystem(IRunContext& context, IHitResolver& hitResolver)
        : ACommonEntitySystem(context), hitResolver(hitResolver) {}

protected:
    void RunMethod(int32_t entityId, AoeComponent& area) override;

private:
    static void UpdateIndicatorPosition(Entity entity, AoeComponent& area);
    static void ActivateVisual(Entity entity, const AoeComponent& area);
    void AnimateAoe(Entity entity, AoeComponent& area) const;
    void Strike(Entity entity, const AoeComponent& area);

    IHitResolver& hitResolver;
};

/// A unit leaves an area every so many seconds or metres; what is left over counts towards the next.
class AoePathSystem final : public ACommonEntitySystem<AoePathComponent>, public virtual IECSService {
public:
    AoePathSystem(IRunContext& context, IAoeGeneratorSelector& aoeSelector)
        : ACommonEntitySystem(context), aoeSelector(aoeSelector) {}

protected:
    void RunMethod(int32_t entityId, AoePathComponent& path) override;

private:
    IAoeGeneratorSelector& aoeSelector;
};

class LateAoeSystem final : public ACommonEntitySystem<LateAoeComponent>, public virtual IECSService {
public:
    LateAoeSystem(IRunContext& context, IAoeGeneratorSelector& aoeSelector)
        : ACommonEntitySystem(context), aoeSelector(aoeSelector) {}

protected:
    void RunMethod(int32_t entityId, LateAoeComponent& late) override;

private:
    IAoeGeneratorSelector& aoeSelector;
};

}  // namespace Tarnwick
