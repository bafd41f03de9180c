// The server's tables of quests, achievements and daily logins, and the creators that keep a player's records in
// line with the definitions. The services call the creators; nothing else does.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/quests/shared/Achievements.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/quests/shared/PersonalQuests.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

class PersonalQuestCollectionDataRepository final : public PlayerTable<PersonalQuestCollection> {
public:
    PersonalQuestCollectionDataRepository() : PlayerTable("PersonalQuestCollectionTable") {}

    Records GetByUserId(int64_t userId) const { return AllOfUser(userId); }
};
using IPersonalQuestCollectionDataRepository = PersonalQuestCollectionDataRepository;

/// The quests of every collection; a quest belongs to its collection, not to a player.
class PersonalQuestDataRepository final : public PlayerTable<PersonalQuest> {
public:
    PersonalQuestDataRepository() : PlayerTable("PersonalQuestTable") {}

    Records GetByCollectionId(int64_t collectionId) const {
        return Where([collectionId](const PersonalQuest& quest) { return quest.CollectionId == collectionId; });
    }
    /// Does not save.
    void RemoveAllByCollectionId(int64_t collectionId) {
        RemoveWhere([collectionId](const PersonalQuest& quest) { return quest.CollectionId == collectionId; });
    }
};
using IPersonalQuestDataRepository = PersonalQuestDataRepository;

/// The progress track of each collection that has one.
class PersonalQuestTrackDataRepository final : public PlayerTable<PersonalQuestTrack> {
public:
    PersonalQuestTrackDataRepository() : PlayerTable("PersonalQuestTrackTable") {}

    /// None when the collection has no track.
    Ref<PersonalQuestTrack> TryGetByCollectionId(int64_t collectionId) const {
        return First([collectionId](const PersonalQuestTrack& track) { return track.CollectionId == collectionId; });
    }
};
using IPersonalQuestTrackDataRepository = PersonalQuestTrackDataRepository;

class AchievementDataRepository final : public PlayerTable<Achievement> {
public:
    AchievementDataRepository() : PlayerTable("AchievementTable") {}

    Records GetAchievementsByUserId(int64_t userId) const { return AllOfUser(userId); }
};
using IAchievementDataRepository = AchievementDataRepository;

/// Each player's daily login: one record for each player.
class DailyLoginDataRepository final : public PlayerTable<DailyLogin> {
public:
    DailyLoginDataRepository() : PlayerTable("DailyLoginTable") {}

    Ref<DailyLogin> GetDailyLoginByUserId(int64_t userId) const { return FirstOfUser(userId); }
};
using IDailyLoginDataRepository = DailyLoginDataRepository;

class PersonalQuestCollectionDefinitionsRepository final
    : public ADefinitionRepository<PersonalQuestCollectionDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPersonalQuestCollectionDefinitionsRepository = PersonalQuestCollectionDefinitionsRepository;

class PersonalQuestDefinitionsRepository final : public ADefinitionRepository<PersonalQuestDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPersonalQuestDefinitionsRepository = PersonalQuestDefinitionsRepository;

class AchievementDefinitionsRepository final : public ADefinitionRepository<AchievementDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAchievementDefinitionsRepository = AchievementDefinitionsRepository;

class DailyLoginDefinitionsRepository final : public ADefinitionRepository<DailyLoginDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IDailyLoginDefinitionsRepository = DailyLoginDefinitionsRepository;

class PersonalQuestTrackDefinitionsRepository final : public ADefinitionRepository<PersonalQuestTrackDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPersonalQuestTrackDefinitionsRepository = PersonalQuestTrackDefinitionsRepository;

/// What a refresh gives the client. The lists are the creator's own; the caller takes them over.
struct PersonalQuestData {
    std::vector<Ref<IPersonalQuestCollection>> PersonalQuestCollections;
    std::vector<Ref<IPersonalQuest>> PersonalQuests;
    std::vector<Ref<IPersonalQuestTrack>> PersonalQuestTracks;
    std::vector<int64_t> ResetPersonalQuestTrackIds;
    OrderedMap<int64_t, int32_t> CurrencyAmountByDefinitionId;
};

class IPersonalQuestCreator : public virtual Object {
public:
    /// Keeps running periods, renews expired ones, deletes those whose definition is gone or obsolete, creates the
    /// missing collections, and saves.
    virtual PersonalQuestData Refresh(const ActionContext& context) = 0;
};

class IAchievementCreator : public virtual Object {
public:
    /// Drops records of missing definitions and repeated ones, creates those of new definitions, saves, and answers
    /// the kept records and then the new ones.
    virtual std::vector<Ref<IAchievement>> Update(const ActionContext& context) = 0;
};

class IDailyLoginCreator : public virtual Object {
public:
    /// A new stored record of a random eligible calendar, starting today.
    virtual Ref<IDailyLogin> Create(const ActionContext& context) = 0;
    /// Restarts the record's calendar today, with a random eligible definition; leaves LastLoginDay.
    virtual Ref<IDailyLogin> Regenerate(const ActionContext& context, const Ref<IDailyLogin>& login) = 0;
};

}  // namespace Tarnwick
