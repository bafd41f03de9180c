/*
 * Fills the tiles for artifacts, set bonuses and whole sets from the artifact API and the
 * definitions. A set tile drives the other two kinds: it takes the lowest star count among its
 * artifacts, turns that into a milestone index, hands that milestone and the next to its two bonus
 * widgets, then loads an artifact tile for each member. A star count below zero means locked, and
 * an artifact tile switches its icon material and its panels on that. Locked tiles share a single
 * grey material, while each tile remembers its own normal one.
 */
#include "screens/artifacts/ArtifactWidgets.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

/// One grey material for every locked tile, made on first need.
Ref<GraphicMaterial> SharedGreyScale(const Ref<GraphicMaterial>& grayscaleTemplate) {
    static Ref<GraphicMaterial> shared;
    // A null template leaves the material unmade, so a later tile can still supply one; once it
    // exists, templates passed in afterwards are ignored. The effect is set on a copy, which
    // leaves the template as it was.
    if (!shared && grayscaleTemplate) {
        shared = GraphicMaterial::CopyOf(grayscaleTemplate);
        shared->EffectAmount = 1;
    }
    return shared;
}

std::string Percent(float value) {
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    // The percent sign belongs to the fallback branch only, so the formatter has to bring its own.
    // Without a formatter, 5 becomes "+5.000000%".
    return "+" + (formatting ? formatting->FormatPercentageLocalized(value, false) : std::to_string(value) + "%");
}

}  // namespace

void ArtifactWidget::RarityRibbon::Describe(TypeBuilder<RarityRibbon> type) {
    type.Fields(FIELD(rarity), FIELD(sprite), FIELD(spriteColorOverride));
}

// The default icon material and the shown artifact are left out, since OnCreated and Set fill them
// at run time.
void ArtifactWidget::Describe(TypeBuilder<ArtifactWidget> type) {
    type.Base<Poolable>().Fields(FIELD(button), FIELD(icon), FIELD(rarityRibbon), FIELD(rarityGradient),
                                 FIELD(starsPanel), FIELD(stars), FIELD(artifactName), FIELD(shardProgressPanel),
                                 FIELD(shardProgressSlider), FIELD(progressLabel), FIELD(uiSettings),
                                 FIELD(rarityRibbons), FIELD(notificationAlert), FIELD(grayscaleIconMaterial),
                                 FIELD(starSprites));
}

void ArtifactWidget::OnCreated() {
    // Taken before Set can put the grey material on the icon; without it an unlocked artifact
    // could not get its normal look back on a tile that was grey.
    if (icon) defaultIconMaterial = icon->Material;
    if (button) {
        // Bound once; the handler reads OnClick and the artifact at the moment of the tap, so
        // callers can swap either without binding again.
        button->AddEventTrigger(this, [this] {
            if (OnClick && artifact) OnClick(artifact);
        });
    }
}

