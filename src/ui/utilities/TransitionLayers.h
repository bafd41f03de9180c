// The two full-screen overlays of the persistent interface. The blocking layer swallows every touch while an operation
// that the player must not interrupt runs; it has one user at a time. The transition layer covers the screen during
// scene changes, with a plain 0.1 s fade or the animated bat transition, and can show a loading tip once covered.
// Both are reached through the service container; all of it runs on the main thread.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/IDisplayableSwitcher.h"

namespace Quorvel {

class APlayable;
class Animator;

class IBlockingLayer : public virtual IUiElement {};

class BlockingLayer final : public Behaviour, public IBlockingLayer {
public:
    static void Describe(TypeBuilder<BlockingLayer> type);

    Task<> Show() override;
    Task<> Hide() override;

private:
    Ref<APlayable> showPlayable;
    Ref<APlayable> hidePlayable;
    /// Holds the graphic that catches the touches; active exactly while the layer blocks.
    Ref<SceneObject> content;
};

class ITransitionLayer : public virtual Object {
public:
    /// The texts are display texts; none shows no tip.
    virtual Task<> FadeIn(std::optional<std::string> optionalLoadingTip = std::nullopt,
                          std::optional<std::string> optionalLoadingTipImageKey = std::nullopt) = 0;
    virtual Task<> FadeOut() = 0;
    virtual Task<> BatFadeIn(std::optional<std::string> optionalLoadingTip = std::nullopt,
                             std::optional<std::string> optionalLoadingTipImageKey = std::nullopt) = 0;
    virtual Task<> BatFadeOut() = 0;
};

/// The scene's side of the transition layer, on the object named "TransitionLayer".
class TransitionLayerContainer final : public Behaviour {
public:
    static void Describe(TypeBuilder<TransitionLayerContainer> type);

    float FadeInDuration() const { return fadeInDuration; }
    float FadeOutDuration() const { return fadeOutDuration; }
    const Ref<SceneObject>& BatsContainer() const { return batsContainer; }
    const Ref<SceneObject>& EyesContainer() const { return eyesContainer; }
    const Ref<CanvasGroup>& CanvasGroup() const { return canvasGroup; }
    const Ref<Quorvel::Animator>& Animator() const { return animator; }
    const Ref<Image>& BackgroundImage() const { return backgroundImage; }
    const Ref<SceneObject>& LoadingTipBubble() const { return loadingTipBubble; }
    const Ref<Label>& LoadingTipText() const { return loadingTipText; }
    const Ref<UIAddressableImage>& LoadingTipAddressableImageKeys() const { return loadingTipAddressableImageKeys; }

private:
    /// Milliseconds of the bat transition.
    float fadeInDuration = 1000;
    float fadeOutDuration = 1500;
    Ref<SceneObject> batsContainer;
    Ref<SceneObject> eyesContainer;
    Ref<Quorvel::CanvasGroup> canvasGroup;
    Ref<Quorvel::Animator> animator;
    Ref<Image> backgroundImage;
    Ref<SceneObject> loadingTipBubble;
    Ref<Label> loadingTipText;
    Ref<UIAddressableImage> loadingTipAddressableImageKeys;
};

class TransitionLayer final : public ITransitionLayer {
public:
    /// Finds the active object "TransitionLayer" and clears any cover.
    TransitionLayer();

    Task<> FadeIn(std::optional<std::string> optionalLoadingTip,
                  std::optional<std::string> optionalLoadingTipImageKey) override;
    Task<> FadeOut() override;
    Task<> BatFadeIn(std::optional<std::string> optionalLoadingTip,
                     std::optional<std::string> optionalLoadingTipImageKey) override;
    Task<> BatFadeOut() override;

    bool IsActive() const { return active; }
    bool AreBatsOn() const { return batsOn; }

private:
    void CleanupFade();
    Task<> ShowTip(std::optional<std::string> tip, std::optional<std::string> imageKey);
    Task<> WhileFading();

    Ref<TransitionLayerContainer> layer;
    bool active = false;
    bool batsOn = false;
    bool isFading = false;
};

void RegisterTransitionLayers();

}  // namespace Quorvel
