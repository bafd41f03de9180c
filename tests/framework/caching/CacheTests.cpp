/*
 * Tests the caches on a clock that moves when told to, so each expiry can be checked to the
 * second. Advancing the clock removes nothing by itself: a scheduler tick must follow, and After
 * does both in that order. The first tests drive a cache directly and record its removals, the
 * next ones cover the factory and the options section, and the last group goes through CacheHelper
 * and the container. Factory, helper and container hold process-wide state, which the fixtures
 * clear after each test.
 */
#include <gtest/gtest.h>

#include "framework/caching/CacheFactory.h"
#include "framework/caching/CacheHelper.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "framework/threading/Scheduler.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

// Disposal just sets a flag, so a test holding a reference can still look at the value after the
// cache has let go of it.
struct Note final : IDisposable {
    explicit Note(std::string text = {}) : Text(std::move(text)) {}
    void Dispose() override { disposed = true; }
    std::string Text;
    bool disposed = false;
};

/// Stays until told otherwise when its time comes.
struct Lingering final : ICacheable {
    bool IsExpired(DateTime, TimeSpan) const override { return expired; }
    bool IsExpired() const override { return expired; }
    bool expired = false;
};

using TextCache = Cache<std::string, Ref<Object>>;

// One call of the removed handler. The disposed flag is copied at the time of the call, because
// the value itself changes when the cache disposes it afterwards.
struct Removal {
    std::string key;
    Ref<Object> value;
    CacheEntryReason reason;
    bool disposedBefore;
};

/// Caches on the stepped clock, whose expiry ticks are run by hand through a scheduler that no worker drives.
class Caches : public FrameworkTest {
protected:
    // Named caches live in the factory beyond a single test, and a later Create of the same name
    // would get the old one.
    ~Caches() override { CacheFactory::Destroy(); }

    // Makes the cache directly instead of through the factory, so several can be called "texts"
    // within one test. The handler writes to this fixture, and values that are not a Note count as
    // not disposed.
    Ref<TextCache> Expiring(TimeSpan expiration, bool sliding = true) {
        const TextCache::RemovedHandler onRemoved = [this](const std::string& key, const Ref<Object>& value,
                                                           CacheEntryReason reason) {
            const auto note = As<Note>(value);
            removals.push_back({key, value, reason, note && note->disposed});
        };
        return Make<TextCache>("texts", Make<CacheOptions>(expiration, sliding), onRemoved);
    }
    /// Lets the seconds pass, then runs one expiry tick.
    void After(double seconds) {
        // The clock has to move first, or the tick would still judge by the old time. However long
        // the span, one tick runs.
        Clock::Advance(TimeSpan::FromSeconds(seconds));
        scheduler->OnProcessAsync();
    }

    const Ref<Scheduler> scheduler = Make<Scheduler>();
    std::vector<Removal> removals;
};

TEST_F(Caches, AnEntryExpiresAnExpirationAfterItsLastStoreOrRenewingRead) {
    const auto cache = Expiring(TimeSpan::FromSeconds(60));
    const auto note = Make<Note>("a");
    cache->Add("a", note);
    cache->Add("b", Make<Note>("b"));
    After(30);
    // This read at second 30 moves the end of "a" from 60 to 90, while "b" still ends at 60.
    EXPECT_TRUE(cache->GetValue("a"));
    After(30);
    EXPECT_EQ(cache->Count(), 1);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].key, "b");
    EXPECT_EQ(removals[0].reason, CacheEntryReason::Expired);
    EXPECT_FALSE(removals[0].disposedBefore) << "the handler runs before the disposal";
    EXPECT_TRUE(As<Note>(removals[0].value)->disposed);

    After(29);
    // At second 89 the entry is still there, and at 90 it goes. Contains does not renew, otherwise
    // "a" would last until 149.
    EXPECT_TRUE(cache->Contains("a"));
    After(1);
    EXPECT_FALSE(cache->Contains("a"));
    EXPECT_TRUE(note->disposed);
}

TEST_F(Caches, WithoutSlidingOnlyAStoreExtendsAnEntry) {
    const auto cache = Expiring(TimeSpan::FromSeconds(10), false);
    cache->Add("a", Make<Note>());
    After(6);
    // The read at second 6 changes nothing: "a" still ends at 10, while "b", stored at 6, has
    // until 16.
    cache->GetValue("a");
    cache->Add("b", Make<Note>());
    After(4);
    EXPECT_FALSE(cache->Contains("a"));
    EXPECT_TRUE(cache->Contains("b"));
}

