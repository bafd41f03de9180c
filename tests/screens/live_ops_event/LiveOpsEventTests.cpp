#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/notifications/Module.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/Waits.h"
#include "screens/live_ops_event/LiveOpsEventState.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/currency/MemoryCurrencyApi.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

/// Sells anything, a little later; counts the purchases.
class CountingStore final : public IStoreApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    std::vector<Ref<IStoreItemModel>> GetStoreContent(const std::string&) override { return {}; }
    Task<struct Purchase> Purchase(Ref<IStoreItemModel>, Ref<Object> customData) override {
        ++purchases;
        co_await ScaledDelaySeconds(0.5f);
        auto result = Make<IPurchaseResult>();
        result->Reward = Make<Reward>();
        result->Error = refusal;
        co_return {result, customData, refusal.empty() ? Outcome::Valid : Outcome::Invalid};
    }
    Ref<IStoreItemModel> GetStoreItemModel(int64_t) const override { return model; }
    const StoreItemModels& GetAllStoreItemModels() const override { return models; }
    Task<Ref<AdvanceStoreTimeResult>> CheatAdvanceStoreTime(int32_t, int32_t, int32_t, int32_t) override {
        co_return nullptr;
    }
    bool AreProductsAvailable() const override { return true; }
    std::string GetPriceText(const IStoreItemModel&) const override { return {}; }

    Ref<IStoreItemModel> model = Make<StoreItemModel>(Make<StoreItem>(), Make<StoreItemDefinition>());
    StoreItemModels models;
    int purchases = 0;
    std::string refusal;  // The store's error for every purchase; none sells.
};

/// Keeps the messages of the toasts.
struct RecordedToasts final : IToastManager {
    void ShowToast(std::string message, ToastType, bool) override { messages.push_back(std::move(message)); }
    std::vector<std::string> messages;
};

/// Starts every stage; counts the starts.
class CountingStages final : public IStageApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return nullptr; }
    Ref<IStage> GetStage(int64_t) const override { return nullptr; }
    Ref<IStage> GetStageByDefinitionId(int64_t) const override { return nullptr; }
    std::vector<Ref<IStage>> GetStages() const override { return {}; }
    Ref<IActiveStage> ActiveStage() const override { return nullptr; }
    Task<Ref<StartStageResult>> StartStage(int64_t) override {
        ++starts;
        const auto result = Make<StartStageResult>();
        result->Error = refusal;
        co_return result;
    }
    Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest>) override { co_return nullptr; }
    Task<Ref<ReviveResult>> UseRevive() override { co_return nullptr; }
    Task<Ref<FinishStageResult>> FinishStage(Ref<StageResult>) override { co_return nullptr; }
    Task<Ref<DoubledStageRewardResult>> DoubleRewards() override { co_return nullptr; }
    Task<Ref<AbandonStageResult>> AbandonStage() override { co_return nullptr; }

    int starts = 0;
    std::string refusal;  // The server's error for every start; none starts.
};

/// Stands for the battle, which the window opens once a stage has started.
class BattleState final : public Displayable<EmptyViewController> {
protected:
    Task<> OnTransitionIn(Ref<TransitionInfo>) override { return CompletedTask(); }
};

class LiveOpsWindow : public UiTest {
protected:
    LiveOpsWindow() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterBattlePassScreens();
        RegisterLiveOpsEventScreen();
        DeclareWindow<BattleState>();
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
        CommonLocator::Register<IStoreApi>(Ref<IStoreApi>(store));
        CommonLocator::Register<IStageApi>(Ref<IStageApi>(stages));
    }

    Ref<LiveOpsEventState> Window() const { return Cast<LiveOpsEventState>(navigation->GetDisplayedDisplayable()); }

    static PlayShopLiveOpsEventLevelEvent ShopPlay() {
        PlayShopLiveOpsEventLevelEvent event;
        event.BattleLaunchParameters = Make<BattleLaunchParameters>();
        event.BattleLaunchParameters->StageDefinition = Make<StageDefinition>();
        event.PlayStoreItem = 451;
        return event;
    }

    AppServices services;
    Ref<CountingStore> store = Make<CountingStore>();
    Ref<CountingStages> stages = Make<CountingStages>();
};

// The window's view stays hidden until it is shown; with no event to show, and no pass of the event in the client's
// hands, it still opens, its pass hidden and nothing to enter.
TEST_F(LiveOpsWindow, TheWindowOpensVisibleWithoutAnEventOrItsPass) {
    Open("LiveOpsEventState");
    EXPECT_EQ(Top(), "LiveOpsEventState");
    EXPECT_TRUE(IsShowing("Ends in"));
    EXPECT_FALSE(IsShowing("Unlock")) << "The embedded pass hides without its pass";
    EXPECT_FALSE(IsShowing("Play"));
    StepSeconds(0.5f);
    EXPECT_TRUE(TakeErrors().empty());
}

