/*
 * Ties the toast's fades to its object's life cycle. OnEnabled restarts the fade from zero,
 * OnStart wires the button to Hide, and Hide waits for its fade before it returns the enclosing
 * ToastMessage to the pool. Without a canvas group both fades are skipped.
 */
#include "services/toasts/ToastMessageController.h"

#include "data/assets/IPoolManager.h"
#include "framework/core/CommonLocator.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "services/toasts/ToastManager.h"

namespace Quorvel {

void ToastMessageController::Describe(TypeBuilder<ToastMessageController> type) {
    type.Base<Behaviour>().Fields(FIELD(closeButton), FIELD(canvasGroup));
}

void ToastMessageController::OnStart() {
    if (closeButton) closeButton->Clicked.Add(this, [this] { Hide().Forget(); });
}

void ToastMessageController::OnEnabled() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0);
    Tweens::Fade(canvasGroup, 1.0f, FadeSeconds).Unscaled();
}

Task<> ToastMessageController::Hide() {
    // The task outlives the tap that started it, so it holds its own reference across the wait.
    const Ref<ToastMessageController> self(this);
    if (canvasGroup) co_await Tweens::Fade(canvasGroup, 0.0f, FadeSeconds).Unscaled().ToTask();
    const auto message = GetSceneObject()->GetTransform()->FindInParents<ToastMessage>();
    const auto pool = CommonLocator::TryGet<IPoolManager>();
    if (message && pool) pool->Despawn(Ref<Poolable>(message));
}

}  // namespace Quorvel
