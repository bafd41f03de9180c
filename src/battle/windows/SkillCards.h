// The widgets that show abilities on the battle's windows: the skill card of the level-up and chest windows, the small
// icon of an owned skill, the row of level stars, and the two settings that style cards by rarity and by kind. Each is
// a scene component of its window's view.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/Poolable.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/Sprite.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

using namespace Quorvel;

/// The pictures that the skill cards and icons of a battle's window show, loaded while the battle loads and held under
/// their keys: a card or an icon shows one at once and copies no key, where some keys are longer than a string holds
/// in itself.
class SkillPictures final : public Object {
public:
    /// Loads the picture of that key unless it is held already; an empty key is none.
    void Add(std::string_view key);
    /// None for a key that was not added.
    const Ref<Sprite>* Find(std::string_view key) const;

private:
    std::map<std::string, Ref<Sprite>, std::less<>> sprites;
};

/// Shows the picture of that key: at once when the pictures hold it, else loaded as SetImage loads it.
Task<> ShowPicture(UIAddressableImage& image, std::string_view key, const SkillPictures* pictures);

/// The text of that id in the current language, looked up once for each language: a battle's skill windows show the
/// same few dozen texts at every level-up. As with ToLocalized, an id with no text shows as it stands, and an empty
/// id is an empty text. For the interface's thread; the reference holds until the language changes.
const std::string& LocalizedOnce(std::string_view textId);

/// Shows a text that is localized already on a label, as SetLocalized does, from the form that SetLocalized would make
/// of it, kept for each language as LocalizedOnce keeps its texts: the label takes it into the room it has.
void ShowLocalizedOnce(const Ref<Label>& label, std::string_view text);

/// While the battle loads: looks up every text that a card of the ability shows, in both the level-up's and the
/// chest's form, so that no card of the battle looks one up or forms it.
void PrepareCardTexts(const IAbilityDefinition& ability);

/// What one skill card shows; its texts are localized already. Its texts and keys are held by reference: the keys name
/// the texts of the definitions, the settings and the window that fills the card, and the texts are those that
/// LocalizedOnce keeps, all of which outlive the card's set-up.
struct CardInfo {
    std::string_view IconAssetName;
    std::optional<std::string_view> Name;
    int32_t Level = 0;  // 1 marks an ability that is new to the hero.
    std::optional<std::string_view> Description;
    std::string_view EvoAddressableName;  // Empty unless the card hints at an evolution.
    std::string_view BackgroundAddressable;
    std::string_view SmallIconAssetName;
    bool UseRarity = false;
    AbilityRarity Rarity = AbilityRarity::Common;
    std::optional<std::string_view> StatsValue;  // An English number with its sign and unit, as "+10%".
    std::optional<std::string_view> StatsText;
    bool TurnOffStars = false;
    Tarnwick::AbilityType AbilityType = AbilityType::Weapon;
};

struct SingleCardRaritySetting {
    AbilityRarity Rarity{};
    std::string BackgroundAddressable;
    std::string RarityNameId;
    Color TextColor = Color::White;
    bool UIShine = false;
    bool UISparkles = false;

    static void Describe(TypeBuilder<SingleCardRaritySetting> type);
};

/// The look of a card by rarity.
struct CardRaritySettings : Behaviour {
    std::vector<SingleCardRaritySetting> Settings;

    const SingleCardRaritySetting* Find(AbilityRarity rarity) const;
    static void Describe(TypeBuilder<CardRaritySettings> type);
};

struct SingleTagDefinition {
    Tarnwick::AbilityType Type{};
    std::string BackgroundAddressable;
    std::string TypeName;  // A text id.

    static void Describe(TypeBuilder<SingleTagDefinition> type);
};

/// The tag of a card or skill widget by ability kind.
struct AbilityTagSettings : Behaviour {
    std::vector<SingleTagDefinition> AbilityTagTypes;