// The window stands whole in the first frame that shows it, with no fade or pop, and still fades as it closes.
TEST_F(LiveOpsWindow, TheWindowOpensWholeAtOnceAndFadesAsItCloses) {
    navigation->ShowDisplayable<EmptyState>();
    Settle();
    navigation->ShowDisplayable("LiveOpsEventState");
    Ref<LiveOpsEventView> view;
    ASSERT_TRUE(StepUntil([&] {
        view = root->FindInChildren<LiveOpsEventView>();
        return view != nullptr && view->GetSceneObject()->IsActiveInHierarchy();
    }));
    const auto group = view->GetComponent<CanvasGroup>();
    const auto frame = view->GetTransform()->Find("Frame");
    ASSERT_TRUE(group && frame);
    EXPECT_EQ(group->GetAlpha(), 1.f);
    EXPECT_EQ(frame->GetLocalScale().x, 1.f);
    Settle();

    navigation->ReturnToLastCheckpoint();
    Step();
    Step();
    EXPECT_LT(group->GetAlpha(), 1.f) << "It fades out";
    Settle();
}

// The counts that hang under the entry's and the chest's buttons stay inside their own rows, clear of the next, and
// leave their buttons' faces whole.
TEST_F(LiveOpsWindow, TheTicketsAndTheChestsPriceStayInsideTheirRowsUnderTheirButtons) {
    Open("LiveOpsEventState");
    const auto part = [&](std::string_view path) {
        const auto found = SceneNode::FindAnywhere<LiveOpsEventView>()->GetTransform()->Find(path);
        found->GetSceneObject()->SetActive(true);
        return found;
    };
    const auto rect = [](const Ref<Transform>& transform) { return RectTransform::Of(*transform)->GetScreenRect(); };
    const auto tickets = part("Frame/Night/Play/Tickets");
    part("Frame/Night/Play");
    const auto price = part("Frame/Chest/Open/Price");
    StepSeconds(0.2f);
    const auto inside = [](Rect part, Rect row) { return row.Intersection(part) == part; };
    EXPECT_TRUE(inside(rect(tickets), rect(part("Frame/Night")))) << "The tickets' count";
    EXPECT_TRUE(inside(rect(price), rect(part("Frame/Chest")))) << "The chest's price";
    EXPECT_FALSE(rect(tickets).Overlaps(rect(part("Frame/Night/Play")))) << "The tickets' count";
    EXPECT_FALSE(rect(price).Overlaps(rect(part("Frame/Chest/Open")))) << "The chest's price";
    Screenshot("live_event_counts");
}

// Two quick taps on the store's entry buy one entry and start one stage.
TEST_F(LiveOpsWindow, TwoQuickTapsOnTheShopEntryBuyOneAndStartOne) {
    Open("LiveOpsEventState");
    const auto window = Window();
    window->OnPlayShopLevel(ShopPlay()).Forget();
    window->OnPlayShopLevel(ShopPlay()).Forget();
    StepSeconds(1);
    EXPECT_EQ(store->purchases, 1);
    EXPECT_EQ(stages->starts, 1);
    Settle();
    EXPECT_EQ(Top(), "BattleState");
}

// An entry to the level that the store refuses says why: that the wallet is short, or that the purchase failed; a
// refused chest says that the wallet is short, whatever the reason. Neither starts a level or opens a chest.
TEST_F(LiveOpsWindow, ARefusedPurchaseSaysWhyAndGoesNoFurther) {
    const auto toasts = Make<RecordedToasts>();
    CommonLocator::Register<IToastManager>(Ref<IToastManager>(toasts));
    Open("LiveOpsEventState");
    const auto window = Window();
    for (const auto& [error, reason] :
         {std::pair{"UI/Toasts/Currency/NotEnough", ToastsConstants::NotEnoughResourcesTextId},
          {"Store/ItemUnavailable", ToastsConstants::FailedToPurchaseTextId}}) {
        store->refusal = error;
        window->OnPlayShopLevel(ShopPlay()).Forget();
        StepSeconds(1);
        window->OnOpenChestHandler(OpenChestLiveOpsEvent(Selection<StoreItemDefinition>(452))).Forget();
        StepSeconds(1);
        const std::string said = LocalizationExtensions::ToLocalized(reason);
        const std::string broke = LocalizationExtensions::ToLocalized(ToastsConstants::NotEnoughResourcesTextId);
        EXPECT_EQ(toasts->messages, (std::vector<std::string>{said, broke})) << error;
        toasts->messages.clear();
    }
    EXPECT_EQ(stages->starts, 0);
    Settle();
    EXPECT_EQ(Top(), "LiveOpsEventState");
}

