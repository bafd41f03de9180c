/*
 * Exercises the service locator through its static front, InstanceProvider, and through
 * CommonLocator, together with the instance factory and the object pools beneath them. The Locator
 * fixture builds a context and hands its locator to the static provider, so its tests register
 * through the context and resolve through static calls. The record that a registration returns
 * shows the counts behind those calls. The Common tests do without that hand-over: they work
 * before and after StartApplication and compare what the two static fronts answer.
 */
#include <gmock/gmock.h>
#include <thread>

#include "framework/core/ApplicationContext.h"
#include "framework/core/Suid.h"
#include "framework/core/pooling/InstanceFactory.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel::LocatorSamples {

struct IGreeter : virtual Object {
    virtual std::string Greet() const = 0;
};

struct Greeter : IGreeter, IDisposable {
    static void Describe(TypeBuilder<Greeter> type) { type.With(TypeSuidAttribute(Suid("greeter00001"))); }
    std::string Greet() const override { return "hello"; }
    void Dispose() override { ++Disposals; }

    // Counts calls instead of keeping a flag, so that a second disposal of the same object would
    // show.
    int Disposals = 0;
};

struct Buffer : Core::Poolable {
    int32_t Capacity() const override { return Size; }
    void Reset() override { Content.clear(); }
    void Free() override { IsFreed = true; }

    int32_t Size = 0;
    std::string Content;
    bool IsFreed = false;
};

struct Configured : Setupable {
    void OnInitialize() override { KeyAtStart = Setup()->Key(); }
    std::string KeyAtStart;
};

class Locator : public FrameworkTest {
protected:
    // The context has a default initializer, so it is already built when the constructor's body
    // runs, although it is declared further down.
    Locator() { InstanceProvider::SetLocator(context->Locator()); }

    Ref<ApplicationContext> context = Make<ApplicationContext>();
};

TEST_F(Locator, EveryKeyLeadsToTheOneSingleton) {
    const auto record = context->RegisterSingleton<IGreeter, Greeter>();
    // Registration makes nothing yet; the first Get below creates the instance.
    EXPECT_FALSE(record->HasInstance());
    const auto greeter = InstanceProvider::Get<Greeter>();
    EXPECT_EQ(InstanceProvider::Get<IGreeter>(), greeter);
    EXPECT_EQ(InstanceProvider::Get("quorvel.locatorsamples.igreeter"), greeter);
    EXPECT_EQ(InstanceProvider::Get(Suid("greeter00001")), greeter);
    EXPECT_EQ(InstanceProvider::ToType("Quorvel.LocatorSamples.Greeter"), &typeid(IGreeter));
    EXPECT_EQ(context->Locator()->FindByInterface(typeid(IGreeter)), std::vector{&typeid(Greeter)});

    // Taking the implementation type away also takes its Suid, while the interface key still leads
    // to the same record.
    context->Locator()->Unregister(typeid(Greeter));
    EXPECT_FALSE(InstanceProvider::TryGet(Suid("greeter00001")));
    EXPECT_EQ(InstanceProvider::Get<IGreeter>(), greeter);
    // With the record back under both types, Destroy meets one instance behind several keys and
    // must dispose of it once.
    context->Locator()->Register(typeid(Greeter), record);
    InstanceProvider::Destroy();
    EXPECT_EQ(greeter->Disposals, 1);
}

TEST_F(Locator, AMissingServiceIsAnErrorOnlyForGet) {
    EXPECT_THROW(InstanceProvider::Get<IGreeter>(), ArgumentException);
    EXPECT_THROW(InstanceProvider::ToType("Nothing", true), ApplicationException);
    // Takes a plain function pointer so that Release and Remove share the check. A call that does
    // not throw yields "nothing", which matches neither expected ending.
    const auto refusalOf = [](void (*call)(const Ref<Object>&)) -> std::string {
        try {
            call(Make<Greeter>());
        } catch (const ApplicationException& error) {
            return error.Message;
        }
        return "nothing";
    };
    EXPECT_THAT(refusalOf(&InstanceProvider::Release), testing::EndsWith("Greeter' cannot release!"));
    EXPECT_THAT(refusalOf(&InstanceProvider::Remove), testing::EndsWith("Greeter' cannot remove!"));
    InstanceProvider::Destroy();
    // After Destroy the same lookup fails with another exception than for an unknown service, yet
    // TryGet still answers with none.
    EXPECT_THROW(InstanceProvider::Get<IGreeter>(), InvalidOperationException);
    EXPECT_FALSE(InstanceProvider::TryGet<IGreeter>());
}

