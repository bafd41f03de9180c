/*
 * Answers whether something in the game calls for the player's attention, for one key or for any
 * of several. A query uses the answers in the cache first, then runs the open checks one by one
 * through Check, which maps each key to a method that asks the game API concerned. GetCached
 * stores the answers that may be kept and stamps the time of each checked key, which LastCheck
 * reads. Load must run before the queries because it fetches most of the APIs; a check whose API
 * is missing does not notify.
 */
#include "game/notifications/NotificationManager.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void NotificationManager::Describe(TypeBuilder<NotificationManager> type) {
    type.Base<Behaviour>().Fields(
        FIELD(silverKeyId).With(SelectionTypeAttribute<CurrencyDefinition>()),
        FIELD(goldKeyId).With(SelectionTypeAttribute<CurrencyDefinition>()), FIELD(xHoursIdle),
        FIELD(notificationToCache),
        FIELD(dailyQuestsCollectionDefinition).With(SelectionTypeAttribute<PersonalQuestCollectionDefinition>()),
        FIELD(weeklyQuestsCollectionDefinition).With(SelectionTypeAttribute<PersonalQuestCollectionDefinition>()));
}

Task<> NotificationManager::Initialize() {
    CommonLocator::Register<INotificationManager>(this);
    // Seeds the keys whose answers may be kept from the configured list. The set is not fixed
    // afterwards: CheckCanBeEquipped adds and removes its own key.
    canBeCached.insert(notificationToCache.begin(), notificationToCache.end());
    sessionStart = DateTime::Now();
    return CompletedTask();
}

// Forgets the stored answers and times and then looks the APIs up again, so that nothing learned
// from the former ones survives a repeated load. A lookup that finds nothing leaves an empty
// reference, which the checks test for. The set of cacheable keys stays as it is.
Task<> NotificationManager::Load() {
    cache.clear();
    timeCache.clear();
    idleEarningsApi = CommonLocator::TryGet<IIdleEarningsApi>();
    gearManagementApi = CommonLocator::TryGet<IGearManagementApi>();
    runeManagementApi = CommonLocator::TryGet<IRuneManagementApi>();
    artifactManagementApi = CommonLocator::TryGet<IArtifactManagementApi>();
    upgradeyardApi = CommonLocator::TryGet<IUpgradeyardApi>();
    joyrideApi = CommonLocator::TryGet<IJoyrideApi>();
    currencyApi = CommonLocator::TryGet<ICurrencyApi>();
    inboxApi = CommonLocator::TryGet<IInboxApi>();
    elementalDungeonsApi = CommonLocator::TryGet<IElementalDungeonsApi>();
    versionContent = CommonLocator::TryGet<IVersionContent>();
    time = CommonLocator::TryGet<ITime>();
    dailyLoginApi = CommonLocator::TryGet<IDailyLoginApi>();
    personalQuestApi = CommonLocator::TryGet<IPersonalQuestApi>();
    achievementApi = CommonLocator::TryGet<IAchievementApi>();
    dataLibraryApi = CommonLocator::TryGet<IDataLibraryApi>();
    battlePassApi = CommonLocator::TryGet<IBattlePassApi>();
    return CompletedTask();
}

Task<bool> NotificationManager::IsActiveNotification(InternalNotificationType type) {
    if (type == InternalNotificationType::AlwaysNotify) co_return true;
    // A kept answer, true or false, ends the query without a check and leaves the key's check time
    // unchanged.
    if (const bool* cached = cache.Find(type)) co_return *cached;
    // Holds a reference to the manager while the coroutine is suspended, so that its members are
    // still there on resumption. The other coroutines here that use members after an await do the
    // same.
    const Ref<NotificationManager> self(this);
    co_return GetCached(co_await GetNotification({type}));
}

// Gives true at the first cached true, before any check runs. Cached false keys are struck from
// the list and the rest is checked: with A cached as false and B unknown, only B runs.
// AlwaysNotify has no shortcut here and is answered by Check along with the others.
Task<bool> NotificationManager::IsActiveNotification(std::vector<InternalNotificationType> types) {
    std::vector<InternalNotificationType> unknown = types;
    for (const auto type : types) {
        const bool* cached = cache.Find(type);
        if (!cached) continue;
        if (*cached) co_return true;
        // Strikes one occurrence per pass. A key that is listed twice is met twice by the loop, so
        // the search finds an entry each time and no copy is left over.
        unknown.erase(std::find(unknown.begin(), unknown.end(), type));
    }
    // Covers an empty query as well as one whose keys are all cached as false.
    if (unknown.empty()) co_return false;
    const Ref<NotificationManager> self(this);
    co_return GetCached(co_await GetNotification(std::move(unknown)));
}