/// Today's advertisement for the night's ticket, given or gone as the test says.
class TicketAds final : public BlankAdActivityApi {
public:
    bool IsAdAvailable(int64_t) override { return available; }

    bool available = false;
};

constexpr int64_t Ticket = 7;

/// The night of an event that runs, whose entry costs a ticket, or 20 gems in the store.
void AddNight(TestTables& tables) {
    const auto stage = tables.Add<StageDefinition>(390, "Night");
    stage->StartCost.push_back(MakeTransaction(Ticket, 1));
    stage->EnemySetup = 30;
    tables.Add<StageEnemiesDefinition>(30);
    // The road that scales the night's demons: one chapter of the night's own stage.
    tables.Add<GameSettingsDefinition>(1)->BaseChapterProgressionDefinitionId = 1;
    tables.Add<ChapterProgressionDefinition>(1)->Chapters = {Selection<IChapterDefinition>(40)};
    tables.Add<ChapterDefinition>(40, "Road")->StageDefinitions = {Selection<IStageDefinition>(390)};
    tables.Add<StoreItemDefinition>(450, "Ticket")->InGamePrice.push_back(MakeTransaction(8, 20));
    tables.Add<StoreItemDefinition>(451, "Chest")->InGamePrice.push_back(MakeTransaction(9, 40));
    const auto dungeon = Make<EventSingleDungeonSettings>();
    dungeon->Stage = 390;
    dungeon->Chapter = 40;
    dungeon->PlayStoreItem = 450;
    dungeon->ChestStoreItem = 451;
    const auto event = tables.Add<LiveOpsEventDefinition>(2, "Frostfall");
    event->StartDate = DateTime(2000, 1, 1);
    event->EndDate = DateTime(2100, 1, 1);
    event->Settings = dungeon;
    CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(tables.Content));
}

// The ticket that a watched advertisement pays shows in the window at once, with the play button that spends it, and
// stays so when the night does not start.
TEST_F(LiveOpsWindow, TheTicketThatAWatchPaidShowsEvenWhenTheNightDoesNotStart) {
    const auto wallet = Make<MemoryCurrencyApi>();
    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
    TestTables tables;
    AddNight(tables);
    stages->refusal = "Stage definition id 390 is locked";
    Open("LiveOpsEventState");
    ASSERT_EQ(Top(), "LiveOpsEventState");
    EXPECT_FALSE(IsShowing("1/1"));

    // The advertisement pays the ticket, as the watch's answer brings it into the wallet.
    wallet->ProceedIncome(MakeTransaction(Ticket, 1));
    const auto ad = SceneNode::FindAnywhere<LiveOpsEventView>()->PlayAdButton;
    ASSERT_TRUE(ad && ad->AdWatched);
    ad->AdWatched(nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(stages->starts, 1);
    EXPECT_TRUE(IsShowing("1/1")) << "The ticket and its play button";
    Settle();
    EXPECT_EQ(Top(), "LiveOpsEventState");
}

// The day's advertisement for a ticket, spent, comes back at midnight: the window left open offers it again in place
// of the store's entry, and gives way to the store again once it is spent.
TEST_F(LiveOpsWindow, TheDaysAdvertisementForATicketComesBackWithTheWindowOpen) {
    const auto ads = Make<TicketAds>();
    CommonLocator::Register<IAdActivityApi>(Ref<IAdActivityApi>(ads));
    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<MemoryCurrencyApi>()));
    TestTables tables;
    AddNight(tables);
    Open("LiveOpsEventState");
    ASSERT_EQ(Top(), "LiveOpsEventState");
    const auto view = SceneNode::FindAnywhere<LiveOpsEventView>();
    const auto offered = [&] {
        return std::pair{view->PlayAdButton->GetSceneObject()->IsActiveSelf(),
                         view->PlayShopButton->GetSceneObject()->IsActiveSelf()};
    };
    EXPECT_EQ(offered(), std::pair(false, true)) << "The store's entry, the day's watch spent";
    ads->available = true;
    StepSeconds(0.5f);
    EXPECT_EQ(offered(), std::pair(true, false)) << "The new day's watch";
    ads->available = false;
    StepSeconds(0.5f);
    EXPECT_EQ(offered(), std::pair(false, true));
}

}  // namespace
}  // namespace Tarnwick
