// The visuals of an objective, and of the special object that may stand at it.
#pragma once

#include "battle/visuals/AVisualComponent.h"
#include "platform/math/Curve.h"
#include "platform/physics/Collider.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// A progress bar on the ground, a trigger that tells whether the hero is near, and the places where things appear.
class ObjectiveVisualComponent final : public AVisualComponent, public ITriggerListener {
public:
    static void Describe(TypeBuilder<ObjectiveVisualComponent> type);

    /// 0..1.
    void UpdateProgressBar(float progress);
    /// One step of the background's pulse; call it every frame.
    void UpdateProgressBarPulsing();
    /// Both in metres, whatever the objective's scale.
    void SetProgressBarSize(float size);
    void SetColliderRadius(float radius);
    void SetRewardPosition(Vector3 position);
    /// Shows progress on the special object's bar from now on. None, and any after the first, are ignored.
    void SetSpecialObjective(const Ref<ObjectiveSpecialVisualComponent>& special);

    /// Makes it as new, where it stands now. Binding it to an entity does this.
    void Spawn();
    void Show();
    void Hide(bool all);
    void Completed(float animationDuration);
    void ControlImageLightness(float progress) { SetImageLightness(0.5f + 0.5f * progress); }
    void SetImageLightness(float lightness);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Placement DropPlacement;
    Placement SpawnPlacement;
    Placement RewardPlacement;
    Placement SpecialObjectPlacement;
    bool PlayerInRange = false;

private:
    void OnAwake() override;
    void OnBound() override;
    void MeasurePlacements();
    void UseBar(const Ref<Renderer>& renderer, bool enabled);
    void ShapeBar(float scale, float fillAlpha);
    Task<> HideAfter(float seconds, CancellationToken token);
    Task<> PlayEndAnimation(CancellationToken token);

    Ref<Renderer> progressBarMesh;
    Ref<Renderer> identificatorMesh;
    Ref<Transform> rewardObject;
    Ref<Transform> dropPoint;
    Ref<Transform> spawnPoint;
    Ref<Transform> rewardPoint;
    Ref<Transform> specialObjectPoint;
    bool progressBarBgPulsing = false;
    float progressBarAlphaDispersion = 0.05f;
    float progressBarAlphaStep = 0.002f;
    bool progressBarShownAfterCompleting = false;
    bool progressBarEndAnimation = false;
    float progressBarEndAnimationDuration = 0.25f;
    Curve scaleOverEndAnimation = Curve::Constant(1);
    Curve scaleOverProgress = Curve::Constant(1);
    Curve transparencyOverEndAnimation = Curve::Constant(1);
    Curve transparencyOverProgress = Curve::Constant(1);

    Ref<SphereCollider> sphereCollider;
    /// Its own bar, or the special object's.
    Ref<Renderer> bar;
    Ref<Material> progressBarMaterial;
    Ref<Material> identificatorMaterial;
    int playerActorLayerId = -1;
    float progressBarScale = 1;
    Vector3 rewardRestPosition;
    Color progressBarBgDefaultColor;
    Color progressBarFillDefaultColor;
    bool progressBarAlphaInc = true;
    bool hasSpecialObjective = false;
    /// Ends what an earlier objective left running.
    CancellationTokenSource binding;
};

class ObjectiveSpecialVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<ObjectiveSpecialVisualComponent> type);

    void SetIdle();
    void StartInteracting();
    void Complete();
    /// Restarts these, and stops the rest.
    void PlayParticles(const Emitters& shouldBeActive);
    /// Once the completion has had its time.
    Task<> Hide();

    Ref<Renderer> ProgressBar;

private:
    void OnAwake() override;
    void OnBound() override { binding.Restart(); }
    void Enter(int32_t state, const Emitters& particles, const char* line);

    Emitters idleParticles;
    Emitters interactingParticles;
    Emitters completedParticles;
    float completeAnimationDuration = 0;
    bool hideAfterFinished = false;
    CancellationTokenSource binding;
};

/// Makes an image jump from one anchor to another, and then hides. Clips call it by the names of its operations.
class ObjectiveVisualImageAnimation final : public Component {
public:
    static void Describe(TypeBuilder<ObjectiveVisualImageAnimation> type);

    void OnAwake();
    void Animate(float duration);
    bool OnMessage(std::string_view name, std::string_view argument) override;

private:
    Ref<Transform> imageTransf;
    Ref<Transform> imageTransfStart;
    Ref<Transform> imageTransfEnd;
};

}  // namespace Tarnwick
