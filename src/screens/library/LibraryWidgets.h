// The small widgets of the library: the tile of one record on the library screen, the row of bounty stars of the
// enemy window, and one ability upgrade line of the skill window. All are pooled and reused; each shows exactly what
// its last Set gave it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/Poolable.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "platform/render/NameHash.h"
#include "runtime/Task.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {
class Animator;
class CanvasGroup;
class Image;
class Label;
class Sprite;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

struct CollectLibraryRewardResult;

/// A locked tile for an Unknown record, a glowing tile for one whose unlock reward waits, and the record's icon, with
/// a dot while something is to be claimed, for an Unlocked one. Only Reward and Unlocked tiles take a tap.
class LibraryRecordWidget final : public Poolable {
public:
    using ClickHandler = std::function<void(Ref<LibraryRecordWidget>)>;

    static void Describe(TypeBuilder<LibraryRecordWidget> type);

    /// A failure is logged with the record's name and passed on.
    Task<Ref<LibraryRecordWidget>> Set(Ref<ILibraryRecordDefinition> definition, LibraryRecordState state,
                                       ClickHandler onClickAction, bool showNotification);
    /// Starts the reward decoration's animation at a random moment within the delay.
    Task<> SetAnimatorActiveDelayed(float maxDelaySeconds);

    LibraryRecordState RecordState() const { return recordState; }
    void Tap();

    Ref<ILibraryRecordDefinition> Definition;

private:
    void OnCreated() override;
    Task<> ShowState(bool showNotification);
    Task<> ShowUnlocked(bool showNotification);
    void ShowReward();
    void ShowUnknown();

    NameHash startRewardAnimationKey{"Start"};
    Ref<UIAddressableImage> icon;
    Ref<Sprite> rewardSpriteBackground;
    Ref<UIButton> button;
    Ref<Image> lockImage;
    Ref<SceneObject> rewardGroup;
    Ref<Animator> rewardGroupAnimator;
    Ref<SceneObject> notificationIcon;
    LibraryRecordState recordState = LibraryRecordState::Unknown;
    ClickHandler clickHandler;
};

/// One star for each bounty level: the claimed ones filled, the rest empty.
class BountyStarsWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<BountyStarsWidget> type);

    Task<> ShowStars(int32_t number);

private:
    std::vector<Ref<UIAddressableImage>> stars;
    std::string shownStarAddressable;
    std::string hiddenStarAddressable;
};

/// An upgrade that a skill can take in battle: its icon and what it does.
class LibraryAbilityDescriptionWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<LibraryAbilityDescriptionWidget> type);

    Task<Ref<LibraryAbilityDescriptionWidget>> Set(Ref<ILibraryAbilityUpgradeDefinition> upgradeDetail);

private:
    Ref<Label> description;
    Ref<UIAddressableImage> abilityIcon;
};

/// The key of a record's icon: the primary ability's icon for a skill, the portrait for an enemy. Empty, with the
/// error logged, when there is none.
std::string RecordIconKey(const ILibraryRecordDefinition& definition);

/// The category of a currency in the analytics: "soft" for gold, "hard" for gems, else "unknown".
std::string CurrencyCategory(int64_t currencyId);

/// Logs the first currency of a record's claimed reward, with what the wallet now holds of it.
void LogLibraryReward(const CollectLibraryRewardResult& result, const Ref<ILibraryRecord>& record);

/// The picture of a chapter or an evolution that the player has not reached.
inline constexpr std::string_view LibraryLockImage = "LockImage";

/// How a detail window opens over the library: its content grows from nothing while it fades in. Either part may be
/// missing.
Task<> AppearDetailWindow(Ref<Transform> content, Ref<CanvasGroup> group);
/// And how it closes: it shrinks a little while it fades out.
Task<> DisappearDetailWindow(Ref<Transform> content, Ref<CanvasGroup> group);

void RegisterLibraryWidgets();

}  // namespace Tarnwick
