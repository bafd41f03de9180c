/*
 * Runs the player's inbox API and the operator's admin service against one registry and checks
 * what each side sees. A global message enters through the admin service, and a load by the player
 * copies it into the stored inbox if it is active and its filter admits the player. Tests then
 * compare the API's list, which also shows reads and deletes not yet sent, with the stored record.
 * Posting and clock changes therefore have to come before the load that should notice them.
 */
#include "game_logic/inbox/Module.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/inbox/server/InboxAdminService.h"
#include "game_logic/inbox/server/InboxService.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/timed/TimedTest.h"
#include "game_logic/user/server/UserService.h"
#include "runtime/Json.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {

namespace {

using namespace InboxServiceConstants;

/// Players "alice" (user 1, the session's) and "bob" (user 2).
struct TwoUsers final : IUserRepository {
    // Unknown identifiers are left out of the map, not mapped to zero: of alice, carol and dave
    // only alice comes back, with 1.
    OrderedMap<std::string, int64_t> TranslateUserIdentifiers(const std::vector<std::string>& identifiers) override {
        OrderedMap<std::string, int64_t> found;
        for (const auto& identifier : identifiers) {
            if (const auto user = GetUserByIdentifier(identifier)) found.Add(identifier, user->Id);
        }
        return found;
    }
    Ref<IUser> GetUserByIdentifier(const std::optional<std::string>& identifier) override {
        // An empty optional equals neither name, so it yields 0 and returns before the dereference
        // below.
        const int64_t id = identifier == "alice" ? 1 : identifier == "bob" ? 2 : 0;
        if (id == 0) return nullptr;
        const auto user = Make<User>();
        user->Id = id;
        user->UserUniqueIdentifier = *identifier;
        return user;
    }
    Ref<IUser> Add(Ref<IUser> user) override { return user; }
    void Remove(const Ref<IUser>&) override {}
};

class InboxFeature : public TimedTest {
protected:
    InboxFeature() {
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterInboxTypes();
        RegisterRewardsServer(registry);
        RegisterInboxServer(registry);
        registry.AddTable<PlayerProfileRepository>();
        registry.Provide<IUserRepository>(Make<TwoUsers>());
        Start();
        CommonLocator::Register<IRewardApi>(MakeRewardApi());

        AddCurrencyReward(tables, RewardOfGems, Gems, 25);
        profile = Table<PlayerGlobalData>().AddNew(session->UserId);
        // The filter tests are measured against level 5 and chapter 2, so changing either value
        // changes which filters admit the player.
        profile->Level = 5;
        profile->ChapterUnlocked = 2;
        api = MakeInboxApi();
    }

    Ref<GlobalMessageData> Post(const std::string& header, Ref<IInboxFilter> filter, TimeSpan activeIn = {},
                                bool rewarded = false) {
        const auto global = Make<GlobalMessageData>();
        global->Message = Make<InboxMessage>();
        global->Message->Header = header;
        if (rewarded) global->Message->OptionalRewards = tables.Content->Find<RewardTableDefinition>(RewardOfGems);
        // One second back makes a message with the default zero delay active at the current clock;
        // a delay of one day starts it a second short of a day from now.
        global->ActiveFrom = time->DateTime() + activeIn - TimeSpan::FromSeconds(1);
        global->InboxFilter = std::move(filter);
        EXPECT_FALSE(Admin().AddGlobalMessage(global)->HasError());
        return global;
    }

    // Reads the API's list without loading, so it shows what the last load or cached change left
    // there.
    std::vector<std::string> Headers() const {
        std::vector<std::string> headers;
        for (const auto& message : api->GetMessages()) headers.push_back(message->Header);
        return headers;
    }

    // The server's side of the inbox. A player has no record until a load or an operator's message
    // makes one, so call this after either.
    Ref<InboxData> Stored() { return Table<InboxData>().FirstOfUser(session->UserId); }
    IInboxAdminService& Admin() { return registry.Get<IInboxAdminService>(); }

