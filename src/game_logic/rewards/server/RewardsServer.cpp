/*
 * Grants rewards on the server. RewardDistributor has ScalableSystemServer scale a rolled table,
 * walks its rows, grants some at once and books the sums of the others afterwards. Gear rows may
 * name a pity rule, whose counter advances with each pull and, once due, swaps the rolled item for
 * the guaranteed one. PityService creates the counters when the client loads them, and the
 * distributor sends changed ones back as context data.
 */
#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/PityMessages.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "game_logic/runes/server/IRuneCreator.h"
#include "game_logic/skins/server/ISkinHandler.h"

namespace Tarnwick {

namespace {

/// One counter for each player and pity rule.
class PityDataRepository final : public PlayerTable<PityEntity> {
public:
    PityDataRepository() : PlayerTable("PityTable") {}

    Records GetDataByUserId(int64_t userId) const { return AllOfUser(userId); }
    /// The player's counters of the listed rules, by rule.
    OrderedMap<int64_t, Ref<PityEntity>> GetPityEntitiesByDefinition(const std::vector<int64_t>& definitionIds,
                                                                     int64_t userId) const {
        OrderedMap<int64_t, Ref<PityEntity>> counters;
        for (const auto& counter : AllOfUser(userId)) {
            const int64_t id = counter->SelectionDefinition.DefinitionId;
            // Rules without a counter are simply missing from the result, which is how
            // PityService::Load finds the ones to create.
            if (std::ranges::find(definitionIds, id) != definitionIds.end()) counters.Add(id, counter);
        }
        return counters;
    }
};
using IPityDataRepository = PityDataRepository;

// Adds nothing to its base; the separate type is what the registry is asked for.
class PityDefinitionsRepository final : public ADefinitionRepository<PityDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPityDefinitionsRepository = PityDefinitionsRepository;

class RewardTableDefinitionsRepository final : public ADefinitionRepository<RewardTableDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IRewardTableDefinitionsRepository = RewardTableDefinitionsRepository;

class ScalableDefinitionsRepository final : public ADefinitionRepository<ScalableDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IScalableDefinitionsRepository = ScalableDefinitionsRepository;

/// Made at the first roll, since features are registered before the host has loaded the game data.
class ServerRewardGenerator final : public IRewardGenerator, ServerPart {
public:
    using ServerPart::ServerPart;

    Ref<RewardTable> GenerateReward(const RewardTableDefinition& definition) override {
        return Generator().GenerateReward(definition);
    }
    Ref<RewardTable> GenerateReward(int64_t tableDefinitionId) override {
        return Generator().GenerateReward(tableDefinitionId);
    }

private:
    IRewardGenerator& Generator() {
        // Made once and kept, so both overloads have to go through here.
        if (!generator) generator = MakeRewardGenerator(server.Content);
        return *generator;
    }

    Ref<IRewardGenerator> generator;
};

class ScalableSystemServer final : public IScalableSystemServer, ServerPart {
public:
    using ServerPart::ServerPart;

    // Distribute calls this before it grants anything, so the exception for a missing formula
    // leaves the player without a partial reward.
    void ScaleReward(RewardTable& table, const Session& session) override {
        for (const auto& row : table.Rewards) {
            if (row->ScalableDefinition.IsEmpty()) continue;

            // Looked up only when a row needs scaling, so a table without such rows works without
            // a profile.
            const auto player = profiles->GetDataByUserId(session.UserId);
            // With no profile there is no chapter to scale by, and the amounts stay as rolled.
            if (!player) return;

            const auto scalable = Content().Find(row->ScalableDefinition);
            if (!scalable || !scalable->ScalingFormula) {
                throw InvalidOperationException(
                    Format("No scaling formula for definitionId: {0}", row->ScalableDefinition.DefinitionId));
            }
            // Overwrites the rolled amount, so a second call with the same table would scale it
            // again.
            row->Amount = scalable->ScalingFormula->ScaleAmount(row->Amount, player->ChapterUnlocked);
        }
    }

private:
    Part<IPlayerProfileRepository> profiles{server};
};

class RewardDistributor final : public IRewardDistributor, ServerPart {
public:
    using ServerPart::ServerPart;