// One check after the other, each awaited; a key listed twice is checked once. A check that throws ends the query,
// and nothing of it is kept.
Task<NotificationManager::Results> NotificationManager::GetNotification(std::vector<InternalNotificationType> types) {
    const Ref<NotificationManager> self(this);
    Results results;
    for (const auto type : types) {
        // Find tells whether the key has an entry, not what the answer was, so a false answer also
        // prevents a second check.
        if (results.Find(type)) continue;
        const bool answer = co_await Check(type);
        results[type] = answer;
    }
    co_return results;
}

// Records a finished query and joins its answers with "or". A key outside canBeCached gets a time
// but no stored answer, so the next query checks it again.
bool NotificationManager::GetCached(const Results& results) {
    const DateTime now = DateTime::Now();
    bool any = false;
    for (const auto& [type, answer] : results) {
        // The set is read after the checks have run, so a check can still decide whether its own
        // answer is kept.
        if (canBeCached.contains(type)) cache[type] = answer;
        timeCache[type] = now;
        any = any || answer;
    }
    return any;
}

// Gives the latest check time among the keys: for keys checked at 10:00 and 10:05 it is 10:05. If
// one of them was never checked, or the list is empty, the current time is returned instead.
DateTime NotificationManager::LastCheck(const std::vector<InternalNotificationType>& types) const {
    const DateTime now = DateTime::Now();
    DateTime latest = now;
    for (const auto type : types) {
        const DateTime* checked = timeCache.Find(type);
        if (!checked) return DateTime::Now();
        // The value of now doubles as the mark for "nothing found yet". Without that first test an
        // earlier check time could never replace it.
        if (latest == now || latest < *checked) latest = *checked;
    }
    return latest;
}

namespace {

/// The id of one of the shop's layouts; 0 without a shop.
int64_t ShopLayout(int64_t (IShopOffersManager::*layout)() const) {
    const auto shop = CommonLocator::TryGet<IShopOffersManager>();
    // The getter comes in as a member pointer, so the four tab checks share one lookup and one
    // null test.
    return shop ? ((*shop).*layout)() : 0;
}

}  // namespace

// NeverNotify and the numbers of no key are false.
Task<bool> NotificationManager::Check(InternalNotificationType type) {
    const Ref<NotificationManager> self(this);
    // A new key needs its own case here, otherwise it falls to the default and never notifies.
    // Only the idle checks have to wait for their API; the others answer at once.
    switch (type) {
        case InternalNotificationType::AlwaysNotify: co_return true;
        case InternalNotificationType::UpgradablePath: co_return CheckPathUpgradable();
        case InternalNotificationType::MergeableGear: co_return CheckMergeableGear();
        case InternalNotificationType::MaxIdle: co_return co_await CheckMaxIdle();
        case InternalNotificationType::UpgradableEquipped: co_return CheckUpgradableEquip();
        case InternalNotificationType::CanBeEquipped: co_return CheckCanBeEquipped();
        case InternalNotificationType::MergeableRunes: co_return CheckMergeableRunes();
        case InternalNotificationType::EquipableRunes: co_return CheckEquippableRunes();
        case InternalNotificationType::XHoursIdle: co_return co_await CheckXHoursIdle();
        case InternalNotificationType::CollectionUpgrades: co_return CheckArtifactCollections();
        case InternalNotificationType::Joyride: co_return CheckJoyride();
        case InternalNotificationType::OwnSilverKeys: co_return CheckSilverKeys();
        case InternalNotificationType::OwnGoldKeys: co_return CheckGoldKeys();
        case InternalNotificationType::UnreadMessage: co_return CheckUnreadMessages();
        case InternalNotificationType::UnclaimedMessage: co_return CheckUnclaimedMessages();
        case InternalNotificationType::ElementalDungeonPlayable: co_return IsElementalDungeonPlayable();
        case InternalNotificationType::LibrarySkill: co_return CheckLibraryForUnclaimedSkill();
        case InternalNotificationType::LibraryEnemy: co_return CheckLibraryForUnclaimedEnemy();
        case InternalNotificationType::QuestClaimable: co_return QuestClaimable();
        case InternalNotificationType::DailyLogin: co_return CheckDailyLogin();
        case InternalNotificationType::DailyQuests: co_return CheckDailyQuests();
        case InternalNotificationType::WeeklyQuests: co_return CheckWeeklyQuests();
        case InternalNotificationType::Achievements: co_return CheckAchievements();
        case InternalNotificationType::BattlePassRewardClaimable: co_return CheckBattlePassClaimable();
        case InternalNotificationType::FreebiesOnShop: co_return CheckShopForFreeStuff();
        case InternalNotificationType::OfferRoadClaimable: co_return CheckOfferRoadClaimable();
        case InternalNotificationType::ShopTabPacks: co_return CheckShopPacksTab();
        case InternalNotificationType::ShopTabEquipment: co_return CheckShopEquipmentTab();
        case InternalNotificationType::ShopTabValue: co_return CheckShopValueTab();
        case InternalNotificationType::ShopTabRecharge: co_return CheckShopRechargeTab();
        default: co_return false;
    }
}

