// Health goes up in one place only. Regeneration turns a unit's sources into a heal on a fixed grid of battle time,
// the healing step applies the heal of the frame and shows its number, and the bars follow health, shield and place.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

class HealFadeOut;

class HealthRegenerationSystem final : public ACommonEntitySystem<HealthComponent, HealthRegenerationComponent>,
                                       public virtual IECSService {
public:
    HealthRegenerationSystem(IRunContext& context, IBattleConfiguration& configuration)
        : ACommonEntitySystem(context), configuration(configuration) {}

protected:
    void RunMethod(int32_t entityId, HealthComponent& health, HealthRegenerationComponent& regeneration) override;

private:
    /// A timed regeneration status ends with its duration; every other source lasts.
    void Age(Entity unit, HealthRegenerationComponent& regeneration) const;

    IBattleConfiguration& configuration;
};

class HealingSystem final : public ACommonEntitySystem<HealthHealedComponent, HealthComponent>,
                            public virtual IECSService {
public:
    static constexpr const char* HEAL_POPUP_KEY = "BasicHealFadeout";

    HealingSystem(IRunContext& context, IGamePoolManager& poolManager, IUIBattle& hud)
        : ACommonEntitySystem(context), poolManager(poolManager), hud(hud) {}

protected:
    void RunMethod(int32_t entityId, HealthHealedComponent& healed, HealthComponent& health) override;

private:
    void FireHealPopup(Entity unit, int32_t gain);
    Task<> RunFireHealPopup(Entity unit, int32_t gain, Ref<AVisualComponent> visual, Vector3 position, int32_t colour);
    static void ShowHealPopup(const Ref<HealFadeOut>& popup, AVisualComponent& visual, Entity unit, int32_t gain,
                              Vector3 position, int32_t colour);

    IGamePoolManager& poolManager;
    IUIBattle& hud;
};

class HealthBarUpdatingSystem final : public ACommonEntitySystem<HealthBarAnchorComponent>, public virtual IECSService {
public:
    explicit HealthBarUpdatingSystem(IRunContext& context)
        : ACommonEntitySystem(context),
          healths(Manager().GetListFor<HealthComponent>()),
          placements(Manager().GetListFor<PlacementComponent>()),
          shields(Manager().GetListFor<ShieldComponent>()) {}

    /// Only in a frame's last pass: a bar shows how its unit stands at the end of the frame, and what a pass before
    /// told it, the last pass tells it again.
    void Run() override {
        if (runContext.IsLastPassOfFrame()) ACommonEntitySystem::Run();
    }

protected:
    void RunMethod(int32_t entityId, HealthBarAnchorComponent& anchor) override;

private:
    ComponentList<HealthComponent>& healths;
    ComponentList<PlacementComponent>& placements;
    ComponentList<ShieldComponent>& shields;
};

}  // namespace Tarnwick