    Ref<Reward> Distribute(const ActionContext& context, const Ref<RewardTable>& table,
                           const TransactionCauseAnalyticData& cause, std::optional<Guid> transactionId) override {
        const auto reward = Make<Reward>();
        // A transaction id from the caller is kept, which ties the currency booking to the
        // caller's own transaction.
        reward->TransactionId = transactionId ? *transactionId : Guid::NewGuid();
        const auto pityChange = Make<PityChangeContextData>();

        // Must come before the rows are taken, since TakeRow reads their amounts.
        scaling->ScaleReward(*table, *context->Session);
        for (const auto& row : table->Rewards) TakeRow(context, *row, *reward, *pityChange);

        // The collected parts are booked after the loop, so two currency rows lead to one call to
        // the teller, not two.
        if (!reward->Runes.empty()) runes->AddRuneRewards(context, reward->Runes);
        if (!reward->Currencies.empty())
            teller->ProceedAddTransaction(context, reward->Currencies, cause, reward->TransactionId);
        // The cast holds a sum beyond the range of int32_t at its limit instead of letting it
        // wrap. A sum of zero or less is not booked.
        if (reward->Energy > 0)
            energy->AddEnergyInternal(context, Numeric::SaturatingCast<int32_t>(reward->Energy), cause);
        // Limited in the same way: two rows of 2,000,000,000 each would give 2,147,483,647.
        if (reward->Xp > 0) profile->AddXp(context, Numeric::SaturatingCast<int32_t>(reward->Xp));

        // Added even when empty, but the table is saved only if a gear row involved a counter. One
        // save covers the pulls of all rows.
        context->Add(pityChange);
        if (!pityChange->PityEntities.empty()) pity->Save();
        return reward;
    }

private:
    /// Gear, skins and the flag are granted at once; the rest is only added up in `reward`.
    void TakeRow(const ActionContext& context, const RewardRow& row, Reward& reward,
                 PityChangeContextData& pityChange) {
        const auto kind = row.Reference.Kind();
        // A reference without a kind grants nothing and raises no error. The throw at the end is
        // reached only by a kind that no case lists.
        if (!kind) return;

        const int64_t id = row.Reference.DefinitionId();
        switch (*kind) {
            case RewardType::GearItem:
            // Both gear kinds share one path; GrantGear looks at the kind again to choose how the
            // item is made.
            case RewardType::GearTemplate: return GrantGear(context, row, reward, pityChange);
            case RewardType::Currency: return reward.AddCurrency(*MakeTransaction(id, row.Amount));
            case RewardType::Xp: reward.Xp += row.Amount; return;
            case RewardType::Energy: reward.Energy += row.Amount; return;
            // The amount plays no part here: the unlock happens once per row.
            case RewardType::AdFreeUnlock:
                premium->UnlockAdFreeExperience(*context->Session);
                reward.ResetAccountCache = true;
                return;
            // Logged and skipped, so the remaining rows are still granted.
            case RewardType::NestedTable:
                return Log::Error("Nested table should not be in RewardTable, only in RewardTableDefinition");
            case RewardType::RuneTemplate:
                // Each roll is made separately, and one that yields nothing is dropped, so the
                // player may get fewer runes than the amount says. They reach the player only
                // after the loop in Distribute.
                for (int32_t roll = 0; roll < row.Amount; ++roll) {
                    if (const auto rolled = runes->TryCreateFromTemplate(id)) reward.AddRunes(*rolled);
                }
                return;
            case RewardType::Skin: {
                // One entry per copy: an amount of 3 for id 7 gives 7, 7, 7. The maximum keeps a
                // negative amount from turning into a huge unsigned size.
                const std::vector<int64_t> granted(std::max(row.Amount, 0), id);
                reward.Skins.insert(reward.Skins.end(), granted.begin(), granted.end());
                return skins->AddSkins(context, granted);
            }
        }
        throw ArgumentOutOfRangeException("Type", "Unknown reward type " + row.Reference.Type);
    }

