/*
 * Plays the two unlock announcements as coroutines: widgets are reset while unseen, the panel
 * fades in, the icon and texts appear, a tap is awaited and the panel hides. For a feature, the
 * Play overloads store one record and PlayStored runs the steps in a fixed order, with Setup
 * leaving the target button and its lock in members that the flight reads later. The skill overlay
 * shares the small tween helpers and the tap loop, but its icon stays in place, and it reports its
 * opening and closing as a window.
 */
#include "screens/main/UnlockOverlays.h"
#include "runtime/TypeInfo.h"

#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Lockables.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

// Both Translate functions take the first row that matches, so a second row with the same feature
// or name would not be reached. The table is built on the first call and shared from then on.
const std::vector<UnlockableFeatureData>& StoredData() {
    static const std::vector<UnlockableFeatureData> storedData{
        {"UI/Features/Gear", "Icon_MainMenu_Gear", Unlockable::Gear, nullptr},
        {"UI/Features/Shop", "Icon_MainMenu_Shop", Unlockable::Shop, nullptr},
        {"UI/Features/UpgradeYard", "Icon_MainMenu_Upgrade", Unlockable::UpgradePath, nullptr},
        {"UI/Features/Idle", "IconsColor_L_MainMenu_Idle", Unlockable::Idle, nullptr},
        {"UI/Features/DoubleReward", "PlayAd2x", Unlockable::DoubleReward, nullptr},
        {"UI/Features/HellMode", "IconsColor_L_MainMenu_HellMode", Unlockable::HellMode, nullptr},
        {"UI/Features/Premium", "Premium", Unlockable::None, nullptr},
        {"UI/Features/BattlePass", "Skull", Unlockable::BattlePass, nullptr},
    };
    return storedData;
}

/// The buttons where features land, by their place in this game's scene.
struct FlightTarget {
    Unlockable Feature;
    std::string_view Path;
};
// Paths are looked up by object name, so renaming or moving one of these objects in the scene ends
// the flight to it. A feature may have a record but no row here: Idle shows its icon, waits for
// the tap and hides without flying.
constexpr FlightTarget FlightTargets[] = {
    {Unlockable::Shop, "InterfaceRoot/Panels/BottomBar/Shop"},
    {Unlockable::UpgradePath, "InterfaceRoot/Panels/BottomBar/Evolution"},
    {Unlockable::Gear, "InterfaceRoot/Panels/BottomBar/Gear"},
    {Unlockable::HellMode, "InterfaceRoot/Screens/MainView(Clone)/Chapter/Mode/Picture"},
    {Unlockable::BaseBuilding, "InterfaceRoot/Panels/BottomBar/Battle"},
};
constexpr std::string_view PremiumTargetPath = "InterfaceRoot/Screens/MainView(Clone)/TopBar/Xp/Level";

Ref<RectTransform> RectAt(std::string_view path) {
    const auto object = SceneObject::Find(path);
    return object ? Ref<RectTransform>(RectTransform::Of(*object)) : nullptr;
}

// Sets the starting look at once, without a tween. Scale applies to any component, alpha just to a
// Graphic.
void Place(const Ref<Component>& component, float scale, float alpha) {
    if (!component) return;
    component->GetTransform()->SetLocalScale(Vector3::One * scale);
    if (const auto graphic = As<Graphic>(component)) graphic->SetAlpha(alpha);
}

/// Scale from 5 to 1 with a spring, and alpha from 0 to 1, over 0.3 s.
void PopIn(const Ref<Graphic>& graphic) {
    if (!graphic) return;
    // Neither tween is awaited, so both run side by side and the caller goes on at once. OutBack
    // overshoots: the scale dips a little below 1 before it settles there.
    Tweens::Scale(graphic, 1.f, 0.3f).From(Vector3::One * 5.f).Eased(Ease::OutBack);
    Tweens::Fade(graphic, 1.f, 0.3f).From(0.f);
}

Task<> GlowIn(Ref<Image> glow) {
    if (glow) {
        Tweens::Scale(glow, 1.f, 0.4f).From(Vector3::Zero);
        Tweens::Fade(glow, 1.f, 0.4f).From(0.f);
    }
    // The wait matches the tweens' length and also runs when there is no glow, so the steps that
    // follow keep their timing.
    co_await ScaledDelaySeconds(0.4f);
}

