/*
 * Answers requirement questions by joining the shared evaluator to the stored records of one
 * player. IsRequirementSatisfied builds a PlayerFacts for the session's user and calls Holds, and
 * the evaluator gets its facts through the overridden queries. Level, flags, chapters and stages
 * come from the profile, while currencies, advertisements, buildings and store items have
 * repositories of their own. The store rule is a static method, so it can also be asked without a
 * PlayerFacts.
 */
#include "server/development/RequirementCheckerService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/buildings/server/BuildingService.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/requirements/shared/RequirementEvaluator.h"
#include "game_logic/store/server/StoreRepositories.h"
#include "game_logic/store/shared/StoreAvailability.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

/// The facts of one player, read afresh for each question.
class PlayerFacts final : public RequirementEvaluator, ServerPart {
public:
    // Copies only the user id out of the session, so the facts do not depend on the session
    // afterwards.
    PlayerFacts(ServerRegistry& server, const Session& session) : ServerPart(server), userId(session.UserId) {}

private:
    DateTime Now() const override { return ServerPart::Now(); }
    // Feature unlocks of this kind predate the progression unlocks, and no longer hold anything back.
    bool IsFeatureUnlocked(Unlockable) const override { return true; }
    bool HasAccountFlag(AccountFlags flag) const override { return HasFlag(Profile().AccountFlags, flag); }
    int32_t PlayerLevel() const override { return Profile().Level; }

    // Elemental progress is not kept in these profile fields: asking for it logs an error and
    // answers 0. An unlisted mode also answers 0, but without a log.
    int32_t ChapterUnlocked(ProgressMode mode) const override {
        switch (mode) {
            case ProgressMode::Base: return Profile().ChapterUnlocked;
            case ProgressMode::Hell: return Profile().ChapterHellModeUnlocked;
            case ProgressMode::ElementalDungeon: LogElementalQuestion(); return 0;
            default: return 0;
        }
    }
    // Differs from ChapterUnlocked for an unlisted mode, which here logs an error and answers with
    // the base stage instead of 0.
    int32_t StageUnlocked(ProgressMode mode) const override {
        switch (mode) {
            case ProgressMode::Base: return Profile().StageUnlocked;
            case ProgressMode::Hell: return Profile().StageHellModeUnlocked;
            case ProgressMode::ElementalDungeon: LogElementalQuestion(); return 0;
            default: Log::Error("Unknown progressmode"); return Profile().StageUnlocked;
        }
    }

    int32_t CurrencyAmount(int64_t currencyDefinitionId) const override {
        const auto currency = server.Get<ICurrencyRepository>().GetCurrencyByDefinition(userId, currencyDefinitionId);
        // A player without a record of this currency counts as having 0 of it.
        return currency ? currency->Amount : 0;
    }

    // Takes the latest time over all activities of the type, as several definitions may share it:
    // watched at 09:00 and 14:00, the answer is 14:00. Activities whose definition is not in the
    // content are passed over, and MinValue means that none was found.
    DateTime LastAdWatched(AdType type) const override {
        DateTime latest = DateTime::MinValue;
        for (const auto& activity : server.Get<IAdActivityRepository>().GetAllAdActivities(userId)) {
            const auto definition = Content().Find(activity->Definition);
            if (definition && definition->AdType == type) latest = std::max(latest, activity->LastWatchedTime);
        }
        return latest;
    }

    // No value means that there is no building record, or no building repository on this server,
    // which keeps both apart from a building at level 0.
    std::optional<int32_t> BuildingLevel(int64_t buildingDefinitionId) const override {
        const auto* buildings = server.Find<IBuildingDataRepository>();
        if (!buildings) return std::nullopt;
        // The map is the caller's own copy: keep the record, not a pointer into the map.
        const auto building =
            buildings->GetBuildingsByDefinitionForUserIdNoTracking(userId).GetOr(buildingDefinitionId);
        if (!building) return std::nullopt;
        return building->LevelState;
    }

    bool IsStoreItemAvailable(int64_t storeItemDefinitionId) const override {
        const auto item =
            server.Get<IStoreItemDataRepository>().GetStoreItemsByDefinitionForUserIdNoTracking(userId).GetOr(
                storeItemDefinitionId);
        // The definition is looked up only when the player has a record of the item. A definition
        // that is set therefore proves the item is too, and the next line can dereference both.
        const auto definition = item ? Content().Find<StoreItemDefinition>(storeItemDefinitionId) : nullptr;
        return definition && RequirementCheckerService::CheckStoreItemAvailability(*item, *definition, Now());
    }

    /// The player's profile; a requirement of a player who has none throws.
    const PlayerGlobalData& Profile() const {
        const auto profile = server.Get<IPlayerProfileRepository>().GetDataByUserId(userId);
        if (!profile) throw InvalidOperationException(Format("Global data for user with id {0} don't exist", userId));
        return *profile;
    }

    static void LogElementalQuestion() {
        Log::Error("Probably asking about elemental progress on wrong place - Requirement checker.");
    }

    int64_t userId;
};

}  // namespace

bool RequirementCheckerService::IsRequirementSatisfied(const ActionContext& context,
                                                       const Ref<IRequirement>& requirement) {
    // The facts live for this one question only. The context must carry a session, which is
    // dereferenced here without a test.
    return PlayerFacts(server, *context->Session).Holds(requirement);
}

bool RequirementCheckerService::CheckStoreItemAvailability(const StoreItem& storeItem,
                                                           const StoreItemDefinition& definition, DateTime now) {
    return IsStoreItemAvailableNow(storeItem, definition, now);
}

void RegisterRequirementChecker(ServerRegistry& server) {
    server.Add<RequirementCheckerService, IRequirementCheckerService>();
}

}  // namespace Tarnwick
