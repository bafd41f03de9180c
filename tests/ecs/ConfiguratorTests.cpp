/*
 * Tests how the registry builds objects, finds services and injects them. Constructor parameters
 * are filled from registered services and from extra values passed by the caller, while injection
 * fills described fields and then calls one method. The last test checks that disposing of the
 * registry cancels waiting tasks and breaks the reference cycles through it.
 */
#include "Fixture.h"
#include "ecs/InjectableAttribute.h"
#include "runtime/Task.h"

namespace Quorvel::EcsTests {

// Stays an incomplete type, to show that a constructor may ask for a Ref to one.
class IOnlyDeclared;
struct IWeather : virtual IECSService {};
struct Rain : IWeather {};
struct Definition : Object {};
struct BombDefinition : Definition {};

// Mixes services with plain values and writes what it received into one line, so a single
// comparison covers the parameters.
struct Bomb : Object {
    Bomb(const Ref<BombDefinition>& definition, IEntityManager& manager, float fuse, ComponentList<Health>* healths,
         Ref<IOnlyDeclared> absent, const std::string& label, std::optional<int> charges, Entity owner)
        : definition(definition),
          summary(Format("{0} {1} {2} {3} {4} {5} {6}", manager.EntityCapacity(), fuse, healths->Name(), !absent, label,
                         charges, owner)) {}

    Ref<BombDefinition> definition;
    std::string summary;
};

struct Farmer : Object {
    explicit Farmer(IConfigurator&) {}
    Farmer(Ref<IWeather> weather, const IRunContext&) : weather(std::move(weather)) {}

    Ref<IWeather> weather;
};

using Registry = EcsTest;

TEST_F(Registry, ParametersTakeServicesFirstAndThenExtraValuesInTurn) {
    // Declared as the base type but holding the derived one: the match goes by the object's real
    // type.
    const Ref<Definition> definition = Make<BombDefinition>();
    const auto bomb =
        world.Registry->Create<Bomb>(definition, 1.5f, nullptr, std::string("big"), 3, Entity::None, "left over");
    EXPECT_EQ(bomb->definition, definition);
    EXPECT_EQ(bomb->summary, "32 1.5 HealthList True big 3 None");
    EXPECT_TRUE(log.Contains("creating instance Quorvel.EcsTests.Bomb with params: BombDefinition, EntityManager, "));

    const auto refused = Fails<ArgumentException>("Failed to find a correct constructor for Bomb");
    const std::string label;
    EXPECT_THAT([&] { world.Registry->Create<Bomb>(definition); }, refused);
    // The whole number 1 is not converted for the float parameter, and below a plain Definition
    // does not pass for a BombDefinition.
    EXPECT_THAT([&] { world.Registry->Create<Bomb>(definition, 1, nullptr, label, 3, Entity::None); }, refused);
    EXPECT_THAT([&] { world.Registry->Create<Bomb>(Make<Definition>(), 1.f, nullptr, label, 3, Entity()); }, refused);
}

TEST_F(Registry, AServiceCountsOnlyUnderItsRegisteredType) {
    EXPECT_FALSE(world.Registry->Create<Farmer>()->weather);
    const auto rain = world.Registry->CreateAndRegister<IWeather, Rain>();
    EXPECT_EQ(world.Registry->Create<Farmer>()->weather, rain);

    // Rain was registered as IWeather, so asking for its own class finds nothing.
    EXPECT_THAT([&] { world.Registry->Resolve<Rain>(); }, Fails<KeyNotFoundException>("No IECSService of Rain found."));
    // A type takes one service only; the refused second one leaves the first in place.
    EXPECT_THROW(world.Registry->Register<IWeather>(Make<Rain>()), ArgumentException);
    EXPECT_EQ(world.Registry->Resolve<IWeather>(), rain);
    EXPECT_EQ(world.Registry->Resolve<IConfigurator>(), world.Registry);
}

struct Turret : virtual IECSService {
    static void Describe(TypeBuilder<Turret> type) {
        type.Fields(FIELD(weather).Injected());
        // The names serve the error messages, which also count parameters from 0: "range" is
        // parameter 1.
        type.With(InjectableAttribute::For<&Turret::Connect>({"manager", "range", "reach"}));
    }
    void Connect(const Ref<IEntityManager>& manager, int range, int reach) {
        total = manager->EntityCapacity() + range + reach;
    }

    Ref<IWeather> weather;
    int total = 0;
};

TEST_F(Registry, InjectionFillsDescribedFieldsAndOneMethod) {
    RegisterTypes<Turret>();
    const auto turret = world.Registry->CreateAndRegister<Turret>();
    EXPECT_THAT([&] { world.Registry->InjectAll(); }, Fails<KeyNotFoundException>("Failed to find api IWeather"));

    world.Registry->CreateAndRegister<IWeather, Rain>();
    EXPECT_THAT([&] { world.Registry->InjectAll(); },
                Fails<ArgumentException>("Failed to match parameter 1 range for Turret"));
    // Fields are filled before the method is called, so the weather is set although the call
    // failed.
    EXPECT_TRUE(turret->weather);
    // The one extra value fills both int parameters: 32 + 4 + 4 = 40.
    world.Registry->InjectWithMethod(*turret, 4);
    EXPECT_EQ(turret->total, 40);
}

/// Holds everything that holds it.
struct Hoarder final : AEntitySystem {
    Hoarder(IRunContext& context, Ref<IEntitySystemScheduler> scheduler, Ref<IConfigurator> registry)
        : AEntitySystem(context), scheduler(std::move(scheduler)), registry(std::move(registry)) {}
    void Run() override {}
    // Holds the system in a coroutine that only cancellation can end.
    Task<> Await(Task<> never) { co_await never; }

    Ref<IEntitySystemScheduler> scheduler;
    Ref<IConfigurator> registry;
};

TEST(World, EndingItCancelsItsTasksAndFreesEverything) {
    const Diagnostics::Capture log;
    const TaskCompletionSource<> never;
    // Counted before the world exists and compared after its scope has closed, so an object kept
    // alive by a cycle shows as a difference.
    const int64_t objectsBefore = Object::LiveObjectCount();
    {
        TestWorld world;
        const auto system = world.Scheduler.CreateSystem<Hoarder>();
        world.CreateLists<Hoarder>();
        world.Manager.CreateEntity().Add(system);
        const Task<> waiting = system->Await(never.GetTask());

        world.Registry->Dispose();
        EXPECT_TRUE(waiting.IsCanceled());
    }
    EXPECT_EQ(Object::LiveObjectCount(), objectsBefore);
}

}  // namespace Quorvel::EcsTests
