/*
 * Owns the dungeon progress on the server: creates the records, resets them once a day, sells
 * attempts and unlocks, and moves the player through stages. A request passes a lookup of the
 * player's record, then the checks, then any payment, and only then is the record changed and
 * saved. Load creates missing records before it resets them, as the reset is what opens a new
 * record by the schedule. The daily reset runs in Load and in the stage gate; the other actions
 * work on the record as they find it.
 */
#include "game_logic/elemental_dungeons/server/ElementalDungeonService.h"

#include <algorithm>
#include <set>

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/stage/server/IChapterCounter.h"
#include "game_logic/stage/server/IStageProgress.h"
#include "game_logic/stage/server/StageGates.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace ElementalDungeonsServiceConstants;

namespace {

/// The error answer of any result class, logged.
template <class TResult>
Ref<TResult> Refuse(const std::string& error) {
    // The handlers return through here before they change a record, so a refusal leaves nothing to
    // undo or save.
    Log::Error(error, "ElementalDungeonService");
    const auto result = Make<TResult>();
    result->Error = error;
    return result;
}

std::string NoProgress(int64_t id) {
    return Format("Progress for elemental dungeon definition with id {0} doesn't exist", id);
}
std::string NoDefinition(int64_t id) {
    return Format("Elemental dungeon definition with id {0} doesn't exist", id);
}
std::string Closed(int64_t id, DateTime now) {
    return Format("Elemental dungeon with definition id {0} can't be played now ({1})", id, now.ToString());
}

}  // namespace

std::vector<Ref<ElementalDungeonProgress>> ElementalDungeonProgressCreator::CreateFromDefinitions(
    const Session& session, const std::vector<Ref<IElementalDungeonDefinition>>& definitions) {
    auto& progresses = server.Get<IElementalDungeonProgressRepository>();
    std::set<int64_t> held;
    // Collects the definitions that the player already has, so that repeated loads add nothing
    // twice.
    for (const auto& progress : progresses.GetAllDungeonProgresses(session.UserId))
        held.insert(progress->Definition.DefinitionId);
    std::vector<Ref<ElementalDungeonProgress>> created;
    for (const auto& definition : definitions) {
        // The insert both tests and marks the id: a definition held already is skipped, and so is
        // a second one with the same id in the list.
        if (!held.insert(definition->Id).second) continue;
        const auto progress = progresses.AddNew(session.UserId);
        progress->Definition = definition->Id;
        progress->DailyAttemptsRemaining = definition->MaxDailyAttempts;
        // The earliest date can't equal today, so the next TryResetAttempts treats the record as
        // due and sets whether it is open.
        progress->LastReset = DateTime::MinValue;
        created.push_back(progress);
    }
    progresses.Save();
    return created;
}

ElementalDungeonService::ElementalDungeonService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_DUNGEONS, &ElementalDungeonService::Load);
    RegisterAction(USE_ATTEMPT, &ElementalDungeonService::UseAttempt);
    RegisterAction(BUY_ATTEMPT, &ElementalDungeonService::BuyAttempt);
    RegisterAction(PROGRESS_DUNGEON, &ElementalDungeonService::LevelUpStage);
    RegisterAction(UNLOCK_DUNGEON, &ElementalDungeonService::UnlockDungeon);
    RegisterAction(CHEAT_UNLOCK_ALL_DUNGEONS, &ElementalDungeonService::CheatUnlockAllDungeons);
    // The gate keeps a pointer to this service, so the service must live for as long as the gates
    // can be asked.
    StageGates::Of(server).Add(
        [this](const ActionContext& context, int64_t stageId) { return OpensStage(*context->Session, stageId); });
}

// Tells whether the stage at the player's unlocked position has been won; LevelUpStage asks it
// before moving on. A stage id of 0 is taken as no stage at that position and counts as won, since
// there is nothing to win there.
bool ElementalDungeonService::HasWonFurthestStage(const Session& session, const ElementalDungeonDefinition& dungeon,
                                                  const ElementalDungeonProgress& progress) const {
    const auto& stages = server.Get<IStageProgress>();
    const int64_t furthest =
        stages.StageAt(dungeon.ChapterProgressDefinitionId, progress.ChapterUnlocked, progress.StageUnlocked);
    return furthest == 0 || stages.HasWon(session.UserId, furthest);
}