bool NotificationManager::CheckShopPacksTab() const {
    // Without a shop the layout id is 0, but CheckShopTab then returns false before it looks the
    // id up, so no error is logged for it. The three tab checks below rely on the same order.
    return CheckShopTab(ShopLayout(&IShopOffersManager::PacksStoreLayoutDefinitionId));
}

bool NotificationManager::CheckShopEquipmentTab() const {
    return CheckShopTab(ShopLayout(&IShopOffersManager::EquipmentStoreLayoutDefinitionId));
}

bool NotificationManager::CheckShopValueTab() const {
    return CheckShopTab(ShopLayout(&IShopOffersManager::ValueStoreLayoutDefinitionId));
}

bool NotificationManager::CheckShopRechargeTab() const {
    return CheckShopTab(ShopLayout(&IShopOffersManager::RechargeStoreLayoutDefinitionId));
}

Task<bool> NotificationManager::CheckMaxIdle() {
    const Ref<NotificationManager> self(this);
    if (!idleEarningsApi) co_return false;
    co_return co_await idleEarningsApi->MaxEarnings();
}

Task<bool> NotificationManager::CheckXHoursIdle() {
    const Ref<NotificationManager> self(this);
    if (!idleEarningsApi) co_return false;
    // The await binds tighter than the comparison, so the awaited hours are compared. Reaching
    // xHoursIdle exactly already counts.
    co_return co_await idleEarningsApi->CurrentHours() >= xHoursIdle;
}

bool NotificationManager::CheckMergeableRunes() const {
    return runeManagementApi && !runeManagementApi->GetMergeables().empty();
}

bool NotificationManager::CheckEquippableRunes() const {
    return runeManagementApi && runeManagementApi->IsSomethingEquippable();
}

bool NotificationManager::CheckArtifactCollections() const {
    return artifactManagementApi && artifactManagementApi->LevelUpAvailable();
}

bool NotificationManager::CheckJoyride() const {
    return joyrideApi && joyrideApi->HasFreeEntry();
}

// Notifies when the player can get a further upgrade, either through a free pull or by paying the
// next price. In both cases IsUpgradable has the last word, since a pull is no reason to notify
// when nothing is left to raise.
bool NotificationManager::CheckPathUpgradable() const {
    if (!upgradeyardApi) return false;
    // Free pulls need no price, so this path works without the cost table and the currency API.
    if (upgradeyardApi->FreePullsAmount() > 0) return IsUpgradable();
    const auto progression = versionContent ? versionContent->FirstOrDefault<GraveProgressionDefinition>() : nullptr;
    const auto costs = progression ? versionContent->Find<GravesCostDefinition>(progression->GraveCosts) : nullptr;
    // An empty table must be ruled out here, because the index of its last entry would be -1.
    if (!costs || costs->GoldToNextLevel.empty() || !currencyApi) return false;
    const auto last = static_cast<int32_t>(costs->GoldToNextLevel.size()) - 1;
    // The number of paid pulls selects the price, and the last price holds for all further pulls.
    // With prices 100, 200 and 300, one paid pull gives 200 and five paid pulls give 300.
    const int32_t price = costs->GoldToNextLevel[static_cast<size_t>(std::min(upgradeyardApi->PayedPulls(), last))];
    // An error in the wallet's answer is taken as "cannot pay".
    if (currencyApi->HasEnoughCurrency({MakeTransaction(progression->BaseCurrencyType.DefinitionId, price)})
            ->HasError())
        return false;
    return IsUpgradable();
}

