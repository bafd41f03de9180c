/*
 * Fills and runs a window about one enemy of the library: its pictures and scales, the chapters it
 * turns up in, and the bounty levels its kills count towards. The controller builds the view and
 * the window handles claims; both read the same OpenEnemyDetailEvent from the transition. A tap on
 * the claim button travels as a ClaimBountyEvent from the controller to the window, which collects
 * the reward through the data library API, starts the reward animation and has the controller
 * populate the view again. Populate relies on the services and icon loaders that the controller's
 * OnTransitionIn sets first.
 */
#include "screens/library/LibraryEnemyDetailWindow.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/redirections/GameRedirections.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/Redirections.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// A linear search is enough here: the list holds one id, or one for each variant of the shown
// enemy.
bool Contains(const std::vector<int64_t>& ids, int64_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

/// What goes wrong while the view is filled is reported under the controller, which fills it, and not under this file,
/// which holds the window as well.
constexpr LogSite ControllerSite(const char* member = __builtin_FUNCTION()) {
    // The default argument is evaluated where the call stands, so the entry names the calling
    // method without it being passed by hand.
    return {member, "LibraryEnemyDetailWindowController"};
}

}  // namespace

// Turns a bonus fraction into a percentage of the base damage, where no bonus counts as 100. If
// GetBonusDamage gave 0.25 for the claimed levels, the result would be (0.25 + 1) * 100 = 125.
float TotalDamageBonus(const IBountyTableDefinition& table, int32_t claimedLevels) {
    return (BountyTableDefinitionExtensions::GetBonusDamage(table, claimedLevels) + 1.f) * 100.f;
}

void LibraryStageIcon::Describe(TypeBuilder<LibraryStageIcon> type) {
    type.Base<Poolable>().Fields(FIELD(image));
}

// The sliders, the scroll views, the main image, the claim button and the bounty's bar, hint,
// picture, background and stars may stay unset in a layout: the code that fills them skips a null
// one.
void LibraryEnemyDetailWindowView::Describe(TypeBuilder<LibraryEnemyDetailWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(CloseButton), FIELD(CanvasGroup), FIELD(Content), FIELD(Title), FIELD(Description), FIELD(MainImage),
        FIELD(AttackSlider), FIELD(HealthSlider), FIELD(SpeedSlider), FIELD(SpecialAttackBlock),
        FIELD(SpecialAttackLabel), FIELD(StageIconPrefab), FIELD(VariantBlock), FIELD(VariantContentArea),
        FIELD(VariantScrollView), FIELD(StageContentArea), FIELD(StageScrollView), FIELD(CollectionEffects),
        FIELD(BountyStars), FIELD(BountyProgressGroup), FIELD(BountyProgressBar), FIELD(BountyHintText),
        FIELD(BountyFinishedGroup), FIELD(BountyTotalKills), FIELD(BountyEnemyImage), FIELD(BountyBonusDescription),
        FIELD(BountyBonusNumbers), FIELD(BountyButtonGroup), FIELD(BountyClaimButton),
        FIELD(BountyRewardBackgroundColor), FIELD(BountyNotClaimableBackgroundColor),
        FIELD(BountyClaimableBackgroundColor));
}