// Answers the stage gate: a stage opens if at least one dungeon that is unlocked and has an
// attempt left reaches it. A player without records gets false, as no records are created here.
bool ElementalDungeonService::OpensStage(const Session& session, int64_t stageId) {
    const auto& stages = server.Get<IStageProgress>();
    // What was open yesterday need not be today: the day's schedule and attempts hold, whether the dungeons were
    // loaded since midnight or not.
    const auto records = progresses->GetAllDungeonProgresses(session.UserId);
    const DateTime today = Now().Date();
    // One record with another date is enough; TryResetAttempts then skips those already reset
    // today. The loop below reads the list fetched before the reset, so it relies on the
    // repository handing out the same record objects both times.
    if (std::ranges::any_of(records, [&](const auto& progress) { return progress->LastReset.Date() != today; }))
        TryResetAttempts(session.UserId);
    for (const auto& progress : records) {
        // As the client asks before it starts one: a dungeon closed today, or with no attempt left, plays nothing.
        if (!progress->IsUnlocked || progress->DailyAttemptsRemaining < 1) continue;
        const auto definition =
            server.Get<IElementalDungeonDefinitionRepository>().Get(progress->Definition.DefinitionId);
        if (definition && stages.Opens(definition->ChapterProgressDefinitionId, progress->ChapterUnlocked,
                                       progress->StageUnlocked, stageId))
            return true;
    }
    return false;
}

// The user comes from the session and only the definition from the request, so a request can't
// name another player's record.
Ref<ElementalDungeonProgress> ElementalDungeonService::Record(const Session& session, int64_t definitionId) const {
    return progresses->GetDungeonProgressByDefinitionId(session.UserId, definitionId);
}

// Creates missing records, resets the day and then mends chapter positions, in that order, so the
// answer holds the state after all three. If the content has no dungeon definitions, the player's
// existing records are still reset and returned.
Ref<LoadElementalDungeonsResult> ElementalDungeonService::Load(const ActionContext& context) {
    const Session& session = *context->Session;
    std::vector<Ref<ElementalDungeonDefinition>> definitions;
    if (Content().TryGetAll(definitions))
        server.Get<IElementalDungeonProgressCreator>().CreateFromDefinitions(session,
                                                                             {definitions.begin(), definitions.end()});
    const auto result = Make<LoadElementalDungeonsResult>();
    const auto records = progresses->GetAllDungeonProgresses(session.UserId);
    TryResetAttempts(session.UserId);
    CheckStages(records);
    result->ElementalDungeonProgresses = {records.begin(), records.end()};
    return result;
}

// Gives each record its daily refill and opens or closes it by today's schedule, at most once a
// date. Without a schedule or an entry for now it changes nothing, not even LastReset, so a later
// call on the same day tries again.
void ElementalDungeonService::TryResetAttempts(int64_t userId) {
    const auto schedule = server.Get<IElementalDungeonScheduleDefinitionRepository>().GetDefault();
    if (!schedule) {
        Log::Error("No elemental dungeon schedule exists");
        return;
    }
    const auto* open = ElementalDungeonScheduleDefinitionExtensions::DungeonsToUnlock(schedule.Get(), Now());
    if (!open) {
        Log::Error("No elemental dungeon scheduled");
        return;
    }
    // Gathered into a set once, so each record below needs only a lookup.
    std::set<int64_t> openIds;
    for (const auto& dungeon : *open) openIds.insert(dungeon.DefinitionId);

    bool reset = false;
    for (const auto& progress : progresses->GetAllDungeonProgresses(userId)) {
        const auto definition = Content().Find(progress->Definition);
        if (!definition) {
            Log::Error(Format("Dungeon with definition id {0} doesn't exist", progress->Definition.DefinitionId));
            continue;
        }
        // Read once per record, so the date compared and the time stored are the same moment even
        // around midnight.
        const DateTime now = Now();
        if (progress->LastReset.Date() == now.Date()) continue;
        // Refills up to the maximum but takes nothing away: with a maximum of 3, a player with 1
        // gets 3, and one with 7 from bought attempts keeps 7.
        progress->DailyAttemptsRemaining = std::max(progress->DailyAttemptsRemaining, definition->MaxDailyAttempts);
        progress->DailyAttemptPurchases = 0;
        // Overwrites the flag both ways, so an unlock that was paid for on an earlier day ends
        // here unless the schedule opens the dungeon today.
        progress->IsUnlocked = openIds.contains(definition->Id);
        progress->LastReset = now;
        reset = true;
    }
    if (reset) progresses->Save();
}

