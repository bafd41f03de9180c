#include "game_logic/quests/client/QuestStatisticListeners.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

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

/// The callbacks current now; one of them may subscribe others.
template <class Listener, class Callback>
void Notify(Listener* listener, std::vector<Callback> callbacks) {
    const Ref<Listener> self(listener);
    for (const auto& callback : callbacks) {
        if (callback) callback(self);
    }
}

/// A copy of a statistic, so that later changes to the cached one are seen only through Update.
Ref<Statistic> Copy(const Statistic& statistic) {
    return Make<Statistic>(statistic.StatisticDefinitionId, statistic.Value, statistic.UserId);
}

}  // namespace

PersonalQuestStatisticListener::PersonalQuestStatisticListener(Ref<IPersonalQuest> personalQuest)
    : ClientStatisticListener(StatisticOfQuest(*personalQuest)), personalQuest(std::move(personalQuest)) {}

void PersonalQuestStatisticListener::Update(const Statistic& newStatistic) {
    statistic = Copy(newStatistic);
    if (state == PersonalQuestState::Completed) return;
    Notify(this, std::vector<Callback>{onPersonalQuestProcessUpdated});
    if (PersonalQuestExtension::GetCurrentProgress(*personalQuest, statistic.Get()) <
        PersonalQuestExtension::GetCurrentTarget(*personalQuest))
        return;
    state = PersonalQuestState::Completed;
    Notify(this, onPersonalQuestCompleted);
}

void PersonalQuestStatisticListener::UnSubscribe() {
    onPersonalQuestCompleted.clear();
    onPersonalQuestProcessUpdated = nullptr;
}

int32_t PersonalQuestStatisticListener::GetCurrentProgress() const {
    const int64_t progress = PersonalQuestExtension::GetCurrentProgress(*personalQuest, statistic.Get());
    return static_cast<int32_t>(std::min(progress, PersonalQuestExtension::GetCurrentTarget(*personalQuest)));
}

bool PersonalQuestStatisticListener::IsCompleted() const {
    return PersonalQuestExtension::IsCompleted(*personalQuest, statistic.Get());
}

AchievementStatisticListener::AchievementStatisticListener(Ref<IAchievement> achievement)
    : ClientStatisticListener(StatisticOfAchievement(*achievement)), achievement(std::move(achievement)) {}

void AchievementStatisticListener::Update(const Statistic& newStatistic) {
    statistic = Copy(newStatistic);
    Notify(this, std::vector<Callback>{onAchievementProcessUpdated});
    if (state == AchievementState::Completed || !AchievementExtension::IsCompleted(*achievement, statistic.Get()))
        return;
    state = AchievementState::Completed;
    Notify(this, onAchievementCompleted);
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
