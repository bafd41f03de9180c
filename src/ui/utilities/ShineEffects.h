// Shines and outlines of interface graphics, and the shared presets that they are tuned by.
#pragma once

#include "platform/toolkit/Button.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Times are seconds.
struct UIShineEffectConfig {
    static void Describe(TypeBuilder<UIShineEffectConfig> type);

    bool loop = true;
    bool reversed = false;
    /// How long one sweep takes.
    float shineSpeed = 1;
    float shineWaitTime = 0.5f;
    float shineWaitTimeVariation = 0;
    /// The number of sweeps when it does not loop.
    int32_t shineRepeats = 1;
};

class UIShineEffectPreset final : public Asset {
public:
    static void Describe(TypeBuilder<UIShineEffectPreset> type);

    UIShineEffectConfig Config;
};

/// Sweeps a shine over the image on its object, except while the button around it is not interactable.
class UIShineEffect final : public Behaviour {
public:
    static void Describe(TypeBuilder<UIShineEffect> type);

    const UIShineEffectConfig& Config() const { return configPreset ? configPreset->Config : config; }
    /// The first sweep comes after `delay` real seconds, give or take `variation`.
    void StartShine(float delay, float variation);
    void StopShine();

private:
    void OnCreated() override;
    void OnEnabled() override { StartShine(0, 3); }
    void OnDisabled() override { StopShine(); }

    Routine Sweeps(float delay, float variation);
    void ShowShine(float position, float width);

    Ref<UIShineEffectPreset> configPreset;
    UIShineEffectConfig config;
    float shineWidth = 0.0495f;

    RoutineId shineRoutine{};
    Ref<GraphicMaterial> materialInstance;
    Ref<Button> parentButton;
};

/// Copies a preset into an effect, which is that of its own object unless a template names another.
class AShaderEffectLink : public Behaviour {
public:
    static void Describe(TypeBuilder<AShaderEffectLink> type);

    void Apply() { OnApply(); }

    bool ApplyOnAwake = true;

protected:
    virtual void OnApply() = 0;
    void OnCreated() override;
};

/// See ShineEffect for the fields.
class UIShinyPreset final : public Asset {
public:
    static void Describe(TypeBuilder<UIShinyPreset> type);

    bool Play = true;
    bool Loop = true;
    float Width = 0.1f;
    float Rotation = 135;
    float Softness = 0.5f;
    float Brightness = 0.5f;
    float Gloss = 0.5f;
    float InitialPlayDelayMin = 0;
    float InitialPlayDelayMax = 3;
    float Duration = 4;
    float LoopDelay = 2;
};

class UIShinyPresetLink final : public AShaderEffectLink {
public:
    static void Describe(TypeBuilder<UIShinyPresetLink> type);

private:
    void OnApply() override;

    Ref<UIShinyPreset> shinyPreset;
    Ref<ShineEffect> shinyEffect;
};

class UIShadowPreset final : public Asset {
public:
    static void Describe(TypeBuilder<UIShadowPreset> type);

    ShadowStyle shadowStyle = ShadowStyle::Outline;
    Color effectColor = Color::Black;
    Vector2 distance{5, 5};
};

class UIShadowPresetLink final : public AShaderEffectLink {
public:
    static void Describe(TypeBuilder<UIShadowPresetLink> type);

private:
    void OnApply() override;

    Ref<UIShadowPreset> shadowPreset;
    Ref<ShadowEffect> shadowEffect;
};

}  // namespace Quorvel