void LibraryEnemyDetailWindowView::OnCreated() {
    AWindowView::OnCreated();
    // Starts fully transparent, before OnTransitionIn hands the same canvas group to
    // AppearDetailWindow.
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

Task<> LibraryEnemyDetailWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    // A coroutine keeps only a bare this pointer. The reference in its frame keeps the controller
    // alive over each co_await, even if its other owners let go; the other coroutines here do the
    // same.
    const Ref<LibraryEnemyDetailWindowController> self(this);
    const auto view = View();
    // Both loaders below get this one prefab as their template. Switched off, the template itself
    // does not show as an icon.
    if (view->StageIconPrefab) view->StageIconPrefab->GetSceneObject()->SetActive(false);
    stageIconLoader = UIContentLoader<LibraryStageIcon>(view->StageContentArea, view->StageIconPrefab);
    familyIconLoader = UIContentLoader<LibraryStageIcon>(view->VariantContentArea, view->StageIconPrefab);
    // Populate and its helpers use these three without a null check, so they have to be set before
    // it is called.
    dataLibraryApi = CommonLocator::Get<IDataLibraryApi>();
    textsApi = CommonLocator::Get<ITextsApi>();
    versionContent = CommonLocator::Get<IVersionContent>();

    co_await WindowControllerBase::OnTransitionIn(info);
    FireOnTap(view->CloseButton, GoBackEvent{});
    if (view->BountyClaimButton) {
        // The view is looked up when the tap comes and not captured, so the trigger does not hold
        // on to it. The button goes along in the event because the reward animation starts from
        // it.
        view->BountyClaimButton->AddEventTrigger(this, [this] {
            ClaimBountyEvent event;
            if (HasView()) event.ClaimButton = View()->BountyClaimButton;
            eventBuilder->FireEvent(event);
        });
    }
    // Without a transition info, event or definition nothing is filled in, but the window still
    // opens with its close button wired.
    const auto data = info ? info->GetData<OpenEnemyDetailEvent>() : nullptr;
    // Awaited before Show, so the content is in place when the window starts to appear.
    if (data && data->LibraryRecordDefinition) co_await Populate(data->LibraryRecordDefinition);

    co_await view->Show();
    co_await AppearDetailWindow(view->Content, view->CanvasGroup);
    TransitionInFinished();
}

Task<> LibraryEnemyDetailWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<LibraryEnemyDetailWindowController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    if (!HasView()) co_return;
    const auto view = View();
    // Claim starts the reward animation without waiting for it, so effects may still be playing
    // when the window closes. They are reset before the content disappears.
    for (const auto& effect : view->CollectionEffects) {
        if (effect) effect->Reset();
    }
    co_await DisappearDetailWindow(view->Content, view->CanvasGroup);
    co_await view->Hide();
}

