/*
 * Steers the actor along a track, animates him and flies the camera, with game events switching
 * each part on and off. GatesJoystickView wakes on READY and turns touches and keys into finger
 * events; a finger-down starts SimpleInputSystem's polling, retires the how-to-play hint and sets
 * the hero walking. SimpleInputSystem then keeps a ground point, which PlayerMovementSystem reads
 * in its update to slide the body to that x, or it takes the joystick's direction instead under
 * the classic control. At the finish CameraSystem runs a chain of tweens, each started by the one
 * before, and then keeps its aim on the hero until GAME_END_ANIMATION_FINISHED.
 */
#include "minigames/gates/GatesPlayer.h"

#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Bodies.h"
#include "platform/render/Camera.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

namespace {

/// Left and right by the arrows, A and D or the stick; -1 to 1.
float KeyAxis() {
    const float axis = Input::MoveAxis().x;
    // Small stick drift counts as no input: 0.15 becomes 0, while 0.2 and above pass unscaled.
    // Callers may therefore compare the result with exactly 0.
    return std::abs(axis) < 0.2f ? 0.0f : axis;
}

// Meets the pointer's ray with the plane y = 0. From a height of 10 with a direction y of -0.5,
// the ray parameter is -10 / -0.5 = 20. A level or rising ray never comes down to the ground, so
// hit is false and the zero vector returned is no real point; check hit before using it.
Vector3 GroundPoint(const Camera& camera, Vector2 screen, bool& hit) {
    const Ray ray = camera.ScreenPointToRay(screen);
    hit = ray.Direction.y < -1e-5f;
    if (!hit) return {};
    return ray.PointAt(-ray.Origin.y / ray.Direction.y);
}

}  // namespace

// The actor's movement.

void PlayerMovementSystem::Describe(TypeBuilder<PlayerMovementSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(useTarnClassicControlls), FIELD(characterController), FIELD(targetObj),
                                      FIELD(joystickView), FIELD(cameraAnchor));
}

void PlayerMovementSystem::OnAwake() {
    BaseMonoSystem::OnAwake();
    const auto player = CurrentPlayerData();
    // The player's own movement value sets the sideways speed, with 8 as the fallback when there
    // is no player data. Init and UpdateSpeed can overwrite it later.
    speed = player ? player->Movement() : 8.0f;
}

// Three ways of ending the match share one handler, since each of them just takes the steering
// away. BATTLE_ENDS is the one event here that gives it back.
void PlayerMovementSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::MATCH_END, &PlayerMovementSystem::OnMatchEndAsync);
    Subscribe(listener, GatesGameEventKey::MATCH_END_TIME_IS_UP, &PlayerMovementSystem::OnMatchEndAsync);
    Subscribe(listener, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, &PlayerMovementSystem::OnMatchEndAsync);
    Subscribe(listener, GatesGameEventKey::GAME_END_ANIMATION_FINISHED, &PlayerMovementSystem::OnStopMovementAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_START, &PlayerMovementSystem::OnBattleStartAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_ENDS, &PlayerMovementSystem::OnBattleEndsAsync);
    Subscribe(listener, GatesGameEventKey::PATH_FINISHED, &PlayerMovementSystem::OnPathFinishedAsync);
}

// Picks one of two controls per frame. The classic one moves the body by a velocity from the
// joystick; the other tweens it towards the input system's point. Nothing moves while isEnable is
// false or there is no characterController.
void PlayerMovementSystem::OnUpdate() {
    BaseMonoSystem::OnUpdate();
    if (!isEnable || !characterController) return;
    if (useTarnClassicControlls) {
        lastDirection = joystickView ? joystickView->InputDirection() : Vector2{};
        ProcessDirection(lastDirection, FrameTime::Delta());
        return;
    }
    const auto input = System<ISimpleInputSystem>();
    if (!input) return;
    const auto body = Ref<SceneObject>(characterController->GetSceneObject());
    const Vector3 current = body->GetTransform()->GetPosition();
    // The pointer may hit the ground beside the track, and the input system keeps such a point as
    // it is, so the limit is applied here: an x of 7 becomes 4.5. Height and z stay the body's
    // own, because the drag steers sideways only.
    const float x = std::clamp(input->Position().x, -TRACK_HALF_WIDTH, TRACK_HALF_WIDTH);
    const Vector3 target{x, current.y, current.z};
    const Vector3 local = body->GetTransform()->GetLocalPosition();
    const Vector3 gap = target - local;
    // The left side is a squared distance, so the limit of about 1e-10 stands for a gap of
    // 0.00001. Below that no new 0.1 s tween is started.
    if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z >= 9.9999994e-11f) Tweens::Move(body, target, 0.1f);
}