    static Ref<HandleMessageRequest> Ids(std::vector<int64_t> ids) {
        return Make<HandleMessageRequest>(std::move(ids));
    }

    static constexpr int64_t RewardOfGems = 7;
    Ref<PlayerGlobalData> profile;
    Ref<IInboxApi> api;
};

// Of the four messages only the first passes: the others fail on a missing filter, on chapter 3
// against the player's 2, and on a start still a day away.
TEST_F(InboxFeature, ALoadDeliversEachActiveGlobalMessageThatAdmitsThePlayerOnce) {
    EXPECT_TRUE(api->GetMessages().empty());
    Post("everyone", Make<AllPlayerFilter>());
    // The admin service accepts a message without a filter, but such a message admits nobody.
    Post("nobody", nullptr);
    const auto laterChapter = Make<ChapterFilter>();
    laterChapter->MinChapterReached = laterChapter->MaxChapterReached = 3;
    Post("chapter three", laterChapter);
    Post("tomorrow", Make<AllPlayerFilter>(), TimeSpan::FromDays(1));

    api->LoadInbox().Result();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"everyone"}));
    EXPECT_EQ(api->GetMessages()[0]->Id, 1) << "The copy carries the global id";
    api->LoadInbox().Result();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"everyone"}));

    profile->ChapterUnlocked = 3;  // Too late: the message's window has passed.
    // Two days on, the message for tomorrow has started. The chapter filter would now admit the
    // player as well, yet its message stays out.
    time->Set(time->DateTime().AddDays(2));
    api->LoadInbox().Result();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"everyone", "tomorrow"}));

    // This is three days before the test began, earlier than the start of both delivered messages,
    // and they still stay in the inbox.
    time->Set(time->DateTime().AddDays(-5));  // A clock set back delivers nothing twice.
    api->LoadInbox().Result();
    EXPECT_EQ(Headers().size(), 2u);
}

TEST_F(InboxFeature, AMessageIsReadClaimedOnceAndDeleted) {
    Post("gift", Make<AllPlayerFilter>(), {}, true);
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    api->LoadInbox().Result();
    const int64_t id = api->GetMessages().at(0)->Id;

    // Marks the message in the API's list only; the stored copy changes when the claim below sends
    // what is pending.
    api->CacheReadMessage(id);
    EXPECT_TRUE(api->GetMessages()[0]->Read);
    EXPECT_FALSE(Stored()->Messages[0]->Read) << "Nothing is sent before a flush or a claim";

    api->ClaimMessage({id}).Result();
    EXPECT_TRUE(Stored()->Messages[0]->Read) << "The pending read went first";
    EXPECT_TRUE(api->GetMessages()[0]->RewardClaimed);
    EXPECT_EQ(Balance(Gems), 25);
    EXPECT_EQ(InWallet(Gems), 25);

    api->ClaimMessage({id}).Result();
    // Sent past the API, so its cached claimed flag cannot be what stops a second payment.
    // Repeating a claim, even with the id twice in one request, succeeds with an empty reward: the
    // balance stays 25, not 50 or 75.
    const auto again = Send(CLAIM_MESSAGE, Ids({id, id}));
    EXPECT_FALSE(again->HasError());
    EXPECT_TRUE(again->OptionalReward.empty());
    EXPECT_EQ(Balance(Gems), 25);
    EXPECT_EQ(InWallet(Gems), 25);

    api->CacheDeleteMessage(id);
    EXPECT_TRUE(api->GetMessages().empty());
    // The delete was only queued until here. The global message itself is still posted, so the
    // load below shows that the server remembers having delivered it.
    api->RunCachedMessages().Result();
    EXPECT_TRUE(Stored()->Messages.empty());
    api->LoadInbox().Result();
    EXPECT_TRUE(api->GetMessages().empty()) << "A deleted global message is not delivered again";
}

