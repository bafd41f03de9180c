/*
 * Runs a timed shine over an image and copies shared presets into shine and shadow effects.
 * UIShineEffect works as a routine: enabling the object starts it, disabling stops it, and each
 * frame of a sweep writes a position and a width into a material that belongs to this image alone.
 * The links have no routine; they copy their preset's values when created, if ApplyOnAwake is set,
 * and again whenever Apply is called.
 */
#include "ui/utilities/ShineEffects.h"

#include "framework/logging/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Routine.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void UIShineEffectConfig::Describe(TypeBuilder<UIShineEffectConfig> type) {
    type.Fields(FIELD(loop), FIELD(reversed), FIELD(shineSpeed), FIELD(shineWaitTime), FIELD(shineWaitTimeVariation),
                FIELD(shineRepeats));
}

void UIShineEffectPreset::Describe(TypeBuilder<UIShineEffectPreset> type) {
    type.Base<Asset>().Fields(FIELD(Config));
}

void UIShineEffect::Describe(TypeBuilder<UIShineEffect> type) {
    type.Base<Behaviour>().Fields(FIELD(configPreset), FIELD(config), FIELD(shineWidth));
}

// The copy keeps the shine off other graphics that use the same material. An Image must be on the
// same object; a button among the parents is optional.
void UIShineEffect::OnCreated() {
    const auto image = GetComponent<Image>();
    materialInstance = GraphicMaterial::CopyOf(image->Material);
    image->Material = materialInstance;
    parentButton = FindInParents<Button>();
}

// Stopping first keeps two routines from writing to the same material.
void UIShineEffect::StartShine(float delay, float variation) {
    StopShine();
    shineRoutine = StartRoutine(Sweeps(delay, variation));
}

void UIShineEffect::StopShine() {
    StopRoutine(std::exchange(shineRoutine, {}));
    // Width 0 hides the shine. There is no material to write to until OnCreated has run.
    if (materialInstance) ShowShine(0, 0);
}

Routine UIShineEffect::Sweeps(float delay, float variation) {
    // OnEnabled passes 0 and 3, which gives a wait between -3 and 3 seconds. A result of zero or
    // less starts the first sweep at once, so images enabled together do not shine in step.
    if (const float wait = delay + VisualRandom.Range(-variation, variation); wait > 0)
        co_yield Wait::RealSeconds(wait);
    if (Config().shineSpeed <= 0) co_return;

    for (int32_t done = 0; Config().loop || done < Config().shineRepeats; ++done) {
        // Copied so that a sweep and the pause after it keep the same settings, while the loop's
        // condition reads the current ones.
        const UIShineEffectConfig sweep = Config();
        for (float elapsed = 0; elapsed < sweep.shineSpeed; elapsed += FrameTime::Delta()) {
            const float position = elapsed / sweep.shineSpeed;
            const bool isDisabled = parentButton && !parentButton->IsInteractable();
            // With a shineSpeed of 2, half a second in is position 0.25, or 0.75 when reversed. A
            // disabled button hides the shine but does not halt the sweep, which reappears further
            // along if the button is enabled midway.
            ShowShine(sweep.reversed ? 1 - position : position, isDisabled ? 0 : shineWidth);
            co_yield Wait::Frame();
        }
        materialInstance->ShineWidth = 0;
        // A wait of 2 with a variation of 0.5 lasts between 1.5 and 2.5 seconds.
        co_yield Wait::Seconds(sweep.shineWaitTime + VisualRandom.Range(-1.0f, 1.0f) * sweep.shineWaitTimeVariation);
    }
}

void UIShineEffect::ShowShine(float position, float width) {
    materialInstance->ShineLocation = position;
    materialInstance->ShineWidth = width;
}

void AShaderEffectLink::Describe(TypeBuilder<AShaderEffectLink> type) {
    type.Base<Behaviour>().Fields(FIELD(ApplyOnAwake));
}

void AShaderEffectLink::OnCreated() {
    if (ApplyOnAwake) OnApply();
}

void UIShinyPreset::Describe(TypeBuilder<UIShinyPreset> type) {
    type.Base<Asset>().Fields(FIELD(Play), FIELD(Loop), FIELD(Width), FIELD(Rotation), FIELD(Softness),
                              FIELD(Brightness), FIELD(Gloss), FIELD(InitialPlayDelayMin), FIELD(InitialPlayDelayMax),
                              FIELD(Duration), FIELD(LoopDelay));
}

void UIShinyPresetLink::Describe(TypeBuilder<UIShinyPresetLink> type) {
    type.Base<AShaderEffectLink>().Fields(FIELD(shinyPreset), FIELD(shinyEffect));
}

// Both checks come before the first write, so a missing effect or preset leaves the effect as it
// was. The values are copied: a later change to the preset shows only after another Apply.
void UIShinyPresetLink::OnApply() {
    if (!shinyEffect) shinyEffect = GetComponent<ShineEffect>();
    if (!shinyEffect) return Log::Error("UIShinyRandomizer: shinyEffect is not set!");
    if (!shinyPreset) return Log::Error("UIShinyRandomizer: preset is not set!");
    shinyEffect->Duration = shinyPreset->Duration;
    shinyEffect->Loop = shinyPreset->Loop;
    shinyEffect->Playing = shinyPreset->Play;
    shinyEffect->LoopDelay = shinyPreset->LoopDelay;
    // Drawn anew at each application, so effects that share a preset start at different moments.
    shinyEffect->InitialDelay = VisualRandom.Range(shinyPreset->InitialPlayDelayMin, shinyPreset->InitialPlayDelayMax);
    shinyEffect->Rotation = shinyPreset->Rotation;
    shinyEffect->Width = shinyPreset->Width;
    shinyEffect->Brightness = shinyPreset->Brightness;
    shinyEffect->Gloss = shinyPreset->Gloss;
    shinyEffect->Softness = shinyPreset->Softness;
}

void UIShadowPreset::Describe(TypeBuilder<UIShadowPreset> type) {
    type.Base<Asset>().Fields(FIELD(shadowStyle), FIELD(effectColor), FIELD(distance));
}

void UIShadowPresetLink::Describe(TypeBuilder<UIShadowPresetLink> type) {
    type.Base<AShaderEffectLink>().Fields(FIELD(shadowPreset), FIELD(shadowEffect));
}

// Falls back to the effect on its own object and remembers it for later calls.
void UIShadowPresetLink::OnApply() {
    if (!shadowEffect) shadowEffect = GetComponent<ShadowEffect>();
    if (!shadowEffect) return Log::Error("UIShadowPresetLink: shadowEffect is not set!");
    if (!shadowPreset) return Log::Error("UIShadowPresetLink: preset is not set!");
    shadowEffect->Style = shadowPreset->shadowStyle;
    shadowEffect->EffectColor = shadowPreset->effectColor;
    shadowEffect->Distance = shadowPreset->distance;
}

}  // namespace Quorvel
