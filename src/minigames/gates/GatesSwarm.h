// The player's crowd: a count, as many minions with a view as a limit allows, and formation slots on rings around
// its centre. Gates, traps and battles change the count through count events; a battle walks the crowd into the
// enemies and back. The crowd's views, lists and slots are touched only on the main thread.
#pragma once

#include "minigames/gates/GatesBattle.h"

namespace Tarnwick::Gates {

class SwarmSystem final : public BaseMonoSystem<ISwarmSystem>, public ISwarmSystem {
public:
    static void Describe(TypeBuilder<SwarmSystem> type);

    int32_t Value() const override;
    std::vector<Ref<IMinionView>> Views() const override;
    void OnRegister() override;
    void OnUnregister() override {}
    int32_t VisibleCount() const { return static_cast<int32_t>(minions.size()); }
    /// A free slot, rings inwards first; an overflow slot at the centre when none is left.
    Ref<SwarmUnitPosition> GetSwarmPosition();
    /// Applies one count change, as the count event does.
    Task<> ApplyCountChange(SegmentOperation operation, int32_t value, int32_t minionId, bool moving);

    Ref<MinionsCountUIView> uiView;
    int32_t minionsLimit = 150;
    Ref<SceneObject> parent;
    Ref<SceneObject> source;
    Ref<SceneObject> smokeObj;
    std::vector<float> radiuses;

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;
    void OnUpdate() override;

private:
    Task<> OnFingerDownAsync(Ref<GatesGameEvent> event);
    Task<> OnMinionsUpdateAsync(Ref<GatesGameEvent> event);
    Task<> OnBattleStartAsync(Ref<GatesGameEvent> event);
    Task<> OnBattlePreEndsAsync(Ref<GatesGameEvent> event);
    Task<> OnPathFinishedAsync(Ref<GatesGameEvent> event);
    Task<> CreateUnitsAsync(int32_t count, bool moving);
    static Routine CreateMinionsCoroutine(Ref<SwarmSystem> self, int32_t count, bool moving);
    void CreateUnitView(bool moving);
    void UpdateUIView();
    Task<> DesroyMinionsAsync(int32_t minionId, int32_t count);
    void CreateRadiusPosition(int32_t ring, float radius, int32_t slots);
    void UpdateSwarmFormation();
    void CreateDestroyVFX(const Ref<IMinionView>& view);
    void ArriveAtEnemies(Ref<EnemySwarmSubSystem> enemies);

    std::vector<Ref<IMinionView>> minions;
    /// One for each counted minion without a view.
    int32_t virtualMinions = 0;
    Vector3 position;
    Vector3 preBattlePosition;
    std::map<int32_t, std::vector<Ref<SwarmUnitPosition>>> swarmPositions;
    bool isFollowEnable = true;
};

class MinionView final : public BaseBehaviour, public IMinionView {
public:
    static void Describe(TypeBuilder<MinionView> type);

    Ref<SwarmUnitPosition> SwarmPosition() const override { return position; }
    void UpdateView(const Ref<SwarmUnitPosition>& slot) override;
    void UpdateSwarmPosition(const Ref<SwarmUnitPosition>& slot) override;
    void ReshuffleSwarmPosition(const Ref<SwarmUnitPosition>& slot) override;
    void DestroyView() override;
    void PlayMoveAnimation() override;
    void Stop() override;
    Ref<SceneObject> ViewObject() const override { return Ref<SceneObject>(GetSceneObject()); }
    /// The object's instance id, by which a trap names one minion.
    int32_t ID() const override;
    void ClearView() override;

    Ref<Animator> animator;

protected:
    void OnAwake() override;
    void OnDestroyObject() override;

private:
    static Routine WalkRoutine(Ref<MinionView> self, float delay, float walkSpeed, float visualSpeed);

    Ref<SwarmUnitPosition> position;
    RoutineId animationCoroutine{};
};

}  // namespace Tarnwick::Gates
