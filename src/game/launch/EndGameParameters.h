// The records that screens hand each other when they switch: a chapter to show, and the outcome of a battle as the
// result windows give it back to a meta screen. Plain records; whoever receives one may change it.
#pragma once

#include <cstdint>
#include <string>

#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Object.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

struct ElementalDungeonModel;

/// A chapter position in one progression, for the home screen or the stage selection.
struct BattleIndexParameters : Object {
    BattleIndexParameters(int32_t battleIndex, Tarnwick::ProgressMode progressMode)
        : BattleIndex(battleIndex), ProgressMode(progressMode) {}

    /// Counted from 0 within the progression of ProgressMode.
    int32_t BattleIndex = 0;
    Tarnwick::ProgressMode ProgressMode{};
};

/// What a finished battle or minigame brings back to a meta screen.
struct EndGameParameters : Object {
    EndGameParameters(int32_t goldAmount, int32_t xpAmount, int32_t stageIndex, int32_t chapterIndex, bool victory,
                      bool firstVictory)
        : StageIndex(stageIndex),
          ChapterIndex(chapterIndex),
          Victory(victory),
          FirstVictory(firstVictory),
          GoldAmount(goldAmount),
          XpAmount(xpAmount) {}

    /// The stage and chapter numbers that the battle reported; -1 for elemental dungeons, 0 for the joyride.
    int32_t StageIndex = 0;
    int32_t ChapterIndex = 0;
    bool Victory = false;
    bool FirstVictory = false;
    /// Set once the receiving screen has played the reward animation for it, so that a re-entry plays none.
    bool Played = false;
    int32_t GoldAmount = 0;
    int32_t XpAmount = 0;
};

/// The elemental dungeons screen's opening data after a dungeon battle: the dungeon, when known, and what the battle
/// paid.
struct OpenElementalDungeonsStateEvent final : Object {
    Ref<ElementalDungeonModel> Dungeon;
    Ref<Tarnwick::EndGameParameters> EndGameParameters;
};

/// Fired by the back or close button of a screen or window; the same displayable goes back.
struct ReturnEvent : AbstractEvent {};
/// The top bar's request for the energy window.
struct OpenBuyEnergyEvent : AbstractEvent {};
/// Opens the quest book, which also takes it as its transition data.
struct OpenQuestScreenEvent : Object, AbstractEvent {
    std::string SectionKey;  // The tab to open on; empty for the first collection.

    OpenQuestScreenEvent() = default;
    explicit OpenQuestScreenEvent(std::string sectionKey) : SectionKey(std::move(sectionKey)) {}
};
/// Opens the live-ops event screen, which also takes it as its transition data.
struct LiveOpsEventOpenEvent : Object, AbstractEvent {};
/// The battle pass widget's request for the pass screen.
struct BattlePassOpenEvent : AbstractEvent {};

/// What a claimed joyride run paid; the joyride hands it to the home screen as its transition data.
struct JoyrideResultData : Object {
    explicit JoyrideResultData(int32_t goldReward = 0) : GoldReward(goldReward) {}

    int32_t GoldReward = 0;
};
/// Fired by the home screen when it comes back from a joyride, for the window that shows the result.
struct JoyrideEndEvent : AbstractEvent {
    explicit JoyrideEndEvent(Ref<JoyrideResultData> resultData) : ResultData(std::move(resultData)) {}

    Ref<JoyrideResultData> ResultData;
};

}  // namespace Tarnwick
