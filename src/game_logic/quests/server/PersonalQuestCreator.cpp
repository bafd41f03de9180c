/*
 * Brings a player's personal quest collections, their quests and their point tracks in line with
 * the content and the clock. Refresh goes through the existing collections first, keeping,
 * renewing or removing them, and then adds a collection for each remaining definition that is not
 * obsolete. Quests are drawn at random from the definitions of their collection, and a track's
 * points live in an ordinary currency, which is topped up for a running period and set to zero for
 * a new one. The returned data gathers the resulting records together with the currency amounts
 * and track ids that changed.
 */
#include "game_logic/quests/server/PersonalQuestCreator.h"

#include <set>

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

/// Every player is matched against level 1: the draw does not know the profile.
constexpr int32_t GenerationLevel = 1;

bool Contains(int32_t min, int32_t max, int32_t level) {
    return min <= level && level <= max;
}

}  // namespace

// Groups the quest definitions by their collection's definition id. A collection without quest
// definitions gets no entry at all, not an empty one.
PersonalQuestCreator::DefinitionsIndex PersonalQuestCreator::GetPersonalQuestsDefinitions() const {
    DefinitionsIndex index;
    for (const auto& definition : server.Get<IPersonalQuestDefinitionsRepository>().GetAll()) {
        const int64_t key = definition->CollectionDefinition.DefinitionId;
        if (!index.Find(key)) index.Add(key, {});
        index.at(key).push_back(definition);
    }
    return index;
}

// Folds four cases into one null: no collection definition, no track set, an empty track
// reference, and a track that the content does not have.
Ref<IPersonalQuestTrackDefinition> PersonalQuestCreator::TrackDefinitionOf(
    const Ref<IPersonalQuestCollectionDefinition>& definition) const {
    if (!definition || !definition->ProgressTrack || definition->ProgressTrack->IsEmpty()) return nullptr;
    return Content().Find(*definition->ProgressTrack);
}

// The quests refer to the collection by its id, so the collection must be in its table already.
// They are added but not saved here; Refresh saves them at its end. Missing definitions or a
// missing level range are logged and give no quests, while the collection remains.
std::vector<Ref<IPersonalQuest>> PersonalQuestCreator::GenerateQuests(
    const ActionContext& context, const IPersonalQuestCollection& collection,
    const IPersonalQuestCollectionDefinition& definition, const DefinitionsIndex& index) {
    const auto* pool = index.Find(collection.Definition.DefinitionId);
    if (!pool) {
        Log::Error(Format("Missing quest definitions for collection with ID:{0}", collection.Definition.DefinitionId));
        return {};
    }
    const CollectionLevelRangeDefinition* range = nullptr;
    // The first range that includes the level wins, so the order of overlapping ranges matters.
    for (const auto& candidate : definition.CollectionLevelRangeDefinitions) {
        if (Contains(candidate.MinLevelRequirement, candidate.MaxLevelRequirement, GenerationLevel)) {
            range = &candidate;
            break;
        }
    }
    if (!range) {
        Log::Error(Format("No level range definition found for player level: {0}", GenerationLevel));
        return {};
    }

    std::vector<Ref<IPersonalQuestDefinition>> eligible;
    for (const auto& quest : *pool) {
        if (Contains(quest->MinLevelRequirement, quest->MaxLevelRequirement, GenerationLevel))
            eligible.push_back(quest);
    }
    const auto count = static_cast<int32_t>(eligible.size());
    // A shuffle in place: position i swaps with a random position from i to the end. With three
    // quests, position 0 picks among 0 to 2, position 1 among 1 and 2, and position 2 stays.
    // Cutting the list afterwards therefore gives a random selection without repeats.
    for (int32_t i = 0; i < count; ++i) std::swap(eligible[i], eligible[i + random.Next(count - i)]);
    // With five eligible quests and a maximum of 3, the first three stay. A maximum of five or
    // more keeps them all, and a negative one counts as zero.
    if (range->MaximumQuests < count) eligible.resize(static_cast<size_t>(std::max(range->MaximumQuests, 0)));

    std::vector<Ref<IPersonalQuest>> created;
    for (const auto& quest : eligible) {
        const auto statistic = statistics->GetUserStatistic(context, quest->StatisticDefinition.DefinitionId);
        const auto record = Make<PersonalQuest>();
        record->CollectionId = collection.Id;
        // The statistic's value at the draw is kept as the quest's starting point.
        record->InitialStatisticValue = statistic->Value;
        record->Definition = quest->Id;
        created.push_back(quests->Add(record));
    }
    return created;
}

