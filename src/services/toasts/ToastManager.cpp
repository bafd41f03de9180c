/*
 * Spawns a toast through the pool manager, shows its message and despawns it once its animation
 * reports completion. The manager tracks only the newest toast. An older one is told to hide, and
 * goes back later through the same completion callback.
 */
#include "services/toasts/ToastManager.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "framework/core/CommonLocator.h"
#include "platform/animation/Animator.h"
#include "platform/toolkit/Label.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Quorvel {

void AnimationEventSubscriber::Describe(TypeBuilder<AnimationEventSubscriber> type) {
    type.Base<Behaviour>();
}

void AnimationEventSubscriber::AnimationCompleted() {
    if (OnAnimationCompleted) OnAnimationCompleted();
}

bool AnimationEventSubscriber::OnMessage(std::string_view name, std::string_view) {
    // Other messages return false, which reports them as not handled.
    if (name != "AnimationCompleted") return false;
    AnimationCompleted();
    return true;
}

void ToastMessage::Describe(TypeBuilder<ToastMessage> type) {
    type.Base<Poolable>().Fields(FIELD(text), FIELD(animationEventSubscriber), FIELD(animator));
}

void ToastMessage::SetMessage(std::string_view message, std::function<void(Ref<ToastMessage>)> onAnimationCompleted) {
    // Replaces any callback left from an earlier use, so a reused toast reports only to its latest
    // caller.
    animationEventSubscriber->OnAnimationCompleted = [this, onAnimationCompleted] { onAnimationCompleted(this); };
    SetLocalized(text, message);
}

void ToastMessage::Hide() {
    animator->SetTrigger("Hide");
}

void ToastManager::Describe(TypeBuilder<ToastManager> type) {
    type.Base<Behaviour>();
}

Task<> ToastManager::Initialize() {
    CommonLocator::Register<IToastManager>(this);
    return CompletedTask();
}

void ToastManager::ShowToast(std::string message, ToastType toastType, bool isSimple) {
    // A simple error toast gets the key "toast_message_error_simple".
    Spawn("toast_message_" + Text::ToLower(EnumName(toastType)) + (isSimple ? "_simple" : ""), std::move(message));
}

Task<> ToastManager::Spawn(std::string key, std::string message) {
    const auto toast =
        co_await SpawnInterfaceAsync<ToastMessage>(*CommonLocator::Get<IPoolManager>(), key, GetTransform());
    // Comes after the await, so the previous toast stays up until its successor has been spawned.
    if (activeToast) activeToast->Hide();
    activeToast = toast;
    toast->SetMessage(message, BindWeak(this, &ToastManager::OnMessageAnimationFinished));
}

void ToastManager::OnMessageAnimationFinished(Ref<ToastMessage> toast) {
    // A replaced toast can finish after its successor has appeared, and must not clear the
    // successor's entry.
    if (activeToast == toast) activeToast = nullptr;
    CommonLocator::Get<IPoolManager>()->Despawn(toast);
}

}  // namespace Quorvel
