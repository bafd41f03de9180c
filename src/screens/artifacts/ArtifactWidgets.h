// The tiles of the artifact screens: one artifact with its rarity, its stars or, while it is locked, a grey icon and
// the shards gathered towards it; and one set with its artifacts and the bonus it has reached and the next.
#pragma once

#include <functional>
#include <vector>

#include "data/assets/Poolable.h"
#include "game/widgets/UISettings.h"
#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class GraphicMaterial;
class Slider;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

class ArtifactWidget final : public Poolable {
public:
    struct RarityRibbon {
        ItemTier rarity{};
        Ref<Sprite> sprite;
        Color spriteColorOverride{1, 1, 1, 1};

        static void Describe(TypeBuilder<RarityRibbon> type);
    };

    static void Describe(TypeBuilder<ArtifactWidget> type);

    /// The shard progress shows only for a locked artifact and when asked; the badge, unless suppressed, when the
    /// player can unlock the artifact or add a star.
    Task<Ref<ArtifactWidget>> Set(Ref<IArtifact> sourceArtifact, bool showProgress, bool suppressNotification);

    /// What a tap does; none ignores taps. Callers replace it.
    std::function<void(Ref<IArtifact>)> OnClick;
    const Ref<IArtifact>& Artifact() const { return artifact; }

private:
    void OnCreated() override;

    Ref<UIButton> button;
    Ref<UIAddressableImage> icon;
    Ref<Image> rarityRibbon;
    Ref<Image> rarityGradient;
    Ref<SceneObject> starsPanel;
    std::vector<Ref<Image>> stars;
    Ref<Label> artifactName;
    Ref<SceneObject> shardProgressPanel;
    Ref<Slider> shardProgressSlider;
    Ref<Label> progressLabel;
    Ref<UISettings> uiSettings;
    std::vector<RarityRibbon> rarityRibbons;
    Ref<SceneObject> notificationAlert;
    Ref<GraphicMaterial> grayscaleIconMaterial;
    Ref<GraphicMaterial> defaultIconMaterial;
    /// Index = the number of completed groups of five stars.
    std::vector<Ref<Sprite>> starSprites;
    Ref<IArtifact> artifact;
};

/// Marks a layout's rarity; nothing reads it.
class RarityTagWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<RarityTagWidget> type);

    ItemTier Tier{};
};

/// One milestone of a set: the stars it needs (or the set as such), and its attack and health percents, coloured by
/// whether it is reached.
class ArtifactSetBonusWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<ArtifactSetBonusWidget> type);

    Ref<ArtifactSetBonusWidget> Set(int32_t stars, int32_t starsUnlocked, float attack, float health);

private:
    Ref<SceneObject> starsVariant;
    Ref<SceneObject> setVariant;
    Ref<Label> setLabel;
    Ref<Label> starsCounter;
    Ref<Label> attackLabel;
    Ref<Label> healthLabel;
    Ref<Label> colonLabel;
    Color unlockedColor{1, 1, 1, 1};
    Color lockedColor{1, 1, 1, 0.5f};
    Ref<Image> starImage;
    Ref<Sprite> unlockedStar;
    Ref<Sprite> lockedStar;
};

/// One set: its name, its artifacts, the milestone its least starred artifact has reached, and the next one.
class ArtifactSetWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<ArtifactSetWidget> type);

    Task<Ref<ArtifactSetWidget>> Set(Ref<IArtifactSetDefinition> set);
    /// The lowest star count among the artifacts, -1 while any is locked.
    static int32_t StarsUnlocked(const std::vector<Ref<IArtifact>>& artifacts);
    /// The index of the last milestone reached, 0 when none is.
    static size_t ReachedMilestone(const std::vector<int32_t>& milestones, int32_t starsUnlocked);

private:
    void PopulateBonusWidget(const Ref<ArtifactSetBonusWidget>& widget, size_t milestone,
                             const IArtifactSetDefinition& set, const IArtifactSettingsDefinition& settings,
                             int32_t starsUnlocked);

    Ref<Label> title;
    Ref<Transform> artifactsArea;
    Ref<ArtifactWidget> artifactPrefab;
    Ref<Transform> bonusArea;
    Ref<ArtifactSetBonusWidget> unlockedBonusWidget;
    Ref<ArtifactSetBonusWidget> nextBonusWidget;
    UIContentLoader<ArtifactWidget> artifactLoader;
};

void RegisterArtifactWidgets();

}  // namespace Tarnwick
