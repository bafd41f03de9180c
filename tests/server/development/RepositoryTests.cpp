// The queries that the features' repositories add to their tables: whose records they find, in which order, and what
// they refuse.
#include <gmock/gmock.h>

#include "game_logic/currency/Module.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/data_library/server/LibraryTracker.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/inbox/server/InboxService.h"
#include "game_logic/store/server/StoreRepositories.h"
#include "game_logic/user/Module.h"
#include "game_logic/user/server/UserService.h"
#include "support/files/TemporaryFolder.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::IsNull;

// Bare ids are enough here: these two serve only as values of CurrencyDefinitionId, and no
// currency definition is added.
constexpr int64_t Gold = 1, Gems = 2;
constexpr int64_t Me = 7, Other = 8;

// A null entry becomes 0, so the result is as long as the list given and a gap stays visible at
// its position.
template <class TRecord>
std::vector<int64_t> IdsOf(const std::vector<Ref<TRecord>>& records) {
    std::vector<int64_t> ids;
    for (const auto& record : records) ids.push_back(record ? record->Id : 0);
    return ids;
}

// The test framework builds a new fixture for each test, so no test sees records that another one
// added.
class Repositories : public testing::Test {
protected:
    /// A repository read from the empty folder, as on a first start.
    template <class TRepository>
    Ref<TRepository> Loaded() {
        const auto repository = Make<TRepository>();
        repository->Load(folder.Path());
        return repository;
    }

    TemporaryFolder folder;
};

TEST_F(Repositories, GearListHoldsOnlyThePlayersOwnItemsInTableOrder) {
    const auto gear = Loaded<GearItemDataRepository>();
    const int64_t mine = gear->AddNew(Me)->Id;
    const int64_t theirs = gear->AddNew(Other)->Id;
    const int64_t second = gear->AddNew(Me)->Id;

    // Asked as second, theirs, 99, mine, the answer is mine, second: the table's order decides,
    // not the order asked. The other player's id and the id of no record drop out without an error
    // or a gap.
    EXPECT_EQ(IdsOf(gear->GetGearList({second, theirs, 99, mine}, Me)), (std::vector{mine, second}));
    EXPECT_TRUE(gear->GetGearList({mine, second}, Other).empty());
}

TEST_F(Repositories, CurrenciesByDefinitionKeepOneEntryForEachIdAsked) {
    RegisterCurrencyTypes();
    const auto currencies = Loaded<CurrencyDataRepository>();
    const auto gold = currencies->AddNew(Me);
    gold->CurrencyDefinitionId = Gold;
    currencies->AddNew(Other)->CurrencyDefinitionId = Gems;

    // Three ids asked give three entries in the order asked. Gems yields null, shown as 0, because
    // only the other player holds it. The vector's type is spelled out since a plain 0 beside
    // int64_t ids would not deduce.
    EXPECT_EQ(IdsOf(currencies->GetCurrenciesByDefinition(Me, {Gold, Gems, Gold})),
              (std::vector<int64_t>{gold->Id, 0, gold->Id}));

    // A definition named twice removes its record once, and leaves the other player's alone.
    currencies->RemoveByDefinitionId(Me, {Gold, Gold, Gems});
    EXPECT_THAT(currencies->GetCurrencyByDefinition(Me, Gold), IsNull());
    EXPECT_TRUE(currencies->GetCurrenciesByUserId(Me).empty());
    EXPECT_EQ(currencies->GetCurrenciesByUserId(Other).size(), 1U);
}

TEST_F(Repositories, LibraryRecordOfADefinitionTakesTheDefinitionFirst) {
    const auto records = Loaded<LibraryRecordDataRepository>();
    const auto record = records->AddNew(Me);
    record->Definition = 40;

    // Both parameters are integers, so swapped arguments still compile. The next line swaps them,
    // which asks for definition 7 of player 40 and finds nothing.
    EXPECT_EQ(records->GetRecordByDefinition(40, Me), record);
    EXPECT_THAT(records->GetRecordByDefinition(Me, 40), IsNull());
    // Unlike the currencies by definition, a repeated id adds no second entry and an id without a
    // record (41) leaves no gap.
    EXPECT_EQ(records->GetRecordsByDefinition({40, 40, 41}, Me).size(), 1U);
}

TEST_F(Repositories, StoreItemsOfAStoreComeFromEveryPlayer) {
    const auto items = Loaded<StoreItemDataRepository>();
    const auto add = [&](int64_t user, int64_t store, int64_t definition) {
        const auto item = items->AddNew(user);
        item->StoreId = store;
        item->DefinitionId = definition;
        return item->Id;
    };
    // The declarators run left to right, so mine is added first, the order in which the keys are
    // expected below.
    const int64_t mine = add(Me, 3, 30), theirs = add(Other, 3, 30);
    add(Me, 4, 31);

    EXPECT_THAT(items->GetStoreItemsByStoreId(3).Keys(), ElementsAre(mine, theirs));
    // Here the keys are definition ids, not record ids as in the query by store, and items of both
    // stores 3 and 4 count.
    EXPECT_THAT(items->GetStoreItemsByDefinitionForUserId(Me).Keys(), ElementsAre(30, 31));
    // Both players hold an item of definition 30, so getting mine shows that the owner is
    // filtered.
    EXPECT_EQ(items->GetStoreItemsByDefinitionForUserIdNoTracking(Me).at(30)->Id, mine);
}

