// An empty world on a stepped clock, with assets and input registered and a temporary data folder. A test that logs an
// error fails, unless it takes the error with TakeErrors. Register the modules under test in the fixture's constructor.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Diagnostics.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

/// The world alone, for benchmarks and for fixtures that have another base.
class SteppedWorld {
public:
    explicit SteppedWorld(uint64_t seed = 1);
    ~SteppedWorld();

    static void Step(int frames = 1);
    /// Unscaled seconds, to the nearest step.
    static void StepSeconds(float seconds);
    /// False when the time ran out first.
    static bool StepUntil(const std::function<bool()>& condition, float maxSeconds = 10);

    /// Steps until the task ends, and gives its result or throws its error.
    template <class T>
    static T Await(Task<T> task, float maxSeconds = 10) {
        if (!StepUntil([&] { return task.IsCompleted(); }, maxSeconds)) throw TimeoutException("The task did not end.");
        return task.Result();
    }

    /// Adds the templates, which hide those of the same names in content/, until the world ends.
    static void AddTemplates(std::string yaml);
    /// Adds the templates and instantiates the first.
    static Ref<SceneObject> Spawn(std::string yaml, const Ref<Transform>& parent = nullptr);

    /// A new object with one component.
    template <class T>
    static Ref<T> NewComponent(const Ref<Transform>& parent = nullptr) {
        return SceneObject::Create("Object", parent)->AddComponent<T>();
    }

private:
    SteppedRun run;
};

class SceneFixture : public testing::Test, protected SteppedWorld {
protected:
    ~SceneFixture() override;

    /// The errors logged since the last call.
    std::vector<std::string> TakeErrors();

    Diagnostics::Capture diagnostics;

private:
    size_t errorsTaken = 0;
};

}  // namespace Quorvel
