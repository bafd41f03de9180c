// The server's tables of quests, achievements and daily logins, and the creators that keep a player's records in
// line with the definitions. The services call the creators; nothing else does.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"
#include "game_logic/quests/shared/Achievements.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/quests/shared/PersonalQuests.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

using IPersonalQuestCollectionDataRepository = PlayerTable<PersonalQuestCollection>;
using IPersonalQuestDataRepository = PlayerTable<PersonalQuest>;
using IPersonalQuestTrackDataRepository = PlayerTable<PersonalQuestTrack>;
using IAchievementDataRepository = PlayerTable<Achievement>;
using IDailyLoginDataRepository = PlayerTable<DailyLogin>;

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