// Runs on opening and again after each successful claim, then on a view that is already filled.
// That is why the optional blocks are set both ways, on and off, instead of only being switched
// on. The pictures, the chapter icons and the bounty are gathered as tasks and awaited together at
// the end.
Task<> LibraryEnemyDetailWindowController::Populate(Ref<ILibraryRecordDefinition> definition) {
    const Ref<LibraryEnemyDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!view || !definition) co_return;
    // Claim compares this with the window's own definition, so a reward is collected only for the
    // record that the view was last filled with.
    shown = definition;
    SetLocalizedIfPresent(view->Description, LocalizationExtensions::ToLocalized(definition->Description));
    // A record with data of another kind gets its description only: the main image is hidden, and
    // the title, chapters and bounty are not touched.
    const auto enemy = As<LibraryRecordEnemy>(definition->Data);
    if (!enemy) {
        Log::Error("Unsupported library record type used for LibraryEnemyDetailWindow", {}, {}, ControllerSite());
        if (view->MainImage) view->MainImage->GetSceneObject()->SetActive(false);
        co_return;
    }
    // The title falls back on the name that players read, never on the definition's own.
    const auto main = enemy->Enemy.GetOrDefault();
    // The record's own display name wins if it is not blank, then the enemy's. If the enemy cannot
    // be resolved either, the key is empty, and the title becomes empty without a text lookup.
    const std::string nameKey = !Text::IsBlank(definition->OptionalDisplayName) ? definition->OptionalDisplayName
                                : main                                          ? main->DisplayName
                                                                                : std::string();
    const std::string name = nameKey.empty() ? std::string() : LocalizationExtensions::ToLocalized(nameKey);
    SetLocalizedIfPresent(view->Title, name);

    std::vector<Task<>> tasks;
    if (view->MainImage) {
        tasks.push_back(view->MainImage->SetImage(enemy->EnemyIcon.Asset2DKey));
        view->MainImage->GetSceneObject()->SetActive(true);
    }
    // A blank attack type hides the block and also empties its label, so no earlier text stays
    // behind.
    const bool special = !Text::IsBlank(enemy->AttackType);
    SetActive(view->SpecialAttackBlock, special);
    if (view->AttackSlider) view->AttackSlider->SetValue(enemy->AttackScale);
    if (view->HealthSlider) view->HealthSlider->SetValue(enemy->HealthScale);
    if (view->SpeedSlider) view->SpeedSlider->SetValue(enemy->SpeedScale);
    SetLocalizedIfPresent(view->SpecialAttackLabel,
                          special ? LocalizationExtensions::ToLocalized(enemy->AttackType) : std::string());

    // With variants, the chapter search uses the ids in this list and not the main enemy's id;
    // without them it uses the main enemy alone.
    if (enemy->Enemies && !enemy->Enemies->empty()) {
        SetActive(view->VariantBlock, true);
        std::vector<std::string> icons;
        std::vector<int64_t> ids;
        for (const auto& variant : *enemy->Enemies) {
            // Added before the definition is looked up, so a variant without a definition or an
            // icon still counts in the chapter search. Three variants of which one has no icon
            // give three ids and two icons.
            ids.push_back(variant.DefinitionId);
            const auto found = variant.GetOrDefault();
            if (found && !found->EnemyIcon.Asset2DKey.empty()) icons.push_back(found->EnemyIcon.Asset2DKey);
        }
        // An icon without an image has nothing to load and counts as done at once.
        tasks.push_back(familyIconLoader.Load(icons, [](Ref<LibraryStageIcon> icon, const std::string& key) {
            return icon->image ? icon->image->SetImage(key) : CompletedTask();
        }));
        tasks.push_back(PopulateStageAppearance(std::move(ids)));
    } else {
        SetActive(view->VariantBlock, false);
        tasks.push_back(PopulateStageAppearance({enemy->Enemy.DefinitionId}));
    }
    if (view->StageScrollView) view->StageScrollView->SetVerticalPosition(1);
    if (view->VariantScrollView) view->VariantScrollView->SetVerticalPosition(1);
    tasks.push_back(PopulateBounties(definition, enemy, name));
    co_await WhenAll(std::move(tasks));
}