// Carries a stage number that is beyond its chapter over into the chapters that follow. With 10
// stages in each, chapter 1 stage 25 becomes chapter 2 stage 15 and then chapter 3 stage 5. It
// also moves on a player who had finished the last chapter once another is added: chapter 3 stage
// 11 becomes chapter 4 stage 1.
void ElementalDungeonService::CheckStages(const std::vector<Ref<ElementalDungeonProgress>>& records) {
    const auto counter = server.Find<IChapterCounter>();
    // The counter is optional here: without one the positions stay as they are and the load still
    // succeeds.
    if (!counter) return;
    bool changed = false;
    for (const auto& progress : records) {
        while (true) {
            const int32_t stages =
                counter->CountStageInChapters(progress->ChapterUnlocked, ProgressMode::ElementalDungeon);
            if (stages >= progress->StageUnlocked) break;
            // In the last chapter the surplus is kept, since a stage one past the end is how
            // LevelUpStage marks everything as won.
            if (progress->ChapterUnlocked >= counter->TotalChapters(ProgressMode::ElementalDungeon)) break;
            // An empty chapter would never bring the stage down.
            if (stages <= 0) break;
            progress->StageUnlocked -= stages;
            progress->ChapterUnlocked += 1;
            changed = true;
        }
    }
    if (changed) progresses->Save();
}

Ref<Result> ElementalDungeonService::UseAttempt(const ActionContext& context,
                                                const Ref<UseDungeonAttemptRequest>& request) {
    const int64_t id = request->ElementalDungeonDefinitionId;
    const auto progress = Record(*context->Session, id);
    if (!progress) return Refuse<Result>(NoProgress(id));
    // All checks come before the subtraction, so the count does not drop below 0.
    if (progress->DailyAttemptsRemaining <= 0)
        return Refuse<Result>(Format("No attempts left for elemental dungeon definition with id {0}", id));
    if (!server.Get<IElementalDungeonDefinitionRepository>().Get(id)) return Refuse<Result>(NoDefinition(id));
    if (!progress->IsUnlocked) return Refuse<Result>(Closed(id, Now()));
    progress->DailyAttemptsRemaining -= 1;
    progresses->Save();
    return Make<Result>();
}

Ref<BuyDungeonsAttemptResult> ElementalDungeonService::BuyAttempt(const ActionContext& context,
                                                                  const Ref<BuyDungeonAttemptRequest>& request) {
    using Answer = BuyDungeonsAttemptResult;
    const int64_t id = request->ElementalDungeonDefinitionId;
    const auto progress = Record(*context->Session, id);
    if (!progress) return Refuse<Answer>(NoProgress(id));
    const auto definition = server.Get<IElementalDungeonDefinitionRepository>().Get(id);
    if (!definition) return Refuse<Answer>(NoDefinition(id));
    // Limits when one may buy, not what one ends up with: with a maximum of 3, 2 attempts left and
    // a reward of 5, the player has 7.
    if (progress->DailyAttemptsRemaining >= definition->MaxDailyAttempts)
        return Refuse<Answer>(
            Format("Can't buy any more tickets for dungeon with id {0}, already have max amount", id));
    if (!progress->IsUnlocked) return Refuse<Answer>(Closed(id, Now()));
    // Picked from the record before its purchase count goes up, so the price belongs to this
    // purchase and not to the next.
    const auto rung = ElementalDungeonDefinitionExtensions::GetAttemptCost(*definition, *progress);
    if (!rung || !rung->CurrencyCost)
        return Refuse<Answer>(
            Format("Invalid cost definition for dungeon with definition id {0}, previously bought attempts: {1}", id,
                   progress->DailyAttemptPurchases));
    // Payment follows all other checks, so a refusal above costs the player nothing, and a failed
    // payment returns before any attempt is given.
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, *rung->CurrencyCost,
                                                                               {"DungeonTicket", definition->Name});
    if (paid->HasError())
        return Refuse<Answer>(Format("Not enough currency to buy attempt for dungeon with id {0}", id));

    // Saturating, so a very large reward stops at the type's limit and does not wrap to a negative
    // count.
    progress->DailyAttemptsRemaining = Numeric::SaturatingAdd(progress->DailyAttemptsRemaining, rung->AttemptsReward);
    progress->DailyAttemptPurchases += 1;
    progresses->Save();
    const auto result = Make<Answer>();
    // The client takes over this count as it is, so it must be read after the reward has been
    // added.
    result->NewAttemptCount = progress->DailyAttemptsRemaining;
    result->CurrencyCost = *rung->CurrencyCost;
    return result;
}

