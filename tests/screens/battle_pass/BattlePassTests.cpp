/*
 * Drives the battle pass screens, widgets and dialogs in a stepped UI and reads back their texts,
 * positions, visibility and purchases. Pass builds a model with known points, prices and rewards,
 * while PassTracksStore and StagesBought implement the store and the pass service by noting what
 * is bought and refusing it. A test that needs services of its own registers them in CommonLocator
 * before it opens the screen that looks them up. Time moves only as a test steps it, so an action,
 * a step and a check must follow each other in that order, and the length of a step decides which
 * part of an animation is seen.
 */
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/widgets/Module.h"
#include "game/widgets/RewardItemWidget.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/Settings.h"
#include "screens/battle_pass/BattlePassDialogs.h"
#include "screens/battle_pass/BattlePassHeader.h"
#include "screens/battle_pass/BattlePassRewardController.h"
#include "screens/battle_pass/BattlePassState.h"
#include "support/app_services/AppServices.h"
#include "support/currency/MemoryCurrencyApi.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/IconButtons.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

/// A pass of `stages` stages of 100 points, 60 gems each, every reward 10 gold.
Ref<BattlePassModel> Pass(int stages) {
    auto definition = Make<BattlePassDefinition>();
    definition->Id = 1;
    // Stages are alike at first; tests that need a different price or reward change the finished
    // model.
    for (int i = 0; i < stages; ++i) {
        BattlePassStageDefinition stage;
        stage.RequiredBattlePassPoints = 100;
        stage.Price->Amount = 60;
        stage.Price->CurrencyDefinitionId = 2;
        for (auto* reward : {&stage.FreeReward, &stage.AdvancedReward, &stage.PremiumReward}) {
            // Made anew for each track of each stage, so a test can exchange one reward without
            // changing the others.
            auto row = Make<RewardRowDefinition>();
            row->Reference = RewardTypeReference::To(RewardType::Currency, 1);
            // Equal limits leave no range to choose from, so the amount is 10 wherever it is shown
            // or added up.
            row->Min = row->Max = 10;
            reward->RewardDefinition->RewardRowDefinitions = {row};
            reward->RewardDefinition->RewardInfo.Asset2DKey = "Coin";
        }
        definition->StageDefinitions.push_back(stage);
    }
    auto model = Make<BattlePassModel>();
    model->Definition = definition;
    model->BattlePass = Make<BattlePass>();
    // Derives the stages of the player's pass from the definition, so it has to run after the loop
    // has filled that in.
    BattlePassExtensions::CreateStages(*model->BattlePass, *definition);
    return model;
}

/// The store of a pass's two paid tracks, both sold for money.
class PassTracksStore final : public IStoreApi {
public:
    // Adds a definition to the tables and a model to the store for each id, so both sides know the
    // same items. The double offer is not among the default items; a test that wants it names all
    // three.
    explicit PassTracksStore(TestTables& tables, std::vector<int64_t> items = {AdvancedItem, PremiumItem}) {
        for (const int64_t id : items) {
            const auto definition = tables.Add<StoreItemDefinition>(id, "track" + std::to_string(id));
            // The in-app purchase is what marks the item as sold for money and not for a currency
            // of the game.
            definition->InAppPurchaseDefinition = InAppPurchaseDefinition{"track"};
            models.Add(id, Make<StoreItemModel>(Make<StoreItem>(), definition));
        }
    }
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    std::vector<Ref<IStoreItemModel>> GetStoreContent(const std::string&) override { return {}; }
    // The return type needs the word struct, because inside this class the plain name Purchase
    // means the method.
    Task<struct Purchase> Purchase(Ref<IStoreItemModel> item, Ref<Object> customData) override {
        // Noted before the refusal, so the list counts purchases that were started although none
        // succeeds.
        purchased.push_back(item->Definition()->Id);
        co_return {"Not in this test", customData, Outcome::Invalid};
    }
    Ref<IStoreItemModel> GetStoreItemModel(int64_t id) const override {
        // An id that was not passed to the constructor gives a null reference.
        const auto* found = models.Find(id);
        return found ? *found : nullptr;
    }
    const StoreItemModels& GetAllStoreItemModels() const override { return models; }
    Task<Ref<AdvanceStoreTimeResult>> CheatAdvanceStoreTime(int32_t, int32_t, int32_t, int32_t) override {
        co_return nullptr;
    }
    bool AreProductsAvailable() const override { return true; }
    std::string GetPriceText(const IStoreItemModel&) const override { return "Free"; }

    // Declared below the constructor that uses them as default items, which works because default
    // arguments are read with the whole class in view.
    static constexpr int64_t AdvancedItem = 420;
    static constexpr int64_t PremiumItem = 421;
    static constexpr int64_t DoubleItem = 422;

