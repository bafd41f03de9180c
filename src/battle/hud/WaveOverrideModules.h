// The pluggable parts of the battle HUD that the director's wave states show and feed. While shown, an override module
// takes over part of the HUD's frame: it hides the wave panels, recolours frame elements and shows or hides further
// objects; hiding it restores all of that. The battle view finds the modules under its module sections, keyed by
// class, and hands each to whoever asks for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "ecs/Entity.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Task.h"

namespace Quorvel {
class Animator;
class APlayable;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class IUIBattle;

class AUIBattleModule : public Behaviour {
public:
    /// Swaps a look of the HUD frame while a module is shown.
    class AVisualOverride : public Object {
    public:
        virtual void Override() = 0;
        virtual void Reset() = 0;
    };

    class TextColorOverride final : public AVisualOverride {
    public:
        void Override() override;
        void Reset() override;

        Ref<Label> textTarget;
        Color overrideColor{};
        Color originalColor{};
    };

    class SpriteOverride final : public AVisualOverride {
    public:
        void Override() override;
        void Reset() override;

        Ref<Image> target;
        Ref<Sprite> overrideSprite;  // None only recolours.
        Color overrideColor{};
        Ref<Sprite> originalSprite;
        Color originalColor{};
    };

    static void Describe(TypeBuilder<AUIBattleModule> type);

    virtual std::string Id() const = 0;
    virtual void OnBattleStart() {}
    /// By default only switches the module's own object.
    virtual void Show(bool visible);
    /// Called behind the loading's curtain, the module hidden in a view awake: builds what its first showing would
    /// otherwise build in a battle's frame. Most modules have nothing to build.
    virtual void Prepare() {}

    void SetUIBattle(IUIBattle* battle) { uiBattle = battle; }

protected:
    void OnCreated() override;
    /// The common protocol of the override modules: nothing happens when the module already is as asked.
    bool ShowOverrides(bool visible);
    /// Plays the banner for the first wave: in, 1.5 s, out.
    Task<> PlayBanner();

    IUIBattle* uiBattle = nullptr;
    Ref<APlayable> fadeIn;
    Ref<APlayable> fadeOut;
    std::vector<Ref<SceneObject>> objectsToHide;
    std::vector<Ref<SceneObject>> objectsToShow;
    std::vector<Ref<SpriteOverride>> spritesToOverride;
    std::vector<Ref<TextColorOverride>> textToOverride;
    std::vector<Ref<AVisualOverride>> visualToOverride;
};

class GoldRushOverrideUIModule final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<GoldRushOverrideUIModule> type);

    std::string Id() const override { return "GoldRushOverride"; }
    void Show(bool visible) override;
    /// Wakes the panel, so that its labels and bar are made, and gives it the texts that a round starts with.
    void Prepare() override;
    /// Seconds since the gold rush began, shown "mm:ss". A time within the second shown is skipped.
    void UpdateTime(float seconds);
    /// The share of the gold cap collected. An unchanged share is skipped unless forced.
    void UpdateGoldProgress(float ratio, bool force);
    /// The bonus-round label, or else the over label.
    void SetStart(bool started);
    /// The banner, for the first wave only.
    Task<> NextWave(int32_t wave);

private:
    Ref<SceneObject> waveIndicatorPanel;
    Ref<SceneObject> goldWavePanel;
    Ref<Label> goldWaveElapsedTimeValue;
    Ref<Slider> goldSlider;
    Ref<Label> goldSliderText;
    Ref<SpriteOverride> barFrame;
    Ref<SceneObject> BonusRoundLabel;
    Ref<SceneObject> OverLabel;
    float lastGoldRatio = 0;
    /// The whole seconds that the time label shows, none before its first text.
    std::optional<int32_t> shownSeconds;
};

/// One safe's health on the heist panel, with a check mark once it is open.
class SafeSliderVisual final : public Behaviour {
public:
    static void Describe(TypeBuilder<SafeSliderVisual> type);

    void SetHealth(float rate);

private:
    void OnEnabled() override;
    Task<> PlayOpenAnimation();
    Task<> ResetAnimator();

    Ref<Slider> slider;
    Ref<SceneObject> checkmark;
    Ref<Animator> openAnimator;
    float animationLength = 0.75f;
    float previousRate = 0;
};

class HeistOverrideUIModule final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<HeistOverrideUIModule> type);

    std::string Id() const override { return "HeistOverride"; }
    void Show(bool visible) override;
    /// Each linked safe's health share, 0 for one that is gone.
    void UpdateHealth();
    void LinkSafeHealth(std::vector<Entity> safes);
    Task<> ShowHeader();

private:
    Ref<SceneObject> waveIndicatorPanel;
    std::vector<Ref<SafeSliderVisual>> sliders;
    std::vector<Entity> linkedEntities;
};

class KillThemAllOverrideUIModule final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<KillThemAllOverrideUIModule> type);

    std::string Id() const override { return "KillThemAllOverride"; }
    void Show(bool visible) override { ShowOverrides(visible); }
    void UpdateKills(int32_t killsLeft, float ratio);
    /// The banner for the first wave, then the counter "Wave n".
    Task<> NextWave(int32_t wave);

private:
    Ref<Slider> killSlider;
    Ref<Label> killSliderText;
    Ref<Label> waveCounter;
};

/// A panel with a text, an image and a continue button, for the director's briefings.
class MessageOverrideUIModule final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<MessageOverrideUIModule> type);

    std::string Id() const override { return "MessageOverrideUIModule"; }
    /// Only switches the panel's object.
    void Show(bool visible) override;
    void SetMessage(std::string text);
    void SetImage(std::string spriteKey);
    /// The show animation; the panel is active when it ends.
    Task<> Show();
    /// The hide animation; the caller then hides the panel.
    Task<> Hide();

    Ref<UIButton> ContinueButton;

private:
    Ref<Label> message;
    Ref<UIAddressableImage> image;
};

}  // namespace Tarnwick
