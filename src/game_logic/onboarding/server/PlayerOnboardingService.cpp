/*
 * Stores the players' onboarding records and answers the three onboarding actions of the client.
 * Each handler gets its record through FindOrCreate, so a player without one is given one by
 * whichever action comes first. The handlers that change a record do so in place and then save the
 * table.
 */
#include <algorithm>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/onboarding/Module.h"
#include "game_logic/onboarding/shared/OnboardingMessages.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

/// What each player has seen of the onboarding: one record for each player.
class PlayerOnboardingRepository final : public PlayerTable<PlayerOnboardingData> {
public:
    PlayerOnboardingRepository() : PlayerTable("PlayerOnboarding") {}

    Ref<PlayerOnboardingData> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
};
using IPlayerOnboardingRepository = PlayerOnboardingRepository;

class PlayerOnboardingService final : public GameService {
public:
    explicit PlayerOnboardingService(ServerRegistry& server)
        : GameService(server, OnboardingServiceConstants::SERVICE_ID) {
        using namespace OnboardingServiceConstants;
        RegisterAction(LOAD, &PlayerOnboardingService::Load);
        RegisterAction(FINISH_TUTORIALS, &PlayerOnboardingService::FinishTutorials);
        RegisterAction(UPDATE_RATE_DIALOG_LAST_DATE, &PlayerOnboardingService::UpdateRateDialogLastDate);
    }

private:
    Ref<LoadPlayerOnboardingResponse> Load(const Ref<Session>& session) {
        const auto result = Make<LoadPlayerOnboardingResponse>();
        result->PlayerOnboardingData = FindOrCreate(*session);
        return result;
    }

    Ref<Result> FinishTutorials(const Ref<Session>& session, const Ref<FinishTutorialsRequest>& request) {
        // Looked up before FindOrCreate, because afterwards a missing record could no longer be
        // told from an existing one. The request still goes through: the steps land in the new
        // record.
        if (!onboarding->GetDataByUserId(session->UserId)) {
            logger.Error("Missing onboarding data for user {UserId} on step {Steps}. Recreating new", session->UserId,
                         Text::Join(",", request->TutorialsDone));
        }
        // A reference and not a copy, so that the steps appended below end up in the record
        // itself.
        auto& finished = FindOrCreate(*session)->TutorialStepsFinished;
        for (const std::string& step : request->TutorialsDone) {
            // Keeps the list free of duplicates, also within one request: with Menu stored, a
            // request for Menu, Shop and Shop leaves Menu and Shop.
            if (std::ranges::count(finished, step) == 0) finished.push_back(step);
        }
        onboarding->Save();
        return Make<Result>();
    }

    Ref<Result> UpdateRateDialogLastDate(const Ref<Session>& session,
                                         const Ref<UpdateRateDialogLastDateRequest>& request) {
        const auto record = FindOrCreate(*session);
        // The later date wins, so a delayed or repeated request can't move it back.
        record->LastAppReviewCheckDate = std::max(record->LastAppReviewCheckDate, request->LastDate);
        onboarding->Save();
        return Make<Result>();
    }

    Ref<PlayerOnboardingData> FindOrCreate(const Session& session) {
        if (const auto record = onboarding->GetDataByUserId(session.UserId)) return record;
        return CreateOnboardingData(session);
    }

    Ref<PlayerOnboardingData> CreateOnboardingData(const Session& session) {
        const auto record = onboarding->AddNew(session.UserId);
        // A new record starts with the current day, without the time, and not with the field's
        // default.
        record->LastAppReviewCheckDate = Now().Date();
        // Saved here because Load, which may have caused the creation, doesn't save anything
        // itself.
        onboarding->Save();
        return record;
    }

    const Logger logger = LogManager::GetLogger("PlayerOnboardingService");
    Part<IPlayerOnboardingRepository> onboarding{server};
};

}  // namespace

void RegisterOnboardingServer(ServerRegistry& server) {
    server.AddTable<PlayerOnboardingRepository>();
    server.AddService<PlayerOnboardingService>();
}

}  // namespace Tarnwick