TEST_F(InboxFeature, ARequestWithAnUnknownIdChangesAndGrantsNothing) {
    // Before the first load there is no inbox at all, which is a different error from an unknown
    // message.
    EXPECT_EQ(Send(READ_MESSAGE, Ids({1}))->Error, MISSING_INBOX);
    Post("first", Make<AllPlayerFilter>(), {}, true);
    Post("second", Make<AllPlayerFilter>(), {}, true);
    api->LoadInbox().Result();

    for (const auto action : {READ_MESSAGE, CLAIM_MESSAGE, DELETE_MESSAGE}) {
        // The unknown id stands between two valid ones, so a handler that applied ids as it went
        // would already have changed message 1 when it met 99.
        const auto refused = Send(action, Ids({1, 99, 2}));
        EXPECT_EQ(refused->Error, MISSING_MESSAGE);
        EXPECT_TRUE(refused->OptionalReward.empty());
    }
    // Unlike a claim, a delete refuses a repeated id, and the first of the pair is not removed
    // either: two messages remain below.
    EXPECT_EQ(Send(DELETE_MESSAGE, Ids({1, 1}))->Error, MISSING_MESSAGE) << "The inbox holds it once";
    for (const auto& message : Stored()->Messages) {
        EXPECT_FALSE(message->Read);
        EXPECT_FALSE(message->RewardClaimed);
    }
    EXPECT_EQ(Stored()->Messages.size(), 2u);
    EXPECT_EQ(Balance(Gems), 0);

    api->ClaimMessage({99}).Result();
    EXPECT_FALSE(api->GetMessages()[0]->RewardClaimed);
}

// Each case pairs a filter with the expected answer for a level 5, chapter 2 player with two
// account flags and client version 1.2.0.
TEST_F(InboxFeature, FiltersAdmitByLevelChapterFlagsAndVersionToAnyDepth) {
    auto level = [](int32_t min, int32_t max) {
        const auto filter = Make<PlayerLevelFilter>();
        filter->MinReached = min;
        filter->MaxReached = max;
        return filter;
    };
    auto chapter = [](int32_t min, int32_t max) {
        const auto filter = Make<ChapterFilter>();
        filter->MinChapterReached = min;
        filter->MaxChapterReached = max;
        return filter;
    };
    auto flags = [](AccountFlags wanted) {
        const auto filter = Make<AccountFlagFilter>();
        filter->AccountFlag = wanted;
        return filter;
    };
    auto version = [](std::string text) {
        const auto filter = Make<ClientVersionFilter>();
        filter->ClientVersion = std::move(text);
        return filter;
    };
    auto anyOf = [](std::vector<Ref<IInboxFilter>> filters) {
        const auto filter = Make<MultipleFilter>();
        filter->Filters = std::move(filters);
        return filter;
    };
    auto noneOf = [](std::vector<Ref<IInboxFilter>> filters) {
        const auto filter = Make<MultipleExclusiveFilter>();
        filter->Filters = std::move(filters);
        return filter;
    };
    profile->AccountFlags = AccountFlags::Payer | AccountFlags::AppReviewDone;
    session->ClientVersion = "1.2.0";
    // Ranges include both ends, so 5 to 5 admits level 5, while the reversed range 4 to 2 admits
    // no one. Wanted flags must all be set, which makes None admit. Versions match exactly, not by
    // prefix. An empty any-of refuses and an empty none-of admits. In the nested case level 1 to 2
    // fails, but chapter 3 to 9 fails too, so the inner none-of admits and with it the outer
    // any-of.
    const std::pair<Ref<IInboxFilter>, bool> cases[] = {
        {level(5, 5), true},
        {level(6, 10), false},
        {chapter(2, 4), true},
        {chapter(4, 2), false},
        {flags(AccountFlags::Payer), true},
        {flags(AccountFlags::Payer | AccountFlags::PermaSkipAds), false},
        {flags(AccountFlags::None), true},
        {version("1.2.0"), true},
        {version("1.2"), false},
        {anyOf({}), false},
        {noneOf({}), true},
        {noneOf({Make<NoPlayerFilter>()}), true},
        {noneOf({Make<AllPlayerFilter>()}), false},
        {anyOf({level(1, 2), noneOf({chapter(3, 9)})}), true},
        {nullptr, false},
    };
    for (const auto& [filter, admitted] : cases) {
        // The round trip through JSON makes the check run on a rebuilt filter, so a field or
        // nested filter lost in serialization shows up as a wrong answer.
        const auto copy = filter ? FromJson<IInboxFilter>(ToJson(*filter)) : nullptr;
        EXPECT_EQ(registry.Get<InboxFilterHandler>().CheckFilter(*session, copy), admitted)
            << (filter ? ToJson(*filter) : "none");
    }
    Table<PlayerGlobalData>().Remove(profile->Id);
    // Without a profile the level counts as unknown, not as 0, which the range 0 to 100 would
    // admit. A filter that needs no profile still works.
    EXPECT_FALSE(registry.Get<InboxFilterHandler>().CheckFilter(*session, level(0, 100)));
    EXPECT_TRUE(registry.Get<InboxFilterHandler>().CheckFilter(*session, Make<AllPlayerFilter>()));
}

