// How many chapters a progression has, and how many stages each chapter. Chapters count from 1.
#pragma once

#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Object.h"

namespace Tarnwick {

class IChapterCounter : public virtual Object {
public:
    virtual int32_t TotalChapters(ProgressMode mode) const = 0;
    virtual int32_t CountStageInChapters(int32_t chapter, ProgressMode mode) const = 0;
    virtual int32_t TotalProgressChapters(int64_t progressionDefinitionId) const = 0;
    virtual int32_t CountStagesInChapter(int64_t progressionDefinitionId, int32_t chapter) const = 0;
};

}  // namespace Tarnwick