    /// Every item is one pull.
    void GrantGear(const ActionContext& context, const RewardRow& row, Reward& reward,
                   PityChangeContextData& pityChange) {
        // Null when the row names no rule or the player has no counter for it yet; the pulls are
        // then neither counted nor guaranteed.
        const auto counter =
            row.PityDefinition.IsEmpty()
                ? nullptr
                : pity->GetPityEntitiesByDefinition({row.PityDefinition.DefinitionId}, context->Session->UserId)
                      .GetOr(row.PityDefinition.DefinitionId);
        // Looked up only with a counter at hand, so a non-null `rule` implies a non-null
        // `counter`, which the loop relies on.
        const auto rule = counter ? Content().Find(row.PityDefinition) : nullptr;

        for (int32_t pull = 0; pull < row.Amount; ++pull) {
            // Asked again for each pull, because the one before may have advanced or reset the
            // counter. If the third of ten pulls makes it due, the fourth gets the guaranteed
            // reward.
            const bool isDue = rule && counter->HasReachedPity();
            const int64_t id = isDue ? rule->GuaranteedReward->GetDefinition() : row.Reference.DefinitionId();
            // The row's kind picks the creator even for a guaranteed reward, so the rule's id must
            // be of the same kind as the row: an item for an item row, a template for a template
            // row.
            const auto item = row.Reference.Kind() == RewardType::GearItem
                                  ? gear->CreateFromDefinition(context, id, std::nullopt, true)
                                  : gear->CreateFromTemplate(context, id);
            if (!item) {
                Log::Error("Failed to generate new gear item");
                // A failed pull does not touch the counter, so a guarantee that was due stays due
                // for the next one.
                continue;
            }
            if (rule) {
                const bool isRelic = Content().Find(item->Definition)->Relic;
                // The item that was actually made decides how the counter moves, not `isDue`, so
                // the comparison applies to ordinary pulls as well.
                counter->IncreaseOrReset(rule->GuaranteedReward->Compare(item->Tier, isRelic, Content()), *rule);
            }
            reward.GearItems.push_back(item);
        }
        // Keyed by rule, so several rows under one rule leave a single entry. Having an entry is
        // also what makes Distribute save.
        if (counter) pityChange.PityEntities[row.PityDefinition] = counter;
    }

    Part<IScalableSystemServer> scaling{server};
    Part<IPityDataRepository> pity{server};
    Part<ICurrencyTeller> teller{server};
    Part<IGearCreator> gear{server};
    Part<IRuneCreator> runes{server};
    Part<ISkinHandler> skins{server};
    Part<IEnergyManagementService> energy{server};
    Part<IPremiumUnlocker> premium{server};
    Part<IPlayerProfileHandler> profile{server};
};

class PityService final : public GameService {
public:
    explicit PityService(ServerRegistry& server) : GameService(server, PityServiceConstants::SERVICE_ID) {
        RegisterAction(PityServiceConstants::LOAD_PITY_ENTITY, &PityService::Load);
    }

private:
    // Creates a counter for each rule that the player lacks one for, then returns them. Repeating
    // the call creates nothing new while the rules stay the same.
    Ref<LoadPityEntityResult> Load(const Ref<Session>& session, const Ref<LoadPityEntityRequest>&) {
        const auto definitions = server.Get<IPityDefinitionsRepository>().GetAll();
        std::vector<int64_t> ids;
        for (const auto& definition : definitions) ids.push_back(definition->Id);
        const auto held = pity->GetPityEntitiesByDefinition(ids, session->UserId);
        for (const auto& definition : definitions) {
            if (!held.Find(definition->Id)) Create(*session, *definition);
        }
        const auto result = Make<LoadPityEntityResult>();
        // Read again, since `held` was collected before the new counters were made. Unlike `held`,
        // this is not limited to the rules now defined.
        result->PityEntities = pity->GetDataByUserId(session->UserId);
        return result;
    }

    void Create(const Session& session, const PityDefinition& definition) {
        const auto counter = pity->AddNew(session.UserId);
        // The target is copied into the counter, so it is stored with the player's data from the
        // start.
        counter->TargetPulls = definition.TargetPulls;
        counter->SelectionDefinition = definition.Id;
        pity->Save();
    }

    Part<IPityDataRepository> pity{server};
};

}  // namespace

// The classes above are local to this file, so other code reaches the generator, the scaler and
// the distributor only through the interfaces named here.
void RegisterRewardsServer(ServerRegistry& server) {
    server.AddTable<PityDataRepository>();
    server.AddDefinitions<PityDefinitionsRepository>();
    server.AddDefinitions<RewardTableDefinitionsRepository>();
    server.AddDefinitions<ScalableDefinitionsRepository>();
    server.Add<ServerRewardGenerator, IRewardGenerator>();
    server.Add<ScalableSystemServer, IScalableSystemServer>();
    server.Add<RewardDistributor, IRewardDistributor>();
    server.AddService<PityService>();
}

}  // namespace Tarnwick