void PersonalQuestCreator::RemoveQuests(const IPersonalQuestCollection& collection) {
    quests->RemoveAllByCollectionId(collection.Id);
}

// The old quests must go first: removal is by collection id and would take newly drawn ones as
// well.
std::vector<Ref<IPersonalQuest>> PersonalQuestCreator::RegenerateQuests(
    const ActionContext& context, const IPersonalQuestCollection& collection,
    const IPersonalQuestCollectionDefinition& definition, const DefinitionsIndex& index) {
    RemoveQuests(collection);
    return GenerateQuests(context, collection, definition, index);
}

Ref<IPersonalQuestTrack> PersonalQuestCreator::AddTrack(int64_t collectionId,
                                                        const IPersonalQuestTrackDefinition& definition) {
    const auto track = Make<PersonalQuestTrack>();
    track->CollectionId = collectionId;
    track->Definition = definition.Id;
    return tracks->Add(track);
}

// Makes sure the player has at least the points that the claimed quests pay under the current
// definitions. Claimed quests worth 10 and 15 against a balance of 20 add 5 and report 25. A
// balance of 25 or more is left as it is, so points are never taken away here. Quests that pay
// another currency do not count.
void PersonalQuestCreator::TopUpPoints(const ActionContext& context, const std::vector<Ref<IPersonalQuest>>& kept,
                                       const IPersonalQuestTrackDefinition& track, PersonalQuestData& data) {
    const int64_t points = track.PointCurrency.DefinitionId;
    int64_t total = 0;
    for (const auto& quest : kept) {
        if (!quest->IsClaimed) continue;
        const auto definition = Content().Find(quest->Definition);
        if (definition && definition->CurrencyRewardSelection.DefinitionId == points) total += definition->RewardAmount;
    }
    const auto record = server.Get<ICurrencyRepository>().GetCurrencyByDefinition(context->Session->UserId, points);
    const int64_t balance = record ? record->Amount : 0;
    if (total - balance < 1) return;
    // The sum is kept in 64 bits and limited only here, because transactions and reported amounts
    // hold 32 bits.
    const auto clampedTotal = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    const auto topUp = MakeTransaction(points, static_cast<int32_t>(std::min<int64_t>(total - balance, INT32_MAX)));
    topUp->Cause = {"Quest point currency update after data update", ""};
    server.Get<ICurrencyTeller>().ProceedAddTransaction(context, {topUp});
    data.CurrencyAmountByDefinitionId[points] = clampedTotal;
}

// Reopens the track's stages and sets its points to zero for a new period, reporting both in the
// data. A player without a record of that currency has no points to reset, and the track then
// stays as it is.
void PersonalQuestCreator::ResetTrack(const ActionContext& context, IPersonalQuestTrack& track,
                                      const IPersonalQuestTrackDefinition& definition, PersonalQuestData& data) {
    auto& currencies = server.Get<ICurrencyRepository>();
    const int64_t points = definition.PointCurrency.DefinitionId;
    const auto record = currencies.GetCurrencyByDefinition(context->Session->UserId, points);
    if (!record) return;
    track.ClaimedStages.clear();
    // Written straight to the currency record without a transaction, so this method has to save
    // the currencies itself.
    record->Amount = 0;
    data.CurrencyAmountByDefinitionId[record->CurrencyDefinitionId] = 0;
    data.ResetPersonalQuestTrackIds.push_back(track.Id);
    currencies.Save();
}

