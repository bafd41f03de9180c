// The enemy window of the library: the demon's name, portrait and bars, its variants, one picture for each chapter
// whose waves field it, and its bounty: the kills towards the next level, the damage bonus reached, one star for each
// level claimed and the claim button. It reads the player's record afresh at every filling and claims through the
// data library's client model.
#pragma once

#include <string>
#include <vector>

#include "game/widgets/PurchaseEffect.h"
#include "screens/library/LibraryEvents.h"
#include "screens/library/LibraryWidgets.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class CanvasGroup;
class IVersionContent;
class ITextsApi;
class Label;
class ScrollView;
class Slider;
}  // namespace Quorvel

namespace Tarnwick {

class IDataLibraryApi;
class IconProgressBarVisual;
struct ChapterProgressionDefinition;
struct CollectLibraryRewardResult;
struct ElementalDungeonModel;
struct AStageWaveDefinition;

/// A chapter's or a variant's picture.
class LibraryStageIcon final : public Poolable {
public:
    static void Describe(TypeBuilder<LibraryStageIcon> type);

    Ref<UIAddressableImage> image;
};

class LibraryEnemyDetailWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<LibraryEnemyDetailWindowView> type);

    Ref<UIButton> CloseButton;
    Ref<CanvasGroup> CanvasGroup;
    Ref<Transform> Content;
    Ref<Label> Title;
    Ref<Label> Description;
    Ref<UIAddressableImage> MainImage;
    Ref<Slider> AttackSlider;
    Ref<Slider> HealthSlider;
    Ref<Slider> SpeedSlider;
    Ref<SceneObject> SpecialAttackBlock;
    Ref<Label> SpecialAttackLabel;
    Ref<LibraryStageIcon> StageIconPrefab;
    Ref<SceneObject> VariantBlock;
    Ref<Transform> VariantContentArea;
    Ref<ScrollView> VariantScrollView;
    Ref<Transform> StageContentArea;
    Ref<ScrollView> StageScrollView;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
    Ref<BountyStarsWidget> BountyStars;
    Ref<SceneObject> BountyProgressGroup;
    Ref<IconProgressBarVisual> BountyProgressBar;
    Ref<Label> BountyHintText;
    Ref<SceneObject> BountyFinishedGroup;
    Ref<Label> BountyTotalKills;
    Ref<UIAddressableImage> BountyEnemyImage;
    Ref<Label> BountyBonusDescription;
    Ref<Label> BountyBonusNumbers;
    Ref<SceneObject> BountyButtonGroup;
    Ref<UIButton> BountyClaimButton;
    Ref<Image> BountyRewardBackgroundColor;
    Color BountyNotClaimableBackgroundColor = Color::White;
    Color BountyClaimableBackgroundColor = Color::White;

protected:
    void OnCreated() override;
};

class LibraryEnemyDetailWindowController final : public AWindowViewController<LibraryEnemyDetailWindowView> {
public:
    std::string OnGetViewKey() const override { return "LibraryEnemyDetailView"; }

    Task<> Populate(Ref<ILibraryRecordDefinition> definition);
    Task<> PopulateBounties(Ref<ILibraryRecordDefinition> definition, Ref<LibraryRecordEnemy> enemy,
                            std::string enemyName);
    Task<> PopulateStageAppearance(std::vector<int64_t> enemyIds);
    std::vector<std::pair<Ref<ElementalDungeonModel>, Ref<ChapterProgressionDefinition>>> GetDungeonProgressions()
        const;
    /// One key for each chapter whose waves field any of the enemies: its picture while reached, else the lock.
    static std::vector<std::string> GenerateStageIconsForEnemies(const std::vector<int64_t>& enemyIds,
                                                                 const ChapterProgressionDefinition& progression,
                                                                 int32_t unlockedChapters,
                                                                 const IVersionContent& versionContent);
    static bool AreEnemiesInWave(const std::vector<int64_t>& enemyIds, const AStageWaveDefinition* wave);
    Task<> AnimateRewardCollection(Ref<CollectAnimationParameters> parameters, Ref<UIButton> source,
                                   Ref<CollectLibraryRewardResult> result);
    /// The record that the window shows; none until the transition in has filled it.
    const Ref<ILibraryRecordDefinition>& Shown() const { return shown; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    UIContentLoader<LibraryStageIcon> stageIconLoader;
    UIContentLoader<LibraryStageIcon> familyIconLoader;
    Ref<IDataLibraryApi> dataLibraryApi;
    Ref<ITextsApi> textsApi;
    Ref<IVersionContent> versionContent;
    Ref<ILibraryRecordDefinition> shown;
};

class LibraryEnemyDetailWindow final : public ExtendedDisplayable<LibraryEnemyDetailWindowController> {
public:
    LibraryEnemyDetailWindow();

    Task<> OnClaimBountyReward(ClaimBountyEvent event);
    void LogBountyClaimedAnalytics(const CollectLibraryRewardResult& result, const Ref<ILibraryRecord>& record) const;

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;

private:
    Task<> Claim(ClaimBountyEvent event);

    Ref<ILibraryRecordDefinition> definition;
    Ref<IDataLibraryApi> dataLibraryApi;
    AsyncBlock block;
    Ref<CollectAnimationParameters> collectParameters;
};

/// The damage multiplier of a record in percent: 100 plus the bonus of the levels claimed.
float TotalDamageBonus(const IBountyTableDefinition& table, int32_t claimedLevels);

void RegisterLibraryEnemyDetailWindow();

}  // namespace Tarnwick