Task<Ref<ArtifactWidget>> ArtifactWidget::Set(Ref<IArtifact> sourceArtifact, bool showProgress,
                                              bool suppressNotification) {
    // Keeps the tile alive while the icon loads, and serves as the result on every way out.
    const Ref<ArtifactWidget> self(this);
    const auto api = CommonLocator::Get<IArtifactManagementApi>();
    // A null artifact leaves the tile as it was, including the artifact that a tap reports.
    if (!sourceArtifact) co_return self;
    SetActive(notificationAlert, !suppressNotification && api->CanLevelUp(*sourceArtifact));
    const auto progress = api->CalculateProgress(*sourceArtifact);
    if (sourceArtifact->Stars < 0) {
        if (icon) icon->Material = SharedGreyScale(grayscaleIconMaterial);
        SetActive(starsPanel, false);
        const bool shown = showProgress && progress.has_value();
        SetActive(shardProgressPanel, shown);
        if (shown) {
            const auto [owned, cost] = *progress;
            // Owning 30 of 40 fills 0.75 of the bar and 50 of 40 is capped at 1, while the label
            // still reads "50/40". A cost of zero counts as full, which also avoids the division.
            const float share = cost > 0 ? std::min(1.f, static_cast<float>(owned) / static_cast<float>(cost)) : 1.f;
            if (shardProgressSlider) shardProgressSlider->SetValue(share, Notify::No);
            if (progressLabel) progressLabel->SetText(std::to_string(owned) + "/" + std::to_string(cost));
        }
    } else {
        // Undoes what an earlier locked artifact left on the tile: the grey icon and the shard
        // panel.
        if (icon) icon->Material = defaultIconMaterial;
        SetActive(shardProgressPanel, false);
        SetActive(starsPanel, true);
        // Each image shows the completed groups of five, and the first few are one step ahead.
        // With 12 stars there are 2 groups and a rest of 2, so images 0 and 1 take sprite 3 and
        // the others sprite 2.
        const int32_t groups = sourceArtifact->Stars / 5;
        const int32_t rest = sourceArtifact->Stars % 5;
        for (size_t i = 0; i < stars.size(); ++i) {
            const size_t look = static_cast<size_t>(groups + (static_cast<int32_t>(i) < rest ? 1 : 0));
            if (stars[i] && look < starSprites.size()) stars[i]->SetSprite(starSprites[look]);
        }
    }
    // Stored before the definition is looked up, so a tap reports this artifact even when the
    // definition is missing and the name, ribbon and icon are skipped.
    artifact = sourceArtifact;
    const auto definition = sourceArtifact->Definition.GetOrDefault();
    if (!definition) co_return self;
    if (artifactName) SetLocalized(artifactName, LocalizationExtensions::ToLocalized(definition->DisplayName));
    const auto ribbon = std::ranges::find_if(
        rarityRibbons, [&](const RarityRibbon& each) { return each.rarity == definition->Rarity; });
    if (ribbon != rarityRibbons.end() && rarityRibbon) {
        rarityRibbon->SetSprite(ribbon->sprite);
        rarityRibbon->SetColor(ribbon->spriteColorOverride);
    }
    if (rarityGradient && uiSettings) rarityGradient->SetColor(uiSettings->GetTier(definition->Rarity).tierColor);
    // The only wait in this method comes last, so the name, stars and colours are in place while
    // the icon loads.
    if (icon) co_await icon->SetImage(definition->Icon.Asset2DKey);
    co_return self;
}

void RarityTagWidget::Describe(TypeBuilder<RarityTagWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(Tier));
}

void ArtifactSetBonusWidget::Describe(TypeBuilder<ArtifactSetBonusWidget> type) {
    type.Base<Poolable>().Fields(FIELD(starsVariant), FIELD(setVariant), FIELD(setLabel), FIELD(starsCounter),
                                 FIELD(attackLabel), FIELD(healthLabel), FIELD(colonLabel), FIELD(unlockedColor),
                                 FIELD(lockedColor), FIELD(starImage), FIELD(unlockedStar), FIELD(lockedStar));
}

Ref<ArtifactSetBonusWidget> ArtifactSetBonusWidget::Set(int32_t stars, int32_t starsUnlocked, float attack,
                                                        float health) {
    // A locked set passes -1 here, so even a milestone of 0 stars is shown in the locked colour.
    const bool reached = starsUnlocked >= stars;
    const Color color = reached ? unlockedColor : lockedColor;
    // Exactly one variant is visible: a requirement of zero or less stands for the set as such,
    // anything above it shows the star counter.
    SetActive(setVariant, stars <= 0);
    SetActive(starsVariant, stars > 0);
    for (const auto& label : {attackLabel, healthLabel}) {
        if (label) label->SetColor(color);
    }
    if (stars <= 0) {
        if (setLabel) setLabel->SetColor(color);
    } else {
        if (starsCounter) {
            starsCounter->SetText(std::to_string(stars));
            starsCounter->SetColor(color);
        }
        if (colonLabel) colonLabel->SetColor(color);
        if (starImage) starImage->SetSprite(reached ? unlockedStar : lockedStar);
    }
    if (attackLabel) SetLocalized(attackLabel, Percent(attack));
    if (healthLabel) SetLocalized(healthLabel, Percent(health));
    return this;
}

void ArtifactSetWidget::Describe(TypeBuilder<ArtifactSetWidget> type) {
    type.Base<Poolable>().Fields(FIELD(title), FIELD(artifactsArea), FIELD(artifactPrefab), FIELD(bonusArea),
                                 FIELD(unlockedBonusWidget), FIELD(nextBonusWidget));
}

