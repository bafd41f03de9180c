// What a locked control says when it is tapped: when its feature opens, as the progression unlocks' conditions have it
// ("The Town opens at level 6."). The bottom bar's locked buttons show it in a short toast.
#pragma once

#include <cstdint>
#include <string>

#include "game_logic/definitions/shared/Unlockables.h"

namespace Quorvel {
class IVersionContent;
}

namespace Tarnwick {

using namespace Quorvel;

struct FeatureUnlockHint {
    /// The player level at which a progression unlock opens the feature, or 0 where no level alone opens it.
    static int32_t UnlockLevel(const IVersionContent& content, Unlockable feature);
    /// The localized line: the level that opens the feature, or that it is not open yet where no level opens it.
    static std::string Text(Unlockable feature);
    /// Shows that line in a short toast.
    static void Show(Unlockable feature);
};

}  // namespace Tarnwick