// Shows either the next bounty level with its progress or, when no level is left, the finished
// state. If the record or the bounty table is missing, that is logged and the bounty part of the
// view stays as it was. The parameters are taken by value because the coroutine can outlive the
// caller's variables.
Task<> LibraryEnemyDetailWindowController::PopulateBounties(Ref<ILibraryRecordDefinition> definition,
                                                            Ref<LibraryRecordEnemy> enemy, std::string enemyName) {
    const Ref<LibraryEnemyDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!view) co_return;
    Ref<ILibraryRecord> record;
    if (!dataLibraryApi->TryGetWithDefinition(*definition, record) || !record) {
        Log::Error(Format("Library record with definition id {0} doesn't exist", definition->Id), {}, {},
                   ControllerSite());
        co_return;
    }
    const auto table = definition->BountyReward.GetOrDefault();
    if (!table) {
        Log::Error("Bounty definition table for the library record definition " + definition->Name + " doesn't exist",
                   {}, {}, ControllerSite());
        co_return;
    }
    // The number of claimed levels is also the index of the next one. With three levels, 2 claimed
    // leads to Levels[2], the last one, and 3 claimed leads to the finished state.
    const int32_t claimed = record->ClaimedBountyLevel;
    const float totalBonus = TotalDamageBonus(*table, claimed);
    bool claimable = false;
    const std::string rewardLine =
        textsApi->GetText("UI/States/Library/EnemyDetail/RewardText", {{"enemy", enemyName}});

    // The sign is tested before the cast, since a negative number would turn into a huge size_t. A
    // negative level therefore ends in the finished branch.
    if (claimed >= 0 && static_cast<size_t>(claimed) < table->Levels.size()) {
        const BountyDefinition& level = table->Levels[static_cast<size_t>(claimed)];
        const int64_t required = level.RequiredCount;
        // The counter is compared as a whole, with nothing taken off for levels claimed earlier,
        // so RequiredCount works as a running total.
        claimable = record->RecordCounter >= required;
        // Capped at the goal so that the bar does not run past its end: 130 kills with 100
        // required show as 100, while 40 show as 40 and the text reads 40/100.
        const float shownKills = static_cast<float>(std::min(record->RecordCounter, required));
        if (const auto bar = view->BountyProgressBar) {
            bar->SetMaxValue(static_cast<float>(required));
            bar->SetValue(shownKills, false);
            if (const auto& counter = bar->CounterText()) {
                counter->SetText(claimable ? textsApi->GetText("UI/Labels/Completed")
                                           : Format("{0}/{1}", std::min(record->RecordCounter, required), required));
            }
        }
        SetActive(view->BountyButtonGroup, claimable);
        if (view->BountyHintText) {
            view->BountyHintText->GetSceneObject()->SetActive(true);
            SetLocalizedIfPresent(view->BountyHintText,
                                  textsApi->GetText("UI/States/Library/EnemyDetail/HintText",
                                                    {{"count", Format("{0}", required)}, {"enemy", enemyName}}));
        }
        // The total covers the claimed levels only, so reaching the goal changes the wording but
        // not that number; it is the claim that moves it. The next level's bonus is passed on as
        // the table gives it, without the conversion that the total went through.
        const char* numbersKey = claimable ? "Library/LibraryEnemyDetailView/BountyBonusClaimable"
                                           : "Library/LibraryEnemyDetailView/BountyBonusNotClaimable";
        SetLocalizedIfPresent(
            view->BountyBonusNumbers,
            textsApi->GetText(numbersKey, {{"totalDamageBonus", Format("{0:N0}", totalBonus)},
                                           {"nextLevelBonus", Format("{0:N0}", level.CumulativeDamageBonus)}}));
        // The sentence is the same in both cases; the colour tag is put around it only while the
        // goal is not reached.
        SetLocalizedIfPresent(view->BountyBonusDescription,
                              claimable ? rewardLine : "<color=#5780C7>" + rewardLine + "</color>");
        SetActive(view->BountyProgressGroup, true);
        SetActive(view->BountyFinishedGroup, false);
    } else {
        // The finished state shows the real counter, not capped at a goal as in the progress bar.
        SetLocalizedIfPresent(view->BountyTotalKills, Format("{0:N0}", record->RecordCounter));
        SetLocalizedIfPresent(view->BountyBonusNumbers, Format("{0}%", totalBonus));
        SetLocalizedIfPresent(view->BountyBonusDescription, rewardLine);
        SetActive(view->BountyButtonGroup, false);
        SetActive(view->BountyProgressGroup, false);
        SetActive(view->BountyFinishedGroup, true);
    }
    if (view->BountyEnemyImage) co_await view->BountyEnemyImage->SetImage(enemy->EnemyIcon.Asset2DKey);
    // Set only after the enemy picture is done. With no level left, claimable is still false, so
    // the finished state takes the not-claimable colour.
    if (view->BountyRewardBackgroundColor) {
        view->BountyRewardBackgroundColor->SetColor(claimable ? view->BountyClaimableBackgroundColor
                                                              : view->BountyNotClaimableBackgroundColor);
    }
    if (view->BountyStars) co_await view->BountyStars->ShowStars(claimed);
}