// Polls a flag once per frame until the button's handler sets it. The handler is not removed here
// and keeps the raw pointer, so the flag must outlive this coroutine; both overlays pass a member
// of their own.
Task<> WaitForTap(Ref<UIButton> button, Ref<SceneObject> hint, bool* tapped) {
    SetActive(button, true);
    if (hint) hint->SetActive(true);
    *tapped = false;
    // The flag is cleared before this, as it is still true from the previous play and would end
    // the wait at once.
    if (button) button->AddEventTrigger([tapped] { *tapped = true; });
    while (!*tapped) co_await NextFrame();
}

}  // namespace

UnlockableFeatureData UnlockableTranslator::Translate(Unlockable unlockable) {
    for (const auto& entry : StoredData()) {
        if (entry.unlockable == unlockable) return entry;
    }
    // The empty record's unlockable is None, which the list overload of Play takes as nothing to
    // show. BaseBuilding ends this way: it has a flight target but no row in the table.
    return {};
}

// Matches the whole text key, such as "UI/Features/Gear", not the localized name the player reads.
UnlockableFeatureData UnlockableTranslator::Translate(std::string_view name) {
    for (const auto& entry : StoredData()) {
        if (entry.name == name) return entry;
    }
    return {};
}

void FeatureUnlockOverlay::Describe(TypeBuilder<FeatureUnlockOverlay> type) {
    type.Base<Behaviour>().Fields(FIELD(icon), FIELD(featureName), FIELD(titleLabel), FIELD(featureNameTitle),
                                  FIELD(returnButton), FIELD(glowImage), FIELD(backLayerGroup), FIELD(mainCanvasGroup),
                                  FIELD(tapToContinueText), FIELD(canvas), FIELD(moveToTargetEase),
                                  FIELD(DefaultLockImageAssetKey), FIELD(hidePlayable));
}

Ref<RectTransform> FeatureUnlockOverlay::GetUnlockToPlace(Unlockable unlockable) {
    for (const auto& target : FlightTargets) {
        if (target.Feature == unlockable) return RectAt(target.Path);
    }
    return nullptr;
}

Ref<RectTransform> FeatureUnlockOverlay::GetUnlockToPlace(std::string_view name) {
    return name == "Premium account" ? RectAt(PremiumTargetPath) : nullptr;
}

// Has to run before Setup, which writes EffectAmount to the icon's material. The flag keeps later
// plays from copying the copy again.
void FeatureUnlockOverlay::Initialize() {
    if (isInitialized) return;
    // The white flash on arrival is animated on a copy, so that no other image shares it.
    if (icon && icon->Material) icon->Material = GraphicMaterial::CopyOf(icon->Material);
    isInitialized = true;
}

Task<> FeatureUnlockOverlay::Play(UnlockableFeatureData feature, bool topLayer) {
    const Ref<FeatureUnlockOverlay> self(this);
    if (feature.unlockable == Unlockable::None) co_return;
    // Setup returns before it touches the lock when a feature has no target, so a lock from an
    // earlier play is dropped here.
    lockable = nullptr;
    data = std::move(feature);
    co_await PlayStored(topLayer);
}

// Shows the first feature of the list and ignores the rest; at(0) throws on an empty list.
Task<> FeatureUnlockOverlay::Play(std::vector<Unlockable> features, bool topLayer) {
    const Ref<FeatureUnlockOverlay> self(this);
    const auto translated = UnlockableTranslator::Translate(features.at(0));
    if (translated.unlockable == Unlockable::None) co_return;
    data = translated;
    co_await PlayStored(topLayer);
}

// The only overload that can show the premium record. That record's unlockable is None, which the
// other two turn away, so there is no such test here.
Task<> FeatureUnlockOverlay::Play(std::vector<std::string> generalList, bool topLayer) {
    const Ref<FeatureUnlockOverlay> self(this);
    data = UnlockableTranslator::Translate(generalList.at(0));
    co_await PlayStored(topLayer);
}

// Setup comes before Open so that the panel turns active with its widgets already hidden. The
// target's lock stays closed from Setup until the icon lands in MoveToTargetPlace.
Task<> FeatureUnlockOverlay::PlayStored(bool topLayer) {
    const Ref<FeatureUnlockOverlay> self(this);
    Initialize();
    Setup();
    co_await Open(topLayer);
    co_await WaitForButtonClick();
    co_await MoveToTargetPlace();
    co_await HideOverlay();
}

