/*
 * Turns a stage definition into the launch parameters of its battle. Restoring starts from the
 * stage service's active stage and hands it to three resolvers in turn, for the main progressions,
 * the elemental dungeons and the live-ops events; the first that returns parameters ends the
 * search. Each resolver fetches its services from CommonLocator on every call and gives null when
 * one it requires is absent, so no state is kept between calls. The free functions find the
 * stage's chapter and position and fill the fields common to all launches, after which the
 * resolver adds what its own mode needs.
 */
#include "screens/main/BattleLaunchParameteresManager.h"
#include "runtime/TypeInfo.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

// Compares ids without resolving the selections, so a chapter that the progression lists counts as
// contained even if its definition cannot be loaded.
bool Contains(const std::vector<Selection<IChapterDefinition>>& chapters, int64_t chapterId) {
    return std::ranges::any_of(chapters,
                               [chapterId](const auto& chapter) { return chapter.DefinitionId == chapterId; });
}

/// The stage's position in its chapter, with an error when it is not there.
int32_t IndexInChapter(const IChapterDefinition& chapter, const IStageDefinition& stage) {
    const int32_t index = BattleLaunchParameteresManager::GetStageIndex(chapter, stage);
    // The negative index is still returned after the log, so a caller has to test it before adding
    // one to get the stage's order.
    if (index < 0) {
        Log::Error(Format("Stage definition {0} not found in chapter definition with id {1}", stage.Id, chapter.Id));
    }
    return index;
}

/// A launch of the stage, the `order`th of the chapter (0 where it has no place in one), in the mode.
Ref<BattleLaunchParameters> LaunchOf(Ref<IChapterDefinition> chapter, Ref<IStageDefinition> stage, int32_t order,
                                     ProgressMode mode) {
    // Fields that are not set here keep the defaults of a new object until the resolver fills
    // those of its mode.
    const auto parameters = Make<BattleLaunchParameters>();
    parameters->ChapterDefinition = std::move(chapter);
    parameters->StageDefinition = std::move(stage);
    parameters->StageOrder = order;
    parameters->Mode = mode;
    return parameters;
}

/// The first chapter of the dungeon's progression that holds the stage; a chapter that is not in the content is passed
/// over.
Ref<IChapterDefinition> DungeonChapterOf(const IVersionContent& content, const ElementalDungeonModel& model,
                                         const IStageDefinition& stage) {
    const auto& dungeon = model.ElementalDungeonDefinition;
    // A model without a definition gives no chapter and no error, and the caller moves on to the
    // next dungeon.
    if (!dungeon) return nullptr;
    const auto progression = content.Find<ChapterProgressionDefinition>(dungeon->ChapterProgressDefinitionId);
    if (!progression) {
        Log::Error(
            Format("Chapter progression definition with id {0} not found", dungeon->ChapterProgressDefinitionId));
        return nullptr;
    }
    for (const auto& selection : progression->Chapters) {
        const auto chapter = content.Find<ChapterDefinition>(selection.DefinitionId);
        if (!chapter) {
            Log::Error(Format("Chapter definition with id {0} not found", selection.DefinitionId));
            continue;
        }
        // A returned chapter is known to hold the stage, so the caller's own lookup of the index
        // in it succeeds as well.
        if (BattleLaunchParameteresManager::GetStageIndex(*chapter, stage) >= 0) return chapter;
    }
    return nullptr;
}

/// The enemies of the stage that the player has reached in the base progression, counted within the progression's
/// chapters and the chapter's stages; none where the content lacks them.
Ref<IStageEnemiesDefinition> ReachedBaseStageEnemies(const IChapterProgressionDefinition& base,
                                                     const IPlayerProfileManager& profile) {
    // Turns an unlocked number, counted from 1, into an index that is valid for the list. With 5
    // entries, 3 gives 2, 0 gives 0 and 9 gives 4. The subtraction is done in 64 bits so that the
    // smallest int32_t cannot overflow. The count must not be 0, because std::clamp would then get
    // an upper bound of -1 below its lower bound of 0.
    const auto reached = [](int32_t unlocked, size_t count) {
        return static_cast<size_t>(std::clamp<int64_t>(int64_t{unlocked} - 1, 0, static_cast<int64_t>(count) - 1));
    };
    // The list has to be checked before `reached` is called on its size; the same goes for the
    // stages below.
    if (base.Chapters.empty()) return nullptr;
    const auto chapter =
        base.Chapters[reached(profile.ChapterUnlocked(ProgressMode::Base), base.Chapters.size())].GetOrDefault();
    if (!chapter || chapter->StageDefinitions.empty()) return nullptr;
    const auto& stages = chapter->StageDefinitions;
    const auto stage = stages[reached(profile.StageUnlocked(ProgressMode::Base), stages.size())].GetOrDefault();
    return stage ? stage->EnemySetup.GetOrDefault() : nullptr;
}

}  // namespace