TEST_F(InboxFeature, AFilterNamesItsKindFirstInJson) {
    const auto json = ToJson(*Make<ChapterFilter>());
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the type name comes before the other fields.
    EXPECT_EQ(json.rfind(R"({"$type":"ChapterFilter")", 0), 0u) << json;
    EXPECT_NE(json.find(R"("Kind":"ChapterFilter")"), std::string::npos) << json;
    EXPECT_EQ(Make<ChapterFilter>()->Kind(), "ChapterFilter");
}

TEST_F(InboxFeature, AnOperatorSendsMessagesToNamedPlayersBelowTheirOtherIds) {
    const auto message = Make<InboxMessage>();
    message->Header = "sorry";
    // The error lists the missing names in request order, and alice, though known, gets nothing:
    // no inbox is created.
    EXPECT_EQ(Admin().AddMessageToUsers(message, {"alice", "carol", "dave"})->Error,
              "Missing users with ids: carol, dave");
    EXPECT_TRUE(Table<InboxData>().GetAll().empty());

    EXPECT_FALSE(Admin().AddMessageToUsers(message, {"alice", "bob"})->HasError());
    EXPECT_FALSE(Admin().AddMessageToUsers(message, {"alice"})->HasError());
    Post("everyone", Make<AllPlayerFilter>());
    api->LoadInbox().Result();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"sorry", "sorry", "everyone"}))
        << "An inbox made by an operator still receives the global messages";
    // Operator messages are numbered downwards from -1 within each inbox, apart from the positive
    // ids of global messages. Alice's two get -1 and -2, and bob's own count starts at -1.
    EXPECT_EQ(api->GetMessages()[0]->Id, -1);
    EXPECT_EQ(api->GetMessages()[1]->Id, -2);
    EXPECT_EQ(Admin().GetUserInbox("bob")->Messages.at(0)->Id, -1);
    EXPECT_THROW(Admin().GetUserInbox("carol"), ArgumentException);

    // An operator's delete passes over the unknown 42 and removes the rest, whereas a player's
    // delete or a delete of global messages is refused as a whole.
    EXPECT_FALSE(Admin().DeleteUserMessages("alice", {-1, -2, 42})->HasError());
    api->LoadInbox().Result();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"everyone"}));

    EXPECT_EQ(Admin().DeleteGlobalMessages({1, 9})->Error, "Requested to delete global message with nonexistent ID: 9");
    EXPECT_EQ(Admin().GetGlobalMessages().size(), 1u) << "A refused delete removes nothing";
    EXPECT_FALSE(Admin().DeleteGlobalMessages({1})->HasError());
    EXPECT_TRUE(Admin().GetGlobalMessages().empty());
}

}  // namespace

}  // namespace Tarnwick
