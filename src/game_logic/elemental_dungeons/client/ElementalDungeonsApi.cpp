/*
 * Keeps the client's copy of the dungeon progress in step with the server. Load fills the cache
 * and pairs each record with its definition; TryReload later refreshes the daily values in place.
 * The player's actions go through the facade to the server, and the cached record and the wallet
 * change only after an answer without error. The models and the progress list share the same
 * record objects, so a change made through one shows in the other. Load must have succeeded before
 * there are models to act on.
 */
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

using namespace ElementalDungeonsServiceConstants;

// Turns each call into one message with its request object. The retry settings given to the base,
// three attempts with a delay of two seconds, hold for all messages of this facade.
class ElementalDungeonsFacade final : public AServiceFacade {
public:
    ElementalDungeonsFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD_DUNGEONS); }
    auto UseAttempt(int64_t id) {
        const auto request = Make<UseDungeonAttemptRequest>();
        request->ElementalDungeonDefinitionId = id;
        return SendMessageAsync(USE_ATTEMPT, request);
    }
    auto BuyAttempt(int64_t id) {
        const auto request = Make<BuyDungeonAttemptRequest>();
        request->ElementalDungeonDefinitionId = id;
        return SendMessageAsync(BUY_ATTEMPT, request);
    }
    auto LevelUpStage(int64_t id) {
        const auto request = Make<LevelUpDungeonStageRequest>();
        // This request names its field DungeonDefinitionId, without the prefix that the other
        // requests use.
        request->DungeonDefinitionId = id;
        // The server refuses any amount but 1, so several stages need several calls.
        request->LevelUpAmount = 1;
        return SendMessageAsync(PROGRESS_DUNGEON, request);
    }
    auto UnlockDungeon(int64_t id) {
        const auto request = Make<UnlockDungeonRequest>();
        request->ElementalDungeonDefinitionId = id;
        return SendMessageAsync(UNLOCK_DUNGEON, request);
    }
    auto CheatUnlockAllDungeons() { return SendMessageAsync(CHEAT_UNLOCK_ALL_DUNGEONS); }
};

// Answers a call that the client itself turns down, so no message is sent. The operation only
// completes the log source, such as "ElementalDungeonsApi.BuyAttempt"; the caller gets the bare
// error text.
Ref<Result> Refused(const std::string& error, const char* operation) {
    Log::Error(error, Format("ElementalDungeonsApi.{0}", operation));
    const auto result = Make<Result>();
    result->Error = error;
    return result;
}