void FeatureUnlockOverlay::Setup() {
    SetActive(returnButton, false);
    if (tapToContinueText) tapToContinueText->SetActive(false);
    if (backLayerGroup) backLayerGroup->SetAlpha(1);
    if (icon) {
        // Undoes the last flight, which left the icon at its target and faded out.
        icon->GetTransform()->SetLocalPosition(Vector3::Zero);
        icon->SetAlpha(1);
        // The lock picture loads on the side, while the sequence goes on to the fade-in.
        icon->SetImage(DefaultLockImageAssetKey).Forget();
        if (icon->Material) icon->Material->EffectAmount = 0;
    }
    Place(titleLabel, 0, 0);
    Place(featureNameTitle, 1, 0);
    Place(glowImage, 0, 0);
    if (featureName) SetLocalized(featureName, LocalizationExtensions::ToLocalized(data.name));
    // A record of None has no feature to search by, so its name is used instead.
    targetTransform =
        data.unlockable != Unlockable::None ? GetUnlockToPlace(data.unlockable) : GetUnlockToPlace(data.name);
    if (!targetTransform) return;
    // Inactive parents are searched too, as the target may sit on a panel that is switched off.
    lockable = targetTransform->GetSceneObject()->FindInParents<ILockable>(Inactive::Include);
    // The state is read before the next line overwrites it. The button then looks locked while the
    // overlay plays, even if progress has already opened it.
    wasUnlocked = lockable ? std::optional<bool>(lockable->IsUnlocked()) : std::nullopt;
    if (lockable) lockable->SetUnlocked(false);
}

// With every widget present this takes 0.3 + 0.6 + 0.1 + 0.2 + 0.4 = 1.6 s, plus the time to load
// the icon. The return button turns active last, so a tap on it cannot cut the reveal short.
Task<> FeatureUnlockOverlay::Open(bool topLayer) {
    const Ref<FeatureUnlockOverlay> self(this);
    GetSceneObject()->SetActive(true);
    // Its template gives it a layer over the bars, as whatever covers the screen must cover them: it is never lowered
    // into its parent's layer, where the bottom bar would stay bright over it and take taps.
    if (canvas && topLayer) canvas->OverrideSorting = true;
    if (mainCanvasGroup) co_await Tweens::Fade(mainCanvasGroup, 1.f, 0.3f).From(0.f).ToTask();
    PopIn(titleLabel);
    co_await ScaledDelaySeconds(0.6f);
    if (icon) {
        // The lock shrinks to nothing before the picture changes, so the swap is not seen. The
        // load is awaited before PopIn, which would otherwise enlarge the old picture.
        co_await Tweens::Scale(icon, 0.f, 0.1f).ToTask();
        co_await icon->SetImage(data.addressable);
        PopIn(icon);
    }
    if (featureNameTitle) Tweens::Fade(featureNameTitle, 1.f, 0.2f);
    co_await ScaledDelaySeconds(0.2f);
    co_await GlowIn(glowImage);
    SetActive(returnButton, true);
}

Task<> FeatureUnlockOverlay::WaitForButtonClick() {
    const Ref<FeatureUnlockOverlay> self(this);
    co_await WaitForTap(returnButton, tapToContinueText, &tapped);
}

Task<> FeatureUnlockOverlay::MoveToTargetPlace() {
    const Ref<FeatureUnlockOverlay> self(this);
    if (!targetTransform) {
        if (lockable) lockable->SetUnlocked(wasUnlocked.value_or(false));
        co_return;
    }
    const auto iconRect = Ref<RectTransform>(RectTransform::Of(*icon->GetSceneObject()));
    // Kept for the end, as the flight resizes the icon and the next play expects the original
    // size.
    const Vector2 size = iconRect->GetSizeDelta();
    if (backLayerGroup) Tweens::Fade(backLayerGroup, 0.f, 0.5f);
    const Vector3 scale = targetTransform->GetLocalScale();
    const Vector2 targetSize = targetTransform->GetSize();
    // The icon grows or shrinks to the target's size times its own local scale: 100 wide at scale
    // 1.2 gives 120. This tween is not awaited; it lasts 1.5 s like the move below, whose wait
    // covers both.
    Tweens::Resize(iconRect, Vector2(targetSize.x * scale.x, targetSize.y * scale.y), 1.5f).Eased(Ease::Linear);
    co_await Tweens::Move(iconRect, targetTransform->GetPosition(), 1.5f).Eased(moveToTargetEase).ToTask();
    if (const auto material = icon->Material) {
        co_await Tweens::Field(material, &GraphicMaterial::EffectAmount, 1.f, 0.2f).From(0.f).ToTask();
    }
    // The button unlocks while the icon still covers it, so the fade that follows uncovers it
    // already open.
    if (lockable) lockable->SetUnlocked(true);
    co_await Tweens::Fade(icon, 0.f, 0.2f).ToTask();
    iconRect->SetSizeDelta(size);
}

