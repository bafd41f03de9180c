// The enemy swarms of the path and their battles. A battle segment fills its swarm with the segment's enemy count;
// the swarm lays the enemies out on rings, showing at most a fixed number and counting the rest. The battle is decided
// at once, one minion for one enemy, and its losses are played out on both sides over 0.7 s through count events.
#pragma once

#include <map>

#include "minigames/gates/GatesPath.h"

namespace Tarnwick::Gates {

class EnemySwarmSubSystem final : public BaseBehaviour, public IEnemySwarmSubSystem {
public:
    static void Describe(TypeBuilder<EnemySwarmSubSystem> type);

    /// Places and creates the group, one enemy a frame, and its count label.
    void UpdateView(int32_t count) override;
    int32_t ID() const { return IdentityOf(this); }
    /// The next free placement point; the origin when none is left.
    Vector3 GetRandomPosition(int32_t viewId);
    size_t FreePoints() const { return positions.size(); }

    /// Enemies with a view are made for creation indices 0 to limit inclusive.
    int32_t limit = 60;
    std::vector<float> radiuses;
    Ref<SceneObject> parent;

private:
    static Routine CreateRoutine(Ref<EnemySwarmSubSystem> self, int32_t count);
    void CreateUnitView(int32_t index);

    int32_t lastIndex = -1;
    std::vector<Vector3> positions;
    Ref<IEnemiesCountUIView> uiView;
};

class EnemyView final : public BaseBehaviour, public IEnemyView {
public:
    static void Describe(TypeBuilder<EnemyView> type);

    void UpdateView(const Ref<Transform>& parent, Vector3 localPosition) override;
    /// Leaves two splashes where it stood.
    void DestroyView() override;
    Ref<SceneObject> ViewObject() const override { return Ref<SceneObject>(GetSceneObject()); }
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override {}
};

class EnemySystem final : public IEnemySystem, public ISystem {
public:
    int32_t Count(int32_t groupId) const override;
    void Add(int32_t groupId, const Ref<IEnemyView>& view) override;
    void AddVirtual(int32_t groupId) override;
    void OnRegister() override;
    /// Gives every view back to its pool.
    void OnUnregister() override;
    int32_t Views(int32_t groupId) const;
    int32_t Virtual(int32_t groupId) const;

    /// Takes `lost` enemies from the group: the counted-only first, then those with a view.
    void RemoveEnemies(int32_t groupId, int32_t lost);

private:
    Task<> OnUpdateEnemyCountAsync(Ref<GatesGameEvent> event);
    void UpdateLabel(int32_t groupId);

    mutable std::mutex mutex;
    std::map<int32_t, std::vector<Ref<IEnemyView>>> enemies;
    std::map<int32_t, int32_t> virtualEnemies;
};

class BattleSystem final : public IBattleSystem, public ISystem {
public:
    void Battle(int32_t groupId, int32_t minions, int32_t enemies) override;
    void OnRegister() override {}
    void OnUnregister() override {}
};

/// A segment with an enemy swarm; one marked so ends the run as soon as its own battle is won.
class BattleSegmentView final : public BaseSegmentView {
public:
    static void Describe(TypeBuilder<BattleSegmentView> type);

    bool finishAfterBattle = false;
    Ref<EnemySwarmSubSystem> enemySwarmSubSystem;

protected:
    void OnCreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) override;
    void OnRecycleView() override;

private:
    Task<> FinishGameAsync(Ref<GatesGameEvent> event);

    bool subscribed = false;
};

}  // namespace Tarnwick::Gates
