// The parts of the upgrade yard's views: a grave of the yard, locked until its bonus has a level; a bonus card of the
// pick window; and the reels on which the offered cards spin before they settle.
#pragma once

#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/playables/SimpleWheelOfFortune.h"

namespace Quorvel {
class Animator;
class Image;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

/// The look of a grave for one rarity: sprite keys and the label's colour.
struct GraveSetupSprites {
    std::string LockedBackground;
    std::string UnLockedBackground;
    std::string Bubble;
    Color TextColor = Color::White;

    static void Describe(TypeBuilder<GraveSetupSprites> type);
};

/// One grave of the yard, for its own bonus. Locked, it shows the placeholder bonus's icon; woken, the bonus's icon,
/// its total value and its level.
class BonusGraveWrapper final : public Behaviour {
public:
    static void Describe(TypeBuilder<BonusGraveWrapper> type);

    /// Locked (false) or woken (true); every picture it loads joins `loading`.
    void ShowVisual(bool dedicated, std::vector<Task<>>& loading);
    /// An empty level for 0, whose plate then hides too.
    void SetText(const std::string& text, int32_t level);
    /// The unlock at level 1, the level-up otherwise; ends when the animation has had its time.
    Task<> PlayAnimation(int32_t level);

    int64_t BonusId() const { return dedicatedDefinition.DefinitionId; }

protected:
    void OnCreated() override;

private:
    Selection<IGraveBonusDefinition> dedicatedDefinition;
    Selection<IGraveBonusDefinition> unknownDefinition;
    Ref<SceneObject> GraveObject;
    Ref<UIAddressableImage> unlockedBackground;
    Ref<UIAddressableImage> lockedBackground;
    Ref<UIAddressableImage> bubble;
    Ref<UIAddressableImage> icon;
    Ref<Label> label;
    Ref<Label> level;
    /// What the level number stands on; shown only with a number. May be none.
    Ref<SceneObject> levelPlate;
    Ref<Animator> animator;
    GraveSetupSprites commonSetup;
    GraveSetupSprites epicSetup;
    /// Milliseconds.
    int32_t unlockTiming = 800;
    int32_t updateTiming = 500;

    bool isInitialized = false;
};

/// A bonus offered in the pick window: its icon, name, what a level adds and the level it would reach.
class BonusIconWrapper final : public Behaviour {
public:
    static void Describe(TypeBuilder<BonusIconWrapper> type);

    Ref<Label> LevelLabel;
    Ref<Label> NameLabel;
    Ref<Label> ValueLabel;
    Ref<UIAddressableImage> Icon;
    Ref<UIButton> Button;
    Ref<SceneObject> CommonLabel;
    Ref<SceneObject> EpicLabel;
    Ref<SceneObject> EpicBg;
};

namespace BonusIconSetter {
/// Fills the card; the task, when there is one, loads the icon.
std::optional<Task<>> Set(const Ref<BonusIconWrapper>& card, const Ref<IGraveBonusDefinition>& definition);
}  // namespace BonusIconSetter

/// The pick window's reels: while one turns it shows any bonus, and it stops on the one offered.
class GraveyardWheelOfFortune final : public Behaviour {
public:
    static void Describe(TypeBuilder<GraveyardWheelOfFortune> type);

    /// One reel for each bonus; the others hide. Ends when all have stopped.
    Task<> Spin(std::vector<Ref<IGraveBonusDefinition>> finals, std::optional<WheelOfFortuneConfig> preset = {});

private:
    std::vector<Ref<WheelPlayable>> wheelPlayables;
    std::vector<Ref<BonusIconWrapper>> bonusIconWrappers;
};

/// "+15%" or "+5", then the bonus's name: what a grave's level gives.
std::string GraveLabel(const IGraveBonusDefinition& bonus, int32_t level);

void RegisterUpgradeyardComponents();

}  // namespace Tarnwick