// Moves the unlocked position on by one stage, and into the next chapter when the current one is
// used up. The client receives the resulting pair and does not compute it.
Ref<LevelUpDungeonStageResult> ElementalDungeonService::LevelUpStage(const ActionContext& context,
                                                                     const Ref<LevelUpDungeonStageRequest>& request) {
    using Answer = LevelUpDungeonStageResult;
    const int64_t id = request->DungeonDefinitionId;
    const auto definition = server.Get<IElementalDungeonDefinitionRepository>().Get(id);
    if (!definition) return Refuse<Answer>(NoDefinition(id));
    const auto progress = Record(*context->Session, id);
    if (!progress) return Refuse<Answer>(Format("No progress exists for elemental dungeon with id {0}", id));
    // The client sends 1 after a victory at the furthest stage; anything else would buy stages or wrap the count.
    if (request->LevelUpAmount != 1)
        return Refuse<Answer>(
            Format("Invalid stage level-up amount {0} for elemental dungeon with id {1}", request->LevelUpAmount, id));
    // Moving on without a victory is the debug menu's, for cheats. Past the last stage nothing moves anyway.
    if (!server.CheatsEnabled && !HasWonFurthestStage(*context->Session, *definition, *progress))
        return Refuse<Answer>(
            Format("Stage {0} of elemental dungeon with id {1} has not been won", progress->StageUnlocked, id));
    // Added in 64 bits, because adding 1 to the largest 32-bit value would overflow before the
    // check could see it.
    const int64_t stage = int64_t{progress->StageUnlocked} + 1;
    if (stage > INT32_MAX) return Refuse<Answer>(Format("Elemental dungeon with id {0} has no further stage", id));

    progress->StageUnlocked = static_cast<int32_t>(stage);
    const auto& counter = server.Get<IChapterCounter>();
    const int32_t stages =
        counter.CountStagesInChapter(definition->ChapterProgressDefinitionId, progress->ChapterUnlocked);
    // With 10 stages in chapter 1, stage 10 becomes 11, which is past the end, so the player goes
    // to chapter 2 and stage 11 - 10 = 1. From stage 4 to 5 nothing more happens. One call crosses
    // one chapter at most.
    if (stages < progress->StageUnlocked) {
        if (progress->ChapterUnlocked < counter.TotalProgressChapters(definition->ChapterProgressDefinitionId)) {
            progress->ChapterUnlocked += 1;
            progress->StageUnlocked -= stages;
        } else {
            // The last chapter has nowhere to go on to, so the stage is held one past its end:
            // with 10 stages it rests at 11, and a further call goes to 12 and back to 11.
            progress->StageUnlocked = stages + 1;
        }
    }
    progresses->Save();
    const auto result = Make<Answer>();
    result->StageUnlocked = progress->StageUnlocked;
    result->ChapterUnlocked = progress->ChapterUnlocked;
    return result;
}

Ref<UnlockDungeonResult> ElementalDungeonService::UnlockDungeon(const ActionContext& context,
                                                                const Ref<UnlockDungeonRequest>& request) {
    using Answer = UnlockDungeonResult;
    const int64_t id = request->ElementalDungeonDefinitionId;
    const auto progress = Record(*context->Session, id);
    if (!progress) return Refuse<Answer>(NoProgress(id));
    const auto definition = server.Get<IElementalDungeonDefinitionRepository>().Get(id);
    if (!definition) return Refuse<Answer>(NoDefinition(id));
    // Refused before the payment, so a dungeon that the schedule or an earlier purchase has opened
    // is not paid for again.
    if (progress->IsUnlocked)
        return Refuse<Answer>(
            Format("Elemental dungeon with definition id {0} is already unlocked ({1})", id, Now().ToString()));
    // A definition without a price can't be bought open; it depends on the schedule, or on the
    // cheat below.
    if (!definition->UnlockPrice)
        return Refuse<Answer>(Format("Unlock price for elemental dungeon with definition id {0} doesn't exist", id));
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, *definition->UnlockPrice,
                                                                               {"DungeonUnlock", definition->Name});
    if (paid->HasError())
        return Refuse<Answer>(Format("Not enough currencies for unlocking dungeon with definition id {0}", id));
    // Holds until the next daily reset, which sets the flag by the schedule again. The attempts
    // are not changed by an unlock.
    progress->IsUnlocked = true;
    progresses->Save();
    const auto result = Make<Answer>();
    // Sent back so that the client can take the same amount from its own wallet.
    result->CurrencyCost = *definition->UnlockPrice;
    return result;
}

// Opens the records the player already has; it creates none and gives no attempts. Where cheats
// are off, it returns before reading or changing anything.
Ref<LoadElementalDungeonsResult> ElementalDungeonService::CheatUnlockAllDungeons(const ActionContext& context) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto records = progresses->GetAllDungeonProgresses(context->Session->UserId);
    for (const auto& progress : records) progress->IsUnlocked = true;
    progresses->Save();
    const auto result = Make<LoadElementalDungeonsResult>();
    result->ElementalDungeonProgresses = {records.begin(), records.end()};
    return result;
}

}  // namespace Tarnwick
