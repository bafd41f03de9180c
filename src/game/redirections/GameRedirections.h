// The game's placements and the redirections that serve them without the shop.
#pragma once

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "ui/extension/Redirections.h"

namespace Tarnwick {

using namespace Quorvel;

class IFeatureUnlockManager;
class IPlayerProfileManager;

enum class RedirectionPlacements : int32_t {
    SHOP_GOLD = 0,
    SHOP_GEMS = 1,
    SHOP_LIMITED_OFFERS = 2,
    SHOP_AUTO_PURCHASE = 4,
    SHOP_POPUP_PREMIUM = 5,
    SHOP_POPUP_GEMS = 6,
    SHOP_POPUP_OFFER_ROAD = 7,
    SHOP_POPUP_UPSELL = 8,
    SHOP_POPUP_STARTER_PACK = 9,
    SHOP_POPUP_CHRISTMAS_OFFER = 10,
    INBOX = 11,
    QUEST_BOOK = 12,
    ELEMENTAL_DUNGEONS = 13,
    LIVEOPS_EVENT = 14,
    JOYRIDE = 15,
    BATTLEPASS = 16,
    SHOP_GEAR = 17,
    GRAVE_PATROL = 18,
    ENERGY_PURCHASE = 19,
    GEAR = 20,
    BATTLE = 21,
    BATTLE_HELL = 22,
    WATCH_AD = 23,
    SHOP_RUNES = 24
};
ENUM_NAMES(RedirectionPlacements, SHOP_GOLD, SHOP_GEMS, SHOP_LIMITED_OFFERS, SHOP_AUTO_PURCHASE, SHOP_POPUP_PREMIUM,
           SHOP_POPUP_GEMS, SHOP_POPUP_OFFER_ROAD, SHOP_POPUP_UPSELL, SHOP_POPUP_STARTER_PACK,
           SHOP_POPUP_CHRISTMAS_OFFER, INBOX, QUEST_BOOK, ELEMENTAL_DUNGEONS, LIVEOPS_EVENT, JOYRIDE, BATTLEPASS,
           SHOP_GEAR, GRAVE_PATROL, ENERGY_PURCHASE, GEAR, BATTLE, BATTLE_HELL, WATCH_AD, SHOP_RUNES);

/// Leads to one screen, when it is available and, for a feature, the feature is unlocked.
class AScreenRedirection : public ARedirection {
public:
    std::string PlacementId() const final { return std::string(EnumName(placement)); }
    bool CanRedirect() final;
    bool IsVisible() final { return CanRedirect(); }
    /// Asks for the switch without waiting for it.
    Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) final;

protected:
    AScreenRedirection(RedirectionPlacements placement, std::string target, Unlockable feature = Unlockable::None)
        : placement(placement), target(std::move(target)), feature(feature) {}

    virtual Boxed TargetData() { return {}; }
    /// What the redirection asks besides the screen and the feature.
    virtual bool IsAvailable() { return true; }

    /// Set by the one redirection whose placement is authored.
    RedirectionPlacements placement;

private:
    const std::string target;
    const Unlockable feature;
    Ref<IFeatureUnlockManager> featureUnlockManager;
};

class InboxRedirection final : public AScreenRedirection {
public:
    InboxRedirection() : AScreenRedirection(RedirectionPlacements::INBOX, "InboxWindow") {}
    static void Describe(TypeBuilder<InboxRedirection> type);
};

class BattleRedirection final : public AScreenRedirection {
public:
    BattleRedirection() : AScreenRedirection(RedirectionPlacements::BATTLE, "MainState") {}
    static void Describe(TypeBuilder<BattleRedirection> type);
};

/// Home, on the highest unlocked hell chapter.
class BattleHellmodeRedirection final : public AScreenRedirection {
public:
    BattleHellmodeRedirection()
        : AScreenRedirection(RedirectionPlacements::BATTLE_HELL, "MainState", Unlockable::HellMode) {}
    static void Describe(TypeBuilder<BattleHellmodeRedirection> type);

protected:
    Boxed TargetData() override;
};

/// Opens the quest book on the daily login calendar.
class QuestBookRedirection final : public AScreenRedirection {
public:
    QuestBookRedirection()
        : AScreenRedirection(RedirectionPlacements::QUEST_BOOK, "QuestState", Unlockable::QuestBook) {}
    static void Describe(TypeBuilder<QuestBookRedirection> type);

protected:
    Boxed TargetData() override;
};