    /// The items whose purchase was started, in order.
    std::vector<int64_t> purchased;

private:
    StoreItemModels models;
};

/// The battle pass, which notes the stages bought and refuses each.
class StagesBought final : public IBattlePassApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    // No model comes from here; tests hand theirs directly to the screen, dialog or event.
    Ref<BattlePassModel> GetModel(BattlePassType) const override { return nullptr; }
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    Task<Ref<BattlePassClaimResult>> ClaimStage(BattlePassType, int32_t, bool, bool, bool, bool) override {
        co_return nullptr;
    }
    // Notes the stage index and answers with an error text, so the caller takes the path of a
    // failed purchase and the model stays as it was.
    Task<Ref<BattlePassBuyStageResult>> BuyStage(BattlePassType, int32_t stageIndex) override {
        bought.push_back(stageIndex);
        const auto result = Make<BattlePassBuyStageResult>();
        result->Error = "Not in this test";
        co_return result;
    }
    bool IsBattlePassActive(BattlePassType) const override { return true; }
    Task<Ref<Result>> CheatPremium(int32_t) override { co_return nullptr; }
    void PremiumCheck(BattlePassModel&) override {}

    std::vector<int32_t> bought;
};

class PassScreens : public UiTest {
protected:
    // The tests open these widgets and screens by name, so they are registered before a test body
    // runs.
    PassScreens() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterBattlePassScreens();
    }

    // Built after the UiTest base and before the constructor's body, and alive for the whole test.
    // The Arabic tests switch the language through it.
    AppServices services;
};

// Where the game takes no payments, the pass offers neither paid track: no buy button, no caption over a column that
// holds nothing, and no room kept for the offers in the header; a developer's free products bring them all back.
TEST_F(PassScreens, WithoutPaymentsNoPaidTrackIsOfferedAndTheHeaderClosesUp) {
    TestTables tables;
    tables.Add<GameSettingsDefinition>(1)->DisablePayments = true;
    CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(tables.Content));
    CommonLocator::Register<IStoreApi>(Ref<IStoreApi>(Make<PassTracksStore>(tables)));
    const auto shop = Make<ShopOffersManager>();
    CommonLocator::Register<IShopOffersManager>(Ref<IShopOffersManager>(shop));
    const auto view = Show("BattlePassView");
    // The view is hidden until its window shows it; without this, nothing in it would count as
    // active in the hierarchy and the checks for hidden parts would pass by themselves.
    view->SetActive(true);
    const auto header = view->FindInChildren<BattlePassInfoContainerController>();
    ASSERT_TRUE(header);
    const auto model = Pass(3);
    // The definition names both offers, so it is the payments setting and not a missing item that
    // keeps them away.
    model->Definition->AdvancedStoreItemDefinitionId = PassTracksStore::AdvancedItem;
    model->Definition->PremiumStoreItemDefinitionId = PassTracksStore::PremiumItem;
    // Loads the offers again before the header is set up, so a setting changed between two calls
    // takes effect. It returns the height of the header after a short time for the layout.
    const auto show = [&] {
        shop->Load().Result();
        Await(header->Setup(model, 0, nullptr));
        StepSeconds(0.1f);
        return RectTransform::Of(*header->GetTransform())->GetSizeDelta().y;
    };
    // Asks for activity in the whole hierarchy, so a hidden parent counts too, and a missing
    // object counts as not shown.
    const auto shown = [](const Ref<SceneObject>& object) { return object && object->IsActiveInHierarchy(); };

    const float closed = show();
    EXPECT_FALSE(shown(header->advancedSkullButton->GetSceneObject()));
    EXPECT_FALSE(shown(header->premiumSkullButton->GetSceneObject()));
    EXPECT_FALSE(shown(header->offers));
    EXPECT_FALSE(shown(header->advancedCaption));
    EXPECT_FALSE(shown(header->premiumCaption));

    // Declared after the first measurement, so only the second call of show runs with free
    // purchases.
    const Settings::Override free("developer.free_purchases", "true");
    const float open = show();
    EXPECT_TRUE(shown(header->advancedSkullButton->GetSceneObject()));
    EXPECT_TRUE(shown(header->premiumSkullButton->GetSceneObject()));
    EXPECT_TRUE(shown(header->advancedCaption));
    EXPECT_TRUE(shown(header->premiumCaption));
    EXPECT_GT(open - closed, 100.0f) << "The header holds the offers only while there are offers";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
}

