/*
 * Drives the battle HUD's special wave panels: it switches them on and off, swaps parts of the
 * frame's look while they are up, and writes their bars, labels and banners. The modules that swap
 * looks use their own object's active flag as their state, so a look is saved and replaced once on
 * the way in and put back once on the way out. Feeding calls such as times, shares of gold or safe
 * health write straight to the controls. Banners run as tasks that span several frames.
 */
#include "battle/hud/WaveOverrideModules.h"

#include <cmath>
#include <limits>

#include "battle/model/Components.h"
#include "battle/model/IUIBattle.h"
#include "ecs/ComponentList.h"
#include "framework/core/CommonLocator.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

/// Seconds that a wave banner stays between its two animations.
constexpr float BannerHold = 1.5f;

/// The wave's number as the battle's own banner words it, in the player's language: "Wave {index}".
constexpr std::string_view WaveNumberTextId = "UI/States/Battle/WaveIndex";

// The tolerance grows with the larger value: near 0.5 it is about 5e-7. The tiny floor is there
// for two zeros, whose relative tolerance would be 0 and would fail the strict comparison.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

}  // namespace

// The base.

void AUIBattleModule::TextColorOverride::Override() {
    // The present colour is saved at each call, so two calls without a Reset between them would
    // save the override as the original. The callers' check of the active flag keeps the two in
    // turn.
    if (!textTarget) return;
    originalColor = textTarget->GetColor();
    textTarget->SetColor(overrideColor);
}

void AUIBattleModule::TextColorOverride::Reset() {
    if (textTarget) textTarget->SetColor(originalColor);
}

// Sprite and colour are both saved before either is changed, so that Reset can put them back.
void AUIBattleModule::SpriteOverride::Override() {
    if (!target) return;
    originalSprite = target->GetSprite();
    originalColor = target->GetColor();
    if (overrideSprite) target->SetSprite(overrideSprite);
    target->SetColor(overrideColor);
}

void AUIBattleModule::SpriteOverride::Reset() {
    if (!target) return;
    if (originalSprite) target->SetSprite(originalSprite);
    target->SetColor(originalColor);
}

void AUIBattleModule::Describe(TypeBuilder<AUIBattleModule> type) {
    type.Base<Behaviour>().Fields(FIELD(fadeIn), FIELD(fadeOut), FIELD(objectsToHide), FIELD(objectsToShow),
                                  FIELD(spritesToOverride), FIELD(textToOverride));
}

// Gathers the sprite and text overrides into one list of their common base, so that ShowOverrides
// can run both in one loop. The list is cleared first, so a repeated call adds no duplicates.
void AUIBattleModule::OnCreated() {
    visualToOverride.clear();
    for (const auto& sprite : spritesToOverride) visualToOverride.push_back(sprite);
    for (const auto& text : textToOverride) visualToOverride.push_back(text);
}

void AUIBattleModule::Show(bool visible) {
    GetSceneObject()->SetActive(visible);
}

// Answers whether the module changed state, which lets an overriding Show run its own steps on a
// real change only. The early return also guards the saved looks: overriding twice in a row would
// record the override as the original.
bool AUIBattleModule::ShowOverrides(bool visible) {
    SceneObject& object = *GetSceneObject();
    if (object.IsActiveSelf() == visible) return false;
    object.SetActive(visible);
    if (visible) {
        if (uiBattle) uiBattle->HideWavePanels();
        for (const auto& visual : visualToOverride) visual->Override();
    } else {
        for (const auto& visual : visualToOverride) visual->Reset();
    }
    for (const auto& hidden : objectsToHide) SetActive(hidden, !visible);
    for (const auto& shown : objectsToShow) SetActive(shown, visible);
    return true;
}

// Both fades are used unchecked, so callers test them first. The local reference keeps the module
// alive while the task waits.
Task<> AUIBattleModule::PlayBanner() {
    const Ref<AUIBattleModule> self(this);
    co_await fadeIn->Play();
    co_await ScaledDelaySeconds(BannerHold);
    co_await fadeOut->Play();
}

// The gold rush.

void GoldRushOverrideUIModule::Describe(TypeBuilder<GoldRushOverrideUIModule> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(waveIndicatorPanel), FIELD(goldWavePanel),
                                        FIELD(goldWaveElapsedTimeValue), FIELD(goldSlider), FIELD(goldSliderText),
                                        FIELD(barFrame), FIELD(BonusRoundLabel), FIELD(OverLabel));
}