TEST_F(Locator, ASingletonIsMadeOnceEvenAfterAFailureAndUnderContention) {
    int attempts = 0;
    context->RegisterSingleton<IGreeter>([&] {
        if (++attempts == 1) throw IOException();
        // The pause keeps the creation open long enough for the two threads below to overlap. The
        // counter is a plain int, so the test also relies on the factory never running on both at
        // once.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Make<Greeter>();
    });
    EXPECT_THROW(InstanceProvider::Get<IGreeter>(), IOException);
    {
        // The jthread joins at the closing brace, so attempts is read after both lookups are done:
        // 1 failed run and 1 shared success make 2.
        const std::jthread other([] { InstanceProvider::Get<IGreeter>(); });
        InstanceProvider::Get<IGreeter>();
    }
    EXPECT_EQ(attempts, 2);
}

TEST_F(Locator, ObjectsMadeForARequestGetTheSetupAndAreCounted) {
    const auto record = context->Register<Configured>(Make<ModuleSetup>(ModuleStage{"shop", "v1"}));
    const auto first = InstanceProvider::Get<Configured>();
    EXPECT_NE(InstanceProvider::Get<Configured>(), first);
    // The key was read within OnInitialize, so the setup has to be attached before that hook runs.
    EXPECT_EQ(first->KeyAtStart, "shop");
    InstanceProvider::Release(first);
    EXPECT_EQ(record->GetState().Counter, 1);
}

TEST_F(Locator, APoolResetsAndReusesWhatIsGivenBack) {
    const auto record = context->RegisterPoolable<Buffer>();
    const auto buffer = InstanceProvider::Get<Buffer>();
    buffer->Content = "secret";
    buffer->Dispose();
    // The first Dispose handed the buffer back to the pool; a second one for the same loan is
    // refused, since it would queue the buffer twice.
    EXPECT_THROW(buffer->Dispose(), ArgumentException);
    EXPECT_EQ(InstanceProvider::Get<Buffer>(), buffer);
    EXPECT_EQ(buffer->Content, "");

    const auto stranger = Make<Buffer>();
    // The pool did not lend this buffer, so releasing it frees it instead of queueing it.
    InstanceProvider::Release(stranger);
    EXPECT_TRUE(stranger->IsFreed);
    // One that is dropped without being given back leaves the accounts by itself.
    InstanceProvider::Get<Buffer>();
    // The one still counted is the first buffer, which the test holds again since the second Get.
    EXPECT_EQ(record->GetState().Counter, 1);
    EXPECT_EQ(record->GetState().Available, 0);
}

// Clear(30) frees 30 percent, with halves rounded to the even number: 5 gives 1.5 and frees 2, 15
// gives 4.5 and frees 4, 25 gives 7.5 and frees 8.
TEST_F(Locator, TrimmingFreesARoundedShareOfThePool) {
    for (const auto& [queued, freed] : {std::pair{1, 0}, {2, 1}, {5, 2}, {15, 4}, {25, 8}, {35, 10}, {45, 14}}) {
        const auto record = context->RegisterPoolable<Buffer>();
        std::vector<Ref<Buffer>> buffers(static_cast<size_t>(queued));
        // All buffers are taken before any goes back; otherwise the pool would lend the same one
        // again and the queue would hold just one. The vector keeps them alive, so IsFreed can be
        // read after the trimming.
        for (auto& buffer : buffers) buffer = InstanceProvider::Get<Buffer>();
        for (auto& buffer : buffers) buffer->Dispose();
        InstanceProvider::Clear(30);
        EXPECT_EQ(std::ranges::count_if(buffers, [](auto& buffer) { return buffer->IsFreed; }), freed) << queued;
        EXPECT_EQ(record->GetState().Counter, queued - freed);
    }
}