// Past the track's end, on a repeatable last stage, the points missing can be far below zero, or above the stage.
TEST_F(PassScreens, TheHomeWidgetsBarStaysWithinItsStage) {
    const auto widget = Show("BattlePassWidget")->GetComponent<BattlePassWidgetMainScreen>();
    BattlePassStageDefinition stage;
    stage.RequiredBattlePassPoints = 100;
    // The text shows the stage's points less the missing ones, held between 0 and 100: 100 - 30 is
    // 70, 100 + 500 is cut to 100, and 100 - 130 is raised to 0.
    const std::pair<int32_t, std::string> cases[] = {{30, "70/100"}, {-500, "100/100"}, {130, "0/100"}};
    for (const auto& [missing, shown] : cases) {
        widget->UpdateProgressBar(stage, missing);
        EXPECT_EQ(widget->amountText->GetText(), shown) << missing << " points missing";
        EXPECT_GE(widget->progressBar->GetValue(), 0.0f);
        EXPECT_LE(widget->progressBar->GetValue(), 1.0f);
    }
}

TEST_F(PassScreens, APooledRewardWidgetShowsTheRewardItIsGivenInTheSameState) {
    const auto widget = Show("BattlePassRewardWidgetSmall")->GetComponent<BattlePassRewardWidget>();
    // Both updates pass the same flags and so lead to the same state. A widget that skipped its
    // work for an unchanged state would keep "120" and the coin.
    widget->UpdateWidget("120", "Coin", false, false, true, false, false, false).Forget();
    // The update was started without waiting for it, so this gives it time to finish before the
    // widget is used again.
    StepSeconds(0.1f);
    widget->UpdateWidget("35", "Gem", false, false, true, false, false, false).Forget();
    StepSeconds(0.1f);
    EXPECT_EQ(widget->CurrentState(), BattlePassRewardWidgetState::Claimable);
    EXPECT_EQ(widget->amount->GetText(), "35") << "Another pass's reward in the same state";
    // Asks for the key of the loaded picture, as the right amount alone would not show that the
    // old icon is gone.
    EXPECT_TRUE(widget->image->IsSameAssetKeyLoaded("Gem"));
}

// The rows' section holds the rows of the pass built last: a shorter pass hides the rows of a longer one before it.
TEST_F(PassScreens, ATrackBuiltAgainForAnotherLengthHasThatLengthsRows) {
    const auto track = Show("PassTrack")->GetComponent<BattlePassRewardController>();
    // Read anew at each call, since every Initialize may resize the section.
    const auto height = [&] { return track->middleSection->GetSizeDelta().y; };
    Await(track->Initialize(Pass(10)));
    const float ten = height();
    EXPECT_EQ(ten, track->SectionHeight(10));
    Await(track->Initialize(Pass(4)));
    EXPECT_EQ(height(), track->SectionHeight(4));
    EXPECT_LT(height(), ten);
    // A pass of 4 stages has 3 rows here, as the last stage does not stand among them. Rows from
    // index 3 on are left over from the longer pass and must be inactive, not merely outside the
    // section.
    for (const auto& [index, widget] : track->FreeWidgets()) {
        EXPECT_EQ(widget->GetSceneObject()->IsActiveSelf(), index < 3) << "row " << index;
    }
    Await(track->Initialize(Pass(10)));
    EXPECT_EQ(height(), ten) << "Building the longer pass again gives its height back";
    // The rows hidden by the shorter pass must come back: 9 of them for 10 stages.
    for (const auto& [index, widget] : track->FreeWidgets()) {
        EXPECT_EQ(widget->GetSceneObject()->IsActiveSelf(), index < 9) << "row " << index;
    }
}

// The divider glides with the bar to the stage in progress; on the last stage the bar is set at once, and the divider
// then stands at once in its place too, with no shine; without animation both are set at once.
TEST_F(PassScreens, TheDividerGlidesOnlyWithAnAnimatedBar) {
    const auto track = Show("PassTrack")->GetComponent<BattlePassRewardController>();
    const auto model = Pass(4);
    Await(track->Initialize(model));
    struct Case {
        int32_t stage;
        bool animate;
        bool glides;
    };
    // The three cases are an animated middle stage, the animated last stage, and a middle stage
    // without animation; only the first may glide.
    for (const auto& [stage, animate, glides] : {Case{1, true, true}, Case{3, true, false}, Case{2, false, false}}) {
        const bool last = stage == 3;
        // Puts bar and divider back to the first stage without animation, so each case starts from
        // the same place.
        Await(track->UpdateProgressBar(model, 0, 100, false, 0, false));
        const float shine = track->shiny->GetAnchoredPosition().y;
        // Stands half way into the stage: for stage 1 that is 150 points of 200.
        Await(track->UpdateProgressBar(model, stage * 100 + 50, (stage + 1) * 100, last, stage, animate));
        // Taken right after the update. Where there is no glide, the divider has already jumped to
        // its place inside the call, so it does not move from here on.
        const Vector2 first = track->dividersRect->GetAnchoredPosition();
        Step();
        // Compared with its place before the update, unlike the divider, so a shine that jumped
        // during the call would be noticed too.
        const bool shineMoved = track->shiny->GetAnchoredPosition().y != shine;
        StepSeconds(0.8f);
        const bool moved = track->dividersRect->GetAnchoredPosition() != first;
        EXPECT_EQ(moved, glides) << "stage " << stage << (animate ? ", animated" : "");
        EXPECT_EQ(shineMoved, glides) << "the shine of stage " << stage;
        // Each of the 4 stages takes a quarter of the bar, and half a stage fills 1/1.2 of its
        // quarter: stage 1 gives (1 + 0.833) / 4, about 0.458, and stage 2 about 0.708. The last
        // stage shows a full bar.
        EXPECT_NEAR(track->progressSlider->GetValue(), last ? 1.f : (stage + 1 / 1.2f) / 4, 1e-6f) << "stage " << stage;
    }
}

