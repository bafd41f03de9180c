// The panel over a personal quest tab: the collection's quest-point track, a bar that fills with the track's point
// currency and one chest along it for each stage, claimed, claimable or not yet reached. The chests follow the point
// counter while collected points fly into it.
#pragma once

#include <functional>
#include <vector>

#include "data/assets/Poolable.h"
#include "screens/quest_book/QuestBookEvents.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class Label;
class RectTransform;
class Slider;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class CurrencyOwnedWidget;

class TrackRewardPoolable final : public Poolable {
public:
    static void Describe(TypeBuilder<TrackRewardPoolable> type);

    /// Loads the chest of the state and shows its group: claimed wins over the points.
    Task<Ref<TrackRewardPoolable>> Refresh(PersonalQuestTrackStage trackStage, bool canBeClaimed, bool isClaimed);

    Ref<UIButton> ClaimBtn;
    Ref<SceneObject> ClaimedGroup;
    Ref<SceneObject> ClaimableGroup;
    Ref<SceneObject> UnclaimableGroup;
    Ref<UIAddressableImage> ClaimedChestBodyImage;
    Ref<UIAddressableImage> ClaimedChestLidImage;
    Ref<UIAddressableImage> ClaimableChestImage;
    Ref<UIAddressableImage> UnclaimedChestImage;
    int32_t StageIndex = 0;
    /// Claimed at the set-up, or reached by the counter since; it then no longer follows the counter.
    bool IsClaimed = false;
};

class QuestProgressTrack final : public Behaviour {
public:
    static void Describe(TypeBuilder<QuestProgressTrack> type);

    Task<> Initialize(Ref<IPersonalQuestCollection> collection, Ref<IPersonalQuestTrack> track,
                      Ref<EventBuilder> eventBuilder);
    /// The counter, the bar and every chest, from the wallet and the track as they are now.
    Task<> Populate();
    /// Of several populators handed out, only the newest repopulates when run.
    std::function<void()> GetInvalidatablePopulator();
    bool CanBeStageClaimed(const IPersonalQuestTrackDefinition& definition, const PersonalQuestTrackStage& stage) const;
    static bool IsStageClaimed(const IPersonalQuestTrack& track, int32_t stageIndex);

    const Ref<IPersonalQuestTrack>& Track() const { return questTrack; }
    std::vector<Ref<TrackRewardPoolable>> Chests() const;

protected:
    void OnEnabled() override;

private:
    void OnCounter(int32_t number);
    void Place(const Ref<TrackRewardPoolable>& chest, int32_t requiredPoints) const;

    std::vector<Ref<CurrencyOwnedWidget>> pointCurrencyWidgets;
    Ref<Label> title;
    Ref<Slider> bar;
    Ref<CurrencyOwnedWidget> currentPointCurrencyWidgets;
    Ref<RectTransform> progressTrackParent;
    Ref<TrackRewardPoolable> trackRewardPrefab;
    UIContentLoader<TrackRewardPoolable> trackRewards;
    Ref<IPersonalQuestTrack> questTrack;
    Ref<IPersonalQuestTrackDefinition> questTrackDefinition;
    int32_t maximum = 0;
    int32_t updateId = 0;
};

class PersonalCollectionInfoPanel final : public Behaviour {
public:
    static void Describe(TypeBuilder<PersonalCollectionInfoPanel> type);

    /// Shows the panel on the collection, with its track where it has one.
    Task<> Initialize(Ref<IPersonalQuestCollection> collection, Ref<EventBuilder> eventBuilder);
    Task<> Populate();
    std::function<void()> GetInvalidatablePopulator();
    void Hide();
    /// The panel shows no time of its own: the collection's tab counts down.
    void UpdateTime(const ITime&) {}

    const Ref<QuestProgressTrack>& ProgressTrack() const { return questProgressTrack; }

private:
    Ref<Label> timeTxt;
    Ref<QuestProgressTrack> questProgressTrack;
    Ref<IPersonalQuestCollection> personalQuestCollection;
};

}  // namespace Tarnwick