void BattleLaunchParameteresManager::Describe(TypeBuilder<BattleLaunchParameteresManager> type) {
    type.Base<Behaviour>();
}

Task<> BattleLaunchParameteresManager::Initialize() {
    // Lookups by the interface find this object only once Initialize has run.
    CommonLocator::Register<IBattleLaunchParameteresManager>(Ref<IBattleLaunchParameteresManager>(this));
    return CompletedTask();
}

// Matches by definition id, not by object, so two instances of one definition are equal here. If
// an id is listed twice, the first position wins. For stages with the ids 10, 20 and 30, stage 20
// gives 1, which the resolvers turn into stage order 2.
int32_t BattleLaunchParameteresManager::GetStageIndex(const IChapterDefinition& chapter,
                                                      const IStageDefinition& stage) {
    const auto& stages = chapter.StageDefinitions;
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].DefinitionId == stage.Id) return static_cast<int32_t>(i);
    }
    return -1;
}

// Keeps two outcomes apart: nullopt means that the content or its event table could not be had,
// while an empty list means that the table was read and no event contributed enemies.
std::optional<std::vector<Ref<IEventSpawnConfiguration>>> BattleLaunchParameteresManager::CollectEventEnemies() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return std::nullopt;
    std::vector<Ref<LiveOpsEventDefinition>> events;
    if (!content->TryGetAll<LiveOpsEventDefinition>(events)) return std::nullopt;
    const auto time = CommonLocator::TryGet<ITime>();
    const auto requirements = CommonLocator::TryGet<IRequirementCheckerClient>();
    // The time service's clock is preferred, with the device's UTC clock as the fallback. It is
    // read once, so all events are judged at the same moment.
    const DateTime now = time ? time->DateTime() : DateTime::UtcNow();
    std::vector<Ref<IEventSpawnConfiguration>> enemies;
    for (const auto& event : events) {
        if (!event->IsRunningAt(now)) continue;
        // Without a requirement checker no event counts as unlocked, and the result is an empty
        // list rather than nullopt.
        if (!requirements || !requirements->Evaluate(event->UnlockRequirement)) continue;
        // Events whose settings are of another type have no rare enemies to offer and are passed
        // over.
        const auto dungeon = As<EventSingleDungeonSettings>(event->Settings);
        if (!dungeon) continue;
        enemies.insert(enemies.end(), dungeon->RareEnemies.begin(), dungeon->RareEnemies.end());
    }
    return enemies;
}

// Checks for a selection that is set and then for a definition that it resolves to, since a stored
// stage may no longer be in the loaded content. Either failure means that there is nothing to
// resume.
Ref<BattleLaunchParameters> BattleLaunchParameteresManager::TryRestoreBattleParameters() {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    const auto active = stages ? stages->ActiveStage() : nullptr;
    if (!active || active->Stage.IsEmpty()) return nullptr;
    const auto stage = active->Stage.GetOrDefault();
    if (!stage) return nullptr;
    // The order decides the mode of a stage that more than one resolver would accept: a main
    // progression wins over a dungeon, and a dungeon over an event. The event lookup does not ask
    // whether the event is running, so a battle can be resumed after its event has ended.
    if (auto parameters = TryGetMainProgressBattleParameters(stage)) return parameters;
    if (auto parameters = TryGetElementalDungeonBattleParameters(stage)) return parameters;
    return TryGetLiveOpsEventBattleParameters(stage);
}

// Finds the stage's chapter first and then asks which progression lists it. A chapter in neither
// gives null without an error, which is the normal result for a dungeon or event stage and lets
// the restore go on to the next resolver.
Ref<BattleLaunchParameters> BattleLaunchParameteresManager::TryGetMainProgressBattleParameters(
    const Ref<IStageDefinition>& stage) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content || !stage) return nullptr;
    const auto chapter = TryGetChapter(*stage);
    if (!chapter) return nullptr;

    const auto settings = content->FirstOrDefault<GameSettingsDefinition>();
    if (!settings) {
        Log::Error("Game settings was not loaded from version content");
        return nullptr;
    }
    const auto base = content->Find<ChapterProgressionDefinition>(settings->BaseChapterProgressionDefinitionId);
    if (!base) {
        Log::Error(Format("Chapter progression definition not found for base mode - definition id {0}",
                          settings->BaseChapterProgressionDefinitionId));
        return nullptr;
    }
    // Both progressions must load even if the chapter is a base one; a missing hell progression
    // ends the call before membership is tested.
    const auto hell = content->Find<ChapterProgressionDefinition>(settings->HellChapterProgressionDefinitionId);
    if (!hell) {
        Log::Error(Format("Chapter progression definition not found for hell mode - definition id {0}",
                          settings->HellChapterProgressionDefinitionId));
        return nullptr;
    }
    const bool inBase = Contains(base->Chapters, chapter->Id);
    const bool inHell = Contains(hell->Chapters, chapter->Id);
    if (!inBase && !inHell) return nullptr;

    const int32_t index = IndexInChapter(*chapter, *stage);
    if (index < 0) return nullptr;
    // The launch counts stages from 1, so the stage at index 0 gets order 1. The mode tests base
    // first, which settles a chapter that is in both.
    const auto parameters = LaunchOf(chapter, stage, index + 1, inBase ? ProgressMode::Base : ProgressMode::Hell);
    // Event enemies join base battles only. A missing event table becomes an empty list here, so a
    // base launch has a list in either case.
    if (inBase) parameters->EventEnemies = CollectEventEnemies().value_or(std::vector<Ref<IEventSpawnConfiguration>>{});
    parameters->SkinDefinition = GetSelectedSkin();
    return parameters;
}

