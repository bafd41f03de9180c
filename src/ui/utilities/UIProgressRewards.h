// An upright bar with a reward widget beside it at the height of each milestone. A game declares its own: `class
// UIBuildingProgressRewards final : public UIProgressRewards<ABuildingLevelWidget> {};`
#pragma once

#include "platform/toolkit/Fwd.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {

/// The part of the strip that does not depend on the class of widget.
class AProgressRewards : public Behaviour {
public:
    static void Describe(TypeBuilder<AProgressRewards> type);

    float Progress() const;
    /// Moves the bar and updates the widgets; the task ends when every widget has. Overlapping refreshes may run.
    Task<> Refresh(float progress);
    /// Of several refreshers, only the latest acts.
    std::function<void()> GetInvalidatableRefresher(float progress);

protected:
    void SetUpBar(float currentProgress, float maxProgress);
    /// Both shares run from 0 to 1.
    void Place(const Component& widget, float across, float up) const;
    Ref<Transform> RewardsParent() const;

    Ref<Poolable> rewardTemplate;
    std::function<Task<>(float progress)> refreshFunction;

private:
    Ref<RectTransform> root;
    Ref<Slider> bar;
    Ref<RectTransform> rewardsParent;
    /// The height of one unit of progress, in heights of the template.
    float templateSpacingMultiplier = 1;
    int32_t updateCounter = 0;
};

template <class TWidget>
class UIProgressRewards : public AProgressRewards {
public:
    template <class Item>
    using Measure = std::function<float(const Item& item, int32_t index)>;
    template <class Item>
    using Presenter = std::function<Task<>(Ref<TWidget> widget, const Item& item, int32_t index, float progress,
                                           float requiredProgress)>;

    /// Places, initialises and updates the widgets; each pass ends for all of them before the next begins.
    template <class Item>
    Task<> Initialize(std::vector<Item> data, std::type_identity_t<Measure<Item>> requiredProgress,
                      float currentProgress, float maxProgress, std::type_identity_t<Measure<Item>> relativePositionX,
                      std::type_identity_t<Presenter<Item>> initializer,
                      std::type_identity_t<Presenter<Item>> updater) {
        rewards = UIContentLoader<TWidget>(RewardsParent(), Cast<TWidget>(rewardTemplate));
        SetUpBar(currentProgress, maxProgress);
        co_await rewards.Load(data, [&](Ref<TWidget> widget, const Item& item, int32_t index) {
            Place(*widget, relativePositionX(item, index),
                  maxProgress > 0 ? requiredProgress(item, index) / maxProgress : 0);
        });

        const auto present = [loader = rewards, data, requiredProgress](Presenter<Item> presenter, float progress) {
            return loader.Load(data, [=](Ref<TWidget> widget, const Item& item, int32_t index) {
                return presenter(widget, item, index, progress, requiredProgress(item, index));
            });
        };
        co_await present(initializer, currentProgress);
        refreshFunction = std::bind_front(present, updater);
        co_await refreshFunction(currentProgress);
    }

    /// In the order of the milestones.
    std::vector<Ref<TWidget>> Widgets() const { return rewards ? rewards.Widgets() : std::vector<Ref<TWidget>>(); }

private:
    UIContentLoader<TWidget> rewards;
};

}  // namespace Quorvel
