// The actor and what steers it: the drag input, which points the pointer at the ground and slides the actor to that
// point's x, the arrow and A/D keys, which slide the same point, the floating joystick of the classic control, which
// is the only source of the finger events that start the run, and the controls hint. Also the camera and its moves,
// the how-to-play hint, the hero's animation and the markers of the scene's actors.
#pragma once

#include "minigames/gates/GatesSwarm.h"

namespace Quorvel {
class CharacterMover;
}

namespace Tarnwick::Gates {

class GatesJoystickView;
class MainActor;

class PlayerMovementSystem final : public BaseMonoSystem<IPlayerMovementSystem>, public IPlayerMovementSystem {
public:
    static void Describe(TypeBuilder<PlayerMovementSystem> type);
    static constexpr float DEAD_ZONE_SQR = 0.09f;
    static constexpr float SLOWDOWN_SPEED = 0.02f;
    /// Half the track's width.
    static constexpr float TRACK_HALF_WIDTH = 4.5f;

    bool IsEnabled() const override { return isEnable; }
    Ref<SceneObject> Target() const override { return targetObj; }
    void SetEnable(bool value) override { isEnable = value; }
    void Init(float value) override { speed = value; }
    void UpdateSpeed(float value) override { speed = value; }
    /// The classic control's step for one joystick direction.
    void ProcessDirection(Vector2 direction, float deltaTime);
    float LastSpeedMagnitude() const { return lastSpeedMagnitude; }
    bool Stopped() const { return stopped; }

    bool useTarnClassicControlls = false;
    Ref<CharacterMover> characterController;
    Ref<SceneObject> targetObj;
    Ref<GatesJoystickView> joystickView;
    Ref<SceneObject> cameraAnchor;

protected:
    void OnAwake() override;
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;
    void OnUpdate() override;

private:
    Task<> OnMatchEndAsync(Ref<GatesGameEvent> event);
    Task<> OnStopMovementAsync(Ref<GatesGameEvent> event);
    Task<> OnBattleStartAsync(Ref<GatesGameEvent> event);
    Task<> OnBattleEndsAsync(Ref<GatesGameEvent> event);
    Task<> OnPathFinishedAsync(Ref<GatesGameEvent> event);

    float lastSpeedMagnitude = 0;
    bool stopped = false;
    Vector2 lastDirection;
    bool isEnable = true;
    float speed = 8;
};

class SimpleInputSystem final : public BaseMonoSystem<ISimpleInputSystem>, public ISimpleInputSystem {
public:
    static void Describe(TypeBuilder<SimpleInputSystem> type);

    Vector3 Position() const override { return localPosition; }
    bool IsPolling() const { return enableUpdate; }

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;
    void OnUpdate() override;

private:
    Task<> OnFingerDownAsync(Ref<GatesGameEvent> event);
    Task<> OnPathFinishedAsync(Ref<GatesGameEvent> event);

    bool enableUpdate = false;
    bool enableLocalUpdate = false;
    Vector3 localPosition{0, 0.1f, 0};
    Ref<Camera> camera;
};

/// Centred wherever the finger lands. Raises the finger events while enabled, from the screen's ready on.
class GatesJoystickView final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<GatesJoystickView> type);

    Vector2 InputDirection() const { return inputDirection; }
    void SetInputDirection(Vector2 value) { inputDirection = value; }
    bool KnobAlreadyUsed() const { return knobAlreadyUsed; }
    bool IsEnabled() const { return isEnabled; }
    void UpdateAfterResolutionChange();

    void OnFingerDown(int finger, Vector2 screen);
    void OnFingerMove(int finger, Vector2 screen);
    void OnFingerUp(int finger);

    float joystickTouchRange = 200;
    Curve sensitivity;

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    Task<> OnReadyAsync(Ref<GatesGameEvent> event);
    Task<> OnPathFinishedAsync(Ref<GatesGameEvent> event);
    void SetTracking(bool enabled);

    Vector2 joystickScreenCenter;
    std::optional<int> movementFinger;
    Vector2 joystickOrigScreenCenter;
    float canvasScaleFactor = 1;
    bool knobAlreadyUsed = false;
    float joystickTouchDetectionRange = 0;
    bool isEnabled = false;
    bool keysHeld = false;
    Vector2 inputDirection;
};

