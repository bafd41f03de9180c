// A progress bar with an icon that shows a level and a percentage. With the special fill, animated gains arrive in
// batches: a second slider marks the gain at once while the main fill eases up to it, glows flash on larger gains and
// a full bar lights up. The battle's XP bar and the meta screens' level bars use it.
#pragma once

#include <array>
#include <optional>

#include "platform/math/Vector.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Quorvel {
class Animator;
class APlayable;
class Image;
class Label;
class Slider;
}  // namespace Quorvel

namespace Tarnwick {

class IconProgressBarVisual final : public Behaviour {
public:
    static void Describe(TypeBuilder<IconProgressBarVisual> type);

    void SetLevel(int32_t value);
    int32_t GetLevel() const { return level; }
    void SetMaxValue(float value);
    /// A value over the maximum is ignored; raise the maximum first. Decreases never animate.
    void SetValue(float value, bool animate = false);
    float GetValue() const { return sliderValue; }
    float GetMaxValue() const { return sliderMaxValue; }

    const Ref<Label>& CounterText() const { return counterText; }

private:
    void OnCreated() override;
    void OnUpdate() override;

    void Fill(float value, bool animate);
    void SetImmediately(float value);
    void RefreshCounter();
    void PlaceGlowFill(float value);
    void Flash(const Ref<Image>& image);

    Ref<Label> iconText;
    Ref<Label> counterText;
    Ref<Slider> slider;
    Ref<Slider> secondarySlider;
    Ref<APlayable> valueBumpPlayable;
    bool usesSpecialFillEffect = false;
    Ref<Image> glowImage;
    Ref<Image> glowFill;
    Ref<Image> specialFullGlow;
    Ref<Animator> specialAnimator;
    float smallEffectChangeTreshold = 0;
    float largeEffectChangeTreshold = 0;
    float delayTimeTime = 0;
    float lerpTime = 0.2f;
    float cumulativeTime = 0.1f;
    float sliderMaxValue = 10;
    float sliderValue = 5;

    int32_t level = 0;
    Tween tweener;
    std::optional<float> targetValue;
    float cumulativeTimer = 0;
    std::array<Vector3, 4> cornersPrimarySlider{};
    std::array<Vector3, 4> cornersSecondarySlider{};
};

/// A radial fill, such as a minion counter's timer.
class RadialImageSlider final : public Behaviour {
public:
    static void Describe(TypeBuilder<RadialImageSlider> type);

    /// Clamped to 0..1.
    void SetValue(float value);

private:
    Ref<Image> image;
};

}  // namespace Tarnwick