bool NotificationManager::IsUpgradable() const {
    if (!upgradeyardApi || !versionContent) return false;
    const auto bonuses = versionContent->GetAll<GraveBonusDefinition>();
    const auto& values = upgradeyardApi->UpgradeData();
    // With 10 bonuses in the content, 8 upgrade entries are fewer than 9 and give true without a
    // look at the levels; from 9 entries on the levels decide. The signed casts make the limit -1
    // when there are no bonuses, where an unsigned subtraction would wrap to a huge number.
    if (static_cast<int64_t>(values.size()) < static_cast<int64_t>(bonuses.size()) - 1) return true;
    return std::ranges::any_of(values, [this](const auto& entry) {
        // An entry whose definition is not in the content cannot be compared with a maximum level
        // and does not count.
        const auto definition = versionContent->Find<GraveBonusDefinition>(entry.second.definition);
        return definition && entry.second.level < definition->MaxLevel;
    });
}

// Searches for an item with enough partners to be merged by the first recipe of its tier. A recipe
// asks for partners either of the same definition or of the same slot. The slot lookup is handed
// in, so this method needs no access to the content. Null items and null recipes are passed over.
bool NotificationManager::HasMergeableGear(const std::vector<Ref<IGearItem>>& gear,
                                           const IGearMergeSettingsDefinition& settings,
                                           const std::function<std::optional<ItemSlot>(const IGearItem&)>& slotOf) {
    std::vector<std::pair<int64_t, ItemTier>> seen;
    for (const auto& item : gear) {
        if (!item) continue;
        const std::pair<int64_t, ItemTier> kind{item->Definition.DefinitionId, item->Tier};
        // Definition and tier fix both the recipe and the partners, so a second item of the same
        // kind would only repeat the count.
        if (std::ranges::find(seen, kind) != seen.end()) continue;
        seen.push_back(kind);
        const auto recipe = std::ranges::find_if(
            settings.MergeRecipes, [&](const Ref<GearMergeRecipe>& each) { return each && each->Tier == item->Tier; });
        if (recipe == settings.MergeRecipes.end()) continue;
        const GearMergeRecipe& rule = **recipe;
        // Slots matter only to recipes that accept other definitions. If the item's slot is
        // unknown there, no partner is counted, which keeps two unknown slots from passing as
        // equal.
        const auto slot = rule.OnlySame ? std::nullopt : slotOf(*item);
        const auto candidates = std::ranges::count_if(gear, [&](const Ref<IGearItem>& other) {
            if (!other || other->Tier != rule.FoodTier) return false;
            if (rule.OnlySame) return other->Definition.DefinitionId == item->Definition.DefinitionId;
            return slot && slotOf(*other) == slot;
        });
        // When the food tier is the item's own tier, the count includes the item itself, hence the
        // strict comparison: with a required amount of 2, three matching items are needed.
        if (candidates > rule.RequiredAmount) return true;
    }
    return false;
}

bool NotificationManager::CheckMergeableGear() const {
    const auto settings = versionContent ? versionContent->FirstOrDefault<GearMergeSettingsDefinition>() : nullptr;
    if (!settings || !gearManagementApi) return false;
    // The lambda captures this copy and so holds its own reference to the content.
    const auto content = versionContent;
    return HasMergeableGear(gearManagementApi->GetAllGear(), *settings,
                            [content](const IGearItem& item) -> std::optional<ItemSlot> {
                                const auto definition = content->Find<GearDefinition>(item.Definition);
                                if (!definition) return std::nullopt;
                                return definition->Slot;
                            });
}

// Adds up what the cost bands contribute up to a level; an empty table, or one that starts above
// the level, costs 0. The bands must be sorted by FromLevel, because the count of bands stops at
// the first one that starts higher, or at a null entry.
int32_t NotificationManager::FindCost(int32_t level, const std::vector<Ref<UpgradeCost>>& costs) {
    size_t leading = 0;
    while (leading < costs.size() && costs[leading] && costs[leading]->FromLevel <= level) ++leading;
    int64_t sum = 0;
    for (size_t k = 1; k <= leading; ++k) {
        const UpgradeCost& band = *costs[k - 1];
        // The last band reached runs to the level itself, an earlier one to the level before the
        // next band. With bands from level 1 at 10 and from level 5 at 20, level 7 gives 10 * (4 -
        // 1) + 20 * (7 - 5) = 70.
        const int64_t to = k == leading ? level : int64_t{costs[k]->FromLevel} - 1;
        sum += int64_t{band.CostModifier} * (to - band.FromLevel);
    }
    // The sum is built in 64 bits and limited to the 32-bit range, so a huge cost stays huge and
    // does not wrap to a small or negative one.
    return Numeric::SaturatingCast<int32_t>(sum);
}

