// What the stage feature tells the features that move a player along a chapter progression: which stage stands at a
// place of it, and whether the player has won that stage. Chapters and stages count from 1.
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace Tarnwick {

class IStageProgress : public virtual Object {
public:
    /// The stage's definition id; 0 where the progression has no such chapter or stage.
    virtual int64_t StageAt(int64_t progressionDefinitionId, int32_t chapter, int32_t stage) const = 0;
    /// Whether progress up to that chapter and stage of the progression opens the stage: it lies at or before them, or
    /// in a chapter for testing, which is open whatever the progress.
    virtual bool Opens(int64_t progressionDefinitionId, int32_t chapterUnlocked, int32_t stageUnlocked,
                       int64_t stageDefinitionId) const = 0;
    /// Whether a finished battle of that stage was a victory.
    virtual bool HasWon(int64_t userId, int64_t stageDefinitionId) const = 0;
};

}  // namespace Tarnwick
