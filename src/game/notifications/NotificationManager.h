// Answers the badges' one question: is there something for the player to do behind these keys? Each key has one check
// that reads the client caches of its feature. Answers of the keys that may be cached hold until the loading state
// loads the manager again, or until a screen drops one key after an action that changes it.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "data/version_contents/Selection.h"
#include "framework/core/IManager.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/notifications/shared/NotificationMessages.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "runtime/DateTime.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {
class IVersionContent;
class ITime;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

class IAchievementApi;
class IArtifactManagementApi;
class ICurrencyApi;
class IGearManagementApi;
class IIdleEarningsApi;
class IJoyrideApi;
class IRuneManagementApi;
class IUpgradeyardApi;
class IDailyLoginApi;
class IDataLibraryApi;
class IBattlePassApi;
class IElementalDungeonsApi;
class IInboxApi;
class IPersonalQuestApi;
struct PersonalQuestTrack;

namespace UIColorConstants {
inline constexpr Color INSUFFICIENT_AMOUNT{1, 0, 0, 1};
}

class INotificationManager : public virtual Object {
public:
    virtual Task<bool> IsActiveNotification(InternalNotificationType type) = 0;
    /// True when any key of the list is.
    virtual Task<bool> IsActiveNotification(std::vector<InternalNotificationType> types) = 0;
    /// Local time of the latest evaluation among the keys; now when the list is empty or a key was never evaluated.
    virtual DateTime LastCheck(const std::vector<InternalNotificationType>& types) const = 0;
    virtual DateTime SessionStart() const = 0;
    virtual void ResetSpecificCache(InternalNotificationType type) = 0;
    /// Forgets every answer and takes the feature services anew.
    virtual Task<> Load() = 0;
};

class NotificationManager final : public Behaviour, public INotificationManager, public IManager {
public:
    static void Describe(TypeBuilder<NotificationManager> type);

    Task<> Initialize() override;
    Task<bool> IsActiveNotification(InternalNotificationType type) override;
    Task<bool> IsActiveNotification(std::vector<InternalNotificationType> types) override;
    DateTime LastCheck(const std::vector<InternalNotificationType>& types) const override;
    DateTime SessionStart() const override { return sessionStart; }
    void ResetSpecificCache(InternalNotificationType type) override { cache.Remove(type); }
    Task<> Load() override;

    /// The idle earnings have reached their cap; asks the server first when the client holds no earnings yet.
    Task<bool> CheckMaxIdle();
    /// The idle earnings have run for at least the template's hours.
    Task<bool> CheckXHoursIdle();
    bool CheckMergeableRunes() const;
    bool CheckEquippableRunes() const;
    bool CheckArtifactCollections() const;
    bool CheckJoyride() const;
    /// A pull of the upgrade yard is free or affordable, and some bonus can still grow.
    bool CheckPathUpgradable() const;
    /// Some grave bonus is missing or below its highest level.
    bool IsUpgradable() const;
    bool CheckMergeableGear() const;
    /// Some worn item can be levelled up with the currencies owned.
    bool CheckUpgradableEquip() const;
    /// Some item could go into an empty slot. With every slot filled the answer is cached until a screen drops it.
    bool CheckCanBeEquipped();
    bool CheckShopPacksTab() const;
    bool CheckShopEquipmentTab() const;
    bool CheckShopValueTab() const;
    bool CheckShopRechargeTab() const;

    /// The price of the level-up from `level` by a list of bands in ascending FromLevel.
    static int32_t FindCost(int32_t level, const std::vector<Ref<UpgradeCost>>& costs);
    /// Whether some item has more candidates for its tier's recipe than the recipe requires. `slotOf` gives an item's
    /// slot, none when its definition is unknown.
    static bool HasMergeableGear(const std::vector<Ref<IGearItem>>& gear, const IGearMergeSettingsDefinition& settings,
                                 const std::function<std::optional<ItemSlot>(const IGearItem&)>& slotOf);

    bool CheckSilverKeys() const;
    bool CheckGoldKeys() const;
    bool CheckUnreadMessages() const;
    bool CheckUnclaimedMessages() const;
    bool IsElementalDungeonPlayable() const;
    bool CheckLibraryForUnclaimedSkill() const;
    bool CheckLibraryForUnclaimedEnemy() const;
    bool QuestClaimable() const;
    bool CheckDailyLogin() const;
    bool CheckDailyQuests() const { return CheckPersonalQuests(dailyQuestsCollectionDefinition.DefinitionId); }
    bool CheckWeeklyQuests() const { return CheckPersonalQuests(weeklyQuestsCollectionDefinition.DefinitionId); }
    bool CheckAchievements() const;
    /// A reward of the regular pass within reach that is not claimed, on any track.
    bool CheckBattlePassClaimable() const;
    /// A completed quest that is not claimed, or a chest of the collection's track within reach.
    bool CheckPersonalQuests(int64_t collectionDefinitionId) const;
    bool CanBeAnyStageClaimed(const PersonalQuestTrack& track) const;
    /// An item of the main shop that costs nothing and is not claimed.
    bool CheckShopForFreeStuff() const;
    /// The offer road's current offer is free, or its advertisement can be watched.
    bool CheckOfferRoadClaimable() const;
    /// Some active element of the tab's layout deserves a dot.
    bool CheckShopTab(int64_t layoutDefinitionId) const;

private:
    using Results = OrderedMap<InternalNotificationType, bool>;

    Task<Results> GetNotification(std::vector<InternalNotificationType> types);
    Task<bool> Check(InternalNotificationType type);
    bool GetCached(const Results& results);
    bool OwnsAny(const SelectionField& currency) const;

    // Set in the template.
    SelectionField silverKeyId;
    SelectionField goldKeyId;
    int32_t xHoursIdle = 0;
    std::vector<InternalNotificationType> notificationToCache;
    SelectionField dailyQuestsCollectionDefinition;
    SelectionField weeklyQuestsCollectionDefinition;

    std::set<InternalNotificationType> canBeCached;
    OrderedMap<InternalNotificationType, bool> cache;
    OrderedMap<InternalNotificationType, DateTime> timeCache;
    Ref<IIdleEarningsApi> idleEarningsApi;
    Ref<IGearManagementApi> gearManagementApi;
    Ref<IRuneManagementApi> runeManagementApi;
    Ref<IArtifactManagementApi> artifactManagementApi;
    Ref<IUpgradeyardApi> upgradeyardApi;
    Ref<IJoyrideApi> joyrideApi;
    Ref<ICurrencyApi> currencyApi;
    Ref<IInboxApi> inboxApi;
    Ref<IElementalDungeonsApi> elementalDungeonsApi;
    Ref<IVersionContent> versionContent;
    Ref<IDailyLoginApi> dailyLoginApi;
    Ref<IPersonalQuestApi> personalQuestApi;
    Ref<IAchievementApi> achievementApi;
    Ref<IDataLibraryApi> dataLibraryApi;
    Ref<IBattlePassApi> battlePassApi;
    Ref<ITime> time;
    DateTime sessionStart;
};

}  // namespace Tarnwick
