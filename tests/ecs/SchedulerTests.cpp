/*
 * Pins down how the scheduler splits a frame into passes, which systems run in each, and with what
 * times. Probes and markers append their runs to a string, so one expected text covers order,
 * total time and delta together. Frame runs the scheduler and drains the probes' string, so each
 * call shows its own runs alone. A system with step 0 gets the time since its last run as delta,
 * one with a fixed step gets that step.
 */
#include "Fixture.h"

namespace Quorvel::EcsTests {

/// Notes each run as "name@total+delta"; while `Fails`, it throws before it notes anything.
template <char Name>
class Probe final : public AEntitySystem {
public:
    Probe(IRunContext& context, std::string& runs) : AEntitySystem(context), runs(runs) {}
    void Run() override {
        if (Fails) throw ArgumentException("The probe failed.");
        runs += Format("{0}@{1}+{2} ", Name, TotalTime(), DeltaTime());
    }

    bool Fails = false;

private:
    std::string& runs;
};

/// Notes each run as "+@total" in the last pass of its frame and "-@total" in a pass before it.
class Marker final : public AEntitySystem {
public:
    Marker(IRunContext& context, std::string& runs) : AEntitySystem(context), runs(runs) {}
    void Run() override { runs += Format("{0}@{1} ", runContext.IsLastPassOfFrame() ? '+' : '-', TotalTime()); }

private:
    std::string& runs;
};

class Scheduling : public EcsTest {
protected:
    template <char Name>
    Ref<Probe<Name>> Add(float step = 0, int32_t tag = 1) {
        return scheduler.AddSystem(Make<Probe<Name>>(world.Scheduler, runs), step, tag);
    }
    // If Run throws, the exchange is skipped and the runs so far stay in the string, so a test
    // that expects a throw drains it itself.
    std::string Frame(float elapsed) {
        scheduler.Run(elapsed);
        return std::exchange(runs, "");
    }