// Despite its name, length holds the squared length, which is why it is compared with
// DEAD_ZONE_SQR: 0.09 means a deflection of 0.3. A direction of (0.2, 0.2) gives 0.08 and counts
// as released.
void PlayerMovementSystem::ProcessDirection(Vector2 direction, float deltaTime) {
    const float length = direction.x * direction.x + direction.y * direction.y;
    if (length <= DEAD_ZONE_SQR) {
        // The slowdown is a fixed 0.02 per call and takes no account of deltaTime, so a magnitude
        // of 1 needs about 50 calls to run out. The floor at exactly 0.0 is what makes the
        // equality test for stopped reliable.
        lastSpeedMagnitude = std::max(lastSpeedMagnitude - SLOWDOWN_SPEED, 0.0f);
        stopped = lastSpeedMagnitude == 0;
        return;
    }
    // Only the sideways part moves the actor, though both parts count towards the dead zone. With
    // x at 0.5 and a speed of 8 the velocity is 4, or 0.08 units in a 0.02 s frame.
    const Vector3 velocity{direction.x * speed, 0, 0};
    const float magnitude = std::abs(velocity.x);
    // A direction straight up or down passes the dead zone with no sideways velocity, so the guard
    // avoids dividing by zero. Otherwise orientation.x is -1 or 1, whatever the speed, and the
    // turn below is a full 17 degrees to either side.
    const Vector3 orientation = magnitude <= 0.00001f ? Vector3::Zero : velocity / magnitude;
    if (characterController) characterController->Move(velocity * deltaTime);
    if (targetObj) {
        Tweens::LocalRotate(targetObj, {0, orientation.x * 17, 0}, 0.1f)
            .OnComplete([weak = Weak<SceneObject>(targetObj)] {
                // The turn back starts only when the turn out has completed. The weak reference
                // lets the target be destroyed in between without the callback keeping it alive or
                // touching it.
                if (const auto held = weak.Lock()) Tweens::LocalRotate(held, Vector3::Zero, 0.1f);
            });
    }
    // Stores the joystick's deflection, not the speed in world units; the dead-zone branch counts
    // down from this value.
    lastSpeedMagnitude = std::sqrt(length);
    stopped = false;
}

Task<> PlayerMovementSystem::OnMatchEndAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnMatchEndAsync", [this] { isEnable = false; });
}

Task<> PlayerMovementSystem::OnStopMovementAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnStopMovementAsync", [this] { isEnable = false; });
}

Task<> PlayerMovementSystem::OnBattleStartAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnBattleStartAsync", [this] { isEnable = false; });
}

// isEnable is a single flag, not a count of reasons to stop, so the last event to arrive decides.
// Keep that in mind when changing the order in which battle and match events are raised.
Task<> PlayerMovementSystem::OnBattleEndsAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnBattleEndsAsync", [this] { isEnable = true; });
}

Task<> PlayerMovementSystem::OnPathFinishedAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnPathFinishedAsync", [this] {
        // OnUpdate may have started a slide on this same object moments ago. Clearing isEnable
        // only prevents new ones, so the running tween has to be killed or it would carry the body
        // on after the path's end.
        if (characterController) Tweens::Kill(Ref<Object>(characterController->GetSceneObject()));
        isEnable = false;
    });
}

// The pointer and the keys.

void SimpleInputSystem::Describe(TypeBuilder<SimpleInputSystem> type) {
    type.Base<BaseBehaviour>();
}

void SimpleInputSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_DOWN, &SimpleInputSystem::OnFingerDownAsync);
    Subscribe(listener, GatesGameEventKey::PATH_FINISHED, &SimpleInputSystem::OnPathFinishedAsync);
}