// Collects the icons of the base road, the hell road and the elemental dungeons in that order into
// one list and loads them in a single call. A road's unlocked count decides which of its chapters
// show their picture and which show a lock.
Task<> LibraryEnemyDetailWindowController::PopulateStageAppearance(std::vector<int64_t> enemyIds) {
    const Ref<LibraryEnemyDetailWindowController> self(this);
    std::vector<std::string> icons;
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const auto settings = versionContent->FirstOrDefault<GameSettingsDefinition>();
    const auto append = [&](const ChapterProgressionDefinition& progression, int32_t unlocked) {
        for (auto& key : GenerateStageIconsForEnemies(enemyIds, progression, unlocked, *versionContent))
            icons.push_back(std::move(key));
    };
    const auto base =
        settings ? versionContent->Find<ChapterProgressionDefinition>(settings->BaseChapterProgressionDefinitionId)
                 : nullptr;
    // Without the base road there is nothing to show, and the icons stay as they were.
    if (!base) co_return;
    // Without a profile the count is 0, so the chapters where the enemy occurs show as locks.
    append(*base, profile ? profile->ChapterUnlocked(ProgressMode::Base) : 0);
    if (const auto hell =
            versionContent->Find<ChapterProgressionDefinition>(settings->HellChapterProgressionDefinitionId)) {
        // The hell road keeps its first chapter as the current one from the start; it counts as reached only once
        // the road itself is open.
        UnlockableEnum hellMode;
        hellMode.Unlockable = Unlockable::HellMode;
        const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
        // A missing unlock manager counts as a closed road. A closed hell road is still searched,
        // with 0 chapters unlocked, so its chapters appear as locks.
        const bool hellOpen = unlocks && unlocks->IsFeatureUnlocked(hellMode);
        append(*hell, profile && hellOpen ? profile->ChapterUnlocked(ProgressMode::Hell) : 0);
        const auto redirections = CommonLocator::TryGet<IUiRedirectionManager>();
        const auto dungeons = redirections ? As<ElementalDungeonsRedirection>(redirections->GetRedirection(
                                                 std::string(EnumName(RedirectionPlacements::ELEMENTAL_DUNGEONS))))
                                           : nullptr;
        // Unlike the hell road, closed dungeons add no icons at all, not even locks.
        if (dungeons && dungeons->CheckElementalDungeonsUnlocked()) {
            for (const auto& [model, progression] : GetDungeonProgressions()) {
                // A dungeon without progress counts as having no chapter unlocked.
                const int32_t unlocked =
                    model->ElementalDungeonProgress ? model->ElementalDungeonProgress->ChapterUnlocked : 0;
                append(*progression, unlocked);
            }
        }
    }
    if (!stageIconLoader) co_return;
    co_await stageIconLoader.Load(icons, [](Ref<LibraryStageIcon> icon, const std::string& key) {
        return icon->image ? icon->image->SetImage(key) : CompletedTask();
    });
}

// Pairs each dungeon with its chapters, since the caller needs the unlocked count from the one and
// the chapter list from the other. A model without a definition is passed over silently; one whose
// progression cannot be found is logged and left out. Without the dungeons API the list is empty.
std::vector<std::pair<Ref<ElementalDungeonModel>, Ref<ChapterProgressionDefinition>>>
LibraryEnemyDetailWindowController::GetDungeonProgressions() const {
    std::vector<std::pair<Ref<ElementalDungeonModel>, Ref<ChapterProgressionDefinition>>> pairs;
    const auto dungeons = CommonLocator::TryGet<IElementalDungeonsApi>();
    if (!dungeons) return pairs;
    for (const auto& model : dungeons->ElementalDungeonModels()) {
        if (!model || !model->ElementalDungeonDefinition) continue;
        const int64_t id = model->ElementalDungeonDefinition->ChapterProgressDefinitionId;
        if (const auto progression = versionContent->Find<ChapterProgressionDefinition>(id)) {
            pairs.emplace_back(model, progression);
        } else {
            Log::Error(Format("Chapter progression definition with id {0} not found", id), {}, {}, ControllerSite());
        }
    }
    return pairs;
}

