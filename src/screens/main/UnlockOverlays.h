// The overlays that announce what progress has unlocked, which the player taps away: a feature (a lock turns into the
// feature's icon, which then flies onto the button where the feature now lives) or a new skill. Shared panels, played
// by the home screen's post-entry flow one after another.
#pragma once

#include <optional>

#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "platform/tween/Ease.h"
#include "ui/extension/Panels.h"

namespace Quorvel {
class APlayable;
class Canvas;
class CanvasGroup;
class GraphicMaterial;
class ILockable;
class Image;
class Label;
class RectTransform;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

struct UnlockableDefinition;

struct UnlockableFeatureData {
    /// Text key of the feature's name.
    std::string name;
    /// Asset key of its icon.
    std::string addressable;
    Tarnwick::Unlockable unlockable = Tarnwick::Unlockable::None;
    Ref<UnlockableDefinition> unlockableDefinition;
};

struct UnlockableAbilityData {
    Ref<IAbilityTreeDefinition> abilityTreeDefinition;
    Ref<UnlockableDefinition> unlockableDefinition;
};

/// The features' name keys and icons.
namespace UnlockableTranslator {
/// An empty record for a feature the table lacks; None is the premium account.
UnlockableFeatureData Translate(Unlockable unlockable);
UnlockableFeatureData Translate(std::string_view name);
}  // namespace UnlockableTranslator

class FeatureUnlockOverlay final : public APanel {
public:
    static void Describe(TypeBuilder<FeatureUnlockOverlay> type);

    /// The whole sequence; a feature of None shows nothing. On the top layer the overlay sorts by its own order.
    Task<> Play(UnlockableFeatureData data, bool topLayer);
    Task<> Play(std::vector<Unlockable> features, bool topLayer);
    Task<> Play(std::vector<std::string> generalList, bool topLayer);
    /// Where the icon flies: the feature's button, found by its place in the scene; none for most features.
    static Ref<RectTransform> GetUnlockToPlace(Unlockable unlockable);
    static Ref<RectTransform> GetUnlockToPlace(std::string_view name);
    /// Gives the icon a material of its own, once.
    void Initialize();

    Ref<UIAddressableImage> icon;
    Ref<Label> featureName;
    Ref<Label> titleLabel;
    Ref<Label> featureNameTitle;
    Ref<UIButton> returnButton;
    Ref<Image> glowImage;
    Ref<CanvasGroup> backLayerGroup;
    Ref<CanvasGroup> mainCanvasGroup;
    Ref<SceneObject> tapToContinueText;
    Ref<Quorvel::Canvas> canvas;
    Ease moveToTargetEase = Ease::InOutCubic;
    std::string DefaultLockImageAssetKey = "LockImage";
    Ref<APlayable> hidePlayable;

private:
    Task<> PlayStored(bool topLayer);
    void Setup();
    Task<> Open(bool topLayer);
    Task<> WaitForButtonClick();
    Task<> MoveToTargetPlace();
    Task<> HideOverlay();

    Ref<RectTransform> targetTransform;
    UnlockableFeatureData data;
    Ref<ILockable> lockable;
    std::optional<bool> wasUnlocked;
    bool isInitialized = false;
    bool tapped = false;
};

class SkillUnlockOverlay final : public APanel {
public:
    static constexpr std::string_view WindowName = "SkillUnlockPanel";

    static void Describe(TypeBuilder<SkillUnlockOverlay> type);

    Task<> Play(UnlockableAbilityData data);
    /// Tell the tutorial and the register of open windows that the overlay opens or closes.
    void OnPanelTransitionIn();
    void OnPanelTransitionOut();

    Ref<UIAddressableImage> icon;
    Ref<Label> featureName;
    Ref<Label> titleLabel;
    Ref<Label> featureNameTitle;
    Ref<UIButton> returnButton;
    Ref<Image> glowImage;
    Ref<CanvasGroup> mainCanvasGroup;
    Ref<SceneObject> tapToContinueText;
    Ref<APlayable> hidePlayable;

private:
    void Reset();
    Task<> Open();
    Task<> WaitForButtonClick();

    UnlockableAbilityData data;
    bool tapped = false;
};

}  // namespace Tarnwick