Task<> SimpleInputSystem::OnFingerDownAsync(Ref<GatesGameEvent>) {
    const Ref<SimpleInputSystem> self(this);
    try {
        // Further fingers or key presses raise the same event during the run. Once polling is on,
        // OnUpdate tracks the pointer itself, so there is nothing left to do.
        if (enableUpdate) co_return;
        co_await Dispatcher().YieldToMain();
        enableUpdate = true;
        // The press that raised this event may already be over as an edge by the time polling
        // starts, and WasPointerPressed would then miss it. Reading the held state picks up a
        // finger that is still down; after a key press with no pointer held it stays false, so a
        // resting mouse does not pull the actor.
        enableLocalUpdate = Input::IsPointerHeld(0);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnFingerDownAsync", "SimpleInputSystem"});
    }
}

Task<> SimpleInputSystem::OnPathFinishedAsync(Ref<GatesGameEvent>) {
    // Both flags drop at once, without a yield to the main thread. localPosition keeps its last
    // value, and another ON_FINGER_DOWN would start the polling again.
    enableUpdate = false;
    enableLocalUpdate = false;
    co_return;
}

// The pointer is handled before the keys, so in a frame with both, the key step is added to the
// fresh pointer position. With neither, the point stays where it was.
void SimpleInputSystem::OnUpdate() {
    BaseMonoSystem::OnUpdate();
    if (!enableUpdate) return;
    if (Input::WasPointerPressed(0)) {
        enableLocalUpdate = true;
    } else if (Input::WasPointerReleased(0)) {
        enableLocalUpdate = false;
    }
    // The camera is asked for on demand and then kept, so it does not matter whether the camera
    // system is available before the first polled frame.
    if (!camera) {
        const auto cameras = System<ICameraSystem>();
        camera = cameras ? cameras->GetCamera() : nullptr;
    }
    if (enableLocalUpdate && camera) {
        bool hit = false;
        const Vector3 point = GroundPoint(*camera, Input::PointerPosition(0), hit);
        // A pointer above the horizon has no ground point. Keeping the old one prevents the actor
        // from jumping to the zero vector that GroundPoint returns on a miss.
        if (hit) localPosition = point;
    }
    // The keys slide the same point, at the actor's own sideways speed.
    if (const float axis = KeyAxis(); axis != 0) {
        const auto player = CurrentPlayerData();
        const float speed = player ? player->Movement() : 8.0f;
        // The stored point itself is clamped, not just the actor's target. From x = 4.4, a full
        // axis at speed 8 over 0.02 s would give 4.56, and 4.5 is kept. Without this a key held at
        // the edge would push the point ever further out, and the opposite key would seem dead
        // until it came back.
        localPosition.x = std::clamp(localPosition.x + axis * speed * FrameTime::Delta(),
                                     -PlayerMovementSystem::TRACK_HALF_WIDTH, PlayerMovementSystem::TRACK_HALF_WIDTH);
    }
}

// The joystick.

void GatesJoystickView::Describe(TypeBuilder<GatesJoystickView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(joystickTouchRange), FIELD(sensitivity));
}

void GatesJoystickView::OnAwake() {
    BaseBehaviour::OnAwake();
    const Vector3 at = GetTransform()->GetPosition();
    joystickScreenCenter = joystickOrigScreenCenter = {at.x, at.y};
    const auto canvas = GetSceneObject()->FindInParents<Canvas>();
    canvasScaleFactor = canvas ? canvas->GetScaleFactor() : 1;
    // Scales the authored range with the canvas: 200 at a factor of 1.5 becomes 300. The field is
    // overwritten in place, so running this twice would scale it twice.
    joystickTouchRange *= canvasScaleFactor;
    const auto listener = EventListener();
    if (!listener) return;
    // The handlers capture a strong reference, so the view lives at least as long as they do. They
    // are also the only way isEnabled gets set; with no listener the joystick stays off.
    const Ref<GatesJoystickView> self(this);
    listener->Register(GatesGameEventKey::READY,
                       GatesEventHandler([self](Ref<GatesGameEvent> event) { return self->OnReadyAsync(event); }));
    listener->Register(GatesGameEventKey::PATH_FINISHED, GatesEventHandler([self](Ref<GatesGameEvent> event) {
                           return self->OnPathFinishedAsync(event);
                       }));
}

void GatesJoystickView::UpdateAfterResolutionChange() {
    joystickOrigScreenCenter.x = static_cast<float>(Display::GetSize().x / 2);
}