// The shine stretches up from the divider, its upper edge rising 100 over 0.3 s and falling back in 0.1 s, while its
// lower edge stays on the line.
TEST_F(PassScreens, TheShineRisesFromTheDividerAndFallsBack) {
    const auto track = Show("PassTrack")->GetComponent<BattlePassRewardController>();
    Await(track->Initialize(Pass(4)));
    const auto shine = track->shiny;
    // The two offsets are the lower and upper edges; tracking them apart shows a stretch, where a
    // moved shine would change both.
    const Vector2 lower = shine->GetOffsetMin();
    const Vector2 upper = shine->GetOffsetMax();
    EXPECT_EQ(upper.y, lower.y) << "At rest it lies flat on the line";
    track->DoShinyEffect();
    // Half of the rise. An even rise would stand at 50 here, so a value above that shows the
    // easing.
    StepSeconds(0.15f);
    EXPECT_EQ(shine->GetOffsetMin(), lower);
    EXPECT_GT(shine->GetOffsetMax().y, upper.y + 50) << "Half way up, eased out";
    EXPECT_LT(shine->GetOffsetMax().y, upper.y + 100);
    StepSeconds(0.13f);
    EXPECT_NEAR(shine->GetOffsetMax().y, upper.y + 100, 5) << "Near the top at 0.28 s";
    // Now 0.48 s in, past the 0.3 s up and 0.1 s down, so both edges must be exactly where they
    // began.
    StepSeconds(0.2f);
    EXPECT_EQ(shine->GetOffsetMax(), upper);
    EXPECT_EQ(shine->GetOffsetMin(), lower);
}

TEST_F(PassScreens, TheStageOnOfferCostsItsShareOfThePriceWithHalvesToEven) {
    const auto model = Pass(3);
    model->Definition->StageDefinitions[0].Price->Amount = 10;
    // The price is 10 times the share of the stage still missing: 30 points leave 70%, so 7. At 75
    // points 2.5 goes down to 2, and at 65 points 3.5 goes up to 4, each to the even neighbour.
    // The 0 in the expected pair is the index of the stage.
    const std::pair<int32_t, int32_t> cases[] = {{30, 7}, {75, 2}, {65, 4}, {0, 10}};
    for (const auto& [points, price] : cases) {
        EXPECT_EQ(BattlePassDialogRules::StageOnOffer(*model, points), std::make_pair(0, price)) << points;
    }
}

// A second press while the dialog hides would buy the next stage too, at full price.
TEST_F(PassScreens, TheBuyStageDialogBuysOnceForEachShowing) {
    int bought = 0;
    const auto data = Make<BattlePassBuyStageDialogSimpleData>();
    data->BattlePassModel = Pass(3);
    data->OnBuyStage = [&] { ++bought; };
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const auto dialog = Await(dialogs->Show<BattlePassBuyStageDialogSimple>(data));
    ASSERT_TRUE(dialog);
    // Lets the dialog finish opening, so the clicks meet buttons that are ready.
    StepSeconds(1);
    // No step lies between the two clicks, so the second arrives while the dialog has only begun
    // to hide.
    dialog->buyStageButton->Click();
    dialog->buyStageButton->Click();
    StepSeconds(1);
    EXPECT_EQ(bought, 1);
}

TEST_F(PassScreens, ThePurchaseDialogTakesOneOfferForEachShowing) {
    std::vector<std::string> bought;
    const auto data = Make<BattlePassPurchaseDialogData>();
    data->BattlePassModel = Pass(3);
    data->OnAdvancedConfirm = [&] { bought.emplace_back("advanced"); };
    data->OnPremiumConfirm = [&] { bought.emplace_back("premium"); };
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const auto dialog = Await(dialogs->Show<BattlePassPurchaseDialogDouble>(data));
    ASSERT_TRUE(dialog);
    StepSeconds(1);
    // Two different offers are pressed without a step between them. The guard must cover the
    // dialog as a whole, since one for each button would let both purchases through.
    dialog->advancedButton->Click();
    dialog->premiumButton->Click();
    StepSeconds(1);
    EXPECT_EQ(bought, std::vector<std::string>{"advanced"});
}

