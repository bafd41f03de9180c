/*
 * Finds the stage picture by going from the game settings to the progression of the event's mode,
 * and from there to the chapter whose order equals the event's level; a missing link gives an
 * empty key.
 */
#include "battle/windows/EndGameRewards.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"

namespace Tarnwick {

Asset2DKeyDefinition SharedEndGame::GetLevelAssetIcon(const GameOverEvent& event) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return {};
    const auto settings = content->FirstOrDefault<IGameSettingsDefinition>();
    if (!settings) return {};
    // An elemental dungeon's own progression comes with its model, which battles do not carry yet.
    int64_t progressionId = settings->BaseChapterProgressionDefinitionId;
    if (event.Mode == ProgressMode::Hell) progressionId = settings->HellChapterProgressionDefinitionId;
    if (event.Mode == ProgressMode::ElementalDungeon) return {};
    const auto progression = content->Find<IChapterProgressionDefinition>(progressionId);
    if (!progression) return {};
    for (const auto& selection : progression->Chapters) {
        const auto chapter = content->Find<IChapterDefinition>(selection);
        // Matches by ChapterOrder, not by position in the list, and the first match wins.
        // Selections that do not resolve are passed over.
        if (chapter && chapter->ChapterOrder == event.ChapterLevel) return chapter->StageImage;
    }
    return {};
}

}  // namespace Tarnwick
