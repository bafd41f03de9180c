/*
 * Answers the client's requests about level, progress, features and account flags, and tells the
 * stage gates which stages a player has opened. Most actions fetch the player's record, answer
 * with a failure if there is none, change the record in place and save it before building the
 * result. Progress is a pair of chapter and stage for each mode: CheckStages puts it in order on
 * loading, AdvanceStage moves it by one, and HasWonUnlockedStage guards that move. Rewards are
 * generated and handed out through Distribute, whose total is for the answer. Actions that would
 * give a player something unearned are refused unless the server has cheats enabled.
 */
#include "game_logic/player_profile/server/PlayerProfileService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/data_library/server/ILibraryTracker.h"
#include "game_logic/player_profile/server/Experience.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/server/IChapterCounter.h"
#include "game_logic/stage/server/IStageProgress.h"
#include "game_logic/stage/server/StageGates.h"

namespace Tarnwick {

namespace {

// The returned failure converts to whichever result type the calling action gives, so a single
// helper serves them all.
Result::Failure NoProfile(const Session& session) {
    const std::string error = Format("Global data for user with id {0} don't exist", session.UserId);
    Log::Error(error);
    return Result::Failure(error);
}

}  // namespace

PlayerProfileService::PlayerProfileService(ServerRegistry& server)
    : GameService(server, PlayerProfileServiceConstants::SERVICE_ID) {
    using namespace PlayerProfileServiceConstants;
    RegisterAction(GET_LEVEL_DEFINITION, &PlayerProfileService::GetLevelDefinition);
    RegisterAction(GET_DISTRIBUTED_REWARD, &PlayerProfileService::GetDistributedReward);
    RegisterAction(ADD_XP, &PlayerProfileService::AddXp);
    RegisterAction(CHECK_LEVELUPS, &PlayerProfileService::CheckLevelUps);
    RegisterAction(CLEAR_LEVELUPS, &PlayerProfileService::ClearLevelUps);
    RegisterAction(UNLOCK_FEATURE, &PlayerProfileService::UnlockFeatures);
    RegisterAction(LEVEL_UP_STAGE_MODE, &PlayerProfileService::LevelUpStageByMode);
    RegisterAction(LOAD_DATA, &PlayerProfileService::LoadData);
    RegisterAction(CHECK_USER_EXISTENCE, &PlayerProfileService::CheckUserExistence);
    RegisterAction(CREATE_USER_FROM_DATA, &PlayerProfileService::AddUser);
    RegisterAction(SET_ACCOUNT_FLAGS, &PlayerProfileService::SetAccountFlags);
    RegisterAction(RESET_PROGRESS, &PlayerProfileService::ResetProgress);
    RegisterAction(CONVERT_AND_CLEAN_LEVEL_UPS, &PlayerProfileService::ConvertAndCleanLevelUps);
    RegisterAction(CHEAT_CURRENCY, &PlayerProfileService::CheatCurrency);
    RegisterAction(CHEAT_SET_PROGRESS, &PlayerProfileService::CheatSetProgress);
    // The gate keeps a plain pointer to this service, so the service must live for as long as the
    // gates can be asked.
    StageGates::Of(server).Add(
        [this](const ActionContext& context, int64_t stageId) { return OpensStage(*context->Session, stageId); });
}

// A stage is open if either mode's progress reaches it. A player without a profile opens nothing
// through this gate.
bool PlayerProfileService::OpensStage(const Session& session, int64_t stageId) const {
    const auto player = profiles->GetDataByUserId(session.UserId);
    if (!player) return false;
    const auto opens = [&](ProgressMode mode, int32_t chapter, int32_t stage) {
        const int64_t progression = ProgressModeExtension::GetDefinitionId(mode, Content());
        // Where the mode has no definition id, progression 1 is used. HasWonUnlockedStage makes
        // the same replacement, and the two must agree, or a stage could be opened under one
        // progression and its victory looked up under another.
        return stageProgress->Opens(progression == 0 ? 1 : progression, chapter, stage, stageId);
    };
    return opens(ProgressMode::Base, player->ChapterUnlocked, player->StageUnlocked) ||
           opens(ProgressMode::Hell, player->ChapterHellModeUnlocked, player->StageHellModeUnlocked);
}

// Loading also repairs the record: progress is normalized and missing features are added before
// the client sees it. The record is written just when one of these steps changed something.
Ref<LoadPlayerDataResult> PlayerProfileService::LoadData(const Ref<Session>& session) {
    const auto player = profiles->GetDataByUserId(session->UserId);
    if (!player) return NoProfile(*session);

    bool changed = CheckStages(player->ChapterUnlocked, player->StageUnlocked, ProgressMode::Base);
    // The |= operator always runs its right side. With || the hell mode check would be skipped
    // whenever the base progress had changed.
    changed |= CheckStages(player->ChapterHellModeUnlocked, player->StageHellModeUnlocked, ProgressMode::Hell);

    // An update of the game may have given features to levels that the player has passed.
    if (const auto levels = server.Get<IPlayerLevelDefinitionRepository>().GetDefault()) {
        for (const auto& level : levels->LevelDefinitions) {
            // The level alone decides, so features of a level still waiting in LevelsToAdd are
            // unlocked here too.
            if (level->Level > player->Level) continue;
            for (const Unlockable feature : level->ListFeaturesUnlocked)
                changed |= player->UnlockedFeatures.TryAdd(feature, true);
        }
    }
    if (changed) profiles->Save();

    const auto result = Make<LoadPlayerDataResult>();
    result->playerGlobalData = player;
    return result;
}

// A missing profile is a normal answer here, so unlike the other actions it logs no error and
// returns no failure.
Ref<UserExistenceResult> PlayerProfileService::CheckUserExistence(const Ref<Session>& session) {
    const auto result = Make<UserExistenceResult>();
    result->userExist = profiles->GetDataByUserId(session->UserId) != nullptr;
    return result;
}

// Sending the same data again is harmless: the creator reports success and keeps the profile that
// exists.
Ref<Result> PlayerProfileService::AddUser(const Ref<Session>& session, const Ref<AddUserRequest>& request) {
    return creator->CreatePlayerProfileFromData(*session, request->tmpUserData);
}

Ref<Result> PlayerProfileService::ResetProgress(const Ref<Session>& session) {
    return creator->ResetPlayerProfile(*session);
}

Ref<GetLevelDefinitionResult> PlayerProfileService::GetLevelDefinition(const Ref<Session>&) {
    const auto result = Make<GetLevelDefinitionResult>();
    result->tableDefinitions = server.Get<IPlayerLevelDefinitionRepository>().GetAll();
    return result;
}

// Reads the pending levels without removing them, so asking twice gives the same list until one of
// the two clearing actions runs.
Ref<CheckLevelUpsResult> PlayerProfileService::CheckLevelUps(const Ref<Session>& session) {
    const auto player = profiles->GetDataByUserId(session->UserId);
    if (!player) return NoProfile(*session);

    const auto result = Make<CheckLevelUpsResult>();
    result->levelups = player->LevelsToAdd;
    return result;
}

// Drops the pending levels without paying their rewards. ConvertAndCleanLevelUps is the action
// that pays them.
Ref<Result> PlayerProfileService::ClearLevelUps(const Ref<Session>& session) {
    const auto player = profiles->GetDataByUserId(session->UserId);
    if (!player) return NoProfile(*session);

    player->LevelsToAdd.clear();
    profiles->Save();
    return Make<Result>();
}

Ref<ConvertAndCleanLevelUpsResult> PlayerProfileService::ConvertAndCleanLevelUps(
    const ActionContext& context, const Ref<ConvertAndCleanLevelUpsRequest>&) {
    const auto player = profiles->GetDataByUserId(context->Session->UserId);
    if (!player) return NoProfile(*context->Session);

    // Emptied first: experience among the rewards may make further levels pending.
    std::vector<int64_t> tableIds;
    // The loop runs over the old list, which std::exchange hands back and the range-for keeps
    // alive until the end, while the player's own list is already empty.
    for (const auto& level : std::exchange(player->LevelsToAdd, {})) {
        for (const Unlockable feature : level->ListFeaturesUnlocked) player->UnlockedFeatures[feature] = true;
        // A level without a reward has table id 0, which Distribute passes over.
        tableIds.push_back(level->Reward);
    }

    const auto result = Make<ConvertAndCleanLevelUpsResult>();
    result->Reward = Distribute(context, tableIds, {"PlayerLevelUp"});
    // Read after the distribution, so the answer carries the features as they stand once the
    // rewards are given.
    result->UnlockedFeatures = player->UnlockedFeatures;
    profiles->Save();
    return result;
}

Ref<UnlockFeatureResult> PlayerProfileService::UnlockFeatures(const ActionContext& context,
                                                              const Ref<UnlockFeatureRequest>& request) {
    const Ref<Session>& session = context->Session;
    const auto player = profiles->GetDataByUserId(session->UserId);
    if (!player) return NoProfile(*session);
    // All features are checked before the first is unlocked, so one refusal leaves the whole
    // request without effect.
    for (const Unlockable feature : request->features) {
        if (const std::string locked = WhyLocked(context, feature); !locked.empty()) return Result::Failure(locked);
    }

    for (const Unlockable feature : request->features) player->UnlockedFeatures[feature] = true;
    profiles->Save();

    const auto result = Make<UnlockFeatureResult>();
    result->UnlockedFeatures = player->UnlockedFeatures;
    return result;
}

// Returns the reason for a refusal, or an empty text when the feature may be unlocked.
std::string PlayerProfileService::WhyLocked(const ActionContext& context, Unlockable feature) const {
    // The value comes from the request and may be a number outside the enum, for which EnumName
    // below would have no name to give.
    if (!IsEnumDefined(feature)) return Format("There is no feature {0}", static_cast<int64_t>(feature));
    // The client asks for the features whose condition in the game's settings it finds met.
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    if (settings) {
        for (const auto& [unlockable, condition] : settings->CustomRequirements) {
            // The first entry for the feature decides. A feature with no entry is refused, as it
            // has no condition that could be met by asking.
            if (unlockable != feature) continue;
            if (server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, condition)) return {};
            break;
        }
    }
    return Format("The feature {0} is not unlocked yet", EnumName(feature));
}

