/*
 * Tests the debug benchmark tools: the timed placing of units, the levels of detail that switch by
 * distance, and the toggle that switches objects by name. The fixture registers its own asset
 * manager and time tracker in the locator and gives the placer one key that can be made and one
 * that cannot. A placement takes frames, since the location of a key comes a frame late, so the
 * tests hold its task while it runs or await it to the end.
 */
#include <gtest/gtest.h>

#include "data/assets/IAssetManager.h"
#include "debug/benchmark/Benchmark.h"
#include "debug/benchmark/Module.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Waits.h"
#include "services/performance/PerformanceTracker.h"
#include "support/app_services/AppServices.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

/// Makes a bare object for each known key, a frame after it is asked, as a slow disk would.
class SlowAssets final : public IAssetManager {
public:
    void ReleaseAsset(const Ref<Object>&) override {}
    bool ReleaseInstance(const Ref<SceneObject>& instance) override {
        Destroy(instance);
        return true;
    }
    // Every key but "Imp" ends in a null location, and both answers come after the wait, so a
    // placement of "Missing" fails once it is already running.
    Task<Ref<ResourceLocation>> GetIResourceLocationByAssetProviderID(std::string key) override {
        co_await NextFrame();
        co_return key == "Imp" ? Make<ResourceLocation>(key) : nullptr;
    }
    void ReleaseResourceLocationByKey(const std::string&) override {}
    Task<> LoadCatalog(std::string) override { return CompletedTask(); }
    Task<> UpdateCatalog() override { return CompletedTask(); }

protected:
    Task<Ref<Object>> Load(AssetKind, std::string) override { co_return nullptr; }
    Instance Create(Ref<ResourceLocation> location, Placement placement) override {
        // A null location gives a null instance and no exception, so the ArgumentException that
        // the tests expect does not come from here.
        if (!location) co_return nullptr;
        co_return SceneObject::Create(location->PrimaryKey, placement.Parent);
    }
};

class TrackerWithBlocks final : public IPerformanceTrackerManager {
public:
    Ref<IFpsTrackingModule> FpsModule() const override { return nullptr; }
    Ref<IExecutionTimeTrackingModule> ExecutionModule() const override { return execution; }
    Ref<IMemoryTrackingModule> MemoryModule() const override { return nullptr; }

    Ref<ExecutionTimeTrackingModule> execution =
        SceneObject::Create("Tracker")->AddComponent<ExecutionTimeTrackingModule>();
};

class BenchmarkTest : public InterfaceTest {
protected:
    BenchmarkTest() {
        RegisterBenchmark();
        CommonLocator::Register<IAssetManager>(Make<SlowAssets>());
        CommonLocator::Register<IPerformanceTrackerManager>(tracker);
        placer = NewComponent<ObjectPlacer>();
        placer->units = {"Imp", "Missing"};
        placer->objectContainer = SceneObject::Create("Placed")->GetTransform();
    }

    AppServices services;
    Ref<TrackerWithBlocks> tracker = Make<TrackerWithBlocks>();
    Ref<ObjectPlacer> placer;
};

TEST_F(BenchmarkTest, APlacementAskedForWhileOneRunsIsDroppedAndTheTimeIsOfOnePlacement) {
    // Load runs up to its first wait and returns, so the first task is still placing when the
    // second is asked. Had both run to the end, more than one placement would be timed under the
    // same block name.
    const Task<> first = placer->Load(0, 5);
    const Task<> second = placer->Load(0, 5);
    EXPECT_TRUE(second.IsCompleted()) << "Dropped at once.";
    Await(first);
    EXPECT_EQ(placer->PlacedCount(), 5U);
    EXPECT_EQ(placer->objectContainer->GetChildCount(), 5);
    EXPECT_TRUE(tracker->execution->LastDuration(ObjectPlacer::BlockName("Imp")));
    EXPECT_TRUE(TakeErrors().empty()) << "No block was opened twice.";

    Await(placer->Load(0, 0));
    EXPECT_EQ(placer->PlacedCount(), 0U) << "A count of 0 clears and places nothing.";
}

