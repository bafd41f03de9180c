// The rotating offers: one category of the shop holds a pool of offers of which one is on sale at a time, in turn,
// each for the pool's hours. The index and the moment of the next change are kept on the device, by its local clock,
// so that the rotation goes on across runs. A manager component of the boot scene; the loading flow starts it.
#pragma once

#include <string>
#include <utility>

#include "data/version_contents/Selection.h"
#include "framework/core/IManager.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "platform/scene/Behaviour.h"

namespace Tarnwick {

class IShopOfferPoolManager : public virtual Object {
public:
    /// By the device's local clock.
    virtual DateTime TimeOfNextChange() const = 0;
    virtual int32_t CurrentOfferIndex() const = 0;
    /// The kept moment and index, made and kept when missing.
    virtual std::pair<DateTime, int32_t> LoadData() = 0;
    /// Tracking runs and the current offer is not claimed.
    virtual bool IsOfferAvailable() = 0;
    virtual bool IsTracking() const = 0;
    /// Starts the rotation, when the layout has a pool.
    virtual void StartTracking() = 0;
};

class ShopOfferPoolManager final : public Behaviour, public IShopOfferPoolManager, public IManager {
public:
    static constexpr std::string_view SHOP_SEQUENTIAL_TIMERMARK = "ShopSequentialTimerMark_Tmp";
    static constexpr std::string_view SHOP_SEQUENTIAL_TIMER_INDEX = "ShopSequentialTimerIndex_Tmp";

    static void Describe(TypeBuilder<ShopOfferPoolManager> type);

    /// Offers itself as IShopOfferPoolManager.
    Task<> Initialize() override;

    DateTime TimeOfNextChange() const override { return timeOfNextChange; }
    int32_t CurrentOfferIndex() const override { return currentOfferIndex; }
    std::pair<DateTime, int32_t> LoadData() override;
    bool IsOfferAvailable() override;
    bool IsTracking() const override { return tracking; }
    void StartTracking() override;

    /// Moves on by every period that has passed. Called each frame.
    void Tick();

    // The scene data, also for tests.
    SelectionField storeLayoutDefinition;
    std::string limitedOffersCategory;

protected:
    void OnUpdate() override { Tick(); }

private:
    void SaveData(DateTime time, int32_t index) const;
    /// The pool: the first block of the category, when it is a rotating offer.
    Ref<LargeTimerDrivenCollectionBlock> GetTimerBlock() const;

    float hourlyInterval = 0;
    int32_t offerCount = 0;
    bool tracking = false;
    DateTime timeOfNextChange{};
    int32_t currentOfferIndex = 0;
};

}  // namespace Tarnwick
