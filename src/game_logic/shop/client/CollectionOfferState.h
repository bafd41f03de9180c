// What four of the shop's collection offers answer about their items: the offer road, the upsell pick, the chapter
// packs and the starter pack. Everything follows from the store item models and the clock; nothing is stored. The
// road and the upsell pick count an item as claimed when it was bought in the current period of the block's timer,
// so they open again at each period's end.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/core/ITime.h"
#include "game_logic/shop/shared/PeriodicTimer.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IStageApi;
class IStoreApi;

using ElementModelPairs = std::vector<std::pair<Ref<StoreItemElement>, Ref<IStoreItemModel>>>;

/// The state of the tile that an arrow of the road leaves.
enum class SequentialRoadConnectionType { FromClaimed, FromClaimable, FromLocked };
ENUM_NAMES(SequentialRoadConnectionType, FromClaimed, FromClaimable, FromLocked);

/// The offer road: claimed offers, then the current one, then the locked ones.
class SequentialRoadData final : public Object {
public:
    /// Drops every unclaimed offer that a claimed one follows.
    SequentialRoadData(ElementModelPairs itemQueue, const ITimerSettings& settings);

    bool IsClaimed(const Ref<IStoreItemModel>& model) const;
    /// The first offer that is not claimed; none when all are.
    Ref<IStoreItemModel> GetCurrent() const;
    bool IsCurrent(const Ref<IStoreItemModel>& model) const { return model && model == GetCurrent(); }
    bool IsLocked(const Ref<IStoreItemModel>& model) const { return !IsClaimed(model) && !IsCurrent(model); }

    ElementModelPairs ItemQueue;

private:
    PeriodicTimer periodicTimer;
    const Ref<ITime> timeProvider;
};

/// The upsell pick: taken once any of its offers was bought in the current period.
class UpsellOfferData final : public Object {
public:
    UpsellOfferData(std::vector<Ref<IStoreItemModel>> items, const ITimerSettings& settings);

    bool IsAnyClaimed() const;

    std::vector<Ref<IStoreItemModel>> Items;

private:
    PeriodicTimer periodicTimer;
    const Ref<ITime> timeProvider;
};

struct ChapterCardData {
    Ref<IStoreItemModel> ItemModel;
    Ref<ChapterStoreItemElement> ItemElement;
    Ref<IChapterDefinition> ChapterDefinition;
};

class ICardIndicatorModel {
public:
    virtual ~ICardIndicatorModel() = default;
    virtual int32_t IndicatorsCount() const = 0;
    virtual int32_t HighlightedIndex() const = 0;
    /// Raised when the highlighted index changed.
    std::function<void()> OnUpdate;
};

/// The carousel of the packs of finished chapters, opening on the most advanced one.
class ChapterPackData final : public Object, public ICardIndicatorModel {
public:
    using ChapterPairs = std::vector<std::pair<Ref<ChapterStoreItemElement>, Ref<IStoreItemModel>>>;

    /// Takes the stage API and the version content from the common locator.
    explicit ChapterPackData(const ChapterPairs& itemQueue);

    const ChapterCardData& GetCurrent() const { return Offers.at(static_cast<size_t>(CurrentIndex)); }
    bool IsClaimed(const Ref<IStoreItemModel>& model) const { return model && model->IsCurrentlyClaimed(); }
    bool IsCurrent(const Ref<IStoreItemModel>& model) const;
    bool CanMove(int32_t steps) const;
    /// Stays within the cards.
    void Move(int32_t steps);

    int32_t IndicatorsCount() const override { return static_cast<int32_t>(Offers.size()); }
    int32_t HighlightedIndex() const override { return CurrentIndex; }

    std::vector<ChapterCardData> Offers;
    int32_t CurrentIndex = -1;

private:
    bool IsFinished(const IChapterDefinition& chapter) const;

    const Ref<IStageApi> stageApi;
};

/// The starter pack: it starts when its reference item, a free dummy, is bought, and its offers may be claimed for
/// a number of hours from then.
class LimitedPurchaseTimeData final : public Object {
public:
    LimitedPurchaseTimeData(std::vector<Ref<IStoreItemModel>> items, Ref<IStoreItemModel> referenceItemModel,
                            float durationHours);

    bool IsInitialized() const;
    /// Every offer is claimed; true for none.
    bool IsClaimed() const;
    bool IsItemExpired() const;
    bool IsClaimable() const { return IsInitialized() && !IsItemExpired() && !IsClaimed(); }
    /// Starts the pack by buying the reference item, unless it has started.
    Task<bool> TryInitializeTimer();
    /// The countdown of the claim window.
    TimerSettings CreateTimerSettings() const;

    std::vector<Ref<IStoreItemModel>> Items;
    Ref<IStoreItemModel> ReferenceItemModel;

private:
    float durationHours = 0;
    const Ref<ITime> timeProvider;
};

}  // namespace Tarnwick
