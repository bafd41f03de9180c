// A skin as the player sees it: its card, with the buttons and marks of the skin wardrobe, and its living preview.
// The wardrobe and the gear screen own them; the reward windows and the battle's chest window show a card bare.
#pragma once

#include <map>

#include "data/assets/Poolable.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {
class GraphicMaterial;
class IAssetManager;
}  // namespace Quorvel

namespace Tarnwick {

/// Owned is Selected or Equippable.
enum class CardAvailability { Selected = 0, Equippable = 1, Buyable = 2, Unknown = 3 };
ENUM_NAMES(CardAvailability, Selected, Equippable, Buyable, Unknown);

class CharacterCard final : public Poolable {
public:
    static constexpr const char* STR_UNAVAILABLE_TEXT_ID = "UI/Labels/Unavailable";

    static void Describe(TypeBuilder<CharacterCard> type);

    /// The picture, and the price when the skin is sold.
    Task<> SetupData(Ref<ISkinDefinition> skin);
    /// Unknown shows no button and no mark.
    void SetupState(CardAvailability availability);
    /// The marks of the skin being previewed.
    void SetupView(bool visible);

    int64_t DefinitionId() const { return skinDefinition ? skinDefinition->Id : 0; }
    CardAvailability Availability() const { return currentAvailability; }

    Ref<UIButton> BuyButton;
    Ref<UIButton> EquipButton;
    Ref<UIButton> ViewButton;

private:
    Ref<UIAddressableImage> image;
    Ref<SceneObject> selectedLabel;
    Ref<SceneObject> viewLabel;
    Ref<SceneObject> lockedLabel;
    Ref<SceneObject> selectedBorder;
    Ref<SceneObject> viewBorder;
    Ref<SceneObject> lockedBorder;
    Ref<UIAddressableImage> currencyIcon;
    Ref<Label> cost;
    Ref<GraphicMaterial> desaturatedMaterial;
    Ref<ISkinDefinition> skinDefinition;
    CardAvailability currentAvailability = CardAvailability::Unknown;
    bool buyable = true;
};

/// The living figure of the hero in a skin. It keeps one figure for each skin shown, so going back to one only
/// switches which is visible; switches run one after another.
class CharacterWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<CharacterWidget> type);

    /// None, or the skin already shown, changes nothing.
    Task<> SetPreview(Ref<ISkinDefinition> skin);

    int64_t ActiveCharacter() const { return activeCharacter; }
    size_t ShownCount() const { return shownCharacters.size(); }

private:
    void OnCreated() override;

    std::map<int64_t, Ref<SceneObject>> shownCharacters;
    int64_t activeCharacter = 0;
    Ref<IAssetManager> assetManager;
    bool equipping = false;
};

}  // namespace Tarnwick