void GatesJoystickView::SetTracking(bool enabled) {
    if (enabled) {
        // The detection range starts at 0 and gets its value here, after OnAwake has scaled the
        // touch range: 300 gives 900. Until then no finger can be claimed for movement.
        joystickTouchDetectionRange = 3 * joystickTouchRange;
        return;
    }
    // Dropping the finger and the direction together leaves no stale deflection for
    // PlayerMovementSystem to read once tracking is off.
    movementFinger.reset();
    inputDirection = {};
}

Task<> GatesJoystickView::OnReadyAsync(Ref<GatesGameEvent>) {
    const Ref<GatesJoystickView> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        isEnabled = true;
        SetTracking(true);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnReadyAsync", "GatesJoystickView"});
    }
}

Task<> GatesJoystickView::OnPathFinishedAsync(Ref<GatesGameEvent>) {
    const Ref<GatesJoystickView> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        isEnabled = false;
        SetTracking(false);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnPathFinishedAsync", "GatesJoystickView"});
    }
}

// Events are handled in the order the input delivers them, so a press, move and release within one
// frame still run in sequence. While the view is disabled, keysHeld keeps its last value.
void GatesJoystickView::OnUpdate() {
    BaseBehaviour::OnUpdate();
    if (!isEnabled) return;
    for (const PointerEvent& event : Input::PointerEvents()) {
        switch (event.Type) {
            case PointerEvent::Kind::Down: OnFingerDown(event.Finger, event.Position); break;
            case PointerEvent::Kind::Move: OnFingerMove(event.Finger, event.Position); break;
            case PointerEvent::Kind::Up: OnFingerUp(event.Finger); break;
        }
    }
    // A desktop player steers with the keys: the first press starts the run as a finger would.
    const bool held = KeyAxis() != 0;
    // Only a change of state raises an event: axis values of 0, 0.5, 0.5, 0 over four frames give
    // one finger-down in the second and one finger-up in the fourth. The steering itself does not
    // pass through inputDirection; SimpleInputSystem reads the same axis for its point.
    if (held && !keysHeld) GatesGameEvent::Raise(GatesGameEventKey::ON_FINGER_DOWN, false);
    if (!held && keysHeld) GatesGameEvent::Raise(GatesGameEventKey::ON_FINGER_UP, false);
    keysHeld = held;
}

void GatesJoystickView::OnFingerDown(int finger, Vector2 screen) {
    if (!isEnabled) return;
    // Moving the centre under the finger makes the joystick float. The gap measured below is
    // therefore 0, and the range test passes once SetTracking has set a range above 0. The first
    // finger claimed keeps its claim until it is lifted or tracking ends.
    joystickScreenCenter = screen;
    GatesGameEvent::Raise(GatesGameEventKey::ON_FINGER_DOWN, false);
    const Vector2 gap = screen - joystickScreenCenter;
    if (!movementFinger && gap.Length() < joystickTouchDetectionRange) movementFinger = finger;
}

void GatesJoystickView::OnFingerMove(int, Vector2 screen) {
    if (!isEnabled || !movementFinger) return;
    const Vector2 gap = screen - joystickScreenCenter;
    const float length = gap.Length();
    const Vector2 unit = length <= 0.00001f ? Vector2{} : gap / length;
    const float ratio = joystickTouchRange > 0 ? length / joystickTouchRange : 0;
    // Direction and strength are worked out apart. With no curve keys the strength grows linearly
    // and stops at 1: for a range of 300, a drag of 150 gives 0.5 and one of 600 gives 1. A curve
    // receives the uncapped ratio, 2 in the second case, so its own shape must limit the result.
    inputDirection = unit * (sensitivity.Keys.empty() ? std::min(ratio, 1.0f) : sensitivity.Evaluate(ratio));
}

void GatesJoystickView::OnFingerUp(int finger) {
    if (!isEnabled) return;
    GatesGameEvent::Raise(GatesGameEventKey::ON_FINGER_UP, false);
    // Lifting some other finger still raises the event but leaves the steering alone. Clearing the
    // direction matters because OnFingerMove alone would leave the last deflection standing.
    if (!movementFinger || *movementFinger == finger) {
        movementFinger.reset();
        inputDirection = {};
    }
}

// The controls hint.

void ControllsView::Describe(TypeBuilder<ControllsView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(handRectTransform), FIELD(shift), FIELD(duration), FIELD(ease));
}

