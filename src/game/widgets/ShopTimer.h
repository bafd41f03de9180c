// The countdown of a shop block: every frame it computes the time left by the block's timer settings, hands it to a
// timer view and says when the countdown rolled over into a new period. The block populators and the starter pack
// set it up.
#pragma once

#include <functional>
#include <optional>

#include "framework/core/ITime.h"
#include "game/widgets/TimerView.h"
#include "game_logic/shop/shared/PeriodicTimer.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/client/StoreItemModel.h"

namespace Tarnwick {

class ShopTimer final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopTimer> type);

    /// The settings must outlive the timer; a block's settings are the block itself. Runs only with a model.
    void Set(const ITimerSettings& settings, Ref<IStoreItemModel> model);
    /// Settings made in code, which the timer keeps.
    void Set(TimerSettings settings, Ref<IStoreItemModel> model);
    /// Stops counting and forgets the settings, the model and the handler: a pooled header is reused for another
    /// category.
    void Stop();
    /// The time left now; none while the timer does not run.
    std::optional<TimeSpan> Remaining() const;

    /// Raised on the first frame whose time left is more than the last one's, or that lies past the last frame's end
    /// with time left again: a new period began, also after a sleep of the device over one or more whole periods.
    std::function<void()> ShopTimerFinished;

protected:
    void OnUpdate() override;

private:
    Ref<ATimerView> timerView;
    Ref<IStoreItemModel> itemModel;
    Ref<ITime> timeProvider;
    const ITimerSettings* settings = nullptr;
    std::optional<TimerSettings> ownedSettings;
    std::optional<PeriodicTimer> periodicTimer;
    TimeSpan prevTickRemainingTime = TimeSpan::MaxValue;
    /// Where the last frame's countdown ended; none before the first frame.
    std::optional<DateTime> prevTickEnd;
    TimeSpan hourlySpan{};
};

/// The root of every block template: item widgets go under Content.
class ShopLayoutBlock final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopLayoutBlock> type);

    /// The configured container, or the block's own transform.
    Ref<Transform> Content() const;

    bool LayoutElement = false;

private:
    Ref<Transform> content;
};

}  // namespace Tarnwick