// A dialog may outlive the handlers of the window that showed it. Confirmed then, it starts no purchase, which would
// run on handlers that are gone; confirmed while they live, it does.
TEST_F(PassScreens, AConfirmAfterTheHandlersAreGoneStartsNoPurchase) {
    TestTables tables;
    CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(tables.Content));
    // Kept in a variable as well as registered, because its list of purchases is read at the end.
    const auto store = Make<PassTracksStore>(
        tables, std::vector{PassTracksStore::AdvancedItem, PassTracksStore::PremiumItem, PassTracksStore::DoubleItem});
    CommonLocator::Register<IStoreApi>(Ref<IStoreApi>(store));
    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<MemoryCurrencyApi>()));
    const auto pass = Make<StagesBought>();
    CommonLocator::Register<IBattlePassApi>(Ref<IBattlePassApi>(pass));
    const auto model = Pass(3);
    model->Definition->AdvancedStoreItemDefinitionId = PassTracksStore::AdvancedItem;
    model->Definition->PremiumStoreItemDefinitionId = PassTracksStore::PremiumItem;
    model->Definition->DoubleStoreItemDefinitionId = PassTracksStore::DoubleItem;

    using Handlers = PassHandlers<BattlePassViewController>;
    using Confirm = std::function<void()>;
    // Builds the case for one button of the purchase dialog. The function returned opens the
    // dialog through the handlers and gives back the click as a second step, so the handlers can
    // be destroyed in between.
    const auto track = [&](Ref<UIButton> BattlePassPurchaseDialogDouble::* button) {
        // The button is captured by value, since the parameter is gone by the time the inner
        // function runs; the model and the fixture outlive it and are held by reference.
        return [&, button](Handlers& handlers) -> Confirm {
            handlers.OnBattlePassPurchaseEvent(nullptr, BattlePassPurchaseEvent(model, nullptr)).Forget();
            const auto dialog = Showing<BattlePassPurchaseDialogDouble>();
            // Holds the dialog itself and nothing of the handlers, so the click can still be made
            // after they are gone.
            return [dialog, button] { ((*dialog).*button)->Click(); };
        };
    };
    const std::pair<const char*, std::function<Confirm(Handlers&)>> cases[] = {
        {"buy stage",
         [&](Handlers& handlers) -> Confirm {
             // Started without waiting: the event would otherwise last until the dialog is
             // answered, and the answer comes later in this test.
             handlers.OnBuyStageEvent(nullptr, nullptr, BattlePassBuyStageEvent(nullptr, model)).Forget();
             const auto dialog = Showing<BattlePassBuyStageDialogSimple>();
             return [dialog] { dialog->buyStageButton->Click(); };
         }},
        {"advanced", track(&BattlePassPurchaseDialogDouble::advancedButton)},
        {"premium", track(&BattlePassPurchaseDialogDouble::premiumButton)},
        {"double", track(&BattlePassPurchaseDialogDouble::doubleButton)},
    };
    // The round without handlers comes first, so a purchase it wrongly started would also spoil
    // the exact lists checked at the end.
    for (const bool handlersLive : {false, true}) {
        for (const auto& [name, show] : cases) {
            // Both recorders are added up, because a stage is bought through the pass service and
            // the three tracks through the store.
            const size_t started = store->purchased.size() + pass->bought.size();
            // Held by pointer so that they can be destroyed while their dialog is still open.
            auto handlers = std::make_unique<Handlers>(BattlePassType::BattlePass, false);
            const Confirm confirm = show(*handlers);
            StepSeconds(1);
            // Must come after the dialog has opened and before the click, as that is the order
            // under test.
            if (!handlersLive) handlers.reset();
            confirm();
            StepSeconds(1);
            EXPECT_EQ(store->purchased.size() + pass->bought.size(), started + (handlersLive ? 1 : 0))
                << name << (handlersLive ? " with its handlers" : " after its handlers");
        }
    }
    // One purchase for each track, in the order of the cases, all from the round with living
    // handlers.
    EXPECT_EQ(store->purchased,
              (std::vector{PassTracksStore::AdvancedItem, PassTracksStore::PremiumItem, PassTracksStore::DoubleItem}));
    // The stage case ran in both rounds but bought only once: stage 0, the one on offer with no
    // points earned.
    EXPECT_EQ(pass->bought, std::vector<int32_t>{0});
}

