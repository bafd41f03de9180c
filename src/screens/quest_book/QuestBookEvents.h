// What every part of the quest book shares: the fixed names of the window, the interface of its tabs, and the events
// with which tabs, cards, chests and day cards ask the quest book state to switch, claim, reload or redirect.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/ITime.h"
#include "game/launch/EndGameParameters.h"
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "runtime/Task.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class Transform;
}

namespace Tarnwick {

using namespace Quorvel;

struct QuestConstants {
    static constexpr std::string_view QUEST_VIEW = "QuestView";
    static constexpr std::string_view ACHIEVEMENT_TAB_KEY = "Quest/Achievement/Tab";
    static constexpr std::string_view DAILY_LOGIN_TAB_KEY = DailyLoginServiceConstants::TAB_KEY;
    static constexpr std::string_view ACHIEVEMENT_CARD = "AchievementCard";
    static constexpr std::string_view PERSONAL_QUEST_CARD = "PersonalQuestCard";
    static constexpr std::string_view CLAIM_BUTTON_COLLECT = "UI/Buttons/Collect";
    static constexpr std::string_view CLAIM_BUTTON_GO = "UI/States/Quests/ButtonGo";
};

/// The live goals that a tab shows; each tab reads the kind it lists, and the daily login tab neither.
struct QuestTabListeners {
    PersonalQuestListeners Quests;
    AchievementListeners Achievements;
};

/// One tab of the quest book. The quest book state serialises the calls on a tab.
class IQuestTabController : public virtual Object {
public:
    /// Ends when the tab is filled and visible. `onStatisticCompleted` runs whenever one of the goals completes.
    virtual Task<> Show(QuestTabListeners listeners, std::function<void()> onStatisticCompleted) = 0;
    virtual void Hide() = 0;
    /// Each navigation tick of 100 ms while the tab is shown.
    virtual void OnTimerTick() = 0;
    /// Refreshes one item after its claim.
    virtual Task<> UpdateItem(int64_t itemId) = 0;
};

struct QuestChangeTabEvent : AbstractEvent {
    std::string TabKey;
};

/// A card's go button: the way to where its goal is pursued.
struct RedirectEvent : AbstractEvent {
    std::string RedirectionPlacementId;
};

struct ClaimPersonalQuestEvent : AbstractEvent {
    int64_t QuestId = 0;
    bool IsAdsClaim = false;
    Ref<Transform> ButtonPosition;
};

struct ClaimAchievementEvent : AbstractEvent {
    int64_t AchievementId = 0;
    /// The achievement pays for an advertisement: the quest book does not claim it.
    bool IsAdsClaim = false;
    Ref<Transform> ButtonPosition;
};

struct ClaimAllAchievementsEvent : AbstractEvent {
    Ref<Transform> ButtonPosition;
};

struct ClaimAllPersonalQuestsEvent : AbstractEvent {
    int64_t QuestCollectionId = 0;
    Ref<Transform> ButtonPosition;
};

struct ClaimPersonalQuestTrackRewardEvent : AbstractEvent {
    Ref<IPersonalQuestTrack> PersonalQuestTrack;
    int32_t Stage = 0;
    Ref<IPersonalQuestCollection> PersonalQuestCollection;
};

struct ClaimDailyLoginEvent : AbstractEvent {
    int32_t StageIndex = 0;
    Ref<Transform> Transform;
};

/// The day has changed while the calendar is shown.
struct ReloadDailyLoginEvent : AbstractEvent {};

/// A quest collection has ended while the quest book is open: the new day's or week's quests take its place.
struct ReloadQuestCollectionsEvent : AbstractEvent {};

}  // namespace Tarnwick