// Follows the same steps as ShowOverrides but swaps barFrame alone and exchanges the wave
// indicator for the gold panel. Hiding does not switch the wave indicator back on here.
void GoldRushOverrideUIModule::Show(bool visible) {
    SceneObject& object = *GetSceneObject();
    if (object.IsActiveSelf() == visible) return;
    object.SetActive(visible);
    if (visible) {
        if (uiBattle) uiBattle->HideWavePanels();
        SetActive(waveIndicatorPanel, false);
        SetActive(goldWavePanel, true);
        if (barFrame) barFrame->Override();
    } else {
        SetActive(goldWavePanel, false);
        if (barFrame) barFrame->Reset();
    }
    for (const auto& hidden : objectsToHide) SetActive(hidden, !visible);
    for (const auto& shown : objectsToShow) SetActive(shown, visible);
}

void GoldRushOverrideUIModule::Prepare() {
    // The bonus round's first frame shows the module, and would wake the panel's parts with it: their making, the bonus
    // label's look-up of its text in the language and its sign-up for changes of language are done here instead.
    SceneObject& object = *GetSceneObject();
    // Switches the object directly rather than through Show, so no look is overridden and no wave
    // panel hidden. A module already on is left on.
    if (!object.IsActiveSelf()) {
        object.SetActive(true);
        object.SetActive(false);
    }
    // The labels that the round writes have their looks registered for the text's direction with their first text.
    UpdateGoldProgress(0, true);
    // The first call gets past the check for an unchanged second, because shownSeconds is still
    // empty and so differs from 0.
    UpdateTime(0);
}

void GoldRushOverrideUIModule::UpdateTime(float seconds) {
    const auto whole = static_cast<int32_t>(seconds);
    // Every frame of the round tells the time, which the label shows by the second.
    if (!goldWaveElapsedTimeValue || shownSeconds == whole) return;
    shownSeconds = whole;
    // Fractions are cut off, not rounded: 75.9 seconds give 75 and read "01:15".
    SetLocalized(goldWaveElapsedTimeValue, Format("{0:00}:{1:00}", whole / 60, whole % 60));
}

// Forcing matters for the first text: lastGoldRatio starts at 0, so a share of 0 would otherwise
// count as unchanged and be skipped. The comparison is with the last share drawn, so steps too
// small to draw still add up until they show.
void GoldRushOverrideUIModule::UpdateGoldProgress(float ratio, bool force) {
    if (!force && ApproximatelyEqual(ratio, lastGoldRatio)) return;
    // The bar starts at a twentieth so that it is never quite empty: a share of 0 gives 0.05, 0.5
    // gives 0.525 and 1 gives 1.
    if (goldSlider) goldSlider->SetValue(0.05f + 0.95f * ratio);
    lastGoldRatio = ratio;
    if (goldSliderText) SetLocalized(goldSliderText, Format("{0}%", static_cast<int32_t>(ratio * 100)));
}

void GoldRushOverrideUIModule::SetStart(bool started) {
    SetActive(BonusRoundLabel, started);
    SetActive(OverLabel, !started);
}

Task<> GoldRushOverrideUIModule::NextWave(int32_t wave) {
    if (wave == 0 && fadeIn && fadeOut) co_await PlayBanner();
}

// The heist.

void SafeSliderVisual::Describe(TypeBuilder<SafeSliderVisual> type) {
    type.Base<Behaviour>().Fields(FIELD(slider), FIELD(checkmark), FIELD(openAnimator), FIELD(animationLength));
}

// The opening plays only on the step from some health to none. previousRate starts at 0, so a
// first call with 0 shows the check mark without the animation; LinkSafeHealth sets 1 beforehand,
// which lets a later 0 play it.
void SafeSliderVisual::SetHealth(float rate) {
    if (slider) slider->SetValue(rate);
    SetActive(checkmark, rate == 0);
    if (rate == 0 && previousRate != 0 && openAnimator) PlayOpenAnimation();
    previousRate = rate;
}

void SafeSliderVisual::OnEnabled() {
    if (openAnimator) ResetAnimator();
}

// The animator is enabled only while the opening runs, for animationLength in scaled time.
// SetHealth has checked that there is an animator, and does not wait for the end.
Task<> SafeSliderVisual::PlayOpenAnimation() {
    openAnimator->SetEnabled(true);
    openAnimator->SetTrigger("Open");
    co_await ScaledDelaySeconds(animationLength);
    openAnimator->SetEnabled(false);
}

Task<> SafeSliderVisual::ResetAnimator() {
    openAnimator->SetEnabled(true);
    openAnimator->SetTrigger("Reset");
    // The animator stays on briefly so that it can act on the trigger before it is switched off.
    co_await ScaledDelaySeconds(0.1f);
    openAnimator->SetEnabled(false);
}