TEST_F(Caches, AStoreOfAKeyThatIsPresentReplacesTheValueInPlace) {
    const auto cache = Expiring(TimeSpan::FromSeconds(10));
    const auto first = Make<Note>();
    // The third argument is the access time. Storing again with an equal time is accepted, an
    // earlier one such as 99 after 100 is refused.
    cache->Add("a", first, 100);
    const auto keys = cache->Keys();
    cache->Add("a", Make<Note>("second"), 100);
    EXPECT_EQ(Cast<Note>(cache->GetDictionaryValue("a"))->Text, "second");
    // A replacement is not a removal: no handler runs, and the old value is left undisposed for
    // whoever still holds it.
    EXPECT_TRUE(removals.empty());
    EXPECT_FALSE(first->disposed);
    // Comparing the addresses of the first key shows that the snapshot was not rebuilt.
    EXPECT_EQ(&*cache->Keys().begin(), &*keys.begin()) << "the key snapshot stays current";
    try {
        cache->Add("a", first, 99);
        FAIL();
    } catch (const ApplicationException& error) {
        EXPECT_STREQ(error.what(), "Cache.texts: Entry ['a'] new access time [99] is smaller as current [100]!");
    }
}

TEST_F(Caches, RemovalsReportAndDisposeAsAsked) {
    const auto cache = Expiring(TimeSpan::FromSeconds(10));
    const auto kept = Make<Note>();
    const auto dropped = Make<Note>();
    const auto third = Make<Note>();
    cache->Add("kept", kept);
    cache->Add("dropped", dropped);
    cache->Add("third", third);
    const auto keys = cache->Keys();
    EXPECT_FALSE(cache->Remove("missing"));

    // False keeps the value from being disposed; the handler is told all the same, so three
    // removals are recorded in total.
    EXPECT_TRUE(cache->Remove("kept", false));
    EXPECT_TRUE(cache->Remove("dropped"));
    cache->RemoveValue("third");
    EXPECT_FALSE(kept->disposed);
    EXPECT_TRUE(dropped->disposed);
    EXPECT_TRUE(third->disposed);
    ASSERT_EQ(removals.size(), 3u);
    EXPECT_EQ(removals[0].reason, CacheEntryReason::Removed);

    cache->Add("x", Make<Note>());
    // Clear empties the cache without calling the handler, so the count of removals stays at
    // three.
    cache->Clear();
    EXPECT_EQ(cache->Count(), 0);
    EXPECT_EQ(removals.size(), 3u);
    After(11);
    EXPECT_EQ(removals.size(), 3u) << "a cleared entry never expires";
}

TEST_F(Caches, AnExpiryOfAnEntryThatLeftLeavesTheNewerEntryOfItsKey) {
    const auto cache = Expiring(TimeSpan::FromSeconds(5));
    cache->Add("a", Make<Note>("old"));
    After(1);
    // The first "a" was due at second 5 and its successor, stored at 1, is due at 6. The tick at 5
    // must not take the new entry for the old one just because the keys match.
    cache->Clear();
    cache->Add("a", Make<Note>("new"));
    After(4);
    EXPECT_TRUE(cache->Contains("a"));
    EXPECT_TRUE(removals.empty());
    After(1);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(Cast<Note>(removals[0].value)->Text, "new");
}

TEST_F(Caches, AValueThatIsNotYetExpiredStaysAnotherPeriod) {
    const auto cache = Expiring(TimeSpan::FromSeconds(10));
    const auto value = Make<Lingering>();
    cache->Add("a", value);
    After(10);
    EXPECT_TRUE(cache->Contains("a"));
    // Setting the flag has no immediate effect. The value refused to go at second 10 and so got
    // another full period, which means it is asked again at 20, not at 19.
    value->expired = true;
    After(9);
    EXPECT_TRUE(cache->Contains("a"));
    After(1);
    EXPECT_FALSE(cache->Contains("a"));
}