// Notifies when at least one worn item can be levelled up right now. That takes a level below the
// item's maximum and enough of both the soft currency and the material, each priced by FindCost
// from its own table.
bool NotificationManager::CheckUpgradableEquip() const {
    std::vector<Ref<GearStatScalingDefinition>> scalings;
    if (!versionContent || !versionContent->TryGetAll(scalings) || scalings.empty()) return false;
    if (!gearManagementApi || !currencyApi) return false;
    for (const auto& item : gearManagementApi->GetEquippedGear()) {
        const auto definition = item ? versionContent->Find<GearDefinition>(item->Definition) : nullptr;
        if (!definition) continue;
        const auto scaling = std::ranges::find_if(scalings, [&](const Ref<GearStatScalingDefinition>& each) {
            return each && each->Slot == definition->Slot;
        });
        // An item whose slot has no scaling has no known price and is passed over, as is one
        // without a definition.
        if (scaling == scalings.end()) continue;
        const int32_t level = gearManagementApi->GetGearLevel(*item);
        const int32_t gold = FindCost(level, (*scaling)->UpgradeCosts);
        const int32_t material = FindCost(level, (*scaling)->MaterialCosts);
        const auto soft = currencyApi->GetCurrencyByDefinitionId((*scaling)->SoftCurrency.DefinitionId);
        const auto materials = currencyApi->GetCurrencyByDefinitionId((*scaling)->MaterialCurrency.DefinitionId);
        // Both currencies must be present in the wallet; a missing one rules the item out even if
        // its cost is 0.
        if (soft && materials && soft->Amount >= gold && level < gearManagementApi->GetMaxLevel(*item) &&
            materials->Amount >= material)
            return true;
    }
    return false;
}

// Collects the slots in which nothing is worn and looks for an owned item that fits one of them.
// It also decides whether its own answer may be cached, which works because GetCached reads the
// set only after the check has finished.
bool NotificationManager::CheckCanBeEquipped() {
    if (!gearManagementApi || !versionContent) return false;
    const auto all = gearManagementApi->GetAllGear();
    if (all.empty()) return false;
    const auto slotOf = [this](const Ref<IGearItem>& item) -> std::optional<ItemSlot> {
        const auto definition = item ? versionContent->Find<GearDefinition>(item->Definition) : nullptr;
        if (!definition) return std::nullopt;
        return definition->Slot;
    };
    // Starts with every slot and strikes those in use. A worn item without a known definition
    // strikes none.
    std::vector<ItemSlot> free = EnumValues<ItemSlot>();
    for (const auto& worn : gearManagementApi->GetEquippedGear()) {
        if (const auto slot = slotOf(worn)) std::erase(free, *slot);
    }
    if (free.empty()) {
        // Nothing can change this answer but an unequip, whose window drops it.
        canBeCached.insert(InternalNotificationType::CanBeEquipped);
        return false;
    }
    // With a free slot, a newly gained item can turn the answer to true at any time, so the answer
    // must be worked out again for each query.
    canBeCached.erase(InternalNotificationType::CanBeEquipped);
    // Worn items in the list cannot match, since their slots have already been struck.
    return std::ranges::any_of(all, [&](const Ref<IGearItem>& item) {
        const auto slot = slotOf(item);
        return slot && std::ranges::find(free, *slot) != free.end();
    });
}

// Notifies when a shop category holds a free item that is not currently claimed. The services are
// looked up on each call and not taken from Load.
bool NotificationManager::CheckShopForFreeStuff() const {
    const auto shop = CommonLocator::TryGet<IShopOffersManager>();
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!shop || !store || !content) return false;
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    for (const auto& category : shop->GetCategoriesInShop()) {
        // Only a requirement that was evaluated and not met hides a category. Without a checker,
        // categories with a requirement are searched too.
        if (category->DisplayRequirement && checker && !checker->Evaluate(category->DisplayRequirement)) continue;
        const auto definition = content->Find<StoreDefinition>(category->Store);
        if (!definition) continue;
        for (const auto& model : store->GetStoreContent(definition->StoreKey)) {
            if (model->IsFree() && !model->IsCurrentlyClaimed()) return true;
        }
    }
    return false;
}

