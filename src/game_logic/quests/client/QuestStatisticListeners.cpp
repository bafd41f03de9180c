/*
 * Turns new statistic values into progress and completion callbacks for one quest or one
 * achievement. The constructors resolve the definition to find which statistic to follow, Update
 * stores a copy of the value, and the progress getters compute from that copy on request. State
 * moves only from InProgress to Completed, which limits the completion callbacks to one round per
 * listener. Callbacks are handed over as copies, so unsubscribing does not withdraw a round that
 * has already been started.
 */
#include "game_logic/quests/client/QuestStatisticListeners.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

// Runs while the base class is being constructed, so a missing definition makes the listener's
// constructor throw and no listener comes into being.
int64_t StatisticOfQuest(const IPersonalQuest& quest) {
    const auto definition = quest.Definition.GetOrDefault();
    if (!definition)
        throw InvalidOperationException(Format("Missing personal quest definition {0}", quest.Definition.DefinitionId));
    return definition->StatisticDefinition.DefinitionId;
}

int64_t StatisticOfAchievement(const IAchievement& achievement) {
    const auto definition = achievement.Definition.GetOrDefault();
    if (!definition)
        throw InvalidOperationException(
            Format("Missing achievement definition {0}", achievement.Definition.DefinitionId));
    return definition->StatisticDefinition.DefinitionId;
}

/// Goes on on the main thread, at once when already there, and calls the callbacks current when it began; one of them
/// may subscribe others. Started without being awaited: a callback's failure is logged and leaves the update alone.
template <class Listener, class Callback>
Task<> RunOnMainThread(Ref<Listener> listener, std::vector<Callback> callbacks) {
    co_await SwitchToMainThread();
    for (const auto& callback : callbacks) {
        // The progress callback is empty until someone subscribes and again after UnSubscribe;
        // calling an empty std::function would throw.
        if (callback) callback(listener);
    }
}

/// A copy of a statistic, so that later changes to the cached one are seen only through Update.
Ref<Statistic> Copy(const Statistic& statistic) {
    return Make<Statistic>(statistic.StatisticDefinitionId, statistic.Value, statistic.UserId);
}

}  // namespace

// The base is initialised before the member, so the parameter is still intact when its statistic
// is read and is moved from only afterwards.
PersonalQuestStatisticListener::PersonalQuestStatisticListener(Ref<IPersonalQuest> personalQuest)
    : ClientStatisticListener(StatisticOfQuest(*personalQuest)), personalQuest(std::move(personalQuest)) {}

// The value is stored before the state is checked, so the getters stay current after completion,
// while callbacks stop. The update that reaches the target still calls the progress callback
// first.
void PersonalQuestStatisticListener::Update(const Statistic& newStatistic) {
    statistic = Copy(newStatistic);
    if (state == PersonalQuestState::Completed) return;
    RunOnMainThread(Ref(this), std::vector<Callback>{onPersonalQuestProcessUpdated});
    if (PersonalQuestExtension::GetCurrentProgress(*personalQuest, statistic.Get()) <
        PersonalQuestExtension::GetCurrentTarget(*personalQuest))
        return;
    // Set before the callbacks start, because on the main thread they run at once and may ask for
    // the state.
    state = PersonalQuestState::Completed;
    RunOnMainThread(Ref(this), onPersonalQuestCompleted);
}

// Leaves state and statistic alone: a listener that has completed will not announce it again to
// later subscribers.
void PersonalQuestStatisticListener::UnSubscribe() {
    onPersonalQuestCompleted.clear();
    onPersonalQuestProcessUpdated = nullptr;
}

int32_t PersonalQuestStatisticListener::GetCurrentProgress() const {
    const int64_t progress = PersonalQuestExtension::GetCurrentProgress(*personalQuest, statistic.Get());
    // The cap is applied in 64 bits before narrowing: progress 14 with target 10 gives 10.
    return static_cast<int32_t>(std::min(progress, PersonalQuestExtension::GetCurrentTarget(*personalQuest)));
}

bool PersonalQuestStatisticListener::IsCompleted() const {
    return PersonalQuestExtension::IsCompleted(*personalQuest, statistic.Get());
}

AchievementStatisticListener::AchievementStatisticListener(Ref<IAchievement> achievement)
    : ClientStatisticListener(StatisticOfAchievement(*achievement)), achievement(std::move(achievement)) {}

// Unlike a quest, progress is still reported after completion, since a claim moves the record on
// to a further stage. Completion itself is announced once.
void AchievementStatisticListener::Update(const Statistic& newStatistic) {
    statistic = Copy(newStatistic);
    RunOnMainThread(Ref(this), std::vector<Callback>{onAchievementProcessUpdated});
    if (state == AchievementState::Completed || !AchievementExtension::IsCompleted(*achievement, statistic.Get()))
        return;
    state = AchievementState::Completed;
    RunOnMainThread(Ref(this), onAchievementCompleted);
}

void AchievementStatisticListener::UnSubscribe() {
    onAchievementCompleted.clear();
    onAchievementProcessUpdated = nullptr;
}

int32_t AchievementStatisticListener::GetCurrentProgress() const {
    return AchievementExtension::GetCurrentProgress(*achievement, statistic.Get());
}

bool AchievementStatisticListener::IsCompleted() const {
    return AchievementExtension::IsCompleted(*achievement, statistic.Get());
}

}  // namespace Tarnwick