// Moves the player one stage on in the requested mode. Progress is read from the server's record
// and not from the request, so the client can ask for the step but cannot choose where it leads.
Ref<LevelUpStageModeResult> PlayerProfileService::LevelUpStageByMode(const Ref<Session>& session,
                                                                     const Ref<LevelUpStageModeRequest>& request) {
    const auto player = profiles->GetDataByUserId(session->UserId);
    if (!player) return NoProfile(*session);

    const ProgressMode mode = request->mode;
    // The client asks after a victory at the furthest stage. Moving on without one is the debug menu's, for cheats.
    const bool base = mode == ProgressMode::Base;
    const int32_t chapter = base ? player->ChapterUnlocked : player->ChapterHellModeUnlocked;
    const int32_t stage = base ? player->StageUnlocked : player->StageHellModeUnlocked;
    // The victory is checked against the position before the advance. With cheats enabled the
    // check is left out and the step is taken in any case.
    if ((base || mode == ProgressMode::Hell) && !server.CheatsEnabled &&
        !HasWonUnlockedStage(*session, chapter, stage, mode)) {
        return Result::Failure(Format("Stage {0} of chapter {1} has not been won", stage, chapter));
    }
    if (mode == ProgressMode::Base) AdvanceStage(player->ChapterUnlocked, player->StageUnlocked, mode);
    if (mode == ProgressMode::Hell) AdvanceStage(player->ChapterHellModeUnlocked, player->StageHellModeUnlocked, mode);
    profiles->Save();

    const auto result = Make<LevelUpStageModeResult>();
    result->Progress = mode == ProgressMode::Base ? player->BaseProgress() : player->HellProgress();
    return result;
}

