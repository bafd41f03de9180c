/*
 * Turns a pool of offers by elapsed periods of the local clock and keeps its place in the device
 * preferences. StartTracking comes first: it reads the block's hours and count, then loads or
 * makes the mark and index, and until it succeeds Tick does nothing and IsOfferAvailable is false.
 * Tick moves the moment and the index together and saves both; IsOfferAvailable reads the index
 * and asks the store about that offer.
 */
#include "game_logic/shop/client/ShopOfferPoolManager.h"

#include <cmath>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/shop/shared/PeriodicTimer.h"
#include "game_logic/store/client/StoreApi.h"
#include "platform/device/Preferences.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

/// "MM/dd/yyyy HH:mm:ss", without fractions of a second.
std::string MarkText(DateTime time) {
    return time.ToString();
}

}  // namespace

void ShopOfferPoolManager::Describe(TypeBuilder<ShopOfferPoolManager> type) {
    type.Base<Behaviour>().Fields(FIELD(storeLayoutDefinition).With(SelectionTypeAttribute<StoreLayoutDefinition>()),
                                  FIELD(limitedOffersCategory));
}

Task<> ShopOfferPoolManager::Initialize() {
    CommonLocator::Register<IShopOfferPoolManager>(this);
    return CompletedTask();
}

Ref<LargeTimerDrivenCollectionBlock> ShopOfferPoolManager::GetTimerBlock() const {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto layout = content ? content->Find<StoreLayoutDefinition>(storeLayoutDefinition.DefinitionId) : nullptr;
    if (!layout) return nullptr;
    for (const auto& category : layout->Categories) {
        if (!category || category->CategoryName != limitedOffersCategory) continue;
        // The first category of that name settles the search, even when it is empty.
        if (category->Elements.empty()) return nullptr;
        return As<LargeTimerDrivenCollectionBlock>(category->Elements.front());
    }
    return nullptr;
}

void ShopOfferPoolManager::StartTracking() {
    const auto block = GetTimerBlock();
    if (!block) return;
    // A period that is not positive would never end; the rotation stays still.
    if (!(block->Hours > 0)) {
        Log::Error(Format("The rotating offers of {0} have no period", limitedOffersCategory));
        return;
    }
    // The interval must be set before LoadData runs, which adds it to the present time when no
    // mark is kept.
    hourlyInterval = block->Hours;
    offerCount = static_cast<int32_t>(block->StoreItems.size());
    std::tie(timeOfNextChange, currentOfferIndex) = LoadData();
    tracking = true;
}

std::pair<DateTime, int32_t> ShopOfferPoolManager::LoadData() {
    std::optional<DateTime> mark = Preferences::Parse<DateTime>(SHOP_SEQUENTIAL_TIMERMARK, [](const std::string& text) {
        const auto parsed = DateTime::TryParse(text);
        if (!parsed) throw FormatException("No date.");
        return *parsed;
    });
    // Mark and index are renewed as a pair, since an old index would not belong to a new mark.
    // With a period of 24 hours, offer 0 then runs for 24 hours from now.
    if (!mark) {
        mark = DateTime::Now().AddClamped(HoursToSpan(hourlyInterval));
        Preferences::SetString(SHOP_SEQUENTIAL_TIMERMARK, MarkText(*mark));
        Preferences::SetInt(SHOP_SEQUENTIAL_TIMER_INDEX, 0);
        Preferences::Save();
    }
    // A negative kept index becomes 0, because IsOfferAvailable casts it to an unsigned size.
    const int32_t index = std::max(Preferences::GetInt(SHOP_SEQUENTIAL_TIMER_INDEX, 0), 0);
    return {*mark, index};
}

void ShopOfferPoolManager::Tick() {
    if (!tracking) return;
    const TimeSpan remaining = timeOfNextChange - DateTime::Now();
    if (remaining > TimeSpan::Zero) return;
    const double passedHours = -remaining.TotalHours();
    // Truncation counts the full periods since the mark, and the added one is the period that
    // ended at the mark, so the new moment lies ahead. With 24 hours and a mark 50 hours old, 50 /
    // 24 gives 2, steps are 3 and the next change is 22 hours away.
    const int64_t steps = static_cast<int64_t>(passedHours / double{hourlyInterval}) + 1;
    timeOfNextChange = timeOfNextChange.AddClamped(HoursToSpan(static_cast<float>(hourlyInterval * steps)));
    // The sum is taken in 64 bits so that it cannot overflow the 32-bit index. With 5 offers,
    // index 4 and 3 steps give 7 % 5 = 2; an empty pool has no modulus, so the index is capped
    // instead.
    const int64_t index = int64_t{currentOfferIndex} + steps;
    currentOfferIndex = static_cast<int32_t>(offerCount > 0 ? index % offerCount : std::min<int64_t>(index, INT32_MAX));
    SaveData(timeOfNextChange, currentOfferIndex);
}

void ShopOfferPoolManager::SaveData(DateTime time, int32_t index) const {
    Preferences::SetString(SHOP_SEQUENTIAL_TIMERMARK, MarkText(time));
    Preferences::SetInt(SHOP_SEQUENTIAL_TIMER_INDEX, index);
    Preferences::Save();
}

bool ShopOfferPoolManager::IsOfferAvailable() {
    if (!tracking) return false;
    const auto block = GetTimerBlock();
    if (!block) return false;
    const StoreItemIds ids = block->GetStoreItemIds();
    // The layout may have lost offers since the index was kept.
    if (ids.empty()) return false;
    // Tick wraps by the count taken at the start, this line by the ids present now: index 4 with 3
    // ids picks 4 % 3 = 1.
    const int64_t id = ids[static_cast<size_t>(currentOfferIndex) % ids.size()];
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto model = store ? store->GetStoreItemModel(id) : nullptr;
    if (!model) {
        Log::Error(Format("Item model with definition id {0} doesn't exist", id));
        return false;
    }
    return !model->IsCurrentlyClaimed();
}

}  // namespace Tarnwick