// Gives at most one key for each chapter, in the order of the road, and nothing for a chapter
// where none of the enemies occur. With 2 chapters unlocked and the enemy in the first and third,
// the result is the first chapter's picture and then a lock. Definitions that cannot be found are
// skipped.
std::vector<std::string> LibraryEnemyDetailWindowController::GenerateStageIconsForEnemies(
    const std::vector<int64_t>& enemyIds, const ChapterProgressionDefinition& progression, int32_t unlockedChapters,
    const IVersionContent& versionContent) {
    std::vector<std::string> keys;
    for (size_t position = 0; position < progression.Chapters.size(); ++position) {
        const auto chapter = versionContent.Find<ChapterDefinition>(progression.Chapters[position]);
        if (!chapter) continue;
        bool occurs = false;
        for (const auto& stageSelection : chapter->StageDefinitions) {
            const auto stage = versionContent.Find<StageDefinition>(stageSelection);
            if (!stage || stage->EnemySetup.IsEmpty()) continue;
            const auto setup = versionContent.Find<StageEnemiesDefinition>(stage->EnemySetup);
            if (!setup) continue;
            occurs = std::ranges::any_of(setup->StageWaves,
                                         [&](const auto& wave) { return AreEnemiesInWave(enemyIds, wave.Get()); });
            // One hit settles the chapter, so its remaining stages need no search.
            if (occurs) break;
        }
        // The second pass looks at gold rushes and matters only if the normal waves had no hit;
        // otherwise it stops at its first step.
        for (const auto& stageSelection : chapter->StageDefinitions) {
            if (occurs) break;
            const auto stage = versionContent.Find<StageDefinition>(stageSelection);
            if (!stage || !stage->GoldRushOnEnd) continue;
            const auto global = versionContent.Find<GlobalBattleDefinition>(stage->Configuration);
            if (!global) continue;
            // A stage's own gold rush setup takes precedence over the general one from its battle
            // configuration.
            const auto setupId =
                stage->OptionalGoldRushSetup.IsEmpty() ? global->GoldRush.GlobalGoldRush : stage->OptionalGoldRushSetup;
            const auto setup = versionContent.Find<StageEnemiesDefinition>(setupId);
            if (!setup) continue;
            occurs = std::ranges::any_of(setup->StageWaves,
                                         [&](const auto& wave) { return AreEnemiesInWave(enemyIds, wave.Get()); });
        }
        if (!occurs) continue;
        // The position counts from 0 and unlockedChapters is a number of chapters, so 2 unlocked
        // covers positions 0 and 1. The cast keeps the comparison signed; otherwise a negative
        // count would turn huge and unlock the whole road.
        const bool reached = static_cast<int64_t>(position) < unlockedChapters;
        keys.push_back(reached ? chapter->StageImage.Asset2DKey : std::string(LibraryLockImage));
    }
    return keys;
}

// Looks for the enemies as the boss, among the normal spawns and in the elite groups. A null wave
// gives false, because dynamic_cast turns null into null.
bool LibraryEnemyDetailWindowController::AreEnemiesInWave(const std::vector<int64_t>& enemyIds,
                                                          const AStageWaveDefinition* wave) {
    // A boss that does not match does not end the search: the same wave may also spawn other
    // enemies, which the next cast finds out.
    if (const auto* boss = dynamic_cast<const BossWaveDefinition*>(wave)) {
        if (Contains(enemyIds, boss->Boss.Enemy.DefinitionId)) return true;
    }
    const auto* spawning = dynamic_cast<const ISpawningWave*>(wave);
    if (!spawning) return false;
    const auto named = [&](const EnemyWaveSpawn& spawn) { return Contains(enemyIds, spawn.Enemy.DefinitionId); };
    if (std::ranges::any_of(spawning->Enemies, named)) return true;
    return std::ranges::any_of(spawning->EliteEnemies, [&](const Ref<EliteSpawn>& elite) {
        // Null elite entries are skipped.
        return elite && std::ranges::any_of(elite->Enemies, named);
    });
}