    const SingleTagDefinition* Find(Tarnwick::AbilityType type) const;
    static void Describe(TypeBuilder<AbilityTagSettings> type);
};

/// A row of as many stars as a level, squeezed to stay within its width.
class DynamicStarsWidget : public Behaviour {
public:
    static void Describe(TypeBuilder<DynamicStarsWidget> type);

    Task<> ShowStars(int32_t amount);
    /// Makes that many stars ahead, hidden, so that showing them makes none.
    void Prepare(int32_t amount);
    /// The gap between stars that keeps `amount` of them within `layoutSize`; negative when they must overlap.
    static float Spacing(float layoutSize, float starSize, int32_t amount);

    Ref<Poolable> Star;
    Ref<LinearLayout> layoutGroup;
    float starSize = 48;
    float layoutSize = 240;

private:
    /// Makes copies of the star until there are that many; the first time, it takes those its row holds already.
    void MakeStars(int32_t amount);

    /// In the row's order; those past the shown amount are hidden.
    std::vector<Ref<Poolable>> stars;
    bool adopted = false;
};

/// The icon of an owned skill, with the small icon of its evolution partner.
class SkillMiniIconWrapper : public Behaviour {
public:
    static void Describe(TypeBuilder<SkillMiniIconWrapper> type);

    Task<> Setup(std::string key, std::string subKey = {});
    /// Does what Setup does, at once, where the pictures it would show are those it shows already or among the
    /// prepared ones: a window that opens on the skills of its battle sets its icons without a wait. False where Setup
    /// must load.
    bool TrySetupShown(std::string_view key, std::string_view subKey = {});
    void Show(bool active);
    /// The pictures that TrySetupShown may show at once.
    void Prepare(Ref<SkillPictures> prepared) { pictures = std::move(prepared); }

    Ref<UIAddressableImage> icon;
    Ref<UIAddressableImage> subIcon;
    bool subIconActive = false;

private:
    Ref<SkillPictures> pictures;
};

/// One card of a skill choice.
class SkillCardController : public Behaviour {
public:
    static void Describe(TypeBuilder<SkillCardController> type);

    /// Ends once the stars show and every image has loaded.
    Task<> SetupCard(CardInfo info);
    /// Adds the card's own pictures of every rarity and kind of skill to those it shows at once, and makes its stars up
    /// to `mostStars`.
    void Prepare(int32_t mostStars, Ref<SkillPictures> prepared);

    std::string CardName() const { return nameText ? nameText->GetText() : std::string(); }
    std::string CardDescription() const { return description ? description->GetText() : std::string(); }
    const Ref<UIButton>& Button() const { return button; }
    /// The object that appears and disappears; the card's own when the template names none.
    Ref<SceneObject> Root() const { return root ? root : GetSceneObject(); }
    /// Set while a window animates the card; a tap on it is ignored then.
    bool IsWidgetAnimationPlaying = false;

private:
    Ref<SceneObject> root;
    Ref<UIAddressableImage> icon;
    Ref<UIAddressableImage> background;
    Ref<UIAddressableImage> evolutionImage;
    Ref<UIAddressableImage> smallIconImage;
    Ref<UIAddressableImage> skillTag;
    Ref<Label> nameText;
    Ref<Label> description;
    Ref<Label> rarityText;
    Ref<Label> statsValue;
    Ref<Label> statsText;
    Ref<Label> abilityTypeText;
    Ref<UIButton> button;
    Ref<DynamicStarsWidget> starWrapper;
    Ref<SceneObject> newLabel;
    Ref<SceneObject> evolutionHint;
    Ref<SceneObject> smallIcon;
    Ref<SceneObject> passiveTag;
    Ref<SceneObject> sparkles;
    Ref<ShineEffect> shine;
    Ref<CardRaritySettings> raritySettings;
    Ref<AbilityTagSettings> abilityTagSettings;
    Ref<SkillPictures> pictures;
};

}  // namespace Tarnwick