/// The swinging hand of the controls hint.
class ControllsView final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<ControllsView> type);

    Ref<RectTransform> handRectTransform;
    float shift = 100;
    float duration = 0.5f;
    Ease ease = Ease::Linear;

protected:
    void OnEnableObject() override;

private:
    void MoveTo(float end);
};

class CameraSystem final : public BaseMonoSystem<ICameraSystem>, public ICameraSystem {
public:
    static void Describe(TypeBuilder<CameraSystem> type);

    Ref<Camera> GetCamera() const override { return camera; }
    Ref<Transform> Anchor() const override { return cameraAnchor; }

    Ref<Camera> camera;
    Ref<Transform> cameraAnchor;

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;
    /// While the hero climbs the finish, puts the anchor on him and turns the camera to it.
    void OnLateUpdate() override;

private:
    Task<> OnBattleAsync(Ref<GatesGameEvent> event);
    Task<> OnSpikesAsync(Ref<GatesGameEvent> event);
    Task<> OnMinionPyramid(Ref<GatesGameEvent> event);
    Task<> OnMinionFinishLine(Ref<GatesGameEvent> event);
    Task<> OnCameraKillMovement(Ref<GatesGameEvent> event);
    void Shake(float strength, int times);
    void FinishLineFlight();
    Tween MoveBy(const Ref<Transform>& target, Vector3 by, float duration);

    /// Where the camera looks while it follows the hero: at his middle, and at most this much back down the ladder.
    static constexpr float FollowedHeight = 0.8f;
    static constexpr float FollowedBack = 3;
    /// The hero, from the fly-over until the finale's animation has finished.
    Weak<MainActor> followed;
};

class HowToPlaySystem final : public BaseMonoSystem<IHowToPlaySystem>, public IHowToPlaySystem {
public:
    static void Describe(TypeBuilder<HowToPlaySystem> type);

    void SetActive(bool active) override;

    Ref<SceneObject> howToPlayObj;

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;

private:
    Task<> OnFingerUpAsync(Ref<GatesGameEvent> event);
    Task<> OnFingerDownAsync(Ref<GatesGameEvent> event);

    bool wasAlreadyShowen = false;
};

class SplashVFXSystem final : public BaseMonoSystem<ISplashVFXSystem>, public ISplashVFXSystem {
public:
    static void Describe(TypeBuilder<SplashVFXSystem> type);
};

class PlayerAnimationSystem final : public BaseMonoSystem<IPlayerAnimationSystem>, public IPlayerAnimationSystem {
public:
    static void Describe(TypeBuilder<PlayerAnimationSystem> type);

    void SetActive(bool) {}

    Ref<Animator> animator;

protected:
    void OnAwake() override;
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;

private:
    Task<> OnGameEndAnimationFinished(Ref<GatesGameEvent> event);
    Task<> OnOutOfMinionsAsync(Ref<GatesGameEvent> event);
    Task<> OnFingerDownAsync(Ref<GatesGameEvent> event);
    Task<> OnPathPreparedAsync(Ref<GatesGameEvent> event);
    Task<> OnBattleStartAsync(Ref<GatesGameEvent> event);
    Task<> Animate(std::function<void(Animator&)> change, std::string_view name);
};

/// Markers of the scene's actors.
class BaseActor : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<BaseActor> type);
};
class CompanionActor final : public BaseActor {
public:
    static void Describe(TypeBuilder<CompanionActor> type);
};
class EnemyActor final : public BaseActor {
public:
    static void Describe(TypeBuilder<EnemyActor> type);
};
class MainActor final : public BaseActor {
public:
    static void Describe(TypeBuilder<MainActor> type);
};
class MainActorBody final : public Component {
public:
    static void Describe(TypeBuilder<MainActorBody> type);
};

}  // namespace Tarnwick::Gates