// Walks the player's dungeon models and takes the mode from the match: the launch keeps the model
// itself along with the chapter and stage, so the battle knows which dungeon it belongs to.
Ref<BattleLaunchParameters> BattleLaunchParameteresManager::TryGetElementalDungeonBattleParameters(
    const Ref<IStageDefinition>& stage) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto dungeons = CommonLocator::TryGet<IElementalDungeonsApi>();
    if (!content || !dungeons || !stage) return nullptr;
    for (const auto& model : dungeons->ElementalDungeonModels()) {
        const auto chapter = DungeonChapterOf(*content, *model, *stage);
        // No match in this dungeon is not a failure, as the stage may belong to a later one.
        if (!chapter) continue;
        const int32_t index = IndexInChapter(*chapter, *stage);
        if (index < 0) return nullptr;
        const auto parameters = LaunchOf(chapter, stage, index + 1, ProgressMode::ElementalDungeon);
        parameters->ElementalDungeonModel = model;
        return parameters;
    }
    return nullptr;
}

// Needs the base progression before it looks for the event, because the enemies' strength is taken
// from the player's progress there. Without game settings or that progression it returns null even
// if an event has the stage.
Ref<BattleLaunchParameters> BattleLaunchParameteresManager::TryGetLiveOpsEventBattleParameters(
    const Ref<IStageDefinition>& stage) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (!content || !profile || !stage) return nullptr;
    const auto settings = content->FirstOrDefault<GameSettingsDefinition>();
    const auto base =
        settings ? content->Find<ChapterProgressionDefinition>(settings->BaseChapterProgressionDefinitionId) : nullptr;
    if (!base) return nullptr;
    const auto event = TryGetLiveOpsEvent(*stage);
    if (!event) return nullptr;

    // The chapter and stage come from the event's own settings. An event stage has no place in a
    // progression, hence the order 0, where the other modes start at 1.
    const auto parameters =
        LaunchOf(event->Chapter.GetOrDefault(), event->Stage.GetOrDefault(), 0, ProgressMode::LiveOpsDungeon);
    // An id of 0 marks an override that is not set; the weapon and the skin below then stay as the
    // new launch object has them.
    if (event->PlayerWeaponModelOverride.DefinitionId != 0)
        parameters->PlayerWeapon = event->PlayerWeaponModelOverride.GetOrDefault();
    if (event->SkinOverride.DefinitionId != 0) parameters->SkinDefinition = event->SkinOverride.GetOrDefault();
    // The pair is attack first, then health. When the reached stage has no enemy setup the
    // override stays unset.
    if (const auto enemies = ReachedBaseStageEnemies(*base, *profile)) {
        parameters->GlobalStatMultiplierOverride =
            std::pair{enemies->GlobalAttackScalingMultiplier, enemies->GlobalHealthScalingMultiplier};
    }
    return parameters;
}

// Searches all chapters of the content, including those of dungeons, so the result says nothing
// about the mode; the caller checks the progressions for that.
Ref<IChapterDefinition> BattleLaunchParameteresManager::TryGetChapter(const IStageDefinition& stage) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return nullptr;
    for (const auto& candidate : content->GetAll<ChapterDefinition>()) {
        if (GetStageIndex(*candidate, stage) >= 0) return candidate;
    }
    return nullptr;
}

Ref<ISkinDefinition> BattleLaunchParameteresManager::GetSelectedSkin() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto wardrobe = CommonLocator::TryGet<ISkinWardrobeApi>();
    if (!content || !wardrobe) return nullptr;
    return content->Find<SkinDefinition>(wardrobe->GetEquippedSkin());
}

Ref<EventSingleDungeonSettings> BattleLaunchParameteresManager::TryGetLiveOpsEvent(const IStageDefinition& stage) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return nullptr;
    for (const auto& event : content->GetAll<LiveOpsEventDefinition>()) {
        const auto dungeon = As<EventSingleDungeonSettings>(event->Settings);
        // The empty check keeps an event without a stage from being matched by its id. If several
        // events share the stage, the first in content order is taken.
        if (dungeon && !dungeon->Stage.IsEmpty() && dungeon->Stage.DefinitionId == stage.Id) return dungeon;
    }
    return nullptr;
}

}  // namespace Tarnwick
