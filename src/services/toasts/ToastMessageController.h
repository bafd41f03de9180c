// The game's part of a toast: it fades the toast in each time the pool hands it out, and a tap on it fades it out and
// gives it back to the pool at once, without waiting for the toast's own animation.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Task.h"

namespace Quorvel {

class ToastMessageController final : public Behaviour {
public:
    static void Describe(TypeBuilder<ToastMessageController> type);

    static constexpr float FadeSeconds = 0.15f;

    Task<> Hide();

private:
    void OnStart() override;
    void OnEnabled() override;

    Ref<Button> closeButton;
    Ref<CanvasGroup> canvasGroup;
};

}  // namespace Quorvel
