// Shows the game's intro once per installation, on the first start, with a two-tap skip. The intro is a template that
// plays by itself for its length; it lives in the loading scene. The root waits until it is idle before it registers
// the client APIs, and the post-loading flow plays it on the way to the first battle.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Task.h"
#include "ui/elements/Fwd.h"

namespace Tarnwick {

using namespace Quorvel;

class IntroPlayer final : public Behaviour {
public:
    static void Describe(TypeBuilder<IntroPlayer> type);

    static constexpr std::string_view SaveKey = "intro_played_key";

    /// The registered player, or the first in the loaded scenes, inactive ones included. None without one.
    static Ref<IntroPlayer> Instance();

    /// True when the intro was shown to its end or skipped; false when it was not shown.
    Task<bool> TryPlay(bool useManualFadeOff);
    /// Covers the intro again, then disables it.
    Task<> FadeOff();
    static bool WasAlreadyPlayed();
    static void MarkAsPlayed();
    void DisableIntro();

    /// From the first attempt that passes the played test until the play has ended.
    bool IsActive = false;

private:
    void OnCreated() override;
    void OnVideoIntroFinished();
    void InitializeSkipOverlay();
    void AnimateSkipIndicator(float animationTime);

    bool playOnAwake = false;
    /// Alpha 1 hides the intro, 0 shows it.
    Ref<CanvasGroup> canvasGroup;
    /// The template of the intro; empty in a build without one.
    std::string introFilename;
    /// How long the intro plays, in seconds.
    float clipSeconds = 6;
    float fadeInTime = 0.2f;
    float fadeOutTime = 0.4f;
    Ref<UIButton> skipAreaButton;
    Ref<CanvasGroup> skipIndicator;
    float skipConfirmationInterval = 1.8f;
    /// Holds the skip area and the indicator; active only while the intro plays.
    Ref<SceneObject> introCanvas;

    Ref<SceneObject> clip;
    bool isFinished = false;
    bool manualFadeOff = false;
    float previousTap = 0;

    static inline Weak<IntroPlayer> instance;
};

}  // namespace Tarnwick