// The track dialog comes back from the pool for its next showing. Each showing lists only what its own totals name, on
// both tracks: the gems of the first stage, still to come at 0 points, lie behind the player at 150 and leave the
// lists of what is to come.
TEST_F(PassScreens, ThePurchaseDialogShownAgainListsOnlyTheRewardsOfThatShowing) {
    TestTables tables;
    tables.Add<CurrencyDefinition>(1, "Gold")->Asset2DKey = "Coin";
    // A different currency with a picture of its own, so the first stage's reward is listed apart
    // from the gold of the others.
    tables.Add<CurrencyDefinition>(7, "Gems")->Asset2DKey = "Gem";
    CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(tables.Content));
    const auto wallet = Make<MemoryCurrencyApi>();
    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
    const auto data = Make<BattlePassPurchaseDialogData>();
    data->BattlePassModel = Pass(3);
    // A reference into the model's own stage, so the change below reaches what the dialog reads.
    auto& first = data->BattlePassModel->Definition->StageDefinitions[0];
    for (auto* reward : {&first.AdvancedReward, &first.PremiumReward}) {
        reward->RewardDefinition->RewardRowDefinitions.front()->Reference =
            RewardTypeReference::To(RewardType::Currency, 7);
    }
    // Turns the rewards that can be seen into texts such as "10 Gem", in the order of the
    // children.
    const auto listed = [](const Ref<Transform>& content) {
        std::vector<std::string> rewards;
        for (const auto& child : content->GetChildren()) {
            const auto widget = child->GetComponent<RewardItemWidget>();
            // Skips children that are no reward widgets and those that are inactive, which a
            // reused list may still hold.
            if (!widget || !child->GetSceneObject()->IsActiveInHierarchy()) continue;
            const auto part = [&](std::string_view path) { return child->Find(path)->GetSceneObject(); };
            const auto icon = part("Root/Common/Icon")->GetComponent<Image>()->GetSprite();
            // A reward without a picture is listed as "nothing", so it fails the comparison
            // instead of crashing the test.
            rewards.push_back(part("Root/Common/Amount")->GetComponent<Label>()->GetText() + " " +
                              (icon ? icon->GetKey() : "nothing"));
        }
        return rewards;
    };
    using Names = std::vector<std::string>;
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const auto shown = Await(dialogs->Show<BattlePassPurchaseDialogDouble>(data));
    ASSERT_TRUE(shown);
    StepSeconds(1);
    // The first stage gives 10 gems, and the 10 gold of the second and of the third are added up
    // to one entry of 20.
    EXPECT_EQ(listed(shown->advancedContent), (Names{"10 Gem", "20 Coin"}));
    EXPECT_EQ(listed(shown->premiumContent), (Names{"10 Gem", "20 Coin"}));
    EXPECT_EQ(listed(shown->advancedContentNotAchieved), Names{});
    shown->closeButton->Click();
    StepSeconds(1);

    // 150 points complete the first stage of 100 and reach half way into the second, which still
    // counts as to come.
    wallet->GetCurrencyByDefinitionId(data->BattlePassModel->Definition->PointsCurrencyDefinition.DefinitionId)
        ->Amount = 150;
    const auto again = Await(dialogs->Show<BattlePassPurchaseDialogDouble>(data));
    ASSERT_EQ(again, shown) << "The pool hands out the same dialog";
    StepSeconds(1);
    // Both lists of both tracks are checked, because either could keep entries from the first
    // showing.
    for (const auto& [name, open, passed] :
         {std::tuple{"advanced", again->advancedContent, again->advancedContentNotAchieved},
          std::tuple{"premium", again->premiumContent, again->premiumContentNotAchieved}}) {
        EXPECT_EQ(listed(open), Names{"20 Coin"}) << name << " still to come";
        EXPECT_EQ(listed(passed), Names{"10 Gem"}) << name << " passed";
    }
}