void ControllsView::OnEnableObject() {
    BaseBehaviour::OnEnableObject();
    MoveTo(shift);
}

// Swings without end by calling itself with the opposite sign on completion: 100, -100, 100 and so
// on. The activity check ends the chain when the object is hidden, and OnEnableObject starts a new
// one from shift.
void ControllsView::MoveTo(float end) {
    if (!GetSceneObject()->IsActiveInHierarchy() || !handRectTransform) return;
    const Weak<ControllsView> self(this);
    TweenExtensions::TweenAnchorPosX(handRectTransform, end, duration, true).Eased(ease).OnComplete([self, end] {
        if (const auto held = self.Lock()) held->MoveTo(-end);
    });
}

// The camera.

void CameraSystem::Describe(TypeBuilder<CameraSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(camera), FIELD(cameraAnchor));
}

void CameraSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::CAMERA_SHAKE_BATTLE, &CameraSystem::OnBattleAsync);
    Subscribe(listener, GatesGameEventKey::CAMERA_SHAKE_SPIKES, &CameraSystem::OnSpikesAsync);
    Subscribe(listener, GatesGameEventKey::CAMERA_MINION_BUILD_PYRAMID, &CameraSystem::OnMinionPyramid);
    Subscribe(listener, GatesGameEventKey::CAMERA_MINION_FOLLOW_TO_LADDER, &CameraSystem::OnMinionFinishLine);
    Subscribe(listener, GatesGameEventKey::GAME_END_ANIMATION_FINISHED, &CameraSystem::OnCameraKillMovement);
}

// One loop lasts 0.25 s, so the battle's 5 loops shake for 1.25 s and the spikes' 3 for 0.75 s.
void CameraSystem::Shake(float strength, int times) {
    if (!camera) return;
    Tweens::ShakePosition(Ref<SceneObject>(camera->GetSceneObject()), 0.25f,
                          ShakeSettings{.Strength = strength, .Vibrato = 10, .Randomness = 90, .FadeOut = true})
        .Looped(times);
}

// The goal is fixed from the position at the moment of the call. Moves meant to add up must
// therefore start in the previous one's OnComplete, as FinishLineFlight does; started together,
// they would both count from the same place.
Tween CameraSystem::MoveBy(const Ref<Transform>& target, Vector3 by, float duration) {
    if (!target) return {};
    return Tweens::LocalMove(Ref<SceneObject>(target->GetSceneObject()), target->GetPosition() + by, duration);
}

Task<> CameraSystem::OnBattleAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnBattleAsync", [this] { Shake(0.85f, 5); });
}

Task<> CameraSystem::OnSpikesAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnSpikesAsync", [this] { Shake(0.5f, 3); });
}

Task<> CameraSystem::OnMinionPyramid(Ref<GatesGameEvent>) {
    const Ref<CameraSystem> self(this);
    try {
        co_await Dispatcher().YieldToMain();
        if (!camera || !cameraAnchor) co_return;
        const auto node = Ref<SceneObject>(camera->GetSceneObject());
        Tweens::LookAt(node, cameraAnchor->GetPosition(), 0.5f);
        const Weak<CameraSystem> weak(this);
        // The turn and this move start together and both take 0.5 s. The flight to the finish
        // hangs on the move's completion, so changing this duration also shifts when that flight
        // begins.
        MoveBy(camera->GetTransform(), {5, 1.4f, 3}, 0.5f).OnComplete([weak] {
            if (const auto held = weak.Lock()) held->FinishLineFlight();
        });
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnMinionPyramid", "CameraSystem"});
    }
}

Task<> CameraSystem::OnMinionFinishLine(Ref<GatesGameEvent>) {
    return OnMainThread("OnMinionFinishLine", [this] { FinishLineFlight(); });
}