// Only the current item of the road counts, and it can be claimed when it is free or when its ad
// is available. Without a shop, a road or a current item there is nothing to claim.
bool NotificationManager::CheckOfferRoadClaimable() const {
    const auto shop = CommonLocator::TryGet<IShopOffersManager>();
    const auto road = shop ? shop->GetSequentialRoadData("Offer Road", shop->GetPopupStoreLayoutIds()) : nullptr;
    const auto current = road ? road->GetCurrent() : nullptr;
    if (!current) return false;
    // The queue entry is needed for its ad activity, which is read from there and not from the
    // current item. It is matched by definition id, and an item without an entry gives false even
    // if it is free.
    const auto pair = std::ranges::find_if(road->ItemQueue, [&](const auto& entry) {
        return entry.first->ItemDefinition.DefinitionId == current->Definition()->Id;
    });
    if (pair == road->ItemQueue.end()) return false;
    if (current->IsFree()) return true;
    if (pair->first->OptionalAdActivity.IsEmpty()) return false;
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    return ads && ads->IsAdAvailable(pair->first->OptionalAdActivity.DefinitionId);
}

// Does the work for the four shop tabs in two passes: it loads the stores of the layout's
// categories, then asks the shop about the active elements until one has a notification. The first
// pass must stay ahead of the second.
bool NotificationManager::CheckShopTab(int64_t layoutDefinitionId) const {
    const auto shop = CommonLocator::TryGet<IShopOffersManager>();
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!shop || !store || !content) return false;
    const auto layout = content->Find<StoreLayoutDefinition>(layoutDefinitionId);
    if (!layout) {
        Log::Error(Format("Layout definition with id {0} doesn't exist", layoutDefinitionId));
        return false;
    }
    // Loading each store's content makes sure that every item of it has its model.
    for (const auto& category : layout->Categories) {
        if (const auto definition = content->Find<StoreDefinition>(category->Store))
            store->GetStoreContent(definition->StoreKey);
    }
    for (const auto& element : shop->GetActiveElements(*layout)) {
        if (shop->IsNotificationActive(*element)) return true;
    }
    return false;
}

// A currency that the wallet does not list counts as none owned, the same as an amount of 0.
bool NotificationManager::OwnsAny(const SelectionField& currency) const {
    if (!currencyApi) return false;
    const auto owned = currencyApi->GetCurrencyByDefinitionId(currency.DefinitionId);
    return owned && owned->Amount > 0;
}

bool NotificationManager::CheckSilverKeys() const {
    return OwnsAny(silverKeyId);
}

bool NotificationManager::CheckGoldKeys() const {
    return OwnsAny(goldKeyId);
}

bool NotificationManager::CheckUnreadMessages() const {
    if (!inboxApi) return false;
    return std::ranges::any_of(inboxApi->GetMessages(), [](const auto& message) { return message && !message->Read; });
}

bool NotificationManager::CheckUnclaimedMessages() const {
    if (!inboxApi) return false;
    return std::ranges::any_of(inboxApi->GetMessages(), [](const auto& message) {
        // A message without rewards is never unclaimed, whatever its claimed flag says.
        return message && !message->RewardClaimed && message->OptionalRewards;
    });
}

bool NotificationManager::IsElementalDungeonPlayable() const {
    return elementalDungeonsApi && elementalDungeonsApi->AnyDungeonPlayable();
}

bool NotificationManager::CheckLibraryForUnclaimedSkill() const {
    return dataLibraryApi && dataLibraryApi->IsUnclaimedSkill();
}

bool NotificationManager::CheckLibraryForUnclaimedEnemy() const {
    return dataLibraryApi && dataLibraryApi->IsUnclaimedEnemy();
}

bool NotificationManager::CheckAchievements() const {
    return achievementApi && achievementApi->HasUnclaimedAchievements();
}

// Combines achievements, today's login reward and the personal quests; the first that can be
// claimed settles it. A missing login is passed over without the error that CheckDailyLogin logs,
// so the other sources still count.
bool NotificationManager::QuestClaimable() const {
    if (CheckAchievements()) return true;
    if (dailyLoginApi && time && dailyLoginApi->DailyLogin() && IsTodayClaimable(*dailyLoginApi->DailyLogin(), *time))
        return true;
    return personalQuestApi && personalQuestApi->AnyQuestComplete();
}

