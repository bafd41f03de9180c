/*
 * Holds the client's copy of the player's levels, stage progress, upgrade path, features and
 * account flags, and sends the requests that change them. One object serves two interfaces: the
 * request methods mostly pass on the server's answer, and the manager's flows call them and copy
 * good answers into the caches. Load fills the caches first. Context data from the server writes
 * the level and flag caches too, so these can change while a flow waits for its own answer.
 */
#include "game_logic/player_profile/client/PlayerProfileApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/hosting/client/CacheRegister.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"

namespace Tarnwick {

namespace {

using namespace PlayerProfileServiceConstants;

// Gives true on failure, so that callers can log and leave in one condition.
bool LogIfFailed(const Result& result) {
    if (result.HasError()) Log::Error(result.Error);
    return result.HasError();
}

/// The API sends its requests through it; the operations below are those that no flow of the game sends.
class PlayerProfileFacade final : public AServiceFacade {
public:
    auto GetDistributedReward(std::vector<int64_t> rewardTables) {
        const auto request = Make<GetDistributedRewardRequest>();
        request->rewardTables = std::move(rewardTables);
        return SendMessageAsync(GET_DISTRIBUTED_REWARD, request);
    }
    auto GetUnlockedFeatures() { return SendMessageAsync(GET_UNLOCKED_FEATURES); }
    auto GetLevelStats() { return SendMessageAsync(GET_LEVEL_STATS); }
    auto GetUpgradeStats() { return SendMessageAsync(GET_UPGRADE_STATS); }
    auto GetBattleStats() { return SendMessageAsync(GET_BATTLE_STATS); }
    auto ClearLevelUps() { return SendMessageAsync(CLEAR_LEVELUPS); }
    auto GetChapterProgress() { return SendMessageAsync(GET_CHAPTER_PROGRESS); }
};

class PlayerProfileApi final : public AApi<PlayerProfileFacade>,
                               public IPlayerProfileApi,
                               public IPlayerProfileManager {
public:
    PlayerProfileApi() { cacheRegister.RegisterCache<AccountFlags>(); }

    Task<> Load() override {
        const auto result = co_await LoadData();
        // Checked before the first assignment below, so a refused load leaves the caches as they
        // were.
        if (result->HasError()) throw InvalidOperationException("Failed to load the player profile: " + result->Error);

        const PlayerGlobalData& player = *result->playerGlobalData;
        cachedPathData = {player.UpgradeLevel, player.SecondUpgradeLevel};
        cachedLevelInfo = player.GetLevelInfo();
        baseProgress = player.BaseProgress();
        hellModeProgress = player.HellProgress();
        levelsToAdd = player.LevelsToAdd;
        unlockedFeatures = player.UnlockedFeatures;
    }

    Task<Ref<LoadPlayerDataResult>> LoadData() override {
        const auto result = co_await serviceFacade->SendMessageAsync(LOAD_DATA);
        // The flags are cached here and not in Load, so calling LoadData directly refreshes them
        // too. The other caches are left alone in that case.
        if (!result->HasError()) Flags()->Set(result->playerGlobalData->AccountFlags);
        co_return result;
    }

    Task<Ref<UserExistenceResult>> CheckUserExistence() override {
        return serviceFacade->SendMessageAsync(CHECK_USER_EXISTENCE);
    }

    Task<Ref<Result>> CreateUserFromData(Ref<PlayerGlobalData> tmpUserData) override {
        const auto request = Make<AddUserRequest>();
        request->tmpUserData = std::move(tmpUserData);
        return serviceFacade->SendMessageAsync(CREATE_USER_FROM_DATA, request);
    }

    Task<Ref<Result>> ResetProgress() override { return serviceFacade->SendMessageAsync(RESET_PROGRESS); }

    Task<> CheatCurrency(int64_t definitionId, int32_t amount) override {
        const auto request = Make<CheatCurrencyRequest>();
        request->CurrencyDefinitionId = definitionId;
        request->CurrencyAmount = amount;
        const auto result = co_await serviceFacade->SendMessageAsync(CHEAT_CURRENCY, request);
        if (!LogIfFailed(*result)) currencyApi->ProceedIncome(result->transaction);
    }

    // The requested mode picks the cache to write, but the value written is the progress in the
    // server's answer.
    Task<bool> CheatSetProgress(ChapterProgress progress) override {
        const auto request = Make<CheatSetProgressRequest>();
        request->Progress = progress;
        const auto result = co_await serviceFacade->SendMessageAsync(CHEAT_SET_PROGRESS, request);
        if (LogIfFailed(*result)) co_return false;
        (progress.mode == ProgressMode::Base ? baseProgress : hellModeProgress) = result->Progress;
        co_return true;
    }

    // Experience and levels.

    LevelInfo GetLevelInfo() const override { return cachedLevelInfo; }
    bool HasLevelUps() const override { return !levelsToAdd.empty(); }

    Task<Ref<AddXpResult>> AddXp(int32_t amount) override {
        const auto request = Make<AddXpRequest>();
        request->xpAmount = amount;
        return serviceFacade->SendMessageAsync(ADD_XP, request);
    }

    Task<Ref<CheckLevelUpsResult>> CheckLevelUps() override { return serviceFacade->SendMessageAsync(CHECK_LEVELUPS); }

    Task<LevelInfo> AddAndCacheXp(int32_t amount) override {
        const auto result = co_await AddXp(amount);
        if (LogIfFailed(*result)) co_return cachedLevelInfo;

        // Compared before cachedLevelInfo is overwritten, since the old level is what reveals a
        // level-up: with level 4 cached, an answer of 5 fetches the pending levels and an answer
        // of 4 doesn't. If UpdateLevelCache has set level 5 meanwhile, it has set the pending
        // levels as well, and no fetch is needed.
        if (result->newLevelInfo.currentLevel > cachedLevelInfo.currentLevel) co_await RefreshPendingLevels();
        cachedLevelInfo = result->newLevelInfo;
        co_return cachedLevelInfo;
    }

    // Adds up locally and stops at the number's limit instead of overflowing. The level itself
    // isn't raised here; reaching the maximum only fetches the pending levels. With 90 of 100
    // cached, adding 10 triggers the request and adding 9 doesn't.
    Task<> AddXpToCache(int32_t amount) override {
        cachedLevelInfo.currentXp = Numeric::SaturatingAdd(cachedLevelInfo.currentXp, amount);
        if (cachedLevelInfo.currentXp >= cachedLevelInfo.currentMaxXp) co_await RefreshPendingLevels();
    }

    // Sends the features and reward tables of all pending levels in one request, then drops those
    // levels and applies the answer. After a refusal they stay pending, so the call can be
    // repeated.
    Task<ConvertedLevelUps> ConvertAndCleanLevelUps() override {
        // Besides saving a request, this guards converted.back() below, which needs at least one
        // level.
        if (levelsToAdd.empty()) co_return {};

        // A copy, because levelsToAdd can be replaced while the request is under way, and what is
        // dropped afterwards must match what was sent.
        const auto converted = levelsToAdd;
        const auto request = Make<ConvertAndCleanLevelUpsRequest>();
        for (const auto& level : converted) {
            std::ranges::copy(level->ListFeaturesUnlocked, std::back_inserter(request->Features));
            request->RewardTables.push_back(level->Reward);
        }
        const auto result = co_await serviceFacade->SendMessageAsync(CONVERT_AND_CLEAN_LEVEL_UPS, request);
        if (LogIfFailed(*result)) co_return {};

        // Levels that the rewards' own experience reached have arrived meanwhile, and stay pending.
        const int32_t highest = converted.back()->Level;
        // Goes by level number, not by position or count: with 3 and 4 sent and 5 added meanwhile,
        // highest is 4 and only 5 stays. Taking the last level as the highest relies on the list
        // being in ascending order.
        std::erase_if(levelsToAdd, [&](const Ref<LevelDefinition>& level) { return level->Level <= highest; });
        // An empty set in the answer leaves the known features alone; assigning it would lock them
        // all in the cache.
        if (!result->UnlockedFeatures.empty()) unlockedFeatures = result->UnlockedFeatures;
        rewardApi->DistributeReward(result->Reward);
        co_return {highest, result->Reward};
    }

    // Stage progress.

    int32_t StageUnlocked(ProgressMode mode) const override { return ProgressOf(mode).stageUnlocked; }
    int32_t ChapterUnlocked(ProgressMode mode) const override { return ProgressOf(mode).chapterUnlocked; }

    Task<Ref<LevelUpStageModeResult>> LevelUpStageMode(ProgressMode mode) override {
        // Awaited, so that the earnings are settled before the stage request goes out. Without an
        // idle earnings API in the locator the step is skipped.
        if (const auto idle = CommonLocator::TryGet<IIdleEarningsApi>()) co_await idle->CheckCurrentEarningsInternal();

        const auto request = Make<LevelUpStageModeRequest>();
        request->mode = mode;
        co_return co_await serviceFacade->SendMessageAsync(LEVEL_UP_STAGE_MODE, request);
    }

    Task<int32_t> UnlockStages(ProgressMode mode) override {
        const auto result = co_await LevelUpStageMode(mode);
        ChapterProgress& cached = mode == ProgressMode::Base ? baseProgress : hellModeProgress;
        if (LogIfFailed(*result)) co_return cached.stageUnlocked;
        // An answer for another mode would overwrite the wrong cache, so the stage known so far is
        // given instead.
        if (result->Progress.mode != mode) {
            Log::Error("Wrong progress mode from the server.");
            co_return cached.stageUnlocked;
        }
        // For every mode but Base, cached refers to hellModeProgress. Without this check the
        // progress of ElementalDungeon would replace that of the hell mode.
        if (mode == ProgressMode::Base || mode == ProgressMode::Hell) cached = result->Progress;
        co_return result->Progress.stageUnlocked;
    }

    // The upgrade paths.

    UpgradePath GetUpgradePathStats() const override { return cachedPathData; }

    Task<Ref<LevelUpGraveResult>> LevelUpGrave() override { return Buy(LEVEL_UP_GRAVE); }
    Task<Ref<LevelUpTombResult>> LevelUpTomb() override { return Buy(LEVEL_UP_TOMB); }

    // Buy has already passed the cost to the currency API, so only the level is left to cache. It
    // is taken from the answer, not counted up here.
    Task<bool> UpgradeGraveLevel() override {
        const auto result = co_await LevelUpGrave();
        if (LogIfFailed(*result)) co_return false;
        cachedPathData.graveLevel = result->graveLevel;
        co_return true;
    }

    // Works as UpgradeGraveLevel does; the same level is called tombLevel in the answer and
    // statueLevel in the cached path.
    Task<bool> UpgradeStatueLevel() override {
        const auto result = co_await LevelUpTomb();
        if (LogIfFailed(*result)) co_return false;
        cachedPathData.statueLevel = result->tombLevel;
        co_return true;
    }

    // Features.

    bool CheckUnlockable(Unlockable feature) const override { return unlockedFeatures.GetOr(feature); }
    bool HasFeaturesToUnlock() const override { return !DueFeatures().empty(); }

    Task<Ref<UnlockFeatureResult>> UnlockFeatures(std::vector<Unlockable> features) override {
        const auto request = Make<UnlockFeatureRequest>();
        request->features = std::move(features);
        return serviceFacade->SendMessageAsync(UNLOCK_FEATURE, request);
    }

    Task<std::vector<Unlockable>> CheckAndUnlockFeatures() override {
        const auto due = DueFeatures();
        if (due.empty()) co_return {};

        const auto result = co_await UnlockFeatures(due);
        if (LogIfFailed(*result)) co_return {};
        // The cache takes over the server's whole set, while the caller gets just the features
        // that were asked for.
        unlockedFeatures = result->UnlockedFeatures;
        co_return due;
    }

    // Account flags.

    bool HasAccountFlag(AccountFlags flag) const override { return HasFlag(Flags()->Get(), flag); }

    // Combines the given flags with the cached ones as the mode says. OnAccountFlagsChanged uses
    // it for changes that the server reports.
    void SetAccountFlagCache(AccountFlags flags, AccountFlagSetMode mode) override {
        Flags()->Set(ApplyFlags(Flags()->Get(), flags, mode));
    }

    Task<Ref<GetAccountFlagsResult>> GetAccountFlags() override {
        if (!Flags()->IsValid()) co_return CacheFlags(co_await serviceFacade->SendMessageAsync(GET_ACCOUNT_FLAGS));

        // The cached flags are wrapped in a fresh result without an error, so callers treat both
        // cases alike.
        const auto cached = Make<GetAccountFlagsResult>();
        cached->Flags = Flags()->Get();
        co_return cached;
    }

    Task<Ref<GetAccountFlagsResult>> SetAccountFlags(AccountFlags flags, bool isFlagDelete) override {
        const auto request = Make<SetAccountFlagsRequest>();
        request->Flags = flags;
        request->IsFlagDelete = isFlagDelete;
        // The cache takes the flags from the answer and not those sent, so setting and deleting
        // need no separate handling here.
        co_return CacheFlags(co_await serviceFacade->SendMessageAsync(SET_ACCOUNT_FLAGS, request));
    }

private:
    // Ties the two handlers below to the context data named by their parameters, so the caches
    // also follow changes that arrive outside a flow's own answer.
    void OnRegisterContextDataActions(PlayerProfileFacade& facade) override {
        facade.RegisterContextDataAction(this, &PlayerProfileApi::UpdateLevelCache);
        facade.RegisterContextDataAction(this, &PlayerProfileApi::OnAccountFlagsChanged);
    }

    // Sets the pending levels together with the level info, so that the two don't drift apart.
    void UpdateLevelCache(const Ref<LevelInfoContextData>& change) {
        levelsToAdd = change->levelsToAdd;
        cachedLevelInfo = change->levelInfo;
    }

    void OnAccountFlagsChanged(const Ref<AccountFlagsContextData>& change) {
        SetAccountFlagCache(change->EntityAccountFlags, change->Mode);
    }

    // Replaces the pending levels with the server's list. On failure the old list stays and the
    // caller carries on, so AddAndCacheXp still caches its new level info.
    Task<> RefreshPendingLevels() {
        const auto result = co_await CheckLevelUps();
        if (!LogIfFailed(*result)) levelsToAdd = result->levelups;
    }

    // Gives a copy, so callers can't change the cache through it. After logging an error,
    // ElementalDungeon gives a default progress and an unknown mode gives that of the base mode.
    ChapterProgress ProgressOf(ProgressMode mode) const {
        switch (mode) {
            case ProgressMode::Base: return baseProgress;
            case ProgressMode::Hell: return hellModeProgress;
            case ProgressMode::ElementalDungeon:
                Log::Error("Probably asking about elemental progress on wrong place - Requirement checker.");
                return {};
            default: Log::Error("Unknown progressmode"); return baseProgress;
        }
    }

    // Shared by both upgrade purchases: the action fixes the answer's type, which must have a
    // transactionCost. The cost is passed on only when the server has accepted, so a refused
    // purchase takes nothing from the currencies here. Errors are returned without being logged,
    // which is left to the caller.
    template <class Purchase>
    Task<Ref<Purchase>> Buy(ServiceAction<void, Purchase> action) {
        const auto result = co_await serviceFacade->SendMessageAsync(action);
        if (!result->HasError()) currencyApi->ProceedPayment(result->transactionCost);
        co_return result;
    }

    std::vector<Unlockable> DueFeatures() const {
        const auto settings = CommonLocator::Get<IVersionContent>()->FirstOrDefault<GameSettingsDefinition>();
        // Without game settings there are no requirements to check, so nothing is due.
        if (!settings) return {};

        std::vector<Unlockable> due;
        for (const auto& [feature, condition] : settings->CustomRequirements) {
            // The unlocked check comes first, so the condition of a feature that is already
            // unlocked isn't evaluated and the feature isn't sent again.
            if (!CheckUnlockable(feature) && customConditionEvaluator->Evaluate(condition)) due.push_back(feature);
        }
        return due;
    }

    // It can be const although callers write through the result, since the flags live in the cache
    // object and not in a member of this class.
    Ref<TypedCache<AccountFlags>> Flags() const { return cacheRegister.GetCache<AccountFlags>(); }

    // Hands its argument back, so that a request can be sent, cached and returned in one
    // expression. On an error the cached flags stay as they are.
    Ref<GetAccountFlagsResult> CacheFlags(Ref<GetAccountFlagsResult> result) {
        if (!result->HasError()) Flags()->Set(result->Flags);
        return result;
    }

    // These three are resolved once, when the object is built, whereas the idle earnings API is
    // looked up at each use and may be registered later.
    const Ref<IRequirementCheckerClient> customConditionEvaluator = ResolveDependency<IRequirementCheckerClient>();
    const Ref<IRewardApi> rewardApi = ResolveDependency<IRewardApi>();
    const Ref<ICurrencyApi> currencyApi = ResolveDependency<ICurrencyApi>();

    UpgradePath cachedPathData;
    LevelInfo cachedLevelInfo;
    ChapterProgress baseProgress;
    ChapterProgress hellModeProgress;
    // Levels whose rewards are still to be collected. Load, RefreshPendingLevels and
    // UpdateLevelCache replace the list; ConvertAndCleanLevelUps removes only what it has sent.
    std::vector<Ref<LevelDefinition>> levelsToAdd;
    FeatureFlags unlockedFeatures;
    CacheRegister cacheRegister;
};

}  // namespace

// The object returned is also the one registered as the manager, so both interfaces work on the
// same caches.
Ref<IPlayerProfileApi> MakePlayerProfileApi() {
    const auto api = Make<PlayerProfileApi>();
    CommonLocator::Register<IPlayerProfileManager>(api);
    return api;
}

}  // namespace Tarnwick
