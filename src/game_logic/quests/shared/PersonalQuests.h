// Personal quests: recurring sets of small tasks drawn for each player per period, each counting the growth of one
// statistic since it was drawn, and an optional track of chests opened by the balance of a point currency.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {
class ITime;
}

namespace Tarnwick {

struct PersonalQuestTrackDefinition;
using IPersonalQuestTrackDefinition = PersonalQuestTrackDefinition;

enum class ExpirationType { RelativeExpiration = 0, FixedExpirationFromMidnight = 1 };
ENUM_NAMES(ExpirationType, RelativeExpiration, FixedExpirationFromMidnight);

/// A level window of a collection; both ends count.
struct CollectionLevelRangeDefinition : SerializableObject {
    int32_t MinLevelRequirement = 0;
    int32_t MaxLevelRequirement = 0;
    int32_t MaximumQuests = 0;  // The most quests a period draws.

    static void Describe(TypeBuilder<CollectionLevelRangeDefinition> type);
};

/// One recurring set, such as the daily or the weekly quests.
struct PersonalQuestCollectionDefinition : VersionContentDefinition {
    Tarnwick::ExpirationType ExpirationType = Tarnwick::ExpirationType::RelativeExpiration;
    TimeSpan ExpirationTime = TimeSpan::FromDays(1);
    bool Obsolete = false;  // Neither created nor renewed; a running period is kept until it ends.
    std::string NameKey;    // Text key of the collection's tab.
    int32_t TabIndex = 0;
    std::vector<CollectionLevelRangeDefinition> CollectionLevelRangeDefinitions;
    std::optional<Selection<IPersonalQuestTrackDefinition>> ProgressTrack;  // None or empty: no track.

    static void Describe(TypeBuilder<PersonalQuestCollectionDefinition> type);
};

using IPersonalQuestCollectionDefinition = PersonalQuestCollectionDefinition;

struct PersonalQuestDefinition : VersionContentDefinition {
    Selection<ICurrencyDefinition> CurrencyRewardSelection;
    int32_t RewardAmount = 0;
    Selection<IStatisticDefinition> StatisticDefinition;  // Its growth is the progress.
    int32_t Amount = 0;                                   // The growth that completes the quest.
    Selection<IStatisticDefinition> AdWatchStatistic;     // Carried, never read.
    Selection<IPersonalQuestCollectionDefinition> CollectionDefinition;
    int32_t MinLevelRequirement = 0;
    int32_t MaxLevelRequirement = 0;
    std::string Description;                            // Text key, with the parameter "value" for the target.
    std::optional<std::string> RedirectionPlacementId;  // Empty: the card has no go button.

    static void Describe(TypeBuilder<PersonalQuestDefinition> type);
};

using IPersonalQuestDefinition = PersonalQuestDefinition;

/// A chest of a track, addressed by its index.
struct PersonalQuestTrackStage : SerializableObject {
    int32_t RequiredPoints = 0;  // The balance at which it can be claimed; it is not spent.
    Selection<IRewardTableDefinition> Reward;
    std::string ChestImageKey;
    std::string ChestBodyImageKey;
    std::string ChestLidImageKey;

    static void Describe(TypeBuilder<PersonalQuestTrackStage> type);
};

struct PersonalQuestTrackDefinition : VersionContentDefinition {
    std::string DisplayName;  // A text key under "PersonalQuest/Track/".
    Selection<ICurrencyDefinition> PointCurrency;
    std::vector<PersonalQuestTrackStage> Stages;

    static void Describe(TypeBuilder<PersonalQuestTrackDefinition> type);
};

/// A player's current period of one collection.
struct PersonalQuestCollection : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<IPersonalQuestCollectionDefinition> Definition;
    DateTime VisibilityDate{};  // Carried, never set.
    DateTime ExpirationDate{};  // The end of the period.

    static void Describe(TypeBuilder<PersonalQuestCollection> type);
};

using IPersonalQuestCollection = PersonalQuestCollection;

struct PersonalQuest : SerializableObjectWithId {
    int64_t CollectionId = 0;
    Selection<IPersonalQuestDefinition> Definition;
    bool IsClaimed = false;
    int64_t InitialStatisticValue = 0;  // The statistic when the quest was drawn.

    static void Describe(TypeBuilder<PersonalQuest> type);
};

using IPersonalQuest = PersonalQuest;

/// One for each collection that has a track; it lives on across periods.
struct PersonalQuestTrack : SerializableObjectWithId {
    int64_t CollectionId = 0;
    std::vector<int32_t> ClaimedStages;  // In claim order, for the current period.
    Selection<IPersonalQuestTrackDefinition> Definition;

    static void Describe(TypeBuilder<PersonalQuestTrack> type);
};

using IPersonalQuestTrack = PersonalQuestTrack;

/// The rules that server and client share. Definitions resolve through the version content of the instance provider.
namespace PersonalQuestExtension {
/// Throws when the quest's definition is missing.
int64_t GetCurrentTarget(const IPersonalQuest& quest);
/// The statistic's growth since the quest was drawn, on 32 bits; 0 without a statistic. It may be negative.
int32_t GetCurrentProgress(const IPersonalQuest& quest, const IStatistic* statistic);
bool IsCompleted(const IPersonalQuest& quest, const IStatistic* statistic);
/// A period ends exactly at its expiry.
bool IsExpired(const IPersonalQuestCollection& collection, const ITime& time);
/// Never negative; zero when the definition is missing.
TimeSpan GetTimeLeft(const IPersonalQuestCollection& collection, DateTime now);
/// The end of a period that starts now. Throws ArgumentOutOfRangeException for an unknown expiration type.
DateTime GetExpirationTime(const IPersonalQuestCollectionDefinition& definition, const ITime& time);
}  // namespace PersonalQuestExtension

void RegisterPersonalQuests();

}  // namespace Tarnwick
