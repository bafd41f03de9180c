// Spawns toasts from the pool under its own object, which is a canvas, and gives each back when its animation ends.
#pragma once

#include <functional>
#include "data/assets/Poolable.h"
#include "framework/core/IManager.h"
#include "platform/toolkit/Fwd.h"
#include "services/toasts/IToastManager.h"

namespace Quorvel {

class Animator;

/// Hears the clip event "AnimationCompleted".
class AnimationEventSubscriber final : public Behaviour {
public:
    static void Describe(TypeBuilder<AnimationEventSubscriber> type);

    void AnimationCompleted();
    bool OnMessage(std::string_view name, std::string_view argument) override;

    std::function<void()> OnAnimationCompleted;
};

class ToastMessage final : public Poolable {
public:
    static void Describe(TypeBuilder<ToastMessage> type);

    void SetMessage(std::string_view message, std::function<void(Ref<ToastMessage>)> onAnimationCompleted);
    void Hide();

private:
    Ref<Label> text;
    Ref<AnimationEventSubscriber> animationEventSubscriber;
    Ref<Animator> animator;
};

class ToastManager final : public Behaviour, public IToastManager, public IManager {
public:
    static void Describe(TypeBuilder<ToastManager> type);

    Task<> Initialize() override;
    void ShowToast(std::string message, ToastType toastType = ToastType::Default, bool isSimple = false) override;

private:
    Task<> Spawn(std::string key, std::string message);
    void OnMessageAnimationFinished(Ref<ToastMessage> toast);

    Ref<ToastMessage> activeToast;
};

}  // namespace Quorvel