class ElementalDungeonsApi final : public AApi<ElementalDungeonsFacade>, public virtual IElementalDungeonsApi {
public:
    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->Load();
        // Returning here leaves the earlier records, models and schedule untouched, so a failed
        // load does not empty the screens.
        if (result->HasError()) {
            Log::Error(result->Error, "ElementalDungeonsApi.Load");
            co_return result;
        }
        progresses = result->ElementalDungeonProgresses;
        // A missing schedule is logged but does not fail the load: the dungeons stay usable and a
        // schedule found earlier is kept.
        if (const auto first = versionContent->FirstOrDefault<IElementalDungeonScheduleDefinition>())
            schedule = first;
        else
            Log::Error("Elemental dungeon schedule definition doesn't exist", "ElementalDungeonsApi.Load");
        // The models are built anew, so a model that a caller kept from before this load is no
        // longer the cached one and misses later changes.
        models.clear();
        for (const auto& progress : progresses) {
            const auto definition = versionContent->Find(progress->Definition);
            if (!definition) {
                Log::Error(
                    Format("Elemental dungeon definition with id {0} doesn't exist", progress->Definition.DefinitionId),
                    "ElementalDungeonsApi.Load");
                // The record stays in progresses but gets no model, so one unknown definition
                // hides one dungeon and not the whole list.
                continue;
            }
            const auto model = Make<ElementalDungeonModel>();
            model->ElementalDungeonDefinition = definition;
            model->ElementalDungeonProgress = progress;
            models.push_back(model);
        }
        co_return result;
    }

    // Refreshes the records without replacing them, so models that screens already hold stay valid
    // and show the new values.
    Task<Ref<Result>> TryReload() override {
        const DateTime today = time->DateTime().Date();
        // With no models this is true, so before a first load the method reports success without
        // asking the server. One record with another date is enough to ask for all.
        const bool current = std::ranges::all_of(
            models, [&](const auto& model) { return model->ElementalDungeonProgress->LastReset.Date() == today; });
        if (current) co_return Make<Result>();
        const auto result = co_await serviceFacade->Load();
        if (result->HasError()) {
            Log::Error(result->Error, "ElementalDungeonsApi.TryReload");
            co_return result;
        }
        for (const auto& cached : progresses) {
            const auto fresh = std::ranges::find_if(result->ElementalDungeonProgresses, [&](const auto& progress) {
                return progress->Definition.DefinitionId == cached->Definition.DefinitionId;
            });
            // A cached record that the answer lacks keeps its old values. The reverse is not
            // handled by this loop: a dungeon new in the answer appears only with the next Load.
            if (fresh == result->ElementalDungeonProgresses.end()) continue;
            // Only the four values that the daily reset touches are copied. The unlocked chapter
            // and stage are left to Load and LevelUpStage.
            cached->DailyAttemptsRemaining = (*fresh)->DailyAttemptsRemaining;
            cached->DailyAttemptPurchases = (*fresh)->DailyAttemptPurchases;
            cached->IsUnlocked = (*fresh)->IsUnlocked;
            cached->LastReset = (*fresh)->LastReset;
        }
        co_return result;
    }

    const std::vector<Ref<ElementalDungeonModel>>& ElementalDungeonModels() const override { return models; }
    Ref<IElementalDungeonScheduleDefinition> ElementalDungeonScheduleDefinition() const override { return schedule; }

    Task<Ref<Result>> UseAttempt(Ref<ElementalDungeonModel> model) override {
        // A reference into the model. It stays valid across the await because the coroutine holds
        // the model by value.
        const auto& progress = model->ElementalDungeonProgress;
        const int64_t id = model->ElementalDungeonDefinition->Id;
        // The server makes the same checks again; asking here first spares a request that would be
        // refused.
        if (progress->DailyAttemptsRemaining <= 0)
            co_return Refused(Format("No attempts left for elemental dungeon definition with id {0}", id),
                              "UseAttempt");
        if (!progress->IsUnlocked) co_return Refused(ClosedText(id), "UseAttempt");
        const auto result = co_await serviceFacade->UseAttempt(id);
        if (result->HasError())
            Log::Error(result->Error, "ElementalDungeonsApi.UseAttempt");
        else
            progress->DailyAttemptsRemaining -= 1;
        co_return result;
    }

    Task<Ref<Result>> BuyAttempt(Ref<ElementalDungeonModel> model) override {
        const auto& progress = model->ElementalDungeonProgress;
        const auto& definition = *model->ElementalDungeonDefinition;
        const int64_t id = definition.Id;
        // Buying is a refill, not a way to stockpile: with a maximum of 3, a player who has 3 is
        // refused and one who has 2 may buy.
        if (progress->DailyAttemptsRemaining >= definition.MaxDailyAttempts)
            co_return Refused(Format("Can't buy any more tickets for dungeon with id {0}, already have max amount", id),
                              "BuyAttempt");
        if (!progress->IsUnlocked) co_return Refused(ClosedText(id), "BuyAttempt");
        // The rung depends on the record's state, so it must be read before DailyAttemptPurchases
        // is raised below.
        const auto rung = ElementalDungeonDefinitionExtensions::GetAttemptCost(definition, *progress);
        if (!rung || !rung->CurrencyCost)
            co_return Refused(
                Format("Invalid cost definition for dungeon with definition id {0}, previously bought attempts: {1}",
                       id, progress->DailyAttemptPurchases),
                "BuyAttempt");
        if (currencyApi->HasEnoughCurrency(*rung->CurrencyCost)->HasError())
            co_return Refused(Format("Not enough currency to buy attempt for dungeon with id {0}", id), "BuyAttempt");
        const auto result = co_await serviceFacade->BuyAttempt(id);
        if (result->HasError()) {
            Log::Error(Format("Failed to buy attempt for dungeon with definition id {0}", id),
                       "ElementalDungeonsApi.BuyAttempt");
            co_return result;
        }
        // The count comes from the server, which knows the rung's reward. The purchase count is
        // not in the answer and is raised here by the same 1.
        progress->DailyAttemptsRemaining = result->NewAttemptCount;
        progress->DailyAttemptPurchases += 1;
        // Uses the cost from the answer rather than the rung read above, so the wallet drops by
        // what the server charged.
        currencyApi->ProceedPayment(result->CurrencyCost);
        co_return result;
    }

    Task<Ref<Result>> LevelUpStage(Ref<ElementalDungeonModel> model) override {
        const auto result = co_await serviceFacade->LevelUpStage(model->ElementalDungeonDefinition->Id);
        if (result->HasError()) {
            Log::Error(result->Error, "ElementalDungeonsApi.LevelUpStage");
            co_return result;
        }
        // Both values are taken over together, since a level-up may cross into the next chapter:
        // from chapter 1, stage 10 of 10, to chapter 2, stage 1.
        model->ElementalDungeonProgress->ChapterUnlocked = result->ChapterUnlocked;
        model->ElementalDungeonProgress->StageUnlocked = result->StageUnlocked;
        co_return result;
    }

    // Looks at the cache only. It is false before a load, and after midnight it tells yesterday's
    // state until TryReload or Load has run.
    bool AnyDungeonPlayable() const override {
        return std::ranges::any_of(models, [](const auto& model) {
            return model->ElementalDungeonProgress->IsUnlocked &&
                   model->ElementalDungeonProgress->DailyAttemptsRemaining > 0;
        });
    }

    // Makes no check of its own; an already open dungeon, a missing price or too little currency
    // comes back as the server's error.
    Task<Ref<Result>> UnlockDungeon(Ref<ElementalDungeonModel> model) override {
        const auto result = co_await serviceFacade->UnlockDungeon(model->ElementalDungeonDefinition->Id);
        if (result->HasError()) {
            Log::Error(result->Error, "ElementalDungeonsApi.UnlockDungeon");
            co_return result;
        }
        model->ElementalDungeonProgress->IsUnlocked = true;
        currencyApi->ProceedPayment(result->CurrencyCost);
        co_return result;
    }

    Task<Ref<LoadElementalDungeonsResult>> CheatUnlockAllDungeons() override {
        const auto result = co_await serviceFacade->CheatUnlockAllDungeons();
        if (result->HasError()) {
            Log::Error(result->Error, "ElementalDungeonsApi.CheatUnlockAllDungeons");
            co_return result;
        }
        // The answer carries records too, but only the flag is set here, so the cached objects
        // stay the same ones.
        for (const auto& model : models) model->ElementalDungeonProgress->IsUnlocked = true;
        co_return result;
    }

    Task<Ref<Result>> CheatLevelUpAllDungeons() override {
        Ref<Result> last = Make<Result>();
        // A copy, because a Load that runs during one of the awaits would clear the vector being
        // walked.
        const auto all = models;
        // A failure does not stop the loop. The caller sees the last dungeon's result only;
        // earlier errors are logged by LevelUpStage. Without models the answer is an empty
        // success.
        for (const auto& model : all) last = co_await LevelUpStage(model);
        co_return last;
    }

private:
    std::string ClosedText(int64_t id) const {
        return Format("Elemental dungeon with definition id {0} can't be played now ({1})", id,
                      time->DateTime().ToString());
    }

    // These three are resolved while the object is constructed, so they must be registered before
    // MakeElementalDungeonsApi is called.
    const Ref<ICurrencyApi> currencyApi = ResolveDependency<ICurrencyApi>();
    const Ref<IVersionContent> versionContent = ResolveDependency<IVersionContent>();
    const Ref<ITime> time = ResolveDependency<ITime>();
    std::vector<Ref<IElementalDungeonProgress>> progresses;
    std::vector<Ref<ElementalDungeonModel>> models;
    Ref<IElementalDungeonScheduleDefinition> schedule;
};

}  // namespace

Ref<IElementalDungeonsApi> MakeElementalDungeonsApi() {
    return Make<ElementalDungeonsApi>();
}

}  // namespace Tarnwick