PersonalQuestData PersonalQuestCreator::Refresh(const ActionContext& context) {
    const int64_t userId = context->Session->UserId;
    const auto existing = collections->GetByUserId(userId);
    const auto index = GetPersonalQuestsDefinitions();
    PersonalQuestData data;
    std::set<int64_t> kept;
    // Returns before anything is touched: without quest definitions the stored collections are
    // neither renewed nor removed, and the answer is empty.
    if (index.empty()) {
        Log::Error("No definitions found for personal quests");
        return data;
    }

    for (const auto& collection : existing) {
        const auto definition = Content().Find(collection->Definition);
        const auto trackDefinition = TrackDefinitionOf(definition);
        Ref<IPersonalQuestTrack> track;
        if (trackDefinition) {
            const int64_t id = collection->Id;
            track = tracks->TryGetByCollectionId(id);
            // Also covers a collection that was created before its definition had a track.
            if (!track) track = AddTrack(collection->Id, *trackDefinition);
        }

        // A running collection is kept to its end even when its definition has become obsolete or
        // is gone. Its definition id goes into the kept set, so the second loop does not add
        // another collection of the same definition.
        if (!PersonalQuestExtension::IsExpired(*collection, *server.Time)) {
            const int64_t id = collection->Id;
            const auto own = quests->GetByCollectionId(id);
            if (trackDefinition) TopUpPoints(context, own, *trackDefinition, data);
            kept.insert(collection->Definition.DefinitionId);
            data.PersonalQuests.insert(data.PersonalQuests.end(), own.begin(), own.end());
            data.PersonalQuestCollections.push_back(collection);
            if (track) data.PersonalQuestTracks.push_back(track);
        } else if (definition && !definition->Obsolete) {
            // The record is reused for the new period, so its id stays the same and its track
            // still belongs to it.
            collection->ExpirationDate = PersonalQuestExtension::GetExpirationTime(*definition, *server.Time);
            const auto drawn = RegenerateQuests(context, *collection, *definition, index);
            data.PersonalQuests.insert(data.PersonalQuests.end(), drawn.begin(), drawn.end());
            kept.insert(definition->Id);
            data.PersonalQuestCollections.push_back(collection);
            if (track) {
                // The track is set only when its definition was found, which makes this
                // dereference valid.
                ResetTrack(context, *track, *trackDefinition, data);
                data.PersonalQuestTracks.push_back(track);
            }
        } else {
            // Its track goes with it: ids are reused, and a later collection must not inherit the claimed stages.
            collections->Remove(collection->Id);
            RemoveQuests(*collection);
            const int64_t id = collection->Id;
            tracks->RemoveWhere([id](const PersonalQuestTrack& candidate) { return candidate.CollectionId == id; });
        }
    }

    for (const auto& definition : server.Get<IPersonalQuestCollectionDefinitionsRepository>().GetAll()) {
        // Leaves definitions that are new to the player, or whose earlier collection was just
        // removed without being kept.
        if (definition->Obsolete || kept.contains(definition->Id)) continue;
        const auto collection = Make<PersonalQuestCollection>();
        collection->Definition = definition->Id;
        collection->UserId = userId;
        collection->ExpirationDate = PersonalQuestExtension::GetExpirationTime(*definition, *server.Time);
        collections->Add(collection);
        // Saved before the quests and the track are made, as both store the collection's id.
        collections->Save();
        data.PersonalQuestCollections.push_back(collection);
        const auto drawn = GenerateQuests(context, *collection, *definition, index);
        data.PersonalQuests.insert(data.PersonalQuests.end(), drawn.begin(), drawn.end());
        if (const auto trackDefinition = TrackDefinitionOf(Content().Find(collection->Definition)))
            data.PersonalQuestTracks.push_back(AddTrack(collection->Id, *trackDefinition));
    }

    // Stores what the loops changed in memory, including renewed expiry dates, removals and newly
    // drawn quests.
    collections->Save();
    tracks->Save();
    quests->Save();
    return data;
}

}  // namespace Tarnwick