// A pass dialog that is closed fades and shrinks first, as a window does, and only then goes.
TEST_F(PassScreens, APassDialogFadesAsItCloses) {
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const auto buyStage = Make<BattlePassBuyStageDialogSimpleData>();
    buyStage->BattlePassModel = Pass(3);
    const auto purchase = Make<BattlePassPurchaseDialogData>();
    purchase->BattlePassModel = Pass(3);
    // Each entry opens its dialog, lets it finish opening, presses close and returns it as the
    // common base, so the checks below are the same for both.
    const std::pair<const char*, std::function<Ref<ADialogBase>()>> cases[] = {
        {"buy stage",
         [&] {
             const auto dialog = Await(dialogs->Show<BattlePassBuyStageDialogSimple>(buyStage));
             StepSeconds(1);
             dialog->closeButton->Click();
             return Ref<ADialogBase>(dialog);
         }},
        {"purchase",
         [&] {
             const auto dialog = Await(dialogs->Show<BattlePassPurchaseDialogDouble>(purchase));
             StepSeconds(1);
             dialog->closeButton->Click();
             return Ref<ADialogBase>(dialog);
         }},
    };
    for (const auto& [name, close] : cases) {
        const auto dialog = close();
        const auto group = dialog->GetComponent<CanvasGroup>();
        ASSERT_TRUE(group) << name;
        // Two frames are enough for the fade to begin but not for it to end.
        Step();
        Step();
        EXPECT_TRUE(dialog->GetSceneObject()->IsActiveInHierarchy()) << name << " is still there as it closes";
        EXPECT_LT(group->GetAlpha(), 1.f) << name << " fades";
        // By now the fade must be over and the dialog inactive; it can still be asked, as the
        // reference keeps it.
        StepSeconds(0.5f);
        EXPECT_FALSE(dialog->GetSceneObject()->IsActiveInHierarchy()) << name << " has gone";
    }
    // Shown again, the dialog stands whole: its close left it faded and shrunk in the pool.
    const auto again = Await(dialogs->Show<BattlePassBuyStageDialogSimple>(buyStage));
    StepSeconds(1);
    EXPECT_EQ(again->GetComponent<CanvasGroup>()->GetAlpha(), 1.f);
    EXPECT_EQ(again->GetTransform()->Find("Frame")->GetLocalScale().x, 1.f);
}

// In Arabic the season's part reads from the right, and each paid track's offer stands towards its column of the
// mirrored track: the advanced one on the right.
TEST_F(PassScreens, TheHeaderReadsFromTheRightInArabic) {
    constexpr int64_t Arabic = 3;
    // Done before the header is shown, so that it is built for the chosen language from the start.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    const auto header = Show("PassHeader")->GetComponent<BattlePassInfoContainerController>();
    const auto model = Pass(3);
    model->Definition->Asset2DKey.Asset2DKey = "Coin";
    Await(header->Setup(model, 0, nullptr));
    header->UpdateProgressBar(model->Definition->StageDefinitions[0], 70, "1");
    Step();
    // Finds an element by the end of its path and gives the middle of its place on the screen. A
    // missing one is reported and counts as 0, so the other comparisons still run.
    const auto centre = [](const char* name) {
        const auto found = Inspector::FindByName(name);
        EXPECT_FALSE(found.empty()) << name;
        return found.empty() ? 0.0f : found[0]->GetScreenRect().Center().x;
    };
    EXPECT_GT(centre("SeasonInfo/Picture"), centre("SeasonInfo/Title")) << "The picture leads";
    EXPECT_GT(centre("SeasonInfo/Title"), centre("SeasonInfo/Time"));
    EXPECT_GT(centre("Time/Clock"), centre("Time/Text")) << "The time reads after its hourglass";
    EXPECT_GT(centre("Stage/Disc"), centre("Stage/Bar")) << "The bar fills from the stage's number";
    EXPECT_GT(centre("Offers/Advanced"), centre("Offers/Premium"));
    // Mirroring a parent turns its children's scale negative; these elements must have been turned
    // back, or their text would appear reversed.
    for (const char* name :
         {"SeasonInfo/Title", "Time/Text", "Disc/Number", "Bar/Text", "Advanced/Buy", "Premium/Name"}) {
        EXPECT_GT(Inspector::FindByName(name).at(0)->GetWorldScale().x, 0.0f) << name << " is drawn as it reads";
    }
    // 70 of 100 points are missing, and the numbers keep their order although the header is
    // mirrored.
    EXPECT_EQ(header->topSliderText->GetText(), "30/100");
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
}

