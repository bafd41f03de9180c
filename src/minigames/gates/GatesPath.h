// The path: the stage's segments laid one behind the other along +z and scrolled towards the crowd, which stays near
// the origin. A segment that has passed behind the crowd is moved to the end of the line, so that a short stage runs
// as long as the match does. Each segment is a pooled object whose view fills it from its actions: gates, traps, an
// enemy swarm or the finish. Also the gates, the finish steps and the podium.
#pragma once

#include <atomic>

#include "minigames/gates/GatesViews.h"

namespace Quorvel {
class Animator;
class Material;
class Renderer;
}  // namespace Quorvel

namespace Tarnwick::Gates {

class GateTrigger;
class TrapTrigger;

class PathSystem final : public BaseMonoSystem<IPathSystem>, public IPathSystem {
public:
    static void Describe(TypeBuilder<PathSystem> type);
    static constexpr float BOTTOM_BORDER = -35;
    static constexpr float START_POSITION = -15;

    void OnRegister() override;
    const std::vector<Ref<ISegmentView>>& Segments() const { return segments; }
    float Speed() const { return speed.load(); }
    bool IsMoving() const { return enableMove; }

    /// One step of the scrolling; the frame's update calls it with the frame time.
    void Scroll(float deltaTime);

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;
    void OnUpdate() override;

private:
    Task<> SetActiveAsync(bool active);
    Task<> OnFingerDownAsync(Ref<GatesGameEvent> event);
    Task<> OnCreatePathAsync(Ref<GatesGameEvent> event);
    Task<> OnCreatePathSegmentAsync(std::string key, float position, std::vector<Ref<SegmentActionModel>> actions);
    Task<> OnBattleStartAsync(Ref<GatesGameEvent> event);
    Task<> OnBattleEndsAsync(Ref<GatesGameEvent> event);
    Task<> OnMatchEndAsync(Ref<GatesGameEvent> event);
    Task<> OnStopMovementAsync(Ref<GatesGameEvent> event);
    float SizeOf(const std::string& key) const;
    /// Whether the line holds a segment that never comes round: the finish.
    bool HasFinish() const;

    std::vector<Ref<ISegmentView>> segments;
    std::atomic<bool> enableMove = false;
    std::atomic<float> speed = 0;
    float originSeed = 0;
    float battleSeed = 1.25f;
    bool isMatchEnd = false;
    std::map<std::string, Ref<PathSegmentModel>> segmentModel;
};

/// The base of the segment views: it keeps the key and actions it was filled with.
class BaseSegmentView : public BaseBehaviour, public ISegmentView {
public:
    static void Describe(TypeBuilder<BaseSegmentView> type);

    const std::string& Key() const override { return key; }
    const std::vector<Ref<SegmentActionModel>>& Actions() const { return actions; }
    bool IsRecyclable() const override { return true; }
    void CreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) override;
    /// Arms its gates again: its id leaves the segment storage.
    void RecycleView() override;
    /// Leaves it empty and hidden: its labels go, its gates are not armed again and its pack is not refilled.
    void ParkView();
    Ref<SceneObject> ViewObject() const override { return Ref<SceneObject>(GetSceneObject()); }
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override { OnClearView(); }

protected:
    virtual void OnCreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) = 0;
    virtual void OnRecycleView();
    virtual void OnClearView() {}

    std::string key;
    std::vector<Ref<SegmentActionModel>> actions;
};

class PathSegmentView final : public BaseSegmentView {
public:
    static void Describe(TypeBuilder<PathSegmentView> type);

    std::vector<Ref<class GateView>> gates;

protected:
    void OnCreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) override;
    void OnClearView() override;
};

class TrapSegmentView final : public BaseSegmentView {
public:
    static void Describe(TypeBuilder<TrapSegmentView> type);

    std::vector<Ref<TrapTrigger>> trapTriggers;

protected:
    void OnCreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) override;
};

class GameEndSegmentView final : public BaseSegmentView {
public:
    static void Describe(TypeBuilder<GameEndSegmentView> type);
    bool IsRecyclable() const override { return false; }

protected:
    void OnCreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) override;
    void OnRecycleView() override {}
    /// Brings the finish ladder along with the finish line, once the road has scrolled.
    void OnLateUpdate() override;
};

/// One gate: its look says whether it helps, its floating label says what it does.
class GateView final : public BaseBehaviour, public IGateView {
public:
    static void Describe(TypeBuilder<GateView> type);

    void UpateView(int32_t segmentId, SegmentOperation operation, int32_t value) override;
    void OnCreateView(const Ref<IGateUIView>& label, SegmentOperation operation, int32_t value);
    Ref<SceneObject> ViewObject() const override { return Ref<SceneObject>(GetSceneObject()); }
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override;
    SegmentOperation Operation() const { return operation; }
    int32_t Value() const { return value; }
    bool IsShown() const;

    Ref<Renderer> r;
    Ref<Material> positiveMat;
    Ref<Material> negativeMat;
    Ref<IGateTrigger> gateTrigger;

protected:
    void OnAwake() override;

private:
    int32_t segmentID = 0;
    SegmentOperation operation = SegmentOperation::None;
    int32_t value = 0;
};

/// A rung of the finish ladder with its multiplier.
class GameEndStepView final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<GameEndStepView> type);

    Ref<Renderer> meshRenderer;
    Ref<Label> label;
    Ref<Material> material;
    float value = 0;

protected:
    void OnStart() override;
};

class GameEndPodiumView final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<GameEndPodiumView> type);

    void OpenChest();

    Ref<Renderer> meshRenderer;
    Ref<Animator> chestAnimator;
    /// The walk from the top step on to the podium, drawn in the podium's material too; none when it has none.
    Ref<Renderer> walk;
    Ref<Material> material;

protected:
    void OnStart() override;
};

}  // namespace Tarnwick::Gates