TEST_F(BenchmarkTest, AFailedPlacementClosesItsTimeBlock) {
    placer->units = {"Missing"};
    EXPECT_THROW(Await(placer->Load(0, 2)), ArgumentException);
    EXPECT_FALSE(placer->IsPlacing());
    // A block left open by the first failure would be reported when the second run opened the same
    // name. That the second throws as well shows that it really ran and was not dropped.
    EXPECT_THROW(Await(placer->Load(0, 2)), ArgumentException);
    EXPECT_TRUE(TakeErrors().empty()) << "The block of the first was closed, so the second could open it again.";
}

TEST_F(BenchmarkTest, TheLevelsOfDetailSwitchByTheirBandsOnlyWhenTheDistanceMoves) {
    const auto lodRegister = LodRegister::Instance();
    const auto lod = [&](const char* name, float min, float max) {
        const auto made = NewComponent<CustomLod>();
        made->lodName = name;
        made->lodDistanceMin = min;
        made->lodDistanceMax = max;
        lodRegister->Register(made);
        return made;
    };
    const auto near = lod("Near", 0, 0.2f);
    const auto middle = lod("Middle", 0.2f, 0.5f);
    // Both ends lie 0.005 from those of the middle band, 0.205 against 0.2 and 0.495 against 0.5,
    // so the twin joins that band and adds none.
    const auto twin = lod("Twin", 0.205f, 0.495f);
    EXPECT_EQ(lodRegister->BandCount(), 2U) << "Bands within 0.01 of each other are one.";
    EXPECT_TRUE(near->IsActive());
    EXPECT_FALSE(middle->IsActive());

    struct Case {
        float set, distance;
        bool near, middle;
    };
    // The rows run in order and build on each other. 0.5 is the end of the middle band and still
    // inside it; 0.5005 moves by just 0.0005, so the middle stays on although the distance reads
    // 0.5005. 1.3 is held to 1, past both bands, and -0.2 to 0. At 0.2 the two bands touch and
    // both are on.
    for (const Case& step : {Case{0.5f, 0.5f, false, true}, Case{0.5005f, 0.5005f, false, true},
                             Case{1.3f, 1, false, false}, Case{-0.2f, 0, true, false}, Case{0.2f, 0.2f, true, true}}) {
        lodRegister->SetDistance(step.set);
        lodRegister->Apply();
        EXPECT_EQ(lodRegister->Distance(), step.distance);
        EXPECT_EQ(near->IsActive(), step.near) << step.set;
        EXPECT_EQ(middle->IsActive(), step.middle) << step.set;
        EXPECT_EQ(twin->IsActive(), middle->IsActive()) << "One band switches together.";
    }
    // 0.2 to 0.2005 moves by less than 0.001: nothing is switched, although the middle band ends at 0.2.
    near->GetSceneObject()->SetActive(false);
    lodRegister->SetDistance(0.2005f);
    lodRegister->Apply();
    EXPECT_FALSE(near->IsActive());
}

TEST_F(BenchmarkTest, AToggleSwitchesEveryObjectOfItsNameNestedOrInactive) {
    const auto container = SceneObject::Create("Props");
    const auto outer = SceneObject::Create("Trees", container->GetTransform());
    const auto inner = SceneObject::Create("Trees", outer->GetTransform());
    const auto other = SceneObject::Create("Rocks", container->GetTransform());
    inner->SetActive(false);
    const auto toggle = NewComponent<ObjectToggle>();
    toggle->objectContainer = container->GetTransform();
    toggle->objectName = "Trees";
    toggle->SetActive(false);
    EXPECT_FALSE(outer->IsActiveSelf());
    EXPECT_TRUE(other->IsActiveSelf());
    // The flags read below are the objects' own, so the inner one, now under an inactive parent,
    // has to be found by the search and switched itself; switching the outer one would not change
    // it.
    toggle->SetActive(true);
    EXPECT_TRUE(outer->IsActiveSelf());
    EXPECT_TRUE(inner->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
