/*
 * Writes amounts into an optional label, as a plain number, a pair or coloured text, and runs a
 * timed routine that replays a particle effect while its object is enabled.
 */
#include "screens/shop/ShopWidgets.h"

#include <string>

#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/Random.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

void ResourceWidget::Describe(TypeBuilder<ResourceWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(uiIcon), FIELD(amount));
}

void ResourceWidget::SetupAmount(int32_t value) {
    if (amount) SetLocalized(amount, std::to_string(value));
}

void ResourceWidget::SetupAmount(int32_t left, int32_t right) {
    if (amount) SetLocalized(amount, std::to_string(left) + "/" + std::to_string(right));
}

void ResourceWidget::SetupText(std::string_view text) {
    if (amount) SetLocalized(amount, text);
}

void ResourceWidget::SetupColorAmount(int32_t left, int32_t right) {
    if (!amount) return;
    // Equal amounts count as enough: 5 of 5 takes the second colour, 4 of 5 the first.
    const std::string color = left < right ? "<#FF0057>" : "<#7CC800>";
    SetLocalized(amount, color + std::to_string(left) + "<#22A5FE>/" + std::to_string(right));
}

void ShopItemSparkle::Describe(TypeBuilder<ShopItemSparkle> type) {
    type.Base<Behaviour>().Fields(FIELD(minDelay), FIELD(maxDelay), FIELD(particleSystem));
}

void ShopItemSparkle::OnEnabled() {
    routine = StartRoutine(Sparkles());
}

void ShopItemSparkle::OnDisabled() {
    // The id is cleared as the routine stops, so the field does not keep a stopped one.
    StopRoutine(std::exchange(routine, {}));
}

Routine ShopItemSparkle::Sparkles() {
    // The first wait is half as long: 1 to 2.5 seconds with the default delays of 2 and 5.
    co_yield Wait::Seconds(VisualRandom.Range(minDelay * 0.5f, maxDelay * 0.5f));
    if (particleSystem) particleSystem->Play();
    while (true) {
        co_yield Wait::Seconds(VisualRandom.Range(minDelay, maxDelay));
        if (particleSystem) particleSystem->Play();
        co_yield Wait::Frame();
    }
}

}  // namespace Tarnwick