void HeistOverrideUIModule::Describe(TypeBuilder<HeistOverrideUIModule> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(waveIndicatorPanel), FIELD(sliders));
}

void HeistOverrideUIModule::Show(bool visible) {
    SceneObject& object = *GetSceneObject();
    // ShowOverrides makes this check again, but the wave indicator and the fade-out come before it
    // and must not run when nothing changes.
    if (object.IsActiveSelf() == visible) return;
    if (visible) SetActive(waveIndicatorPanel, false);
    if (!visible && fadeOut) fadeOut->Play();
    if (!ShowOverrides(visible)) return;
    if (visible) ShowHeader();
}

// Full health is set first, which clears the check mark and readies the opening animation. Sliders
// beyond the safes are switched off: with four sliders and two safes, the first two stay on.
void HeistOverrideUIModule::LinkSafeHealth(std::vector<Entity> safes) {
    linkedEntities = std::move(safes);
    for (size_t i = 0; i < sliders.size(); ++i) {
        sliders[i]->SetHealth(1);
        sliders[i]->GetSceneObject()->SetActive(i < linkedEntities.size());
    }
}

void HeistOverrideUIModule::UpdateHealth() {
    for (size_t i = 0; i < linkedEntities.size() && i < sliders.size(); ++i) {
        const Entity safe = linkedEntities[i];
        // An entity that is none or gone is never asked for its component. That case, a missing
        // component and a maximum of 0 all give a share of 0, which the slider shows as an open
        // safe.
        const auto* health = !safe.IsNone() && safe.Exists() ? safe.TryGet<HealthComponent>() : nullptr;
        const float rate = health && health->maxHealth != 0
                               ? static_cast<float>(health->health) / static_cast<float>(health->maxHealth)
                               : 0;
        sliders[i]->SetHealth(rate);
    }
}

// The wave indicator is on only for the length of the banner. Without both fades there is no
// banner, and the indicator stays on.
Task<> HeistOverrideUIModule::ShowHeader() {
    SetActive(waveIndicatorPanel, true);
    if (!fadeIn || !fadeOut) co_return;
    co_await PlayBanner();
    SetActive(waveIndicatorPanel, false);
}

// Kill them all.

void KillThemAllOverrideUIModule::Describe(TypeBuilder<KillThemAllOverrideUIModule> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(killSlider), FIELD(killSliderText), FIELD(waveCounter));
}

void KillThemAllOverrideUIModule::UpdateKills(int32_t killsLeft, float ratio) {
    if (killSlider) killSlider->SetValue(ratio);
    if (killSliderText) SetLocalized(killSliderText, Format("{0}", killsLeft));
}

// For wave 0 the counter is written only once the banner has ended; later waves write it at once.
Task<> KillThemAllOverrideUIModule::NextWave(int32_t wave) {
    if (wave == 0 && fadeIn && fadeOut) co_await PlayBanner();
    if (!waveCounter) co_return;
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    const std::string number = std::to_string(wave);
    // Without a texts service the counter falls back to fixed English, such as "Wave 3" for 3.
    SetLocalized(waveCounter, texts ? texts->GetText(WaveNumberTextId, {{"index", number}}) : "Wave " + number);
}

// The message panel.

void MessageOverrideUIModule::Describe(TypeBuilder<MessageOverrideUIModule> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(ContinueButton), FIELD(message), FIELD(image));
}

void MessageOverrideUIModule::Show(bool visible) {
    SceneObject& object = *GetSceneObject();
    if (object.IsActiveSelf() != visible) object.SetActive(visible);
}

void MessageOverrideUIModule::SetMessage(std::string text) {
    if (message) message->SetText(std::move(text));
}

void MessageOverrideUIModule::SetImage(std::string spriteKey) {
    if (image) image->SetImage(std::move(spriteKey));
}

Task<> MessageOverrideUIModule::Show() {
    const Ref<MessageOverrideUIModule> self(this);
    const auto animation = GetTransform()->Find("ShowMessageAnimation");
    // The panel goes on before the animation, which sits below it and could not be seen on an
    // inactive parent.
    GetSceneObject()->SetActive(true);
    if (animation) co_await PlayableRegister::PlayFirst("show", Ref<SceneObject>(animation->GetSceneObject()));
}

Task<> MessageOverrideUIModule::Hide() {
    const Ref<MessageOverrideUIModule> self(this);
    const auto animation = GetTransform()->Find("HideMessageAnimation");
    // With no animation to wait for, the panel is switched off here at once.
    if (!animation) {
        GetSceneObject()->SetActive(false);
        co_return;
    }
    co_await PlayableRegister::PlayFirst("hide", Ref<SceneObject>(animation->GetSceneObject()));
}

}  // namespace Tarnwick