    IEntitySystemScheduler& scheduler = world.Scheduler;
    std::string runs;
};

TEST_F(Scheduling, AFrameIsCutIntoAPassAtEveryFixedStepDueBeforeItsEnd) {
    Add<'v'>();
    Add<'f'>(0.25f);
    // The due times 0 and 0.25 lie before the end and get passes of their own; 0.5 is the end, so
    // f runs in the last pass.
    EXPECT_EQ(Frame(0.5f), "v@0+0 f@0+0.25 v@0.25+0.25 f@0.25+0.25 v@0.5+0.25 f@0.5+0.25 ");
    EXPECT_EQ(Frame(0.5f), "v@0.75+0.25 f@0.75+0.25 v@1+0.25 f@1+0.25 ") << "A step due at the end is the last pass's.";

    // Unpaused, the fixed step catches up alone at each time it missed: the other ran later and waits for a pass that
    // is not before its last run.
    scheduler.Pause<Probe<'f'>>(true);
    EXPECT_EQ(Frame(2), "v@3+2 ");
    scheduler.Pause<Probe<'f'>>(false);
    // f last ran at 1, so it catches up seven times, from 1.25 to 2.75, without v, which already
    // ran at 3. At 3 both run, v with delta 0.
    EXPECT_EQ(Frame(0.125f),
              "f@1.25+0.25 f@1.5+0.25 f@1.75+0.25 f@2+0.25 f@2.25+0.25 f@2.5+0.25 f@2.75+0.25 "
              "v@3+0 f@3+0.25 v@3.125+0.125 ");
    EXPECT_EQ(scheduler.TotalTime(), 3.125f);
}

TEST_F(Scheduling, OnlyAFramesLastPassAndARunOutOfSequenceAreTheLastOfTheirFrame) {
    Add<'f'>(0.25f);
    std::string lastPasses;
    const auto marker = Make<Marker>(world.Scheduler, lastPasses);
    scheduler.AddSystem(marker);
    Frame(0.6f);
    EXPECT_EQ(lastPasses, "-@0 -@0.25 -@0.5 +@0.6 ");
    Frame(0.4f);
    EXPECT_EQ(lastPasses, "-@0 -@0.25 -@0.5 +@0.6 -@0.75 +@1 ") << "A step due at the end is the last pass's.";

    lastPasses.clear();
    // Runs the marker with the total time left at 1.
    scheduler.RunTaggedOutOfSequence(0.1f, 1);
    EXPECT_EQ(lastPasses, "+@1 ");
}

TEST_F(Scheduling, AFrameWithNoFixedStepDueIsOnePass) {
    Add<'v'>();
    Add<'w'>();
    EXPECT_EQ(Frame(0.016f), "v@0.016+0.016 w@0.016+0.016 ");
    EXPECT_EQ(Frame(0), "v@0.016+0 w@0.016+0 ");
}

TEST_F(Scheduling, AFirstFrameRunsAPassAtZeroWhereAFixedStepIsDue) {
    Add<'v'>();
    Add<'f'>(0.2f);
    EXPECT_EQ(Frame(0.016f), "v@0+0 f@0+0.2 v@0.016+0.016 ");
    EXPECT_EQ(Frame(0), "v@0.016+0 ");
}

TEST_F(Scheduling, ASystemThatThrowsEndsItsPassAndStaysDue) {
    Add<'a'>();
    const auto failing = Add<'x'>();
    Add<'b'>();
    Add<'f'>(0.25f);
    failing->Fails = true;
    EXPECT_THROW(Frame(0.5f), ArgumentException);
    // The throw keeps b and f from running and leaves time at 0, so the next frame repeats the
    // pass at 0, starting with a again.
    EXPECT_EQ(std::exchange(runs, ""), "a@0+0 ");
    EXPECT_EQ(scheduler.TotalTime(), 0);

    failing->Fails = false;
    EXPECT_EQ(Frame(0.5f),
              "a@0+0 x@0+0 b@0+0 f@0+0.25 a@0.25+0.25 x@0.25+0.25 b@0.25+0.25 f@0.25+0.25 "
              "a@0.5+0.25 x@0.5+0.25 b@0.5+0.25 f@0.5+0.25 ");
}

TEST_F(Scheduling, PausingNeedsEveryTagBitAndAnOutOfSequenceRunAny) {
    Add<'a'>(0, 1);
    Add<'b'>(0, 7);
    Add<'c'>(0, 4);
    // 3 asks for bits 1 and 2, and only b's 7 has both.
    scheduler.PauseByTag(3);
    EXPECT_EQ(Frame(1), "a@1+1 c@1+1 ");

    // Sharing one bit is enough here: a (1) and b (7) run, b even though it is paused, and c (4)
    // does not.
    scheduler.RunTaggedOutOfSequence(0.5f, 3);
    EXPECT_EQ(std::exchange(runs, ""), "a@1+0.5 b@1+0.5 ");
    // Tag 0 asks for no bit, so it matches b as well and frees it. The delta of 2 for b counts
    // from time 0, because the run out of sequence did not count as its last run.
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
    // Adds Probe<'a'> to Probe<'j'>, ten separate types, since a type can be added only once. With
    // the paused z that makes eleven rows, one more than a record takes.
    [&]<char... I>(std::integer_sequence<char, I...>) {
        (Add<'a' + I>(), ...);
    }(std::make_integer_sequence<char, 10>());
    Frame(1);

    const Diagnostics::Capture report;
    scheduler.PrintPerformanceTable();
    const auto records = report.Messages(Diagnostics::Severity::Info);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::ranges::count(records[0], '\n'), 11);
    // z was added first but never ran, so its row comes last, and zero time over zero runs gives
    // NaN.
    EXPECT_THAT(records[1], testing::StartsWith("=== Continuation of performance report ===\nProbe"));
    EXPECT_THAT(records[1], testing::EndsWith(" - Runs 0 - Total Time ms 0 - avg ms NaN\n"));
}

class AnimateSystem final : public ACommonEntitySystem<Speed, Visual> {
public:
    // The base receives the predicate before Frozen is initialised, so it may call it only once
    // construction is over. A Stun keeps a single entity out, while Frozen stops the work for all
    // of them.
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