// Without cheats a client may do just one thing here: add AppReviewDone. The comparison is for
// equality, so a request that combines it with another flag, or that removes it, is refused.
Ref<GetAccountFlagsResult> PlayerProfileService::SetAccountFlags(const Ref<Session>& session,
                                                                 const Ref<SetAccountFlagsRequest>& request) {
    const bool notesReview = request->Flags == AccountFlags::AppReviewDone && !request->IsFlagDelete;
    if (!notesReview && !server.CheatsEnabled) return CheatsDisabled();
    // The handler throws for a player without a profile. Checking first turns that into an
    // ordinary failure result.
    if (!profiles->GetDataByUserId(session->UserId)) return NoProfile(*session);

    const auto result = Make<GetAccountFlagsResult>();
    result->Flags = handler->SetAccountFlags(*session, request->Flags, request->IsFlagDelete);
    return result;
}

// The cheat counterpart of the handler's AddXp. The new level info goes back in the result instead
// of the context, and a missing level table gives a failure instead of an exception.
Ref<AddXpResult> PlayerProfileService::AddXp(const ActionContext& context, const Ref<AddXpRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto player = profiles->GetDataByUserId(context->Session->UserId);
    if (!player) return NoProfile(*context->Session);

    const XpOutcome outcome = GainExperience(*player, request->xpAmount, Content());
    if (outcome == XpOutcome::NoLevelTable) return Result::Failure(NO_LEVEL_INFO);
    profiles->Save();
    if (library) library->EvaluateLevelUp(context, player->Level);

    const auto result = Make<AddXpResult>();
    result->newLevelInfo = player->GetLevelInfo();
    return result;
}

