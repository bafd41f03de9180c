#include <gmock/gmock.h>
#include "data/assets/IPoolManager.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/TierBonusLabelWidget.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/Display.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"
#include "screens/artifacts/ArtifactScreens.h"
#include "screens/gear_detail/GearDetailWindow.h"
#include "screens/gear_management/GearManagementState.h"
#include "screens/gear_merging/GearMergingState.h"
#include "screens/gear_recycle/GearRecycleWindow.h"
#include "screens/skin_wardrobe/SkinWardrobeState.h"
#include "services/texts/ITextsApi.h"
#include "support/play/PlayedGame.h"
#include "ui/navigation/IViewVortexManager.h"

namespace Tarnwick {
namespace {

/// The game's store, whose next purchase fails on the way with an error instead of answering, as a purchase of an item
/// that no loaded store holds does.
class StoreThatThrowsOnce final : public IStoreApi {
public:
    explicit StoreThatThrowsOnce(Ref<IStoreApi> real) : real(std::move(real)) {}

    Task<> Load() override { return real->Load(); }
    std::vector<Ref<IStoreItemModel>> GetStoreContent(const std::string& key) override {
        return real->GetStoreContent(key);
    }
    Task<struct Purchase> Purchase(Ref<IStoreItemModel> model, Ref<Object> customData) override {
        ++purchases;
        if (std::exchange(throwNext, false)) throw ArgumentNullException("model");
        return real->Purchase(std::move(model), std::move(customData));
    }
    Ref<IStoreItemModel> GetStoreItemModel(int64_t id) const override { return real->GetStoreItemModel(id); }
    const StoreItemModels& GetAllStoreItemModels() const override { return real->GetAllStoreItemModels(); }
    Task<Ref<AdvanceStoreTimeResult>> CheatAdvanceStoreTime(int32_t days, int32_t hours, int32_t minutes,
                                                            int32_t seconds) override {
        return real->CheatAdvanceStoreTime(days, hours, minutes, seconds);
    }
    bool AreProductsAvailable() const override { return real->AreProductsAvailable(); }
    std::string GetPriceText(const IStoreItemModel& model) const override { return real->GetPriceText(model); }
    void Update() override { real->Update(); }
    void OnQuit() override { real->OnQuit(); }
    void OnPause(bool paused) override { real->OnPause(paused); }