// In Arabic the track reads from the right as its captions do: a row's stage, then its free, advanced and premium
// rewards, each caption over its column; every number and amount reads as it is, and a reward takes its tap where it
// shows.
TEST_F(PassScreens, TheTrackReadsFromTheRightInArabic) {
    constexpr int64_t Arabic = 3;
    services.Texts->SelectUserLanguage(Arabic).Wait();
    const auto view = Show("BattlePassView");
    view->SetActive(true);
    const auto track = view->FindInChildren<BattlePassRewardController>();
    ASSERT_TRUE(track);
    Await(track->Initialize(Pass(4)));
    // Gives the rows different amounts, 10, 20 and 30, in the claimable state, so there is real
    // text to measure and a reward to tap.
    for (const auto* widgets : {&track->FreeWidgets(), &track->AdvancedWidgets(), &track->PremiumWidgets()}) {
        for (const auto& [index, widget] : *widgets) {
            widget->UpdateWidget(std::to_string(10 * (index + 1)), "Coin", false, false, true, false, false, false)
                .Forget();
        }
    }
    for (const auto& [index, stage] : track->StageWidgets()) stage->stageText->SetText(std::to_string(index + 1));
    StepSeconds(0.5f);
    const auto centre = [](const auto& component) {
        return RectTransform::Of(*component->GetTransform())->GetScreenRect().Center().x;
    };
    // The captions belong to the view and not to the track, so they have to be mirrored in step
    // with it; the loop below compares the two.
    const auto caption = [&](const char* name) { return RectTransform::Of(*view->GetTransform()->Find(name)); };
    // Three rows for four stages, as the last stage has its own card, looked up below under
    // "Final".
    for (int32_t row = 0; row < 3; ++row) {
        const float stage = centre(track->StageWidgets().at(row));
        const float free = centre(track->FreeWidgets().at(row));
        const float advanced = centre(track->AdvancedWidgets().at(row));
        const float premium = centre(track->PremiumWidgets().at(row));
        EXPECT_GT(stage, free) << "row " << row;
        EXPECT_GT(free, advanced) << "row " << row;
        EXPECT_GT(advanced, premium) << "row " << row;
        const std::pair<const char*, float> columns[] = {
            {"Frame/Tracks/Free", free}, {"Frame/Tracks/Advanced", advanced}, {"Frame/Tracks/Premium", premium}};
        for (const auto& [name, x] : columns) {
            // Allows 8 units between the middle of a caption and that of its column.
            EXPECT_NEAR(caption(name)->GetScreenRect().Center().x, x, 8.0f) << name << " stands over its column";
        }
    }
    EXPECT_GT(centre(track->StageWidgets().at(0)), centre(track->BuyStageButton())) << "The divider's button ends it";
    for (const char* name : {"BattlePassRewardWidgetSmall/Amount", "BattlePassRewardWidgetBig/Icon",
                             "BattlePassStageWidget/Disc/Number", "Final/Left", "Final/Card/Amount"}) {
        const auto found = Inspector::FindByName(name);
        ASSERT_FALSE(found.empty()) << name;
        // Corners 0 and 3 are the left and right ends of one edge; on an element that was still
        // mirrored they would have changed places.
        const auto corners = found[0]->GetWorldCorners();
        EXPECT_LT(corners[0].x, corners[3].x) << name << " is flipped back to read as it stands";
    }
    const auto reward = As<RewardWidgetLook>(track->FreeWidgets().at(1));
    int claimed = 0;
    reward->button->AddEventTrigger([&] { ++claimed; });
    // Taps a point on the screen instead of calling Click, so the test fails if the place that
    // takes the tap was not mirrored together with the picture.
    TapAt(RectTransform::Of(*reward->GetTransform())->GetScreenRect().Center());
    StepSeconds(0.2f);
    EXPECT_EQ(claimed, 1) << "The free reward of the second row takes its tap";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("battle_pass_track_arabic");
}

// The window's view stays hidden until it is shown: the window must show it, also with no pass in the client's hands.
TEST_F(PassScreens, TheWindowOpensVisibleEvenWithoutAPassToDraw) {
    // A profile manager with a blank profile, so the window opens without a pass model.
    CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    Open("BattlePassState");
    EXPECT_EQ(Top(), "BattlePassState");
    EXPECT_TRUE(IsShowing("Battle Pass"));
    EXPECT_FALSE(IsShowing("Unlock")) << "No header is drawn without a pass";
    // Opening without a pass must not log an error either, even if the window looks right.
    EXPECT_TRUE(TakeErrors().empty());
}

// The pass stands whole in the first frame that shows it, with no fade or pop, and still fades as it closes.
TEST_F(PassScreens, ThePassOpensWholeAtOnceAndFadesAsItCloses) {
    CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    // Gives the pass a settled screen to open over, so nothing else is in motion when its first
    // frame is looked at.
    navigation->ShowDisplayable<EmptyState>();
    Settle();
    navigation->ShowDisplayable("BattlePassState");
    Ref<BattlePassView> view;
    // Stops at the first frame in which the view exists. Settling here would let an opening fade
    // run out unseen.
    ASSERT_TRUE(StepUntil([&] {
        view = root->FindInChildren<BattlePassView>();
        return view != nullptr;
    }));
    // Fetched while the window is open and kept, so the same group can be read again during the
    // close.
    const auto group = view->GetComponent<CanvasGroup>();
    const auto frame = view->GetTransform()->Find("Frame");
    ASSERT_TRUE(group && frame);
    EXPECT_EQ(group->GetAlpha(), 1.f);
    EXPECT_EQ(frame->GetLocalScale().x, 1.f);
    Settle();

    navigation->ReturnToLastCheckpoint();
    // Two frames into the close, when the fade has begun; Settle afterwards lets it finish before
    // the test is taken down.
    Step();
    Step();
    EXPECT_LT(group->GetAlpha(), 1.f) << "It fades out";
    Settle();
}

}  // namespace
}  // namespace Tarnwick
