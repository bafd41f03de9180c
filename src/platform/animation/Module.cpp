/*
 * Makes the animation types known to the runtime, has controllers read from their content folder,
 * and ties the animators' step to the frame loop.
 */
#include "platform/animation/Module.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Timeline.h"
#include "platform/animation/VideoPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterAnimation() {
    RegisterTypes<Animator, AnimatorController, Timeline, TimelineDirector, AnimationTrack, ActivationTrack,
                  AnimationContent, VideoClip, VideoPlayer>();
    Assets::AddSource<AnimatorController>(
        {.Folder = "animations",
         .Read = [](const std::string&, const ContentNode& node) { return AnimatorController::Read(node); }});
    // Only animators need a hook: a TimelineDirector moves its clock in its own OnUpdate.
    FrameLoop::SetHook(FramePhase::Animation, "animators", Animator::UpdateAll);
}

}  // namespace Quorvel
