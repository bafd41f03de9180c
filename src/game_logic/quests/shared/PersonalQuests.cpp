/*
 * Describes the definitions and records of personal quests and holds the rules for their progress
 * and periods. Progress is the statistic now less the InitialStatisticValue kept in the quest, so
 * it is right only if that baseline was taken when the quest was drawn. GetExpirationTime computes
 * the end of a new period from the definition, while IsExpired and GetTimeLeft read the
 * ExpirationDate already in the record; a later change to the definition's times therefore does
 * not move a running period.
 */
#include "game_logic/quests/shared/PersonalQuests.h"

#include "data/version_contents/DefinitionTypes.h"
#include "framework/core/ITime.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void CollectionLevelRangeDefinition::Describe(TypeBuilder<CollectionLevelRangeDefinition> type) {
    type.Fields(FIELD(MinLevelRequirement), FIELD(MaxLevelRequirement), FIELD(MaximumQuests));
}

void PersonalQuestCollectionDefinition::Describe(TypeBuilder<PersonalQuestCollectionDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(ExpirationType), FIELD(ExpirationTime), FIELD(Obsolete),
                                                 FIELD(NameKey), FIELD(TabIndex),
                                                 FIELD(CollectionLevelRangeDefinitions), FIELD(ProgressTrack));
}

void PersonalQuestDefinition::Describe(TypeBuilder<PersonalQuestDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(CurrencyRewardSelection), FIELD(RewardAmount), FIELD(StatisticDefinition), FIELD(Amount),
        FIELD(AdWatchStatistic), FIELD(CollectionDefinition), FIELD(MinLevelRequirement), FIELD(MaxLevelRequirement),
        FIELD(Description), FIELD(RedirectionPlacementId));
}

void PersonalQuestTrackStage::Describe(TypeBuilder<PersonalQuestTrackStage> type) {
    type.Fields(FIELD(RequiredPoints), FIELD(Reward), FIELD(ChestImageKey), FIELD(ChestBodyImageKey),
                FIELD(ChestLidImageKey));
}

void PersonalQuestTrackDefinition::Describe(TypeBuilder<PersonalQuestTrackDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName), FIELD(PointCurrency), FIELD(Stages));
}

void PersonalQuestCollection::Describe(TypeBuilder<PersonalQuestCollection> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Definition), FIELD(VisibilityDate),
                                                 FIELD(ExpirationDate));
}

void PersonalQuest::Describe(TypeBuilder<PersonalQuest> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(CollectionId), FIELD(Definition), FIELD(IsClaimed),
                                                 FIELD(InitialStatisticValue).NeverNegative());
}

void PersonalQuestTrack::Describe(TypeBuilder<PersonalQuestTrack> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(CollectionId), FIELD(ClaimedStages).NeverNegative(),
                                                 FIELD(Definition));
}

namespace PersonalQuestExtension {

int64_t GetCurrentTarget(const IPersonalQuest& quest) {
    const auto definition = quest.Definition.GetOrDefault();
    if (!definition)
        throw InvalidOperationException(Format("Missing personal quest definition {0}", quest.Definition.DefinitionId));
    return definition->Amount;
}

int32_t GetCurrentProgress(const IPersonalQuest& quest, const IStatistic* statistic) {
    if (!statistic) return 0;
    // The difference wraps to its low 32 bits, as the stored counters are compared on the client.
    const uint64_t difference =
        static_cast<uint64_t>(statistic->Value) - static_cast<uint64_t>(quest.InitialStatisticValue);
    // A baseline of 100 and a value of 120 give 20, and a value of 90 gives -10. Growth of 2^32 +
    // 5 reads as 5. Subtracting as unsigned keeps the wrap defined, where signed overflow would
    // not be.
    return static_cast<int32_t>(static_cast<uint32_t>(difference));
}

bool IsCompleted(const IPersonalQuest& quest, const IStatistic* statistic) {
    // Without a statistic the progress is 0, but the target is still looked up, so a missing
    // definition throws here too. IsClaimed plays no part: a claimed quest can still count as
    // completed.
    return int64_t{GetCurrentProgress(quest, statistic)} >= GetCurrentTarget(quest);
}

bool IsExpired(const IPersonalQuestCollection& collection, const ITime& time) {
    // At the exact expiry tick this is already true and GetTimeLeft is zero, so the two agree.
    return collection.ExpirationDate.Ticks() <= time.DateTime().Ticks();
}

TimeSpan GetTimeLeft(const IPersonalQuestCollection& collection, DateTime now) {
    // The definition is only tested for presence; the time itself comes from the stored date.
    if (!collection.Definition.GetOrDefault()) return {};
    const TimeSpan left(collection.ExpirationDate.Ticks() - now.Ticks());
    return left.Ticks() < 0 ? TimeSpan{} : left;
}

DateTime GetExpirationTime(const IPersonalQuestCollectionDefinition& definition, const ITime& time) {
    const DateTime now = time.DateTime();
    switch (definition.ExpirationType) {
        // With a life of one day, a period begun at 15:00 ends at 15:00 the next day.
        case ExpirationType::RelativeExpiration: return now.AddClamped(definition.ExpirationTime);
        // The same period counts from the midnight before it began, so it ends at the next
        // midnight, after 9 hours.
        case ExpirationType::FixedExpirationFromMidnight: return now.Date().AddClamped(definition.ExpirationTime);
    }
    // Reached only when the stored number matches neither enumerator, since both cases return.
    throw ArgumentOutOfRangeException(
        "ExpirationType", Format("Unknown expiration type {0}", static_cast<int32_t>(definition.ExpirationType)));
}

}  // namespace PersonalQuestExtension

void RegisterPersonalQuests() {
    RegisterDefinitions<PersonalQuestCollectionDefinition, PersonalQuestDefinition, PersonalQuestTrackDefinition>();
    // The level range and the track stage are registered as plain types because they derive from
    // SerializableObject, not from VersionContentDefinition.
    RegisterTypes<CollectionLevelRangeDefinition, PersonalQuestTrackStage, PersonalQuestCollection, PersonalQuest,
                  PersonalQuestTrack>();
}

}  // namespace Tarnwick