TEST_F(Caches, WithoutExpirationThereIsNoQueueAndEveryEntryHasTheSecondOfConstruction) {
    const auto cache = Expiring(TimeSpan::Zero);
    After(5);
    cache->Add("a", Make<Note>());
    After(3600);
    EXPECT_TRUE(cache->Contains("a"));
    EXPECT_EQ(cache->ToString(), "{\"count\":1}");
    EXPECT_EQ(Expiring(TimeSpan::FromSeconds(60))->ToString().rfind("{\"count\":0,\"expire\":", 0), 0u);
    DateTime access;
    EXPECT_TRUE(cache->GetValue(std::string_view("a"), access));
    // The entry was added 5 seconds after construction and 3600 more have passed, so a time 3605
    // seconds back is that of the cache, not of the store.
    EXPECT_EQ(access, DateTimeHelper::MileniumValue + TimeSpan::FromSeconds(CacheText::CurrentSeconds() - 3605));
    EXPECT_EQ(cache->ToString(std::string_view("missing"), true, access), "");
    // A miss resets the access time passed in, so the value of the previous lookup cannot be
    // mistaken for a result.
    EXPECT_EQ(access, DateTime::MinValue);
    EXPECT_EQ(cache->FindValue("missing", false).Access, DateTime::MinValue);

    const auto half = Expiring(TimeSpan::FromMilliseconds(500));
    half->Add("a", Make<Note>());
    // Just 0.1 of the 0.5 seconds pass, and still the entry goes.
    After(0.1);
    EXPECT_FALSE(half->Contains("a")) << "an expiration under a second ends at the next tick";
}

TEST_F(Caches, TheFactoryHandsOutOneCacheForEachName) {
    const auto cache = CacheFactory::Create<std::string, int>("Counts", TimeSpan::FromSeconds(5), {}, 16, false);
    // Names ignore letter case, and an existing cache is returned even though another expiration
    // is asked for. The extra parentheses keep the macro from splitting the template arguments at
    // the comma.
    EXPECT_EQ((CacheFactory::Create<std::string, int>("COUNTS", TimeSpan::Zero)), cache);
    EXPECT_EQ((CacheFactory::Get<std::string, int>("counts")), cache);
    // With another key type, Get gives null but Create throws, as the name is already taken.
    EXPECT_FALSE((CacheFactory::Get<int64_t, int>("counts")));
    EXPECT_THROW((CacheFactory::Create<int64_t, int>("counts")), ApplicationException);
    EXPECT_THROW(CacheFactory::Get(""), ArgumentNullException);

    const auto defaulted = CacheFactory::Create<int64_t, int>("ids");
    EXPECT_EQ(defaulted->Expiration(), TimeSpan::Zero);
    EXPECT_EQ(CacheFactory::GetState(true).begin()->first, "Cache.Counts");
    CacheFactory::Destroy();
    EXPECT_FALSE(CacheFactory::Get("Counts"));
    // Destroying the factory forgets the names, but a cache that someone still references keeps
    // working.
    cache->Add("a", 1);
    EXPECT_EQ(cache->GetValue("a"), 1);
}

TEST_F(Caches, TheSectionRefillsTheOptionsOfEveryNameInPlace) {
    CachingOptions section;
    const auto given = Make<CacheOptions>(TimeSpan::FromSeconds(1));
    // Options passed in are handed straight back and not remembered: the next Get of the name
    // makes its own.
    EXPECT_EQ(section.Get("texts", given), given);
    const auto options = section.Get("texts");
    EXPECT_NE(options, given);
    // Refilling changes the existing object, so whoever holds the options sees the new values.
    // 60000 is in milliseconds, and a name absent from the table falls back to the defaults, no
    // expiration and sliding.
    section.FillFrom(*CustomTable::Parse(R"({"texts":{"expiration":60000,"slidingExpiration":false}})"));
    EXPECT_EQ(options->Expiration(), TimeSpan::FromSeconds(60));
    EXPECT_FALSE(options->SlidingExpiration());
    section.FillFrom(*CustomTable::Parse("{}"));
    EXPECT_EQ(options->Expiration(), TimeSpan::Zero);
    EXPECT_TRUE(options->SlidingExpiration());
    EXPECT_EQ(section.Get("texts"), options);
}

/// The application's cache, through the front that framework code uses.
class ApplicationCache : public Caches {
protected:
    void SetUp() override { StartApplication(); }
    // The helper drops its cache before the base class tears down the rest.
    void TearDown() override {
        CacheHelper::Destroy();
        Caches::TearDown();
    }
};

TEST_F(ApplicationCache, IsMadeByTheContainerOnceItIsReady) {
    // SetUp has already started the application, so this is undone first to reach the state in
    // which the container is not ready.
    ResetFramework();
    CacheHelper::Destroy();
    InstanceProvider::Destroy();
    try {
        CacheHelper::Count();
        FAIL();
    } catch (const ApplicationException& error) {
        EXPECT_STREQ(error.what(), "Cannot create 'CustomCache' instance before Application.OnPrepare() is not done!");
    }
    StartApplication();
    CacheHelper::Add("Key", Make<Note>());
    EXPECT_TRUE(CacheHelper::Contains("KEY"));
    EXPECT_EQ(CacheFactory::GetState(true).count("Cache.default"), 1u);
    // Destroy on the helper merely drops its reference; the entry added above survives in the
    // container's cache.
    CacheHelper::Destroy();
    EXPECT_TRUE(CacheHelper::Contains("key")) << "the container hands out the same cache again";
    EXPECT_EQ(CacheHelper::Cache()->ToString().rfind("{\"count\":1,\"queue\":{\"capacity\":1024", 0), 0u)
        << CacheHelper::Cache()->ToString();
}