// Claim does not await this, so it can still run while the view is refilled or the window closes.
// Without collect parameters nothing is animated, even though only the top bar is read from them.
Task<> LibraryEnemyDetailWindowController::AnimateRewardCollection(Ref<CollectAnimationParameters> parameters,
                                                                   Ref<UIButton> source,
                                                                   Ref<CollectLibraryRewardResult> result) {
    const Ref<LibraryEnemyDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!parameters || !view || !result || !result->RecordReward) co_return;
    // Without a source button the animation starts from the view itself.
    const Ref<Transform> origin =
        source ? Ref<Transform>(source->GetTransform()) : Ref<Transform>(view->GetTransform());
    co_await PurchaseEffect::AnimateResourcePurchase(origin, result->RecordReward, view->CollectionEffects);
    // The top bar is filled again only once the animation is over, so its refresh follows the
    // effects.
    if (parameters->TopBar) co_await parameters->TopBar->Populate();
}

// The API may not be there yet when the window is built; Claim then resolves it on first use.
LibraryEnemyDetailWindow::LibraryEnemyDetailWindow() : dataLibraryApi(CommonLocator::TryGet<IDataLibraryApi>()) {}

void LibraryEnemyDetailWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    GoBackOnRequest(events);
    events.AddListener<ClaimBountyEvent>(this, &LibraryEnemyDetailWindow::OnClaimBountyReward);
}

// Only keeps what a later claim needs; the controller reads the same event for itself to fill the
// view. Without data the fields keep their values.
Task<> LibraryEnemyDetailWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto data = info ? info->GetData<OpenEnemyDetailEvent>() : nullptr;
    if (data) {
        definition = data->LibraryRecordDefinition;
        collectParameters = data->CollectAnimationParameters;
    }
    return CompletedTask();
}

Task<> LibraryEnemyDetailWindow::OnClaimBountyReward(ClaimBountyEvent event) {
    const Ref<LibraryEnemyDetailWindow> self(this);
    // The lambda holds self and its own copy of the event, so both last as long as the guarded
    // claim runs.
    co_await block.Guard([this, self, event] { return Claim(event); });
}

Task<> LibraryEnemyDetailWindow::Claim(ClaimBountyEvent event) {
    const Ref<LibraryEnemyDetailWindow> self(this);
    // A tap that arrives before the window has taken its data, while the controller fills the view, waits for none.
    if (!definition || definition != viewController->Shown()) co_return;
    if (!dataLibraryApi) dataLibraryApi = ResolveDependency<IDataLibraryApi>();
    Ref<ILibraryRecord> record;
    // The record is looked up at the time of the claim and not remembered from the last fill.
    if (!dataLibraryApi->TryGetWithDefinition(*definition, record) || !record) {
        Log::Error(Format("Library record for definition id {0} doesn't exist", definition->Id), {}, {},
                   LogSite{"OnClaimBountyReward", "LibraryEnemyDetailWindow"});
        co_return;
    }
    const auto result = co_await dataLibraryApi->CollectLibraryBountyReward(record);
    // A missing result or an error ends the claim here, with no analytics, no animation and the
    // view unchanged.
    if (!result || result->HasError()) co_return;
    LogBountyClaimedAnalytics(*result, record);
    // Not awaited, so the bounty moves on to its next state while the reward is still flying.
    viewController->AnimateRewardCollection(collectParameters, event.ClaimButton, result).Forget();
    // Reads the record again, so the level, the stars and the claim button follow its current
    // state. If the counter already covers the next level as well, the button stays and that level
    // can be claimed straight away.
    co_await viewController->Populate(definition);
}

void LibraryEnemyDetailWindow::LogBountyClaimedAnalytics(const CollectLibraryRewardResult& result,
                                                         const Ref<ILibraryRecord>& record) const {
    LogLibraryReward(result, record);
}

// The icon and the view are registered by type, as both describe their fields, and the window is
// declared after them.
void RegisterLibraryEnemyDetailWindow() {
    RegisterTypes<LibraryStageIcon, LibraryEnemyDetailWindowView>();
    DeclareWindow<LibraryEnemyDetailWindow>();
}

}  // namespace Tarnwick