// Reached either from the end of the pyramid move or straight from the ladder event. After a 0.3 s
// turn come three moves of 0.7, 1 and 0.4 s, 2.4 s in all, whose offsets add up to (9, -0.5, 57).
// Each callback locks the weak reference anew, since the system or its camera may be gone by then.
void CameraSystem::FinishLineFlight() {
    if (!camera || !cameraAnchor) return;
    const auto node = Ref<SceneObject>(camera->GetSceneObject());
    Tweens::Kill(Ref<Object>(camera->GetTransform()));
    cameraAnchor->SetPosition({0, 3.5f, 2});
    const Weak<CameraSystem> weak(this);
    // The hero is followed only after this turn has completed. Set earlier, OnLateUpdate would aim
    // the camera every frame while the tween was still turning it.
    Tweens::LookAt(node, cameraAnchor->GetPosition(), 0.3f).OnComplete([weak] {
        const auto held = weak.Lock();
        if (!held || !held->camera || !held->cameraAnchor) return;
        // The ladder stands far beyond the pyramid, and the hero walks its length from the pyramid's top: from here
        // on the anchor rides with him and the camera keeps him in the middle of the picture, up to his step or on to
        // the podium, where the anchor's own move along the line would show the empty road beneath him.
        held->followed = Weak<MainActor>(SceneObject::FindAnywhere<MainActor>());
        held->MoveBy(held->camera->GetTransform(), {9, -16, 39}, 0.7f).OnComplete([weak] {
            const auto again = weak.Lock();
            if (!again || !again->camera) return;
            again->MoveBy(again->camera->GetTransform(), {0, 13.5f, 10.5f}, 1).OnComplete([weak] {
                const auto last = weak.Lock();
                if (last && last->camera) last->MoveBy(last->camera->GetTransform(), {0, 2, 7.5f}, 0.4f);
            });
        });
    });
}

// Idle until FinishLineFlight sets followed. From then on it overrides the camera's aim while the
// flight's tweens still change its position, so the hero stays centred during the moves.
void CameraSystem::OnLateUpdate() {
    const auto hero = followed.Lock();
    if (!hero || !camera || !cameraAnchor) return;
    // Once he walks on past the front of his step, towards the podium, the camera looks a little back down the
    // ladder, so that the top steps and their multipliers stay in the picture with him.
    float back = 0;
    // Only a parent with a step view beneath it, hidden ones included, counts as a step; under any
    // other parent back stays 0. The local z is his way past the step's origin: -1 gives 0, 1.2
    // gives 1.2 and 5 gives 3.
    const auto step = hero->GetTransform()->GetParent();
    if (step && step->GetSceneObject()->FindInChildren<GameEndStepView>(Inactive::Include))
        back = std::clamp(hero->GetTransform()->GetLocalPosition().z, 0.0f, FollowedBack);
    // The anchor must be placed before the camera turns, because LookAt reads its position back. A
    // hero at (0, 10, 40) with back at 3 puts it at (0, 10.8, 37).
    cameraAnchor->SetPosition(hero->GetTransform()->GetPosition() + Vector3{0, FollowedHeight, -back});
    camera->GetTransform()->LookAt(cameraAnchor->GetPosition());
}

Task<> CameraSystem::OnCameraKillMovement(Ref<GatesGameEvent>) {
    const Ref<CameraSystem> self(this);
    co_await Dispatcher().YieldToMain();
    // Following ends first, so OnLateUpdate no longer turns the camera. The kill then stops a
    // flight step that may still be running, which would otherwise compete with the small closing
    // nudge over the same position.
    followed = {};
    if (!camera) co_return;
    Tweens::Kill(Ref<Object>(camera->GetTransform()));
    MoveBy(camera->GetTransform(), {0, 0.2f, 0.2f}, 0.3f).Eased(Ease::OutElastic);
}

// The how-to-play hint.

void HowToPlaySystem::Describe(TypeBuilder<HowToPlaySystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(howToPlayObj));
}

void HowToPlaySystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_UP, &HowToPlaySystem::OnFingerUpAsync);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_DOWN, &HowToPlaySystem::OnFingerDownAsync);
}

void HowToPlaySystem::SetActive(bool active) {
    // wasAlreadyShowen is never reset, so after the first finger-down this call has no effect,
    // whoever makes it.
    if (!wasAlreadyShowen && howToPlayObj) howToPlayObj->SetActive(active);
}

Task<> HowToPlaySystem::OnFingerUpAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnFingerUpAsync", [this] { SetActive(true); });
}

Task<> HowToPlaySystem::OnFingerDownAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnFingerDownAsync", [this] {
        // Hide first, then set the flag: the other way round, the guard in SetActive would block
        // the hiding and the hint would stay on screen.
        SetActive(false);
        wasAlreadyShowen = true;
    });
}

