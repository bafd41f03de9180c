/*
 * Moves the game button off and onto the screen with elastic tweens, and recolours the background
 * between the base and the hell look. The moves are measured from the button's home position and
 * the canvas size, both taken once by CaptureHome; the GoTo methods leave from wherever the button
 * is, while the GoFrom methods first place it one canvas away from home. The background animator
 * works apart from this, applying one of two stored looks to images, particles and parts.
 */
#include "screens/main/MainViewAnimators.h"

#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AnimatorSettings::Describe(TypeBuilder<AnimatorSettings> type) {
    type.Fields(FIELD(duration), FIELD(amplitude), FIELD(elasticityPeriod));
}

void MainViewMoveAnimator::Describe(TypeBuilder<MainViewMoveAnimator> type) {
    type.Base<Behaviour>().Fields(FIELD(gameButton), FIELD(horizontalSettings), FIELD(verticalSettings));
}

// Takes the home position once, on first use, so the button must then be at rest in its place; a
// later call, made while it is away, changes nothing.
void MainViewMoveAnimator::CaptureHome() {
    if (captured || !gameButton) return;
    captured = true;
    const Vector3 home = gameButton->GetPosition();
    startx = home.x;
    starty = home.y;
    // The whole canvas in world units: its corners are 0 bottom left and 2 top right.
    if (const auto canvas = FindInParents<Canvas>()) {
        const auto corners = RectTransform::Of(*canvas)->GetWorldCorners();
        shiftx = corners[2].x - corners[0].x;
        shifty = corners[2].y - corners[0].y;
    }
}

// The comparison is exact, so a button still in motion or a hair off its home is not in place.
// Before home is captured, or without a button, the answer is true.
bool MainViewMoveAnimator::InPlace() const {
    if (!gameButton || !captured) return true;
    const Vector3 at = gameButton->GetPosition();
    return at.x == startx && at.y == starty;
}

Task<> MainViewMoveAnimator::Move(int axis, std::optional<Vector3> start, float to, AnimatorSettings settings,
                                  bool in) {
    const Ref<MainViewMoveAnimator> self(this);
    // The callers have already done this, and must: the target they pass is computed from the home
    // position before this body runs.
    CaptureHome();
    if (!gameButton) co_return;
    if (start) gameButton->SetPosition(*start);
    const Ref<SceneNode> node(gameButton);
    // Leaving eases in and arriving eases out, so the elastic swing happens at the home end of the
    // path. The tween is kept in a field so that KillProcess can reach it.
    process = Tweens::Move(node, axis == 0 ? Axis::X : Axis::Y, to, settings.duration)
                  .Eased(in ? Ease::InElastic : Ease::OutElastic, settings.amplitude, settings.elasticityPeriod);
    co_await process.ToTask();
}

Task<> MainViewMoveAnimator::GoToLeft() {
    CaptureHome();
    // With home at x = 2 and a canvas 10 wide the button goes to -8, and GoToRight takes it to 12:
    // a full canvas away, whatever its own place on it.
    return Move(0, std::nullopt, startx - shiftx, horizontalSettings, true);
}
Task<> MainViewMoveAnimator::GoToRight() {
    CaptureHome();
    return Move(0, std::nullopt, startx + shiftx, horizontalSettings, true);
}
Task<> MainViewMoveAnimator::GoToTop() {
    CaptureHome();
    return Move(1, std::nullopt, starty + shifty, verticalSettings, true);
}
Task<> MainViewMoveAnimator::GoToBottom() {
    CaptureHome();
    return Move(1, std::nullopt, starty - shifty, verticalSettings, true);
}

Task<> MainViewMoveAnimator::GoFromLeft() {
    CaptureHome();
    const float z = gameButton ? gameButton->GetPosition().z : 0;
    // The start sets both axes, so a button that left by the top comes back at its home height
    // although only x is tweened. Only the depth is kept as it is.
    return Move(0, Vector3(startx - shiftx, starty, z), startx, horizontalSettings, false);
}
Task<> MainViewMoveAnimator::GoFromRight() {
    CaptureHome();
    const float z = gameButton ? gameButton->GetPosition().z : 0;
    return Move(0, Vector3(startx + shiftx, starty, z), startx, horizontalSettings, false);
}
Task<> MainViewMoveAnimator::GoFromTop() {
    CaptureHome();
    const float z = gameButton ? gameButton->GetPosition().z : 0;
    return Move(1, Vector3(startx, starty + shifty, z), starty, verticalSettings, false);
}
Task<> MainViewMoveAnimator::GoFromBottom() {
    CaptureHome();
    const float z = gameButton ? gameButton->GetPosition().z : 0;
    return Move(1, Vector3(startx, starty - shifty, z), starty, verticalSettings, false);
}

// Stops a running move and parks the button one canvas width to the right of home, leaving y where
// the tween had brought it; the next GoFrom call sets both again. Without a live tween it does
// nothing, so a button at rest keeps its place.
void MainViewMoveAnimator::KillProcess() {
    if (!process.IsAlive() || !gameButton) return;
    process.Kill();
    Vector3 at = gameButton->GetPosition();
    at.x = startx + shiftx;
    gameButton->SetPosition(at);
}

void ColorImageSettings::Describe(TypeBuilder<ColorImageSettings> type) {
    type.Fields(FIELD(target), FIELD(baseColor), FIELD(changedColor));
}

void ColorParticleSettings::Describe(TypeBuilder<ColorParticleSettings> type) {
    type.Fields(FIELD(target), FIELD(baseColor), FIELD(changedColor));
}

void VisibleSettings::Describe(TypeBuilder<VisibleSettings> type) {
    type.Fields(FIELD(target), FIELD(baseVisible), FIELD(hellVisible));
}

void BackgroundColorAnimator::Describe(TypeBuilder<BackgroundColorAnimator> type) {
    type.Base<Behaviour>().Fields(FIELD(targets), FIELD(particles), FIELD(turningOffParts), FIELD(duration));
}

void BackgroundColorAnimator::Fade(bool toBase) {
    Apply(toBase, true);
}

void BackgroundColorAnimator::Switch(bool toBase) {
    Apply(toBase, false);
}

// Only the images can fade. Particle colours and the visibility of parts change at once in both
// cases, so during a fade they are ahead of the images. Entries without a target are skipped.
void BackgroundColorAnimator::Apply(bool toBase, bool tween) {
    for (const auto& entry : targets) {
        if (!entry.target) continue;
        const Color color = toBase ? entry.baseColor : entry.changedColor;
        if (tween) {
            Tweens::Tint(entry.target, color, duration);
        } else {
            entry.target->SetColor(color);
        }
    }
    for (const auto& entry : particles) {
        if (entry.target) entry.target->ColorOverLife = toBase ? entry.baseColor : entry.changedColor;
    }
    for (const auto& part : turningOffParts) {
        if (part.target) part.target->SetActive(toBase ? part.baseVisible : part.hellVisible);
    }
}

}  // namespace Tarnwick