Ref<GetDistributedRewardResult> PlayerProfileService::GetDistributedReward(
    const ActionContext& context, const Ref<GetDistributedRewardRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();

    const auto result = Make<GetDistributedRewardResult>();
    // The tables are named by the request itself, which is why this is open to cheats alone.
    result->reward = Distribute(context, request->rewardTables, {"Idle", "distributed"});
    return result;
}

Ref<CheatCurrencyResult> PlayerProfileService::CheatCurrency(const ActionContext& context,
                                                             const Ref<CheatCurrencyRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();

    const auto result = Make<CheatCurrencyResult>();
    // The same transaction object is carried out and returned, so the client sees exactly what was
    // booked.
    result->transaction = MakeTransaction(request->CurrencyDefinitionId, request->CurrencyAmount);
    teller->ProceedAddTransaction(context, {result->transaction}, {"Cheat", "currency"});
    return result;
}

Ref<LevelUpStageModeResult> PlayerProfileService::CheatSetProgress(const Ref<Session>& session,
                                                                   const Ref<CheatSetProgressRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto player = profiles->GetDataByUserId(session->UserId);
    if (!player) return NoProfile(*session);

    const ChapterProgress& wanted = request->Progress;
    const ProgressMode mode = wanted.mode;
    if (mode != ProgressMode::Base && mode != ProgressMode::Hell) return Result::Failure("There is no such mode");
    // The chapter is checked first because the stage check below counts the stages of that
    // chapter.
    if (wanted.chapterUnlocked < 1 || wanted.chapterUnlocked > chapters->TotalChapters(mode))
        return Result::Failure("There is no such chapter");
    // The mark for a finished mode cannot be set this way: in a last chapter of 20 stages, 1 to 20
    // are accepted and 21 is refused.
    if (wanted.stageUnlocked < 1 || wanted.stageUnlocked > chapters->CountStageInChapters(wanted.chapterUnlocked, mode))
        return Result::Failure("There is no such stage");

    (mode == ProgressMode::Base ? player->ChapterUnlocked : player->ChapterHellModeUnlocked) = wanted.chapterUnlocked;
    (mode == ProgressMode::Base ? player->StageUnlocked : player->StageHellModeUnlocked) = wanted.stageUnlocked;
    profiles->Save();

    const auto result = Make<LevelUpStageModeResult>();
    result->Progress = mode == ProgressMode::Base ? player->BaseProgress() : player->HellProgress();
    return result;
}