class JoyrideRedirection final : public AScreenRedirection {
public:
    JoyrideRedirection() : AScreenRedirection(RedirectionPlacements::JOYRIDE, "JoyrideWindow", Unlockable::Joyride) {}
    static void Describe(TypeBuilder<JoyrideRedirection> type);
};

class GravePatrolRedirection final : public AScreenRedirection {
public:
    GravePatrolRedirection()
        : AScreenRedirection(RedirectionPlacements::GRAVE_PATROL, "IdleWindow", Unlockable::Idle) {}
    static void Describe(TypeBuilder<GravePatrolRedirection> type);
};

class PurchaseEnergyRedirection final : public AScreenRedirection {
public:
    PurchaseEnergyRedirection() : AScreenRedirection(RedirectionPlacements::ENERGY_PURCHASE, "EnergyWindow") {}
    static void Describe(TypeBuilder<PurchaseEnergyRedirection> type);
};

class GearRedirection final : public AScreenRedirection {
public:
    GearRedirection() : AScreenRedirection(RedirectionPlacements::GEAR, "GearManagementState", Unlockable::Gear) {}
    static void Describe(TypeBuilder<GearRedirection> type);
};

/// To the battle pass, while a pass runs.
class BattlepassRedirection final : public AScreenRedirection {
public:
    BattlepassRedirection()
        : AScreenRedirection(RedirectionPlacements::BATTLEPASS, "BattlePassState", Unlockable::BattlePass) {}
    static void Describe(TypeBuilder<BattlepassRedirection> type);

protected:
    bool IsAvailable() override;
};

/// To the elemental dungeons, which open with the first rune slot.
class ElementalDungeonsRedirection final : public AScreenRedirection {
public:
    ElementalDungeonsRedirection()
        : AScreenRedirection(RedirectionPlacements::ELEMENTAL_DUNGEONS, "ElementalDungeonsState") {}
    static void Describe(TypeBuilder<ElementalDungeonsRedirection> type);

    bool CheckElementalDungeonsUnlocked();

protected:
    bool IsAvailable() override { return CheckElementalDungeonsUnlocked(); }
};

/// To the live-ops event screen, while an event with a single dungeon runs and is open to the player.
class LiveOpsRedirection final : public AScreenRedirection {
public:
    LiveOpsRedirection() : AScreenRedirection(RedirectionPlacements::LIVEOPS_EVENT, "LiveOpsEventState") {}
    static void Describe(TypeBuilder<LiveOpsRedirection> type);

    bool CheckLiveOpsDungeonAvailable();
    /// The first moment after now at which an event of a single dungeon begins or ends, so that a button leading to
    /// it may have to show or go; none when no event has such a moment ahead.
    static std::optional<DateTime> NextChangeAfter(DateTime now);

protected:
    bool IsAvailable() override { return CheckLiveOpsDungeonAvailable(); }
    Boxed TargetData() override;
};

/// Leads on through the first of its redirections whose advertisement can be watched now; it shows none itself.
class WatchAdRedirection final : public ARedirection {
public:
    struct AdRedirection {
        SelectionField AdActivityDefinition;
        Ref<ARedirection> Redirection;

        static void Describe(TypeBuilder<AdRedirection> type);
    };

    static void Describe(TypeBuilder<WatchAdRedirection> type);

    std::string PlacementId() const override { return std::string(EnumName(RedirectionPlacements::WATCH_AD)); }
    bool CanRedirect() override { return !GetAvailableAdRedirections().empty(); }
    bool IsVisible() override { return CanRedirect(); }
    Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) override;

    std::vector<AdRedirection> AdRedirections;

private:
    std::vector<AdRedirection> GetAvailableAdRedirections();
};

/// A button that leads to one placement.
class UiRedirectionButtonExtension final : public AUiRedirectionButtonExtension {
public:
    static void Describe(TypeBuilder<UiRedirectionButtonExtension> type);

    std::string Place() const override { return std::string(EnumName(placement)); }

private:
    RedirectionPlacements placement = RedirectionPlacements::BATTLE;
};

void RegisterRedirections();

}  // namespace Tarnwick
