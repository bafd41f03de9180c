#include "Fixture.h"

namespace Quorvel::EcsTests {

/// Notes each run as "name@total+delta".
template <char Name>
class Probe final : public AEntitySystem {
public:
    Probe(IRunContext& context, std::string& runs) : AEntitySystem(context), runs(runs) {}
    void Run() override { runs += Format("{0}@{1}+{2} ", Name, TotalTime(), DeltaTime()); }

private:
    std::string& runs;
};

class Scheduling : public EcsTest {
protected:
    template <char Name>
    void Add(float step = 0, int32_t tag = 1) {
        scheduler.AddSystem(Make<Probe<Name>>(world.Scheduler, runs), step, tag);
    }
    std::string Frame(float elapsed) {
        scheduler.Run(elapsed);
        return std::exchange(runs, "");
    }

    IEntitySystemScheduler& scheduler = world.Scheduler;
    std::string runs;
};

TEST_F(Scheduling, AFixedStepRunsOnceForEveryStepDueInTheFramesOnePass) {
    Add<'v'>();
    Add<'f'>(0.25f);
    Add<'w'>();
    EXPECT_EQ(Frame(0.375f), "v@0.375+0.375 f@0+0.25 f@0.25+0.25 w@0.375+0.375 ");
    EXPECT_EQ(Frame(0.125f), "v@0.5+0.125 f@0.5+0.25 w@0.5+0.125 ");
    EXPECT_EQ(Frame(0.125f), "v@0.625+0.125 w@0.625+0.125 ");

    scheduler.Pause<Probe<'f'>>(true);
    EXPECT_EQ(Frame(0.75f), "v@1.375+0.75 w@1.375+0.75 ");
    scheduler.Pause<Probe<'f'>>(false);
    EXPECT_EQ(Frame(0.125f), "v@1.5+0.125 f@0.75+0.25 f@1+0.25 f@1.25+0.25 f@1.5+0.25 w@1.5+0.125 ");
}

TEST_F(Scheduling, PausingNeedsEveryTagBitAndAnOutOfSequenceRunAny) {
    Add<'a'>(0, 1);
    Add<'b'>(0, 7);
    Add<'c'>(0, 4);
    scheduler.PauseByTag(3);
    EXPECT_EQ(Frame(1), "a@1+1 c@1+1 ");

    scheduler.RunTaggedOutOfSequence(0.5f, 3);
    EXPECT_EQ(std::exchange(runs, ""), "a@1+0.5 b@1+0.5 ");
    scheduler.UnpauseByTag(0);
    EXPECT_EQ(Frame(1), "a@2+1 b@2+2 c@2+1 ");
}

TEST_F(Scheduling, ASystemTypeIsAddedOnce) {
    Add<'a'>();
    EXPECT_THROW(Add<'a'>(), ArgumentException);
    EXPECT_THROW(scheduler.Pause<Probe<'b'>>(true), KeyNotFoundException);
    EXPECT_EQ(Frame(1), "a@1+1 ");
}

TEST_F(Scheduling, TheReportComesTenRowsAtATimeWithIdleSystemsLast) {
    Add<'z'>();
    scheduler.Pause<Probe<'z'>>(true);
    [&]<char... I>(std::integer_sequence<char, I...>) {
        (Add<'a' + I>(), ...);
    }(std::make_integer_sequence<char, 10>());
    Frame(1);

    const Diagnostics::Capture report;
    scheduler.PrintPerformanceTable();
    const auto records = report.Messages(Diagnostics::Severity::Info);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::ranges::count(records[0], '\n'), 11);
    EXPECT_THAT(records[1], testing::StartsWith("=== Continuation of performance report ===\nProbe"));
    EXPECT_THAT(records[1], testing::EndsWith(" - Runs 0 - Total Time ms 0 - avg ms NaN\n"));
}

class AnimateSystem final : public ACommonEntitySystem<Speed, Visual> {
public:
    explicit AnimateSystem(IRunContext& context)
        : ACommonEntitySystem(context, Queries::CreateExcludeFilter<Stun>(context.Manager()),
                              [this] { return Frozen; }) {}

    bool Frozen = false;

private:
    void RunMethod(int32_t, Speed& speed, Ref<Visual>& visual) override { visual->Frame += speed.Value; }
};

TEST_F(Scheduling, ACommonSystemObeysBothItsFilters) {
    manager.CreateComponentList<Visual>();
    const auto system = scheduler.CreateSystem<AnimateSystem>();
    const Entity walker = manager.CreateEntity().Add(Speed{2}).Add(Make<Visual>());
    const Entity stunned = manager.CreateEntity().Add(Speed{2}).Add(Make<Visual>()).Add<Stun>();

    Frame(1);
    system->Frozen = true;
    Frame(1);
    EXPECT_EQ(walker.TryGet<Visual>()->Frame, 2);
    EXPECT_EQ(stunned.Get<Visual>()->Frame, 0);
}

}  // namespace Quorvel::EcsTests