// Hands out one reward for each table id and adds them up for the answer. An id that appears twice
// is generated and paid twice, and an empty list gives an empty reward.
Ref<Reward> PlayerProfileService::Distribute(const ActionContext& context, const std::vector<int64_t>& tableIds,
                                             const TransactionCauseAnalyticData& cause) {
    const auto total = Make<Reward>();
    for (const int64_t id : tableIds) {
        if (id == 0) continue;
        // The total is built from what the distributor returns, not from what was generated.
        const auto reward = distributor->Distribute(context, generator->GenerateReward(id), cause);
        std::ranges::copy(reward->Currencies, std::back_inserter(total->Currencies));
        std::ranges::copy(reward->GearItems, std::back_inserter(total->GearItems));
        total->Energy += reward->Energy;
        total->Xp += reward->Xp;
    }
    return total;
}

// Carries surplus stages into later chapters and says whether anything moved. With 20 stages in
// chapter 1, chapter 1 stage 25 becomes chapter 2 stage 5.
bool PlayerProfileService::CheckStages(int32_t& chapter, int32_t& stage, ProgressMode mode) const {
    const std::pair before(chapter, stage);
    // Chapter 0 stands for a mode with no progress yet, such as hell mode in an imported profile;
    // it starts at the first stage of the first chapter.
    if (chapter == 0) chapter = stage = 1;

    // The loop stops before the last chapter, so a stage beyond that chapter's end, the mark of a
    // finished mode, is left as it is.
    for (; chapter < chapters->TotalChapters(mode); ++chapter) {
        const int32_t stages = chapters->CountStageInChapters(chapter, mode);
        if (stage <= stages) break;
        stage -= stages;
    }
    return before != std::pair(chapter, stage);
}

// Expects a position that CheckStages has put in order. With 20 stages in chapter 2 of 3, stage 20
// becomes 21, which is past the end, and so chapter 3 stage 1.
void PlayerProfileService::AdvanceStage(int32_t& chapter, int32_t& stage, ProgressMode mode) const {
    const int32_t stages = chapters->CountStageInChapters(chapter, mode);
    // Saturating, so a stage at the top of the 32-bit range stays there and does not wrap to a
    // negative number.
    stage = Numeric::SaturatingAdd(stage, 1);
    if (stage <= stages) return;

    if (chapter < chapters->TotalChapters(mode)) {
        ++chapter;
        stage -= stages;
    } else {
        // Setting the value outright keeps repeated advances from piling up: in a last chapter of
        // 20 stages, 20 becomes 21, and another advance makes 22 and is set back to 21.
        stage = stages + 1;  // One past the last stage says that the mode is finished.
    }
}

bool PlayerProfileService::HasWonUnlockedStage(const Session& session, int32_t chapter, int32_t stage,
                                               ProgressMode mode) const {
    const int64_t progression = ProgressModeExtension::GetDefinitionId(mode, Content());
    const int64_t stageId = stageProgress->StageAt(progression == 0 ? 1 : progression, chapter, stage);
    // One past the last stage of the last chapter: the mode is finished, and the advance changes nothing.
    if (stageId == 0) return chapter >= chapters->TotalChapters(mode);
    return stageProgress->HasWon(session.UserId, stageId);
}

}  // namespace Tarnwick
