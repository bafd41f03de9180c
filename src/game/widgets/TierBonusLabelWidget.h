// One line of an item's tier bonus list: the bonus of one tier, the tier's name in its colour, and a locked or unlocked
// look. The gear detail window and the rune detail dialog own them; a line bumps when it turns locked or unlocked.
#pragma once

#include <optional>
#include <vector>

#include "game/widgets/UISettings.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

class TierBonusLabelWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<TierBonusLabelWidget> type);

    /// Shows the line at once.
    void Setup(std::string text, bool unlocked);
    /// Bumps in, switches and bumps out when the line changes state; a line never set up, or whose state stays,
    /// switches without bumping.
    Task<> PlayUnlockAnimation(std::string text, bool unlocked);

    /// None until the first Setup.
    std::optional<bool> IsUnlocked() const { return isUnlocked; }

    /// Gives the lines, in order, the tiers to stand for, shows them and hides the lines beyond; tiers beyond the
    /// lines are left out. Answers the lines shown. A line given another tier than before starts as never set up, so
    /// that it does not bump for the state of the tier it stood for.
    static std::vector<Ref<TierBonusLabelWidget>> StandFor(const std::vector<Ref<TierBonusLabelWidget>>& lines,
                                                           const std::vector<Tarnwick::ItemTier>& tiers);

    Tarnwick::ItemTier ItemTier{};

private:
    Ref<DisableableRichText> bonusLabel;
    Ref<Label> tierLabel;
    Ref<Image> icon;
    Ref<Image> background;
    Ref<Sprite> lockedIcon;
    Ref<Sprite> unlockedIcon;
    Ref<Sprite> lockedBg;
    Ref<Sprite> unlockedBg;
    Ref<UISettings> uiSettings;
    PlayableRef bumpInPlayable;
    PlayableRef bumpOutPlayable;
    std::optional<bool> isUnlocked;
};

}  // namespace Tarnwick