TEST_F(ApplicationCache, EachEntryExpiresByItsOwnMode) {
    std::vector<std::pair<std::string, CacheEntryReason>> heard;
    const auto hear = [&](const std::string& key, const Ref<Object>&, CacheEntryReason reason) {
        heard.emplace_back(key, reason);
    };
    CacheHelper::Add("absolute", Make<Note>(), TimeSpan::FromSeconds(5), CacheExpiration::Absolute, hear);
    CacheHelper::Add("sliding", Make<Note>(), TimeSpan::FromSeconds(5), CacheExpiration::Sliding, hear);
    CacheHelper::Add("kept", Make<Note>());
    // No tick has run since the Add, and the value must be readable nonetheless.
    EXPECT_TRUE(CacheHelper::GetValue("absolute")) << "read before its insertion was applied";
    After(3);
    EXPECT_TRUE(CacheHelper::Contains("absolute"));
    // Both are read at second 3. The absolute entry still ends at 5, the sliding one moves to 3 +
    // 5 = 8.
    CacheHelper::GetValue("absolute");
    CacheHelper::GetValue("sliding");
    After(2);
    EXPECT_FALSE(CacheHelper::Contains("absolute"));
    EXPECT_TRUE(CacheHelper::Contains("sliding"));
    After(3);
    EXPECT_FALSE(CacheHelper::Contains("sliding"));
    EXPECT_TRUE(CacheHelper::Contains("kept"));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, CacheEntryReason>>{{"absolute", CacheEntryReason::Expired},
                                                                            {"sliding", CacheEntryReason::Expired}}));

    CacheHelper::Add("mine", Make<Note>(), TimeSpan::FromSeconds(5), CacheExpiration::Absolute, hear);
    EXPECT_TRUE(CacheHelper::Remove("mine"));
    EXPECT_EQ(heard.size(), 2u) << "a removal by key calls no entry's own handler";
    // The exception comes after the value was stored: the entry stays, and having no expiry it is
    // still there 60 seconds later.
    EXPECT_THROW(CacheHelper::Add("zero", Make<Note>(), TimeSpan::Zero, CacheExpiration::Sliding),
                 ArgumentNullException);
    After(60);
    EXPECT_TRUE(CacheHelper::Contains("zero"));
}

TEST_F(ApplicationCache, PrefixesIgnoreLetterCase) {
    const auto disposed = Make<Note>();
    CacheHelper::Add("pubsub_Log", disposed);
    CacheHelper::Add("PubSub_analytics", Make<Note>());
    CacheHelper::Add("other", Make<Note>("other"));
    // An empty prefix finds nothing rather than everything.
    EXPECT_TRUE(CacheHelper::FindKeyStartWith("").empty());
    EXPECT_EQ(CacheHelper::FindKeyStartWith("PUBSUB_").size(), 2u);
    EXPECT_EQ(CacheHelper::FindStartWith("oth").at("other"), CacheHelper::GetValue("other"));
    EXPECT_FALSE(CacheHelper::RemoveStartWith("none"));
    EXPECT_TRUE(CacheHelper::RemoveStartWith("pubsub"));
    EXPECT_TRUE(disposed->disposed);
    EXPECT_EQ(CacheHelper::Keys(), std::vector<std::string>{"other"});
    EXPECT_THROW(CacheHelper::GetValue<Lingering>("other"), InvalidCastException);
    EXPECT_EQ(CacheHelper::GetValue<Note>("other")->Text, "other");

    const auto cache = CacheHelper::Cache();
    // Set replaces the value of an existing key and refuses a new one; new entries go in through
    // Add.
    EXPECT_THROW(cache->Set("new", Make<Note>()), NotSupportedException);
    cache->Set("other", Make<Note>("replaced"));
    EXPECT_EQ(CacheHelper::GetValue<Note>("other")->Text, "replaced");
    CacheHelper::Clear();
    EXPECT_EQ(CacheHelper::Count(), 0);
}

}  // namespace
}  // namespace Quorvel