bool NotificationManager::CheckDailyLogin() const {
    const auto login = dailyLoginApi ? dailyLoginApi->DailyLogin() : nullptr;
    if (!login || !time) {
        Log::Error("Daily login is null while checking notification");
        return false;
    }
    return IsTodayClaimable(*login, *time);
}

bool NotificationManager::CheckPersonalQuests(int64_t collectionDefinitionId) const {
    if (!personalQuestApi) return false;
    const auto collection = personalQuestApi->GetQuestsCollectionByDefinitionId(collectionDefinitionId);
    if (!collection) {
        Log::Error(Format("Personal quest collection with for collection definition with id {0} doesn't exist",
                          collectionDefinitionId));
        return false;
    }
    // The quests and the track are stored under the collection's own id, not under the definition
    // id passed in, which is why the collection is fetched first.
    for (const auto& [id, listener] : personalQuestApi->GetQuestsByCollectionId(collection->Id)) {
        if (listener->IsCompleted() && !listener->PersonalQuest()->IsClaimed) return true;
    }
    // With no finished quest left to claim, a stage of the collection's track may still be open.
    Ref<IPersonalQuestTrack> track;
    return personalQuestApi->TryGetQuestTrackByCollectionId(collection->Id, track) && CanBeAnyStageClaimed(*track);
}

bool NotificationManager::CanBeAnyStageClaimed(const PersonalQuestTrack& track) const {
    const auto definition = track.Definition.GetOrDefault();
    if (!definition) {
        Log::Error(Format("Missing quest track definition with id {0}", track.Definition.DefinitionId));
        return false;
    }
    // Falls back to a fresh lookup in case the currency API was not yet registered when Load ran.
    const auto wallet = currencyApi ? currencyApi : CommonLocator::TryGet<ICurrencyApi>();
    if (!wallet) return false;
    const int32_t points = wallet->GetCurrencyByDefinitionId(definition->PointCurrency.DefinitionId)->Amount;
    for (int32_t index = 0; index < static_cast<int32_t>(definition->Stages.size()); ++index) {
        // Stages above the current points are skipped without ending the loop, so they need not be
        // sorted. With stages at 10, 20 and 30 points, 25 points and stage 0 claimed, stage 1 is
        // reached and unclaimed, which gives true.
        if (definition->Stages[static_cast<size_t>(index)].RequiredPoints > points) continue;
        if (std::ranges::find(track.ClaimedStages, index) == track.ClaimedStages.end()) return true;
    }
    return false;
}

// Counts the rewards still open in the stages before the current one, then looks at the current
// stage separately, and notifies if anything was counted.
bool NotificationManager::CheckBattlePassClaimable() const {
    const auto model = battlePassApi ? battlePassApi->GetModel(BattlePassExtensions::BattlePass) : nullptr;
    if (!model || !model->BattlePass || !model->Definition || !currencyApi) return false;
    const IBattlePassDefinition& definition = *model->Definition;
    const int32_t points =
        currencyApi->GetCurrencyByDefinitionId(definition.PointsCurrencyDefinition.DefinitionId)->Amount;
    const int32_t current = BattlePassExtensions::GetCurrentStageIndex(definition, points);
    // Every track counts, owned or not: the badge also invites to buy a track.
    int32_t unclaimed = 0;
    const auto& stages = model->BattlePass->Stages;
    // Each negated flag adds 1, so a stage adds 0 to 3; one with only its free reward claimed adds
    // 2. The second bound matters because the saved list may be shorter than the current index.
    for (int32_t index = 0; index < current && index < static_cast<int32_t>(stages.size()); ++index)
        unclaimed += !stages[index].ClaimedFree + !stages[index].ClaimedAdvanced + !stages[index].ClaimedPremium;
    if (current < static_cast<int32_t>(definition.StageDefinitions.size())) {
        bool isLastStage = false;
        const int32_t required =
            BattlePassExtensions::GetRequiredAmount(*model->BattlePass, definition, current, isLastStage);
        // The flag is filled in by the call above. For the last stage, reaching the required
        // amount is enough: 500 points against 500 required leave 0 and add one.
        if (isLastStage && required - points <= 0) ++unclaimed;
    }
    return unclaimed > 0;
}

}  // namespace Tarnwick
