// Listeners that follow the statistic of one personal quest or one achievement, so that the quest book and the badges
// see progress as the server's answers bring new values. Callbacks run on the main thread.
#pragma once

#include <functional>
#include <vector>

#include "game_logic/quests/shared/Achievements.h"
#include "game_logic/quests/shared/PersonalQuests.h"
#include "game_logic/statistics/client/StatisticsApi.h"

namespace Tarnwick {

enum class PersonalQuestState { InProgress = 0, Completed = 10 };
enum class AchievementState { InProgress = 0, Completed = 10 };

class PersonalQuestStatisticListener final : public ClientStatisticListener {
public:
    using Callback = std::function<void(const Ref<PersonalQuestStatisticListener>&)>;

    /// Listens to the statistic of the quest's definition, which must exist.
    explicit PersonalQuestStatisticListener(Ref<IPersonalQuest> personalQuest);

    void Update(const Statistic& statistic) override;

    const Ref<IPersonalQuest>& PersonalQuest() const { return personalQuest; }
    /// Completed for good once the progress has reached the target.
    PersonalQuestState State() const { return state; }
    void SubscribeOnCompleted(Callback callback) { onPersonalQuestCompleted.push_back(std::move(callback)); }
    /// Replaces the one progress callback.
    void SubscribeOnUpdated(Callback callback) { onPersonalQuestProcessUpdated = std::move(callback); }
    void UnSubscribe();
    /// The progress, at most the target.
    int32_t GetCurrentProgress() const;
    /// Whatever the state and the claim say.
    bool IsCompleted() const;

private:
    const Ref<IPersonalQuest> personalQuest;
    PersonalQuestState state = PersonalQuestState::InProgress;
    std::vector<Callback> onPersonalQuestCompleted;
    Callback onPersonalQuestProcessUpdated;
    Ref<Statistic> statistic;  // The last value received.
};

using IPersonalQuestStatisticListener = PersonalQuestStatisticListener;

class AchievementStatisticListener final : public ClientStatisticListener {
public:
    using Callback = std::function<void(const Ref<AchievementStatisticListener>&)>;

    explicit AchievementStatisticListener(Ref<IAchievement> achievement);

    void Update(const Statistic& statistic) override;

    /// The record of the load; claims change its stage.
    const Ref<IAchievement>& Achievement() const { return achievement; }
    AchievementState State() const { return state; }
    void SubscribeOnCompleted(Callback callback) { onAchievementCompleted.push_back(std::move(callback)); }
    void SubscribeOnUpdated(Callback callback) { onAchievementProcessUpdated = std::move(callback); }
    void UnSubscribe();
    int32_t GetCurrentProgress() const;
    /// Whether the current stage can be claimed, evaluated afresh.
    bool IsCompleted() const;

private:
    const Ref<IAchievement> achievement;
    AchievementState state = AchievementState::InProgress;
    std::vector<Callback> onAchievementCompleted;
    Callback onAchievementProcessUpdated;
    Ref<Statistic> statistic;
};

using IAchievementStatisticListener = AchievementStatisticListener;

}  // namespace Tarnwick
