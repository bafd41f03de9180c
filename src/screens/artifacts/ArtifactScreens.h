// The artifact screens of the upgrade strip: the collection, every artifact as a tile that opens its detail dialog
// where it is unlocked or starred up; and the sets, each with the bonus it has reached and the next. Both hold no
// game state: they read the artifact model whenever they come in or a window over them closes.
#pragma once

#include <functional>

#include "game/widgets/UpgradesTabPanel.h"
#include "screens/artifacts/ArtifactWidgets.h"
#include "ui/elements/Dialogs.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class CanvasGroup;
}  // namespace Quorvel

namespace Tarnwick {

class BottomBarController;
class CurrencyCostWithOwnedWidget;
class IArtifactManagementApi;
class TopBarController;

struct OpenArtifactDetailEvent : AbstractEvent {
    Ref<IArtifact> artifact;
    Ref<ArtifactWidget> widget;
};
/// Declared with the collection; nothing raises it.
struct UpgradeArtifactEvent : AbstractEvent {
    Ref<IArtifact> artifact;
    Ref<ArtifactWidget> widget;
};

/// An artifact's current and next bonus and the shards for its next star, with the button that unlocks it or adds
/// the star. One level-up at a time.
class ArtifactDetailDialog final : public ADialog<class ArtifactDetailDialogData> {
public:
    static constexpr const char* STAR_UP = "UI/Buttons/StarUp";
    static constexpr const char* UNLOCK = "UI/Unlock";

    static void Describe(TypeBuilder<ArtifactDetailDialog> type);

    Task<> Populate();
    Task<> LevelUp();
    /// Fades out and hands the dialog back through the manager's close callback, which returns it to the pool once.
    Task<> Hide();

protected:
    void OnCreated() override;
    Task<> OnShow(Ref<ArtifactDetailDialogData> data) override;

private:
    Task<> Upgrade();

    Ref<ArtifactWidget> artifactWidget;
    Ref<UIButton> levelUpButton;
    Ref<UIButton> closeButton;
    Ref<UIButton> infoButton;
    Ref<Label> buttonLabel;
    Ref<Label> nameLabel;
    Ref<Label> currentHealthLabel;
    Ref<Label> currentAttackLabel;
    Ref<Label> upgradedHealthLabel;
    Ref<Label> upgradedAttackLabel;
    Ref<Label> rarityLabel;
    Ref<UISettings> uiSettings;
    Ref<CanvasGroup> canvasGroup;
    /// The shade behind the dialog, which fades with it.
    Ref<CanvasGroup> tapShadow;
    Ref<Transform> content;
    Ref<CurrencyCostWithOwnedWidget> ShardLabel;
    std::vector<Ref<SceneObject>> upgradedStats;
    Ref<IArtifact> artifact;
    Ref<IArtifactManagementApi> artifactsApi;
    Ref<ArtifactDetailDialogData> dialogData;
    AsyncBlock block;
};

class ArtifactDetailDialogData final : public ADialogData {
public:
    explicit ArtifactDetailDialogData(Ref<IArtifact> artifact) : Artifact(std::move(artifact)) {
        DialogAssetKey = "ArtifactDetailWindow";
    }

    Ref<IArtifact> Artifact;
    /// With the artifact as the level-up left it.
    std::function<void(Ref<IArtifact>)> UpdateAction;
};

class ArtifactCollectionView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ArtifactCollectionView> type);

    Ref<TopBarController> TopBar;
    Ref<UpgradesTabPanel> TabPanel;
    Ref<ArtifactWidget> ArtifactWidgetPrefab;
    Ref<Transform> ArtifactArea;
    Ref<Poolable> RowBg;
    Ref<Transform> RowBgParent;
    Ref<CanvasGroup> ContentCanvasGroup;
};

class ArtifactCollectionViewController final : public AWindowViewController<ArtifactCollectionView> {
public:
    std::string OnGetViewKey() const override { return "ArtifactCollectionView"; }

    void InitCommonElements(const Ref<IDisplayableSwitcher>& switcher, Ref<BottomBarController> bottomBar);
    Task<> OnFocusGain();
    void CheckNotifications();
    /// Every artifact, by rarity and then id, on a grid of rows of four.
    Task<> Populate();
    static Task<Ref<ArtifactWidget>> UpdateWidget(Ref<ArtifactWidget> widget, Ref<IArtifact> artifact);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    UIContentLoader<ArtifactWidget> loader;
    UIContentLoader<Poolable> rowLoader;
    Ref<IArtifactManagementApi> artifactApi;
    Ref<BottomBarController> bottomBarController;
};

class ArtifactCollectionState final : public ExtendedDisplayable<ArtifactCollectionViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    void OpenArtifactDetail(const OpenArtifactDetailEvent& event);

    Ref<IArtifactManagementApi> artifactManagementApi;
};

class ArtifactSetsView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ArtifactSetsView> type);

    Ref<TopBarController> TopBar;
    Ref<UpgradesTabPanel> TabPanel;
    Ref<Transform> ArtifactSetArea;
    Ref<ArtifactSetWidget> ArtifactSetWidgetPrefab;
};

class ArtifactSetsViewController final : public AWindowViewController<ArtifactSetsView> {
public:
    std::string OnGetViewKey() const override { return "ArtifactSetsView"; }

    void InitCommonElements(const Ref<IDisplayableSwitcher>& switcher);
    Task<> OnFocusGain();
    /// The sets by their display order.
    Task<> Populate();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    UIContentLoader<ArtifactSetWidget> loader;
};

class ArtifactSetsState final : public ExtendedDisplayable<ArtifactSetsViewController> {
protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;
};

void RegisterArtifactScreens();

}  // namespace Tarnwick