TEST_F(Repositories, InboxesOfAListOfPlayersCountEachPlayerOnce) {
    const auto inboxes = Loaded<InboxDataRepository>();
    const int64_t mine = inboxes->AddNew(Me)->Id;
    // A player who is not asked for, placed between the two who are: the query has to skip this
    // record.
    inboxes->AddNew(9);
    const int64_t theirs = inboxes->AddNew(Other)->Id;

    EXPECT_EQ(IdsOf(inboxes->GetDataByUserIds({Other, Me, Other})), (std::vector{mine, theirs}));
    EXPECT_EQ(inboxes->GetDataByUserId(Me)->LastTimeCheck, DateTime::MinValue);
}

TEST_F(Repositories, GearSlotsKeepTheirOwnCopyOfTheLevels) {
    const auto slots = Loaded<GearSlotsRepository>();
    auto levels = GearSlotsRepository::StartingLevels();
    // The map is changed after it is handed over. The stored weapon level must stay at the
    // starting 1, not follow to 5.
    slots->AddNewSlotsForUser(Me, levels);
    levels[ItemSlot::Weapon] = 5;

    EXPECT_EQ(slots->GetSlotsForUser(Me)->SlotLevels.at(ItemSlot::Weapon), 1);
    EXPECT_THAT(slots->GetSlotsForUser(Other), IsNull());
}

TEST_F(Repositories, StatScalingIdsRefuseTwoDefinitionsForOneSlot) {
    RegisterGearTypes();
    TestTables tables;
    ServerRegistry server;
    server.Content = tables.Content;
    // Built before any row is added, yet the lookups below find the rows: they read the content
    // when called.
    const GearStatScalingDefinitionsRepository scaling(server);
    // Its slot keeps the default value, which row 7 below shares.
    const auto first = tables.Add<GearStatScalingDefinition>(5);
    tables.Add<GearStatScalingDefinition>(6)->Slot = ItemSlot::Gloves;

    EXPECT_EQ(scaling.GetDefinitionIdsForSlot().at(ItemSlot::Gloves), 6);
    EXPECT_THAT(scaling.GetDefinitionForSlot(ItemSlot::Boots), IsNull());

    tables.Add<GearStatScalingDefinition>(7);  // The same slot as the first.
    EXPECT_EQ(scaling.GetDefinitionForSlot(first->Slot), first);
    // The single lookup settles for the first match, but a map by slot cannot hold both 5 and 7,
    // so it throws.
    EXPECT_THROW(scaling.GetDefinitionIdsForSlot(), ArgumentException);
}

TEST_F(Repositories, AUserIsFoundByItsIdentifierFromItsAddUntilItsRemoval) {
    RegisterUserTypes();
    ServerRegistry server;
    RegisterUserServer(server);
    // The server's tables are loaded from the empty folder before the repository is used.
    for (const auto& table : server.Tables()) table->Load(folder.Path());
    auto& users = server.Get<IUserRepository>();
    const auto user = [](std::string identifier) {
        const auto made = Make<User>();
        made->UserUniqueIdentifier = std::move(identifier);
        return made;
    };
    const auto first = users.Add(user("ash"));
    const auto twin = users.Add(user("ash"));
    const auto other = users.Add(user("elm"));

    EXPECT_EQ(users.GetUserByIdentifier("ash"), first) << "Of two with one identifier, the first";
    EXPECT_TRUE(users.TranslateUserIdentifiers({}).empty());
    // An identifier that no user has is left out of the map, while one asked twice throws, as
    // checked below.
    const auto ids = users.TranslateUserIdentifiers({"elm", "oak"});
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids.at("elm"), other->Id);
    EXPECT_THROW(users.TranslateUserIdentifiers({"elm", "elm"}), ArgumentException);

    // Added before the removals, so the users of "ash" stand in the order first, twin, third.
    const auto third = users.Add(user("ash"));
    // Removing a user who shares the identifier but is not the one found must leave the lookup on
    // first.
    users.Remove(twin);
    EXPECT_EQ(users.GetUserByIdentifier("ash"), first) << "The twin was never the one found";
    users.Remove(first);
    EXPECT_EQ(users.GetUserByIdentifier("ash"), third) << "The next with the identifier, as a reload finds it";
    users.Remove(third);
    EXPECT_THAT(users.GetUserByIdentifier("ash"), IsNull());
    EXPECT_TRUE(users.TranslateUserIdentifiers({"ash"}).empty());
    EXPECT_EQ(users.GetUserByIdentifier("elm"), other);
    // No identifier at all is a valid question, answered with null.
    EXPECT_THAT(users.GetUserByIdentifier(std::nullopt), IsNull());
}

}  // namespace
}  // namespace Tarnwick
