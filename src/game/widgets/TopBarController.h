// The strip along the top of the meta screens: the player's level with its experience bar, and the energy, gold and
// gems of the wallet. It reads the caches when populated; a screen populates it on entry and after a reward.
#pragma once

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class Image;
class Label;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class TopBarController final : public Behaviour {
public:
    static void Describe(TypeBuilder<TopBarController> type);

    Task<> Populate();

    Ref<Label> LevelText;
    Ref<Image> XpFill;
    Ref<Label> EnergyText;
    Ref<Label> GoldText;
    Ref<Label> GemsText;
};

}  // namespace Tarnwick
