// Two small view parts of the shop's templates: an icon with an amount, which the quest rows use for their rewards,
// and a sparkle that plays at random moments while its object is on.
#pragma once

#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {
class ParticleEmitter;
class UIAddressableImage;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

class ResourceWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<ResourceWidget> type);

    void SetupAmount(int32_t amount);
    void SetupAmount(int32_t left, int32_t right);
    void SetupText(std::string_view text);
    /// Red while the left falls short of the right, else green; the slash and the right in blue.
    void SetupColorAmount(int32_t left, int32_t right);
    const Ref<UIAddressableImage>& UIIcon() const { return uiIcon; }

private:
    Ref<UIAddressableImage> uiIcon;
    Ref<Label> amount;
};

class ShopItemSparkle final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopItemSparkle> type);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine Sparkles();

    /// Seconds between two sparkles.
    float minDelay = 2;
    float maxDelay = 5;
    Ref<ParticleEmitter> particleSystem;
    RoutineId routine{};
};

}  // namespace Tarnwick
