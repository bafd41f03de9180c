/*
 * Checks that the offer selector yields an event for opening the shop popup only while the
 * rotation's current offer can be had. The fixture fills the service locator with a stub rotation,
 * a feature gate that opens everything, and a shop manager reading a layout with a single category
 * from the test tables. The test keeps hold of the same rotation that it registered, so flipping
 * one flag there changes what the selector answers on its next call.
 */
#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/redirections/GameRedirections.h"
#include "game/redirections/ShopRedirections.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/Module.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "platform/scene/SceneObject.h"
#include "screens/main/OfferPanel.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

class AllUnlocked final : public IFeatureUnlockManager {
public:
    bool IsFeatureUnlocked(const UnlockableEnum&) override { return true; }
};

/// A rotation whose current offer can or cannot be bought.
class Rotation final : public IShopOfferPoolManager {
public:
    DateTime TimeOfNextChange() const override { return {}; }
    int32_t CurrentOfferIndex() const override { return 0; }
    std::pair<DateTime, int32_t> LoadData() override { return {}; }
    bool IsOfferAvailable() override { return Available; }
    bool IsTracking() const override { return true; }
    void StartTracking() override {}

    // Read at each call, so a test can flip it after the fixture has been built.
    bool Available = true;
};

class OfferPopups : public UiTest {
protected:
    OfferPopups() {
        RegisterRedirections();
        RegisterShopTypes();
        RegisterOfferPanel();
        tables.Add<GameSettingsDefinition>(1);
        const auto layout = tables.Add<StoreLayoutDefinition>(3);
        const auto category = layout->Categories.emplace_back(Make<ShopLayoutCategory>());
        category->CategoryName = "Limited Offers";
        category->Elements.push_back(Make<LargeTimerDrivenCollectionBlock>());
        CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(tables.Content));
        CommonLocator::Register<IFeatureUnlockManager>(Make<AllUnlocked>());
        CommonLocator::Register<IShopOfferPoolManager>(Ref<IShopOfferPoolManager>(rotation));
        // The id under which the layout was added to the tables above; the two must stay equal.
        shop->valueStoreLayoutDefinitionId = 3;
        shop->Load().Result();
        CommonLocator::Register<IShopOffersManager>(Ref<IShopOffersManager>(shop));
        manager = root->GetComponent<IUiRedirectionManager>();
        CommonLocator::Register<IUiRedirectionManager>(manager);
        manager->RegisterRedirection(root->GetSceneObject()->AddComponent<ShopLimitedOffersRedirection>());
        // Made last, so that whatever it looks up in the locator is already registered.
        selector = NewComponent<OfferPoolSelector>();
    }

    // Members are built in this order before the constructor's body runs and destroyed in reverse,
    // so the services outlive the rest.
    AppServices services;
    TestTables tables;
    const Ref<Rotation> rotation = Make<Rotation>();
    const Ref<ShopOffersManager> shop = Make<ShopOffersManager>();
    Ref<IUiRedirectionManager> manager;
    Ref<OfferPoolSelector> selector;
};

TEST_F(OfferPopups, TheSelectorOffersOnlyWhatCanBeHad) {
    Ref<OpenShopPopupEvent> event;
    ASSERT_TRUE(selector->TryGenerateOpenShopPopupEvent(event));
    EXPECT_EQ(event->ShopCategoryName, "Limited Offers") << "The only one";

    rotation->Available = false;
    // The event still holds the first answer here, so only the returned flag counts.
    EXPECT_FALSE(selector->TryGenerateOpenShopPopupEvent(event)) << "The current offer is claimed";
    EXPECT_TRUE(selector->AvailableOfferNames().empty());
}

}  // namespace
}  // namespace Tarnwick