Task<> FeatureUnlockOverlay::HideOverlay() {
    const Ref<FeatureUnlockOverlay> self(this);
    if (hidePlayable) co_await hidePlayable->Play();
    GetSceneObject()->SetActive(false);
}

void SkillUnlockOverlay::Describe(TypeBuilder<SkillUnlockOverlay> type) {
    type.Base<Behaviour>().Fields(FIELD(icon), FIELD(featureName), FIELD(titleLabel), FIELD(featureNameTitle),
                                  FIELD(returnButton), FIELD(glowImage), FIELD(mainCanvasGroup),
                                  FIELD(tapToContinueText), FIELD(hidePlayable));
}

// The observer is optional and skipped when none is registered, while the register of open windows
// is told either way. OnPanelTransitionOut must follow with the same name to close the entry.
void SkillUnlockOverlay::OnPanelTransitionIn() {
    const std::string name(WindowName);
    if (const auto observer = CommonLocator::TryGet<IWindowObserver>()) {
        observer->OnWindowChange(WindowChange::TransitionIn, name);
    }
    WindowControllerRegister::WindowOpened(name);
}

void SkillUnlockOverlay::OnPanelTransitionOut() {
    const std::string name(WindowName);
    if (const auto observer = CommonLocator::TryGet<IWindowObserver>()) {
        observer->OnWindowChange(WindowChange::TransitionOut, name);
    }
    WindowControllerRegister::WindowClosed(name);
}

void SkillUnlockOverlay::Reset() {
    SetActive(returnButton, false);
    if (tapToContinueText) tapToContinueText->SetActive(false);
    // Unlike the feature's icon, this one starts at scale 0: there is no lock picture to show
    // first.
    Place(icon, 0, 0);
    Place(titleLabel, 0, 0);
    Place(featureNameTitle, 1, 0);
    Place(glowImage, 0, 0);
}

// Title and icon pop in together, and the button turns active after 0.2 + 0.4 = 0.6 s.
Task<> SkillUnlockOverlay::Open() {
    const Ref<SkillUnlockOverlay> self(this);
    PopIn(titleLabel);
    PopIn(icon);
    if (featureNameTitle) Tweens::Fade(featureNameTitle, 1.f, 0.2f);
    co_await ScaledDelaySeconds(0.2f);
    co_await GlowIn(glowImage);
    SetActive(returnButton, true);
}

Task<> SkillUnlockOverlay::WaitForButtonClick() {
    const Ref<SkillUnlockOverlay> self(this);
    co_await WaitForTap(returnButton, tapToContinueText, &tapped);
}

Task<> SkillUnlockOverlay::Play(UnlockableAbilityData ability) {
    const Ref<SkillUnlockOverlay> self(this);
    OnPanelTransitionIn();
    data = std::move(ability);
    // Runs before the object turns active, so the last skill's widgets do not show for a frame.
    Reset();
    GetSceneObject()->SetActive(true);
    if (mainCanvasGroup) co_await Tweens::Fade(mainCanvasGroup, 1.f, 0.3f).From(0.f).ToTask();
    // Just the first ability of the tree is announced; at(0) throws when there is none.
    const auto& abilities = AbilityTreeDefinitionInterfaceExtension::PickAbilities(*data.abilityTreeDefinition);
    const auto skill = abilities.at(0).Get();
    if (!skill) throw InvalidOperationException("The unlocked skill tree names no skill.");
    // The icon is still at scale 0 here, so the new picture loads unseen and Open pops it in.
    if (icon) co_await icon->SetImage(skill->Icon);
    if (featureName) SetLocalized(featureName, LocalizationExtensions::ToLocalized(skill->DisplayName));
    co_await Open();
    co_await WaitForButtonClick();
    if (hidePlayable) co_await hidePlayable->Play();
    GetSceneObject()->SetActive(false);
    // Reported last, once the closing animation has ended and the object is inactive.
    OnPanelTransitionOut();
}

}  // namespace Tarnwick