TEST(ObjectFactory, ReportsItsTenLargestCapacities) {
    ObjectFactory pool;
    // Sizes go in ascending, while the report lists them descending and stops after ten, so 2 and
    // 1 are left out.
    for (int32_t size = 1; size <= 12; ++size) {
        const auto buffer = Make<Buffer>();
        buffer->Size = size;
        pool.Enqueue(buffer);
    }
    EXPECT_EQ(pool.ToSizeOfObjects(), "12,11,10,9,8,7,6,5,4,3");
}

TEST(SimpleObjectPool, DisposesWhatItHasNoRoomFor) {
    // The last argument is the room for returned objects. Both are taken before either is
    // returned, so the second return finds the one place filled.
    SimpleObjectPool<Greeter> pool(Make<Greeter>, [](Greeter&) { return true; }, 1);
    const auto first = pool.Get();
    const auto second = pool.Get();
    pool.Return(first);
    pool.Return(second);
    EXPECT_EQ(first->Disposals, 0);
    EXPECT_EQ(second->Disposals, 1);
    EXPECT_EQ(pool.Get(), first);
    // The pool is empty again and must make a new object. The test still holds second, so a new
    // object cannot turn up at its address.
    EXPECT_NE(pool.Get(), second);
}

TEST_F(Locator, TheFactoryNamesTheTypeItCouldNotMake) {
    EXPECT_TRUE(InstanceFactory::Create<Greeter>());
    EXPECT_THROW(InstanceFactory::Create<IGreeter>(), ArgumentException);
    try {
        InstanceFactory::Create<ModuleSetup>();
        // Reached only if Create did not throw; without it the test would pass with nothing
        // checked.
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_EQ(*error.Data.Find("TYPE"), "Quorvel.ModuleSetup");
    }
}

using Common = FrameworkTest;

TEST_F(Common, LogsAMissingServiceAndAnswersNone) {
    EXPECT_FALSE(CommonLocator::TryGet<IGreeter>());
    EXPECT_FALSE(CommonLocator::Get<IGreeter>());
    // Two lookups leave one error: TryGet stays silent and Get reports, though both answer with
    // none.
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"CommonLocator::Get: Locator does not contain Quorvel.LocatorSamples.IGreeter"});
}

TEST_F(Common, AnEarlyRegistrationWinsOverTheApplications) {
    const auto early = Make<Greeter>();
    CommonLocator::Register<IGreeter>(early);
    StartApplication([](ApplicationContext& context) { context.RegisterSingleton<IGreeter, Greeter>(); });
    EXPECT_EQ(CommonLocator::Get<IGreeter>(), early);
    EXPECT_NE(InstanceProvider::Get<IGreeter>(), early);
    // Reset drops the early registration, after which the lookup falls through to the
    // application's own singleton.
    CommonLocator::Reset();
    EXPECT_EQ(CommonLocator::Get<IGreeter>(), InstanceProvider::Get<IGreeter>());
}

TEST_F(Common, TryRegisterIsLazyOnlyInARunningApplication) {
    int made = 0;
    const auto factory = [&] {
        ++made;
        return Make<Greeter>();
    };
    EXPECT_TRUE(CommonLocator::TryRegister<Greeter>(factory));
    EXPECT_FALSE(CommonLocator::TryRegister<Greeter>(factory));
    // With no application the first call runs the factory at once, and the refused second call
    // does not run it again.
    EXPECT_EQ(made, 1);

    StartApplication();
    EXPECT_TRUE(CommonLocator::TryRegister<IGreeter>(factory));
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(CommonLocator::TryRegister<IGreeter>(factory));
    // In a running application the accepted call only stores the factory. The count has risen from
    // 1 to 2 by the end of the refused call, so that call is not free of side effects.
    EXPECT_EQ(made, 2);
}

}  // namespace Quorvel::LocatorSamples