void SplashVFXSystem::Describe(TypeBuilder<SplashVFXSystem> type) {
    type.Base<BaseBehaviour>();
}

// The hero's animation.

void PlayerAnimationSystem::Describe(TypeBuilder<PlayerAnimationSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(animator));
}

void PlayerAnimationSystem::OnAwake() {
    BaseMonoSystem::OnAwake();
    // An animator assigned beforehand wins; the component on the same object is only the fallback.
    if (!animator) animator = GetComponent<Animator>();
}

void PlayerAnimationSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::GAME_END_ANIMATION_FINISHED,
              &PlayerAnimationSystem::OnGameEndAnimationFinished);
    Subscribe(listener, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, &PlayerAnimationSystem::OnOutOfMinionsAsync);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_DOWN, &PlayerAnimationSystem::OnFingerDownAsync);
    Subscribe(listener, GatesGameEventKey::ON_PATH_PREPARED, &PlayerAnimationSystem::OnPathPreparedAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_START, &PlayerAnimationSystem::OnBattleStartAsync);
}

// Shared path for the handlers below. The change is moved into the task's own closure and the name
// copied into a string, so neither depends on the caller's arguments still existing when the task
// runs. The animator is checked at that point too, and without one nothing happens.
Task<> PlayerAnimationSystem::Animate(std::function<void(Animator&)> change, std::string_view name) {
    return OnMainThread(std::string(name), [this, change = std::move(change)] {
        if (animator) change(*animator);
    });
}

Task<> PlayerAnimationSystem::OnGameEndAnimationFinished(Ref<GatesGameEvent>) {
    return Animate([](Animator& a) { a.SetTrigger(GatesGameKeys::ANIMATION_VICORY); }, "OnGameEndAnimationFinished");
}

// Of the match-end events only running out of minions is subscribed here, so the defeat trigger
// does not fire when the time is up.
Task<> PlayerAnimationSystem::OnOutOfMinionsAsync(Ref<GatesGameEvent>) {
    return Animate([](Animator& a) { a.SetTrigger(GatesGameKeys::ANIMATION_DEFEAT); }, "OnOutOfMinionsAsync");
}

Task<> PlayerAnimationSystem::OnFingerDownAsync(Ref<GatesGameEvent>) {
    return Animate(
        [](Animator& a) {
            a.SetBool(GatesGameKeys::ANIMATION_WALKING, true);
            a.SetBool(GatesGameKeys::ANIMATION_DEAD, false);
            a.SetFloat(GatesGameKeys::ANIMATION_VELOCITY_RATION, 4);
            a.SetFloat(GatesGameKeys::ANIMATION_WALK_SPEED, 4);
        },
        "OnFingerDownAsync");
}

Task<> PlayerAnimationSystem::OnPathPreparedAsync(Ref<GatesGameEvent>) {
    return Animate([](Animator& a) { a.SetTrigger(GatesGameKeys::ANIMATION_WAVE); }, "OnPathPreparedAsync");
}

Task<> PlayerAnimationSystem::OnBattleStartAsync(Ref<GatesGameEvent>) {
    return Animate(
        [](Animator& a) {
            // The speed is set before the trigger, so it is already in place when the animator
            // acts on the shot.
            a.SetFloat(GatesGameKeys::ANIMATION_ATTACK_SPEED, 1);
            a.SetTrigger(GatesGameKeys::ANIMATION_SHOOT_SPECIAL);
        },
        "OnBattleStartAsync");
}

void BaseActor::Describe(TypeBuilder<BaseActor> type) {
    type.Base<BaseBehaviour>();
}
void CompanionActor::Describe(TypeBuilder<CompanionActor> type) {
    type.Base<BaseActor>();
}
void EnemyActor::Describe(TypeBuilder<EnemyActor> type) {
    type.Base<BaseActor>();
}
// CameraSystem searches the scene for this type to find whom to follow, so the component belongs
// on the object whose position the camera should track.
void MainActor::Describe(TypeBuilder<MainActor> type) {
    type.Base<BaseActor>();
}
// Derives from Component and not from BaseActor, so a lookup for actors does not return it.
void MainActorBody::Describe(TypeBuilder<MainActorBody> type) {
    type.Base<Component>();
}

}  // namespace Tarnwick::Gates
