// The library: the player's collection of skill and enemy records, as a grid of tiles in two tabs, each in groups by
// kind. A tap on a record whose unlock reward waits collects it, with the currencies flying into the top bar; a tap on
// an unlocked record opens its detail window. The screen holds no game state: the records come from the data library's
// client model, the definitions from the game data, afresh on every entry and after every collection.
#pragma once

#include <map>
#include <vector>

#include "game/widgets/PurchaseEffect.h"
#include "screens/library/LibraryEvents.h"
#include "screens/library/LibraryWidgets.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class IVersionContent;
}

namespace Tarnwick {

class IDataLibraryApi;
class TwoStateWidget;
struct CollectLibraryRewardResult;

class LibraryView final : public AWindowView {
public:
    static void Describe(TypeBuilder<LibraryView> type);

    Ref<TopBarController> TopBar;
    Ref<UIButton> SkillsTabButton;
    Ref<SceneObject> SkillsTab;
    Ref<Transform> WeaponGroupArea;
    Ref<Transform> MinionsGroupArea;
    Ref<Transform> HexGroupArea;
    Ref<Transform> PassivesGroupArea;
    Ref<Transform> EvolutionsGroupArea;
    Ref<UIButton> EnemiesTabButton;
    Ref<SceneObject> EnemiesTab;
    Ref<Transform> EnemiesArea;
    Ref<Transform> ElitesArea;
    Ref<Transform> BossesArea;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
    Ref<LibraryRecordWidget> RecordWidgetPrefab;
};

class LibraryViewController final : public AWindowViewController<LibraryView> {
public:
    enum class LibraryTab { Skills = 0, Enemies = 1 };

    using RecordEntry = std::pair<Ref<ILibraryRecordDefinition>, LibraryRecordState>;
    using RecordList = std::vector<RecordEntry>;

    std::string OnGetViewKey() const override { return "LibraryView"; }

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) const;
    Task<> PopulateTopBar();
    /// Reads the definitions and the player's record states afresh.
    void PrepareData();
    /// Fills the groups of the current tab from the prepared lists.
    Task<> Populate();
    Task<> SwitchTab(LibraryTab tab);
    void UpdateTabs();
    void OpenRecord(Ref<LibraryRecordWidget> widget);
    void UpdateNotifications();
    Ref<CollectAnimationParameters> GetCollectAnimationParameters() const;
    /// Redraws the tiles with the top bar held at the amounts from before, then lets the currencies fly into it.
    Task<> AnimateRewardCollection(Ref<LibraryRecordWidget> widget, Ref<CollectLibraryRewardResult> result);

    LibraryTab CurrentTab() const { return currentTab; }
    const std::map<LibrarySkillType, RecordList>& SkillRecords() const { return skillRecords; }
    const std::map<LibraryEnemyType, RecordList>& EnemyRecords() const { return enemyRecords; }

    /// The visible definitions of one kind, by display order, with the player's state of each.
    RecordList FilterSkill(LibrarySkillType type, const std::vector<Ref<ILibraryRecordDefinition>>& definitions) const;
    RecordList FilterEnemy(LibraryEnemyType type, const std::vector<Ref<ILibraryRecordDefinition>>& definitions) const;
    LibraryRecordState GetLibraryRecordState(const ILibraryRecordDefinition& definition) const;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    RecordList WithStates(std::vector<Ref<ILibraryRecordDefinition>> kept) const;

    std::map<LibrarySkillType, UIContentLoader<LibraryRecordWidget>> skillLoaders;
    std::map<LibraryEnemyType, UIContentLoader<LibraryRecordWidget>> enemyLoaders;
    Ref<IVersionContent> versionContent;
    Ref<IDataLibraryApi> libraryApi;
    std::map<LibrarySkillType, RecordList> skillRecords;
    std::map<LibraryEnemyType, RecordList> enemyRecords;
    LibraryTab currentTab = LibraryTab::Skills;
    std::vector<LibraryEnemyType> enemyTypes;
    std::vector<LibrarySkillType> skillTypes;
};

class LibraryState final : public ExtendedDisplayable<LibraryViewController> {
public:
    Task<> OpenLibraryDetailHandler(OpenLibraryDetailEvent event);
    /// Reports the first currency of an unlock reward.
    void LogUnlockAnalytics(const CollectLibraryRewardResult& result, const Ref<ILibraryRecord>& record) const;
    const Ref<LibraryViewController>& Controller() const { return viewController; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    Task<> HandleRecordTap(Ref<ILibraryRecordDefinition> definition, Ref<LibraryRecordWidget> widget);
    void OpenDetailWindow(const Ref<ILibraryRecordDefinition>& definition);

    Ref<IDataLibraryApi> libraryApi;
    AsyncBlock block;
};

void RegisterLibraryScreen();

}  // namespace Tarnwick