int32_t ArtifactSetWidget::StarsUnlocked(const std::vector<Ref<IArtifact>>& artifacts) {
    // An empty set counts as locked; the check also protects the call to front() below.
    if (artifacts.empty()) return -1;
    int32_t lowest = artifacts.front() ? artifacts.front()->Stars : -1;
    // A null entry counts as locked: stars of 3 and 7 give 3, but 3, 7 and a null give -1.
    for (const auto& artifact : artifacts) lowest = std::min(lowest, artifact ? artifact->Stars : -1);
    return lowest;
}

size_t ArtifactSetWidget::ReachedMilestone(const std::vector<int32_t>& milestones, int32_t starsUnlocked) {
    size_t reached = 0;
    for (size_t i = 0; i < milestones.size(); ++i) {
        // The last match wins, so the milestones need to be in ascending order. With 0, 5 and 10,
        // a count of 7 gives index 1. A count of -1 gives 0, the same as a count of 0, so callers
        // must compare the stars themselves to tell the two apart.
        if (starsUnlocked >= milestones[i]) reached = i;
    }
    return reached;
}

Task<Ref<ArtifactSetWidget>> ArtifactSetWidget::Set(Ref<IArtifactSetDefinition> set) {
    const Ref<ArtifactSetWidget> self(this);
    // Made on the first Set and kept, so later calls load through the same loader.
    if (!artifactLoader && artifactsArea && artifactPrefab)
        artifactLoader = UIContentLoader<ArtifactWidget>(artifactsArea, artifactPrefab);
    const auto settings = CommonLocator::Get<IVersionContent>()->GetFirst<ArtifactSettingsDefinition>();
    const auto api = CommonLocator::Get<IArtifactManagementApi>();
    if (!set || !settings) co_return self;
    if (title) SetLocalized(title, LocalizationExtensions::ToLocalized(set->DisplayName));
    const auto artifacts = api->GetArtifactsFromSet(*set);
    const int32_t starsUnlocked = StarsUnlocked(artifacts);
    const size_t reached = ReachedMilestone(settings->Milestones, starsUnlocked);
    if (unlockedBonusWidget) PopulateBonusWidget(unlockedBonusWidget, reached, *set, *settings, starsUnlocked);
    // Written as an addition because size() - 1 would wrap around for an empty list. With three
    // milestones, index 2 has no next one and the second bonus widget is hidden.
    const bool hasNext = reached + 1 < settings->Milestones.size();
    if (nextBonusWidget) {
        nextBonusWidget->GetSceneObject()->SetActive(hasNext);
        if (hasNext) PopulateBonusWidget(nextBonusWidget, reached + 1, *set, *settings, starsUnlocked);
    }
    if (artifactLoader) {
        co_await artifactLoader.Load(artifacts, [](Ref<ArtifactWidget> tile, const Ref<IArtifact>& artifact) {
            // Clears any handler the tile still carries, so taps in a set do nothing. The badge is
            // suppressed as well, and shard progress is asked for only at -1 stars.
            tile->OnClick = nullptr;
            return tile->Set(artifact, artifact->Stars == -1, true);
        });
    }
    co_return self;
}

void ArtifactSetWidget::PopulateBonusWidget(const Ref<ArtifactSetBonusWidget>& widget, size_t milestone,
                                            const IArtifactSetDefinition& set,
                                            const IArtifactSettingsDefinition& settings, int32_t starsUnlocked) {
    // The milestones come from the shared settings and the bonuses from the set, so their lengths
    // can differ and the index is checked against both.
    if (milestone >= settings.Milestones.size() || milestone >= set.MilestoneBonuses.size()) return;
    const auto& bonus = set.MilestoneBonuses[milestone];
    // A missing bonus entry is shown as zero percent for both attack and health.
    widget->Set(settings.Milestones[milestone], starsUnlocked, bonus ? bonus->AttackPercents : 0,
                bonus ? bonus->HealthPercents : 0);
}

void RegisterArtifactWidgets() {
    RegisterTypes<ArtifactWidget::RarityRibbon, ArtifactWidget, RarityTagWidget, ArtifactSetBonusWidget,
                  ArtifactSetWidget>();
}

}  // namespace Tarnwick