    bool throwNext = true;
    int purchases = 0;

private:
    Ref<IStoreApi> real;
};

enum GearAction { Equip = 2, Unequip = 3, Upgrade = 4, Merge = 5, Recycle = 6, MassMerge = 8 };
constexpr int GearService = 31;

class GearScreen : public PlayedGame {
protected:
    void OpenGearScreen() {
        PlayToTheGear();
        Play({"tap Gear", "until GearManagementState 10", "wait 1"});
    }
    static Ref<GearManagementView> View() { return SceneNode::FindAnywhere<GearManagementView>(); }
    /// The visible texts that do not fit.
    static std::vector<std::string> Overflowing() {
        std::vector<std::string> texts;
        for (const auto& label : Inspector::VisibleLabels()) {
            if (label.Overflows) texts.push_back(label.Text);
        }
        return texts;
    }
    /// Draws the screen into $TARNWICK_SHOTS/<name>.png, where that folder is given.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("TARNWICK_SHOTS");
        if (folder) Play({"shot " + std::string(folder) + "/" + name + ".png"});
    }
    static Ref<GearMergingState> Merging() {
        return As<GearMergingState>(CommonLocator::Get<IViewVortexManager>()->GetDisplayedDisplayable());
    }
    /// The inventory's tile of the item of that definition.
    static Ref<GearItemWidget> Tile(std::string_view definition) {
        for (const auto& tile : View()->InventoryContent->FindAllInChildren<GearItemWidget>()) {
            const auto item = tile->Item();
            if (item && item->Definition.GetOrDefault()->Name == definition) return tile;
        }
        return nullptr;
    }
    void TapOn(const Ref<Component>& component) {
        const auto point = Inspector::TapPoint(*component->GetSceneObject());
        ASSERT_TRUE(point) << component->GetSceneObject()->GetName() << " is covered or out of sight";
        player.TapAt(*point);
    }
    void OpenDetailOf(std::string_view definition) {
        const auto tile = Tile(definition);
        ASSERT_TRUE(tile) << definition;
        TapOn(tile);
        Play({"until GearDetailWindow 10", "wait 1"});
    }
    static Ref<GearItemWidget> WornIn(ItemSlot slot) {
        for (const auto& widget : View()->GearSlots) {
            if (widget->ItemSlot == slot) return widget->ItemWidget;
        }
        return nullptr;
    }
    static Ref<Currency> Wallet(std::string_view currency) {
        for (const auto& definition : CommonLocator::Get<IVersionContent>()->GetAll<CurrencyDefinition>()) {
            if (definition->Name == currency)
                return CommonLocator::Get<ICurrencyApi>()->GetCurrencyByDefinitionId(definition->Id);
        }
        return nullptr;
    }
};

// A material that runs out leaves the inventory with its section's title when a window over the screen closes, and a
// new order, which refills the list where it stands, brings neither back.
TEST_F(GearScreen, AMaterialThatRunsOutStaysOutOfTheInventoryInANewOrder) {
    OpenGearScreen();
    const auto shownMaterials = [] { return View()->InventoryContent->FindAllInChildren<SlotIconWidget>().size(); };
    ASSERT_EQ(shownMaterials(), 1U) << "The first wins drop gear scrolls";
    ASSERT_TRUE(View()->MaterialsGroup->GetSceneObject()->IsActiveSelf());

    // The scrolls run out (as levels spend them), and a window over the screen closes: the material's tile goes.
    Wallet("GearScroll")->Amount = 0;
    OpenDetailOf("Staff_Skeletal");
    Play({"tap CloseButton", "until GearManagementState 10", "wait 1"});
    EXPECT_EQ(shownMaterials(), 0U);
    EXPECT_FALSE(View()->MaterialsGroup->GetSceneObject()->IsActiveSelf()) << "No material is held";
    EXPECT_TRUE(Tile("Staff_Skeletal")) << "The gear is still there";

    Play({"tap Sort", "wait 1"});
    EXPECT_EQ(shownMaterials(), 0U);
    EXPECT_FALSE(View()->MaterialsGroup->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(Tile("Staff_Skeletal"));
    EXPECT_EQ(View()->SortButton->LabelComponent()->GetText(), "By slot");
}

// A worn item whose next level the player can pay for, in gold and in scrolls both, carries the arrow and a gleam
// over its picture; short of either, neither shows. The screen reads the wallet again as a window over it closes.
TEST_F(GearScreen, AWornItemThatCanLevelUpCarriesTheArrowAndTheGleam) {
    OpenGearScreen();
    OpenDetailOf("Staff_Skeletal");
    Play({"tap Equip", "until GearManagementState 10", "wait 1"});
    std::vector<Ref<SlotGearItemWidget>> worn;
    for (const auto& slot : View()->GearSlots) {
        if (!slot->IsEmpty) worn.push_back(slot);
    }
    ASSERT_EQ(worn.size(), 1U) << "The staff is put on";
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    // A level from the first costs nothing; from the second on it asks for both.
    Wallet("Gold")->Amount = 1000000;
    Wallet("GearScroll")->Amount = 1000000;
    TapOn(worn.front()->ItemWidget);
    Play({"until GearDetailWindow 10", "wait 1", "tap LevelUp", "wait 1", "tap CloseButton",
          "until GearManagementState 10", "wait 1"});
    ASSERT_EQ(gear->GetGearLevel(*worn.front()->ItemWidget->Item()), 2);
    struct Case {
        int32_t gold, scrolls;
        bool upgradable;
    };
    for (const auto& [gold, scrolls, upgradable] :
         {Case{1000000, 1000000, true}, Case{0, 1000000, false}, Case{1000000, 0, false}}) {
        Wallet("Gold")->Amount = gold;
        Wallet("GearScroll")->Amount = scrolls;
        TapOn(worn.front()->ItemWidget);
        Play({"until GearDetailWindow 10", "wait 1", "tap CloseButton", "until GearManagementState 10", "wait 1"});
        for (const auto& slot : worn) {
            const std::string name = EnumName(slot->ItemSlot);
            ASSERT_TRUE(slot->ShineEffect) << name << " has a gleam to show";
            EXPECT_EQ(slot->ArrowNotification->IsActiveSelf(), upgradable) << name << " with " << gold << " gold";
            EXPECT_EQ(slot->ShineEffect->IsEnabled(), upgradable) << name << " with " << gold << " gold";
        }
        if (!upgradable) continue;
        // The gleam sweeps over the picture every few seconds.
        const auto shine = worn.front()->ShineEffect;
        for (int step = 0; step < 240 && shine->Position().value_or(0) < 0.5f; ++step) player.Step();
        EXPECT_GE(shine->Position().value_or(0), 0.5f) << "It sweeps within four seconds";
        Shot("gear_slot_gleam");
    }
}

// The gear screen's inventory makes tiles only for the rows in sight and a row beyond, and reuses them as it scrolls:
// scrolled to its middle and to its end it stays there, every tile in sight shows an item, no item shows twice, and
// at the end the last item of the order stands above the materials.
TEST_F(GearScreen, TheInventoryScrollsToItsEndAndShowsWhatIsInSight) {
    PlayToTheGear();
    Play({"gear Soul_Scythe Common 60", "gear Shadow_Armor Rare 60", "tap Gear", "until GearManagementState 10",
          "wait 1"});
    const auto scroll = View()->InventoryScrollRect;
    const Rect sight = RectTransform::Of(*scroll)->GetScreenRect();
    const auto tiles = [] { return View()->InventoryContent->FindAllInChildren<GearItemWidget>(); };
    EXPECT_LE(tiles().size(), 48U) << "Eight rows of six at most for 122 items";
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    std::vector<Ref<IGearItem>> unworn;
    for (const auto& item : gear->GetAllGear()) {
        if (!gear->IsEquipped(*item)) unworn.push_back(item);
    }
    const auto last = GearSort::ApplySorting(unworn, GearSorting::ByRarity, nullptr).back();
    for (const float position : {0.5f, 0.0f}) {
        scroll->SetVerticalPosition(position);
        Play({"wait 1"});
        EXPECT_NEAR(scroll->GetVerticalPosition(), position, 0.02) << "It stays where it was scrolled";
        std::vector<Ref<IGearItem>> shown;
        float lowest = sight.y + sight.height;
        for (const auto& tile : tiles()) {
            const Rect place = RectTransform::Of(*tile)->GetScreenRect();
            if (place.y >= sight.y + sight.height || place.y + place.height <= sight.y) continue;
            shown.push_back(tile->Item());
            lowest = std::min(lowest, place.y);
        }
        EXPECT_GE(shown.size(), 12U) << "Two rows and more are in sight at " << position;
        EXPECT_EQ(std::ranges::count(shown, nullptr), 0) << "At " << position;
        const auto address = [](const Ref<IGearItem>& item) { return item.Get(); };
        std::ranges::sort(shown, {}, address);
        EXPECT_EQ(std::ranges::adjacent_find(shown, {}, address), shown.end()) << "An item shows twice at " << position;
        EXPECT_LT(lowest, sight.y + 170) << "The rows reach the bottom of the view at " << position;
    }
    const auto atTheEnd = tiles();
    const auto lastTile = std::ranges::find(atTheEnd, last, &GearItemWidget::Item);
    ASSERT_NE(lastTile, atTheEnd.end()) << "The last item shows at the end";
    const Rect lastPlace = RectTransform::Of(**lastTile)->GetScreenRect();
    EXPECT_GE(lastPlace.y, sight.y) << "The last item is in sight";
    ASSERT_TRUE(View()->MaterialsGroup->GetSceneObject()->IsActiveInHierarchy());
    const Rect materials = RectTransform::Of(*View()->MaterialsGroup)->GetScreenRect();
    EXPECT_LE(materials.y + materials.height, lastPlace.y) << "The materials stand under the gear";
}

// An item's window grows out of nothing as it fades in, barely past its size, and shrinks to four fifths as it fades
// out, each in about a sixth of a second.
TEST_F(GearScreen, TheDetailGrowsInFromNothingAndShrinksAsItFades) {
    OpenGearScreen();
    const auto tile = Tile("Staff_Skeletal");
    ASSERT_TRUE(tile);
    struct Sample {
        float second, scale, alpha;
    };
    // The window's scale and alpha at each step for half a second.
    const auto follow = [this] {
        std::vector<Sample> samples;
        for (int step = 1; step <= 30; ++step) {
            player.Step();
            const auto view = SceneNode::FindAnywhere<GearDetailWindowView>(Inactive::Include);
            if (!view || !view->Content || !view->CanvasGroup) continue;
            samples.push_back({step / 60.f, view->Content->GetLocalScale().x, view->CanvasGroup->GetAlpha()});
        }
        return samples;
    };
    const auto firstAt = [](const std::vector<Sample>& samples, auto reached) {
        for (const auto& sample : samples) {
            if (reached(sample)) return sample.second;
        }
        return 99.f;
    };
    TapOn(tile);
    const auto opening = follow();
    ASSERT_FALSE(opening.empty());
    float largest = 0;
    for (const auto& sample : opening) largest = std::max(largest, sample.scale);
    EXPECT_LT(opening.front().scale, 0.6f) << "It starts from nothing, not from most of its size";
    EXPECT_LE(largest, 1.01f) << "Its overshoot is slight";
    const float grown = firstAt(opening, [](const Sample& s) { return s.scale >= 0.999f && s.alpha >= 0.999f; });
    EXPECT_GE(grown, 0.13f);
    EXPECT_LE(grown, 0.2f);

    const auto view = SceneNode::FindAnywhere<GearDetailWindowView>();
    view->CloseButton->Click();
    const auto closing = follow();
    const float faded = firstAt(closing, [](const Sample& s) { return s.alpha <= 0.01f; });
    EXPECT_GE(faded, 0.13f);
    EXPECT_LE(faded, 0.2f);
    const float smallest =
        std::min_element(closing.begin(), closing.end(), [](auto& a, auto& b) { return a.scale < b.scale; })->scale;
    EXPECT_NEAR(smallest, 0.8f, 0.01f) << "It shrinks to four fifths of its size, no further";
}

// A button of the item's window pressed while the window still grows in acts as it would once the window stands.
TEST_F(GearScreen, AnActionTappedWhileTheDetailOpensIsCarriedOut) {
    OpenGearScreen();
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    const auto tile = Tile("Staff_Skeletal");
    ASSERT_TRUE(tile);
    TapOn(tile);
    player.Step();
    const auto detail = SceneNode::FindAnywhere<GearDetailWindowView>(Inactive::Include);
    ASSERT_TRUE(detail && detail->EquipButton);
    const auto staff = detail->GearItemWidget->Item();
    ASSERT_TRUE(staff);
    detail->EquipButton->Click();
    Play({"until GearManagementState 10", "wait 1"});
    EXPECT_EQ(Requests(GearService, Equip), 1);
    EXPECT_TRUE(gear->IsEquipped(*staff));
}

// A double tap on the detail's equip or unequip button, as the window still grows in, sends one request and closes the
// window once: the second tap meets a window that is leaving, and the gear screen keeps its own way back. The first
// answer may come before the window has grown in, or after: the taps come a few frames apart into the opening.
TEST_F(GearScreen, ADoubleTapAsTheDetailOpensActsAndClosesOnce) {
    OpenGearScreen();
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    struct Case {
        const char* name;
        std::function<Ref<Component>()> opener;
        Ref<UIButton> GearDetailWindowView::* button;
        GearAction action;
        bool equipped;
    };
    const Case cases[] = {
        {"equip", [] { return Ref<Component>(Tile("Staff_Skeletal")); }, &GearDetailWindowView::EquipButton, Equip,
         true},
        {"unequip", [] { return Ref<Component>(WornIn(ItemSlot::Weapon)); }, &GearDetailWindowView::UnequipButton,
         Unequip, false},
    };
    int sent = 0;
    for (const int grown : {3, 4, 5}) {
        ++sent;
        for (const auto& [name, opener, button, action, equipped] : cases) {
            const std::string at = std::string(name) + " after " + std::to_string(grown) + " frames";
            TapOn(opener());
            Ref<GearDetailWindowView> detail;
            const auto pointOn = [&] {
                detail = SceneNode::FindAnywhere<GearDetailWindowView>();
                const auto& target = detail ? detail.Get()->*button : nullptr;
                return target && target->IsActiveAndEnabled() ? Inspector::TapPoint(*target->GetSceneObject())
                                                              : std::nullopt;
            };
            for (int frame = 0; frame < 30 && !pointOn(); ++frame) player.Step();
            for (int frame = 0; frame < grown; ++frame) player.Step();
            const auto point = pointOn();
            ASSERT_TRUE(point) << at;
            ASSERT_NE(CommonLocator::Get<IViewVortexManager>()->State(), ViewVortexState::Idle) << at << ": opening";
            const auto item = detail->GearItemWidget->Item();
            player.TapAt(*point);
            player.TapAt(*point);
            Play({"until GearManagementState 10", "wait 1"});
            EXPECT_EQ(Requests(GearService, action), sent) << at;
            EXPECT_EQ(gear->IsEquipped(*item), equipped) << at;
            EXPECT_EQ(log.Errors(), std::vector<std::string>{}) << at;
            EXPECT_EQ(CommonLocator::Get<IViewVortexManager>()->GetDisplayedName(), "GearManagementState") << at;
        }
    }
    Play({"tap Battle", "until MainState 10"});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The gold that a level up pays leaves the top bar over the screen while the item's window stays open, for one level
// as for as many as the wallet affords, and the bar shows then what it shows once the window has closed.
TEST_F(GearScreen, TheTopBarShowsTheGoldLeftByALevelUpWhileTheWindowIsOpen) {
    OpenGearScreen();
    const auto bar = View()->TopBar;
    ASSERT_TRUE(bar);
    const auto gold = [&bar] {
        return bar->SoftCurrency->GetTransform()->Find("Amount")->GetComponent<Label>()->GetText();
    };
    OpenDetailOf("Staff_Skeletal");
    const auto detail = SceneNode::FindAnywhere<GearDetailWindowView>();
    // The first level is free.
    detail->LevelUpButton->Click();
    Play({"wait 1"});
    for (const auto& button : {detail->LevelUpButton, detail->MaxLevelButton}) {
        const std::string before = gold();
        const int32_t owned = Wallet("Gold")->Amount;
        button->Click();
        Play({"wait 1"});
        ASSERT_LT(Wallet("Gold")->Amount, owned) << button->GetSceneObject()->GetName() << " paid in gold";
        ASSERT_TRUE(detail->GetSceneObject()->IsActiveInHierarchy()) << "The window stays open";
        EXPECT_NE(gold(), before) << button->GetSceneObject()->GetName();
        const std::string shown = gold();
        detail->CloseButton->Click();
        Play({"until GearManagementState 10", "wait 1"});
        EXPECT_EQ(shown, gold()) << button->GetSceneObject()->GetName();
        OpenDetailOf("Staff_Skeletal");
    }
}

// Each press of a button that spends, equips or changes an item sends one request, however fast the second press
// comes: here both presses land in one frame, before the server has answered the first.
TEST_F(GearScreen, ADoubleTapOnAnActionActsOnce) {
    OpenGearScreen();
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    OpenDetailOf("Staff_Skeletal");
    const auto detail = SceneNode::FindAnywhere<GearDetailWindowView>();
    const auto staff = SceneNode::FindAnywhere<GearDetailWindowView>()->GearItemWidget->Item();
    const int32_t level = gear->GetGearLevel(*staff);

    detail->LevelUpButton->Click();
    detail->LevelUpButton->Click();
    Play({"wait 2"});
    EXPECT_EQ(Requests(GearService, Upgrade), 1);
    EXPECT_EQ(gear->GetGearLevel(*gear->GetGear(staff->Id)), level + 1);

    detail->MaxLevelButton->Click();
    detail->MaxLevelButton->Click();
    Play({"wait 2"});
    EXPECT_EQ(Requests(GearService, Upgrade), 2);

    detail->EquipButton->Click();
    detail->EquipButton->Click();
    Play({"until GearManagementState 10", "wait 1"});
    EXPECT_EQ(Requests(GearService, Equip), 1);
    EXPECT_TRUE(gear->IsEquipped(*staff));
    ASSERT_TRUE(WornIn(ItemSlot::Weapon)->Item());
    EXPECT_EQ(WornIn(ItemSlot::Weapon)->Item()->Id, staff->Id) << "The staff shows in its slot";

    // Taking it off again, from its slot.
    TapOn(WornIn(ItemSlot::Weapon));
    Play({"until GearDetailWindow 10", "wait 1"});
    const auto worn = SceneNode::FindAnywhere<GearDetailWindowView>();
    worn->UnequipButton->Click();
    worn->UnequipButton->Click();
    Play({"until GearManagementState 10", "wait 1"});
    EXPECT_EQ(Requests(GearService, Unequip), 1);
    EXPECT_FALSE(gear->IsEquipped(*staff));
    EXPECT_FALSE(WornIn(ItemSlot::Weapon)->Item()) << "The slot is empty again";

    // Recycling: an armour that can tier down, confirmed twice at once.
    Play({"gear Shadow_Armor Legendary3", "tap Battle", "until MainState 10", "tap Gear",
          "until GearManagementState 10", "wait 1"});
    const auto legendary = Tile("Shadow_Armor")->Item();
    ASSERT_EQ(legendary->Tier, ItemTier::Legendary3);
    OpenDetailOf("Shadow_Armor");
    Play({"tap Recycle", "until GearRecycleWindow 10", "wait 1"});
    const auto recycle = SceneNode::FindAnywhere<GearRecycleWindowView>();
    EXPECT_EQ(recycle->DowngradedRarityLabel->GetText(), "Legendary");
    recycle->ConfirmButton->Click();
    recycle->ConfirmButton->Click();
    Play({"until GearDetailWindow 10", "wait 1"});
    EXPECT_EQ(Requests(GearService, Recycle), 1);
    EXPECT_EQ(gear->GetGear(legendary->Id)->Tier, ItemTier::Legendary) << "Tiered down once";
    EXPECT_EQ(SceneNode::FindAnywhere<GearDetailWindowView>()->Rarity->GetText(), "Legendary")
        << "The detail window shows the item as it now is";
    EXPECT_FALSE(gear->GetAllTokens().empty()) << "Tokens came back for it";
}

// A level up and a max level up that the server refuses are each logged once, under the handler of the button's event,
// and the window stays open at the level it showed. Here the window holds an item that the server does not know.
TEST_F(GearScreen, ARefusedLevelUpIsLoggedUnderItsHandlerAndTheWindowStays) {
    OpenGearScreen();
    OpenDetailOf("Staff_Skeletal");
    const auto detail = SceneNode::FindAnywhere<GearDetailWindowView>();
    const std::string level = detail->LevelLabel->GetText();
    ASSERT_FALSE(detail->LevelUpButton->LooksDisabled());
    detail->GearItemWidget->Item()->Id = 987654321;
    const auto windowErrors = [this] {
        std::vector<std::string> errors;
        for (const auto& error : log.Errors()) {
            if (error.find("GearDetailWindow") != std::string::npos) errors.push_back(error);
        }
        return errors;
    };

    const std::pair<Ref<UIButton>, const char*> cases[] = {
        {detail->LevelUpButton, "GearDetailWindow::OnLevelUpGearEvent:"},
        {detail->MaxLevelButton, "GearDetailWindow::OnMaxLevelUpGearEvent:"}};
    int requests = 0;
    for (const auto& [button, header] : cases) {
        const size_t before = windowErrors().size();
        button->Click();
        Play({"wait 2"});
        EXPECT_EQ(Requests(GearService, Upgrade), ++requests) << header;
        const auto errors = windowErrors();
        ASSERT_EQ(errors.size(), before + 1) << testing::PrintToString(errors);
        EXPECT_NE(errors.back().find(header), std::string::npos) << errors.back();
        EXPECT_TRUE(Player::IsShowing("GearDetailWindow")) << header;
        EXPECT_EQ(detail->LevelLabel->GetText(), level) << header;
    }
}

// The recycle window shows nothing until its preview is complete and then appears whole at once, at its full size; it
// goes at once too. Its refund reads the number of tokens as it stands.
TEST_F(GearScreen, TheRecycleWindowAppearsWholeOnceFilledAndGoesAtOnce) {
    OpenGearScreen();
    Play({"gear Shadow_Armor Legendary3", "tap Battle", "until MainState 10", "tap Gear",
          "until GearManagementState 10", "wait 1"});
    OpenDetailOf("Shadow_Armor");
    Play({"tap Recycle"});
    struct Sample {
        bool filled;
        float alpha, scale;
    };
    const auto follow = [this] {
        std::vector<Sample> samples;
        for (int step = 0; step < 30; ++step) {
            player.Step();
            const auto view = SceneNode::FindAnywhere<GearRecycleWindowView>();
            if (!view) continue;
            const auto frame = view->GetTransform()->FindDescendant("Frame");
            samples.push_back({view->TokenRefund->GetSceneObject()->IsActiveSelf(), view->CanvasGroup->GetAlpha(),
                               frame->GetLocalScale().x});
        }
        return samples;
    };
    const auto opening = follow();
    ASSERT_FALSE(opening.empty());
    EXPECT_TRUE(opening.back().filled);
    for (const auto& [filled, alpha, scale] : opening) {
        EXPECT_EQ(alpha, filled ? 1.f : 0.f) << "Transparent while it fills, whole once filled";
        EXPECT_EQ(scale, 1.f) << "It does not pop";
    }
    const auto view = SceneNode::FindAnywhere<GearRecycleWindowView>();
    const auto token = view->TokenRefundAmount->GetText();
    EXPECT_FALSE(token.empty());
    EXPECT_TRUE(std::ranges::all_of(token, [](char c) { return c >= '0' && c <= '9'; })) << token;

    view->CloseButton->Click();
    const auto closing = follow();
    EXPECT_LE(closing.size(), 2U) << "Gone at once";
    for (const auto& sample : closing) EXPECT_EQ(sample.alpha, 1.f) << "No fade on the way out";
    Play({"until GearDetailWindow 10"});
}

// The merging screen lists the kept item first, then what it may eat, then the rest dimmed and deaf to taps; a merge
// and a merge-all each go once however fast the taps, and the kept item stays kept at its new tier.
TEST_F(GearScreen, MergingFeedsTheKeptItemAndMergesOnce) {
    PlayTheTutorial();
    Play({"gear Soul_Scythe Common 6", "gear Shadow_Armor Epic2", "level 3", "tap Gear", "until GearManagementState 10",
          "tap Merge", "until GearMergingState 10", "wait 1"});
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    const auto view = SceneNode::FindAnywhere<GearMergingView>();
    const auto tiles = [&] { return view->InventoryContent->FindAllInChildren<MergingGearItemWrapper>(); };
    const auto takesTaps = [](const Ref<MergingGearItemWrapper>& tile) {
        return tile->Slot->GetSceneObject()->GetComponent<UIButton>()->IsInteractable();
    };
    ASSERT_EQ(tiles().size(), 7U);
    EXPECT_EQ(view->MergeAllButton->LooksDisabled(), false) << "Six scythes make two merges";
    EXPECT_TRUE(view->MergeButton->LooksDisabled()) << "Nothing is kept yet";

    Play({"tap Soul_Scythe", "wait 1"});
    const auto kept = Merging()->Controller()->Helper()->Selection();
    ASSERT_TRUE(kept);
    ASSERT_EQ(tiles().front()->Slot->Item(), kept) << "The kept item comes first";
    EXPECT_TRUE(tiles().front()->HasCheckMark());
    EXPECT_FALSE(takesTaps(tiles().front()));
    for (size_t i = 1; i < 6; ++i) EXPECT_TRUE(takesTaps(tiles()[i])) << "Scythe " << i << " may be food";
    EXPECT_EQ(tiles().back()->Slot->Item()->Definition.GetOrDefault()->Name, "Shadow_Armor") << "The rest comes last";
    EXPECT_FALSE(takesTaps(tiles().back())) << "An armour cannot feed a scythe";

    Play({"tap Soul_Scythe", "wait 0.5", "tap Soul_Scythe", "wait 0.5"});
    EXPECT_FALSE(view->MergeButton->LooksDisabled()) << "The recipe's two food are in";
    view->MergeButton->Click();
    view->MergeButton->Click();
    Play({"wait 3"});
    EXPECT_EQ(Requests(GearService, Merge), 1);
    EXPECT_EQ(gear->GetGear(kept->Id)->Tier, ItemTier::Uncommon);
    EXPECT_EQ(gear->GetAllGear().size(), 5U) << "Two scythes were eaten";
    Play({"tap CloseArea", "wait 1"});
    const auto again = Merging()->Controller()->Helper()->Selection();
    ASSERT_TRUE(again) << "The merged item stays kept";
    EXPECT_EQ(again->Tier, ItemTier::Uncommon);

    // Three common scythes are left: merge-all makes one more merge of them, however many taps.
    view->MergeAllButton->Click();
    view->MergeAllButton->Click();
    Play({"wait 5"});
    EXPECT_EQ(Requests(GearService, MassMerge), 1);
    EXPECT_EQ(gear->GetAllGear().size(), 3U);
    EXPECT_TRUE(Player::IsShowing("RewardWindow")) << "Merge-all lists what it made";
    // The three that went into it stand in a row in the middle of the card, over the one that came of them.
    const auto mass = view->GetTransform()->Find("Progress/Content/Mass");
    ASSERT_TRUE(mass);
    std::vector<float> olds;
    for (const char* name : {"Old/A", "Old/B", "Old/C", "Old/D"}) {
        const auto old = mass->Find(name);
        if (old && old->GetSceneObject()->IsActiveSelf())
            olds.push_back(RectTransform::Of(*old)->GetScreenRect().Center().x);
    }
    ASSERT_EQ(olds.size(), 3U);
    const float middle = RectTransform::Of(*mass->Find("New/A"))->GetScreenRect().Center().x;
    EXPECT_NEAR(olds[1], middle, 2.0f) << "The row of three stands off the middle";
}

// A double tap on merge, as fast as a finger makes one, merges once: the second tap comes as the answer to the first,
// before the result has covered the screen, and would send the food that the first took.
TEST_F(GearScreen, ADoubleTapOnMergeMergesOnce) {
    PlayTheTutorial();
    Play({"gear Soul_Scythe Common 6", "level 3", "tap Gear", "until GearManagementState 10", "tap Merge",
          "until GearMergingState 10", "wait 1", "tap Soul_Scythe", "wait 1", "tap Soul_Scythe", "wait 0.5",
          "tap Soul_Scythe", "wait 0.5"});
    const auto view = SceneNode::FindAnywhere<GearMergingView>();
    ASSERT_FALSE(view->MergeButton->LooksDisabled()) << "The recipe's two food are in";
    const auto point = Inspector::TapPoint(*view->MergeButton->GetSceneObject());
    ASSERT_TRUE(point);
    player.TapAt(*point);
    player.TapAt(*point);
    Play({"wait 3"});
    EXPECT_EQ(Requests(GearService, Merge), 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(CommonLocator::Get<IGearManagementApi>()->GetAllGear().size(), 4U) << "Two scythes were eaten";
}

// A finger's double tap on a scythe keeps it: the list then puts the kept scythe first and the others after it, so
// that the tile under the finger shows another scythe by the second touch, which leaves it alone.
TEST_F(GearScreen, ADoubleTapOnAnItemToKeepKeepsItAndFeedsItNothing) {
    PlayTheTutorial();
    Play({"gear Soul_Scythe Common 6", "level 3", "tap Gear", "until GearManagementState 10", "tap Merge",
          "until GearMergingState 10", "wait 1"});
    const auto view = SceneNode::FindAnywhere<GearMergingView>();
    const auto tiles = view->InventoryContent->FindAllInChildren<MergingGearItemWrapper>();
    ASSERT_GE(tiles.size(), 3U);
    const auto tapped = tiles[2]->Slot->Item();
    const auto point = Inspector::TapPoint(*tiles[2]->Slot->GetSceneObject());
    ASSERT_TRUE(point);
    player.DoubleTapAt(*point, 0.11f);
    Play({"wait 1"});
    const auto helper = Merging()->Controller()->Helper();
    EXPECT_EQ(helper->Selection(), tapped);
    EXPECT_THAT(helper->Food(), testing::IsEmpty()) << "The second touch fed it the scythe that came under the finger";
}

// A merge and a merge-all that the server refuses are each logged once, under the handler of the button's event, and
// leave the screen as it was: the kept item, its food and the whole inventory. The client here takes a rare scythe for
// a common one, which the server knows better.
TEST_F(GearScreen, ARefusedMergeIsLoggedUnderItsHandlerAndLeavesTheScreenAsItWas) {
    PlayTheTutorial();
    Play({"gear Soul_Scythe Common 2", "gear Soul_Scythe Rare", "level 3", "tap Gear", "until GearManagementState 10"});
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    for (const auto& item : gear->GetAllGear()) item->Tier = ItemTier::Common;
    Play({"tap Merge", "until GearMergingState 10", "wait 1", "tap Soul_Scythe", "wait 1", "tap Soul_Scythe",
          "wait 0.5", "tap Soul_Scythe", "wait 0.5"});
    const auto view = SceneNode::FindAnywhere<GearMergingView>();
    const auto helper = Merging()->Controller()->Helper();
    const auto kept = helper->Selection();
    ASSERT_TRUE(kept);
    ASSERT_EQ(helper->Food().size(), 2U);
    ASSERT_FALSE(view->MergeButton->LooksDisabled());
    const auto screenErrors = [this] {
        std::vector<std::string> errors;
        for (const auto& error : log.Errors()) {
            if (error.find("GearMerging") != std::string::npos) errors.push_back(error);
        }
        return errors;
    };

    struct Case {
        const char* button;
        Ref<UIButton> press;
        int action;
        const char* header;
    };
    const Case cases[] = {{"merge", view->MergeButton, Merge, "GearMergingState::MergeGear:"},
                          {"merge-all", view->MergeAllButton, MassMerge, "GearMergingState::MassMergeGear:"}};
    for (const auto& [button, press, action, header] : cases) {
        const size_t before = screenErrors().size();
        press->Click();
        Play({"wait 3"});
        EXPECT_EQ(Requests(GearService, action), 1) << button;
        const auto errors = screenErrors();
        ASSERT_EQ(errors.size(), before + 1) << button << ": " << testing::PrintToString(errors);
        EXPECT_NE(errors.back().find(header), std::string::npos) << errors.back();
        EXPECT_EQ(helper->Selection(), kept) << button;
        EXPECT_EQ(helper->Food().size(), 2U) << button;
        EXPECT_EQ(gear->GetAllGear().size(), 3U) << button;
        EXPECT_FALSE(view->MergeButton->LooksDisabled()) << button << ": the merge can be pressed again";
        EXPECT_FALSE(Player::IsShowing("RewardWindow")) << button;
    }
}

// The merging inventory makes tiles only for the rows in sight and a row beyond, and reuses them as it scrolls: the
// check mark of an item put in as food follows the item to whichever tile shows it, never the tile, and comes off with
// the food even when the food's tile had scrolled away meanwhile.
TEST_F(GearScreen, TheMergingInventoryReusesItsTilesAndTheFoodStaysMarked) {
    PlayTheTutorial();
    Play({"gear Soul_Scythe Common 60", "gear Shadow_Armor Rare 60", "level 3", "tap Gear",
          "until GearManagementState 10", "tap Merge", "until GearMergingState 10", "wait 1"});
    const auto view = SceneNode::FindAnywhere<GearMergingView>();
    const auto tiles = [&] { return view->InventoryContent->FindAllInChildren<MergingGearItemWrapper>(); };
    EXPECT_LE(tiles().size(), 48U) << "Six rows of six at most for 121 items";
    const auto helper = Merging()->Controller()->Helper();
    const auto wronglyMarked = [&] {
        std::vector<std::string> wrong;
        const auto food = helper->Food();
        for (const auto& tile : tiles()) {
            const auto item = tile->Slot->Item();
            const bool taken = item == helper->Selection() || std::ranges::count(food, item) > 0;
            if (tile->HasCheckMark() != taken) wrong.push_back(tile->GetSceneObject()->GetName());
        }
        return wrong;
    };

    const auto scrollTo = [&](float position) {
        view->InventoryScrollRect->SetVerticalPosition(position);
        Play({"wait 0.5"});
    };
    const auto tappableScythes = [&] {
        int tappable = 0;
        for (const auto& tile : tiles()) {
            const bool scythe = tile->Slot->Item()->Definition.GetOrDefault()->Name == "Soul_Scythe";
            tappable += scythe && tile->Slot->GetSceneObject()->GetComponent<UIButton>()->IsInteractable();
        }
        return tappable;
    };

    Play({"tap Shadow_Armor", "wait 1", "tap Shadow_Armor", "wait 0.5"});
    ASSERT_EQ(helper->Food().size(), 1U);
    EXPECT_THAT(wronglyMarked(), testing::IsEmpty()) << "At the top";
    scrollTo(0);
    EXPECT_THAT(wronglyMarked(), testing::IsEmpty()) << "At the end, on tiles reused from the top";
    EXPECT_EQ(tiles().back()->Slot->Item()->Definition.GetOrDefault()->Name, "Soul_Scythe")
        << "What an armour cannot eat comes last";
    scrollTo(1);
    EXPECT_THAT(wronglyMarked(), testing::IsEmpty()) << "Back at the top, the food is marked on its new tile";

    // The food comes out while its tile shows a scythe at the end: that scythe stays deaf to taps.
    scrollTo(0);
    TapOn(view->FoodSlotWrappers.front()->Slot);
    Play({"wait 0.5"});
    EXPECT_THAT(helper->Food(), testing::IsEmpty());
    EXPECT_EQ(tappableScythes(), 0);
    scrollTo(1);
    EXPECT_THAT(wronglyMarked(), testing::IsEmpty()) << "Back at the top, the food taken out is unmarked";
}

// The wardrobe: a purchase that fails on the way leaves the buy button working; a second tap while a purchase runs buys
// nothing more; and of the skins chosen in one visit only the last is put on, once, as the player leaves.
TEST_F(GearScreen, TheWardrobeBuysOnceAndPutsOnTheLastChoiceAsThePlayerLeaves) {
    OpenGearScreen();
    Play({"tap Skins", "until SkinWardrobeState 10", "wait 1"});
    const auto skins = CommonLocator::Get<ISkinWardrobeApi>();
    const auto store = Make<StoreThatThrowsOnce>(CommonLocator::Get<IStoreApi>());
    CommonLocator::Register<IStoreApi>(store);
    const auto wardrobe = As<SkinWardrobeState>(CommonLocator::Get<IViewVortexManager>()->GetDisplayedDisplayable());
    ASSERT_TRUE(wardrobe);
    const auto card = [](std::string_view skin) -> Ref<CharacterCard> {
        const auto content = CommonLocator::Get<IVersionContent>();
        const auto view = SceneNode::FindAnywhere<SkinWardrobeView>();
        for (const auto& each : view->ContentPlace->FindAllInChildren<CharacterCard>()) {
            const auto definition = content->Find<SkinDefinition>(each->DefinitionId());
            if (definition && definition->Name == skin) return each;
        }
        return nullptr;
    };
    ASSERT_TRUE(card("Ashen"));
    ASSERT_TRUE(card("Ashen")->BuyButton->GetSceneObject()->IsActiveSelf()) << "Sold for gold";
    const int32_t gold = Wallet("Gold")->Amount;
    ASSERT_GE(gold, 500) << "The wins paid enough";

    card("Ashen")->BuyButton->Click();
    Play({"wait 1"});
    EXPECT_EQ(store->purchases, 1);
    EXPECT_FALSE(wardrobe->IsBuying()) << "A purchase that failed on the way still lets the next one through";
    EXPECT_TRUE(log.Contains("SkinWardrobeState::BuyHandler: The skin could not be bought: "))
        << "Logged under the handler";

    card("Ashen")->BuyButton->Click();
    card("Ashen")->BuyButton->Click();
    Play({"until RewardSkinWindow 10", "wait 1"});
    EXPECT_EQ(store->purchases, 2) << "The second tap came while the first purchase ran";
    EXPECT_EQ(Requests(18, 2), 1);
    EXPECT_EQ(Wallet("Gold")->Amount, gold - 500);
    Play({"tap CloseArea", "until SkinWardrobeState 10", "wait 1"});
    ASSERT_TRUE(card("Ashen")->EquipButton->GetSceneObject()->IsActiveSelf()) << "Owned now";

    // Trying on an unowned skin veils the figure and chooses nothing; of two choices only the last is put on.
    card("Mossgrave")->ViewButton->Click();
    Play({"wait 1"});
    EXPECT_TRUE(SceneNode::FindAnywhere<SkinWardrobeView>()->LockedCharacterGroup->IsActiveSelf());
    const int64_t ashen = card("Ashen")->DefinitionId();
    card("Ashen")->EquipButton->Click();
    Play({"wait 1"});
    EXPECT_EQ(wardrobe->Controller()->SelectedSkin(), ashen);
    EXPECT_EQ(skins->GetEquippedSkin(), 1) << "Nothing is sent while the player stays";
    Play({"tap Buttons/Gear", "until GearManagementState 10", "wait 1"});
    EXPECT_EQ(Requests(42, 2), 1);
    EXPECT_EQ(skins->GetEquippedSkin(), ashen);
}

// The artifact collection: shards that the server gave unlock the skull and then add its first star, and each double
// tap on the level-up sends one request (unguarded, the second tap of the first pair would star the skull up as well).
// Closing the dialog hands it back to the pool once: here the close opens the next artifact's dialog at once, and that
// one stays open, where a second hand-back would put it away under the player's finger.
TEST_F(GearScreen, AnArtifactLevelsUpOnceATapAndItsDialogGoesBackToThePoolOnce) {
    PlayTheTutorial();
    Play({"level 10", "wait 2"});
    const auto content = CommonLocator::Get<IVersionContent>();
    const auto shards = content->GetAll<CurrencyDefinition>();
    const auto skullShard = std::ranges::find_if(shards, [](const auto& each) { return each->Name == "Skull_Shard"; });
    ASSERT_NE(skullShard, shards.end());
    CommonLocator::Get<IPlayerProfileApi>()->CheatCurrency((*skullShard)->Id, 25).Forget();
    Play({"wait 1", "tap Evolution", "until UpgradeyardState 10", "wait 1", "tap Collection",
          "until ArtifactCollectionState 10", "wait 1"});
    ASSERT_EQ(Wallet("Skull_Shard")->Amount, 25) << "Unlocking costs 10 and the first star 15";

    const auto artifacts = CommonLocator::Get<IArtifactManagementApi>();
    const auto skull = [&] {
        for (const auto& artifact : artifacts->GetArtifacts()) {
            if (artifact->Definition.GetOrDefault()->Name == "Cracked_Skull") return artifact;
        }
        return Ref<IArtifact>();
    };
    Play({"tap \"Cracked Skull\"", "wait 1"});
    const auto dialog = SceneNode::FindAnywhere<ArtifactDetailDialog>();
    ASSERT_TRUE(dialog);
    const auto button = dialog->GetTransform()->FindDescendant("LevelUp")->GetComponent<UIButton>();
    button->Click();
    button->Click();
    Play({"wait 1"});
    EXPECT_EQ(Requests(43, 2), 1);
    EXPECT_EQ(skull()->Stars, 0) << "Unlocked, and no more";
    EXPECT_EQ(Wallet("Skull_Shard")->Amount, 15);
    EXPECT_TRUE(Player::IsShowing("Add a star")) << "The dialog offers the first star now";
    button->Click();
    button->Click();
    Play({"wait 1"});
    EXPECT_EQ(Requests(43, 2), 2);
    EXPECT_EQ(skull()->Stars, 1);
    EXPECT_EQ(Wallet("Skull_Shard")->Amount, 0);
    EXPECT_TRUE(button->LooksDisabled()) << "No shards are left for the second star";
    EXPECT_FALSE(log.Contains("Artifact level up failed"));
    // A level up asked of the dialog all the same, as from a screen gone stale, is refused by the model and logged
    // under the dialog's level up; the dialog keeps what it showed.
    dialog->LevelUp().Forget();
    Play({"wait 1"});
    EXPECT_EQ(Requests(43, 2), 2);
    EXPECT_TRUE(log.Contains("ArtifactDetailDialog::LevelUp: Artifact level up failed: ")) << "Logged under its header";
    EXPECT_EQ(skull()->Stars, 1);
    EXPECT_TRUE(Player::IsShowing("Add a star"));

    // The close of this dialog opens the hourglass's at once, from the same pooled object.
    Play({"tap Close", "wait 1"});
    ASSERT_FALSE(dialog->GetSceneObject()->IsActiveSelf()) << "Closed";
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const auto first = Make<ArtifactDetailDialogData>(skull());
    Ref<IArtifact> hourglass;
    for (const auto& artifact : artifacts->GetArtifacts()) {
        if (artifact->Definition.GetOrDefault()->Name == "Sand_Hourglass") hourglass = artifact;
    }
    first->OnCancelAction = [dialogs, hourglass] { dialogs->Show(Make<ArtifactDetailDialogData>(hourglass)).Forget(); };
    dialogs->Show(first).Forget();
    Play({"wait 1"});
    EXPECT_TRUE(Player::IsShowing("Cracked Skull"));
    Play({"tap Close", "wait 1"});
    EXPECT_TRUE(dialog->GetSceneObject()->IsActiveSelf()) << "The next dialog was put away as it opened";
    EXPECT_TRUE(Player::IsShowing("Sand Hourglass"));
    Play({"tap Close", "wait 1"});
    EXPECT_FALSE(dialog->GetSceneObject()->IsActiveSelf());
}

// In Arabic the gear screen and an item's window read from the right: the actions from the rune book on, the
// inventory's first tile, the item's tile before its facts, a tier's name before its bonus, and each row of buttons
// in its English order from the right.
TEST_F(GearScreen, InArabicTheGearScreenAndAnItemsWindowReadFromTheRight) {
    PlayTheTutorial();
    Play({"gear Shadow_Armor Epic2", "gear Soul_Scythe Common 3", "level 10", "wait 2"});
    CommonLocator::Get<ITextsApi>()->SelectUserLanguage(3).Result();
    Play({"tap Gear", "until GearManagementState 10", "wait 1"});
    const auto x = [](std::string_view path) {
        const auto found = Inspector::FindByName(path);
        EXPECT_FALSE(found.empty()) << path;
        return found.empty() ? 0.0f : found[0]->GetScreenRect().Center().x;
    };
    const auto readsFromTheRight = [&](std::vector<std::string_view> paths) {
        for (size_t i = 1; i < paths.size(); ++i) EXPECT_GT(x(paths[i - 1]), x(paths[i])) << paths[i];
    };
    readsFromTheRight({"Actions/Runes", "Actions/Skins", "Actions/Merge", "Actions/Sort"});
    // The attack slots on the right, the health slots on the left, each slot flipped back to read as it stands.
    readsFromTheRight({"Slots/Left/Weapon", "Stage/Figure", "Slots/Right/Headgear"});
    const auto corners = Inspector::FindByName("Slots/Left/Weapon").at(0)->GetWorldCorners();
    EXPECT_LT(corners[0].x, corners[3].x) << "The weapon's slot reads as it stands";
    Shot("gear_arabic_order");
    const auto tiles = View()->InventoryContent->FindAllInChildren<GearItemWidget>();
    ASSERT_GE(tiles.size(), 2u);
    const auto tileX = [](const Ref<GearItemWidget>& tile) {
        return RectTransform::Of(*tile->GetSceneObject())->GetScreenRect().Center().x;
    };
    EXPECT_GT(tileX(tiles[0]), tileX(tiles[1])) << "The first tile stands at the right";
    OpenDetailOf("Shadow_Armor");
    readsFromTheRight({"Head/Item", "Head/Facts", "Head/Info"});
    readsFromTheRight({"Line1/Tier", "Line1/Text"});
    readsFromTheRight({"Level/Caption", "Level/Amount"});
    readsFromTheRight({"Levels/LevelUp", "Levels/MaxLevel"});
    readsFromTheRight({"Actions/Recycle", "Actions/Equip"});
    EXPECT_THAT(Overflowing(), testing::IsEmpty());
    Shot("gear_detail_arabic_order");
    Play({"tap CloseButton", "until GearManagementState 10", "tap Merge", "until GearMergingState 10", "wait 1"});
    readsFromTheRight({"Buttons/MergeAll", "Buttons/Merge", "Buttons/Sort"});
    // The back arrow at the top right, pointing there.
    readsFromTheRight({"BackSide/Back", "GearMergingView(Clone)/Title"});
    const auto arrow = Inspector::FindByName("BackSide/Back/Icon").at(0)->GetWorldCorners();
    EXPECT_GT(arrow[0].x, arrow[3].x) << "The back arrow points to the right";
    Shot("gear_merging_arabic_order");
    Play({"tap Soul_Scythe", "wait 0.5"});
    readsFromTheRight({"Food/First", "Food/Second"});
    Play({"tap Back", "until GearManagementState 10", "tap Shadow_Armor", "until GearDetailWindow 10", "wait 1"});
    // The artifacts, in their grid and in their sets, from the right too.
    const auto textX = [](std::string_view text) {
        const auto found = Inspector::FindByNameOrText(text);
        EXPECT_FALSE(found.empty()) << text;
        return found.empty() ? 0.0f : found[0]->GetScreenRect().Center().x;
    };
    Play({"tap CloseButton", "until GearManagementState 10", "tap Evolution", "until UpgradeyardState 10", "wait 1"});
    readsFromTheRight({"Tabs/Talents", "Tabs/Collection", "Tabs/Sets"});
    Play({"tap Collection", "until ArtifactCollectionState 10", "wait 1"});
    EXPECT_GT(textX("الجمجمة المشروخة"), textX("ساعة الرمل")) << "The collection's first artifact stands at the right";
    Play({"tap Sets", "until ArtifactSetsState 10", "wait 1"});
    EXPECT_GT(textX("الجمجمة المشروخة"), textX("ساعة الرمل")) << "A set's first artifact stands at the right";
    EXPECT_THAT(Overflowing(), testing::IsEmpty());
}

// An item's window has one line for each tier whose bonus the item's table holds, lowest first, and no empty line: a
// set's armour begins at Rare, a plain scythe ends there.
TEST_F(GearScreen, TheDetailListsEveryTierThatTheItemsTableHolds) {
    PlayTheTutorial();
    Play({"gear Shadow_Armor Epic2", "gear Soul_Scythe Common", "level 10", "wait 2"});
    Play({"tap Gear", "until GearManagementState 10", "wait 1"});
    struct Line {
        ItemTier Tier;
        bool Unlocked;
        std::string Text;
    };
    const auto lines = [] {
        std::vector<Line> shown;
        for (const auto& line : SceneNode::FindAnywhere<GearDetailWindowView>()->TierBonusLabels) {
            if (!line->GetSceneObject()->IsActiveInHierarchy()) continue;
            const auto text = line->GetTransform()->Find("Text")->GetSceneObject()->GetComponent<Label>()->GetText();
            shown.push_back({line->ItemTier, line->IsUnlocked().value_or(false), text});
        }
        return shown;
    };
    const auto check = [&](std::string_view item, std::vector<std::pair<ItemTier, bool>> expected) {
        OpenDetailOf(item);
        const auto shown = lines();
        ASSERT_EQ(shown.size(), expected.size()) << item;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].Tier, expected[i].first) << item << " line " << i;
            EXPECT_EQ(shown[i].Unlocked, expected[i].second) << item << " line " << i;
            EXPECT_FALSE(shown[i].Text.empty()) << item << " line " << i;
        }
        Shot("gear_detail_tiers_" + std::string(item));
        Play({"tap CloseButton", "until GearManagementState 10", "wait 1"});
    };
    check("Shadow_Armor", {{ItemTier::Rare, true}, {ItemTier::Epic, true}, {ItemTier::Legendary, false}});
    check("Soul_Scythe", {{ItemTier::Uncommon, false}, {ItemTier::Rare, false}});
}

// On a tall phone the inventory takes the room between the actions and the bottom bar, instead of leaving a gap.
TEST_F(GearScreen, OnATallScreenTheInventoryReachesUpToTheActions) {
    OpenGearScreen();
    Display::SetSize({540, 1170});
    Canvas::FitAllToDisplay();
    Play({"wait 0.5"});
    const auto rect = [](std::string_view path) { return Inspector::FindByName(path).at(0)->GetScreenRect(); };
    const Rect actions = rect("GearManagementView(Clone)/Actions");
    const Rect inventory = rect("GearManagementView(Clone)/Inventory");
    const Rect bar = rect("Panels/BottomBar");
    EXPECT_LT(actions.y - (inventory.y + inventory.height), 30.0f) << "No gap under the actions";
    EXPECT_GE(inventory.y, bar.y + bar.height - 1) << "Clear of the bottom bar";
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// Every screen and window of the gear, in English and in Arabic, with an inventory that fills the screen: nothing
// overflows its box. The pictures go to $TARNWICK_SHOTS when it is set.
TEST_F(GearScreen, EveryGearScreenFitsItsTextsInEnglishAndArabic) {
    PlayTheTutorial();
    Play({"gear Soul_Scythe Common 6", "gear Shadow_Armor Epic2", "gear Shadow_Hood Rare 3", "gear Lich_Crown Epic 2",
          "gear Vampire_Cape Legendary 2", "gear Winter_Helm Uncommon 4", "gear Dino_Claws Legendary3",
          "gear Shaman_Staff Perfect", "gear Bone_Charm Common 4", "gear Grave_Boots Rare 3", "level 10", "wait 2"});
    const auto content = CommonLocator::Get<IVersionContent>();
    for (const auto& shard : content->GetAll<CurrencyDefinition>()) {
        if (shard->Name == "Skull_Shard" || shard->Name == "Lantern_Shard")
            CommonLocator::Get<IPlayerProfileApi>()->CheatCurrency(shard->Id, 40).Forget();
    }
    Play({"wait 1"});
    struct Language {
        std::string code;
        int64_t id;
        std::string skull;
        /// Three of its common pieces merge: in each language another, as the first merge leaves no three alike.
        std::string merged;
    };
    for (const auto& language :
         {Language{"en", 1, "Cracked Skull", "Soul_Scythe"}, Language{"ar", 3, "الجمجمة المشروخة", "Bone_Charm"}}) {
        CommonLocator::Get<ITextsApi>()->SelectUserLanguage(language.id).Result();
        const auto& code = language.code;
        Play({"tap Gear", "until GearManagementState 10", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " gear screen";
        Shot("gear_" + code);
        Play({"tap Shadow_Armor", "until GearDetailWindow 10", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " detail";
        Shot("gear_detail_" + code);
        Play({"tap Recycle", "until GearRecycleWindow 10", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " recycle";
        Shot("gear_recycle_" + code);
        Play({"tap CloseButton", "until GearDetailWindow 10", "wait 0.5", "tap CloseButton",
              "until GearManagementState 10", "tap Merge", "until GearMergingState 10", "wait 1",
              "tap " + language.merged, "wait 0.5", "tap " + language.merged, "wait 0.5"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " merging";
        Shot("gear_merging_" + code);
        Play({"tap " + language.merged, "wait 0.5", "tap Buttons/Merge", "wait 3"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " merge animation";
        Shot("gear_merged_" + code);
        Play({"tap CloseArea", "wait 1", "tap Back", "until GearManagementState 10", "tap Skins",
              "until SkinWardrobeState 10", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " wardrobe";
        Shot("wardrobe_" + code);
        Play({"tap Evolution", "until UpgradeyardState 10", "wait 1", "tap Collection",
              "until ArtifactCollectionState 10", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " artifact collection";
        Shot("artifacts_" + code);
        Play({"tap \"" + language.skull + "\"", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " artifact dialog";
        Shot("artifact_detail_" + code);
        Play({"tap Close", "wait 1", "tap Sets", "until ArtifactSetsState 10", "wait 1"});
        EXPECT_THAT(Overflowing(), testing::IsEmpty()) << code << " artifact sets";
        Shot("artifact_sets_" + code);
        Play({"tap Battle", "until MainState 10"});
    }
}

}  // namespace
}  // namespace Tarnwick
