// A stepped world for the engine layer: the scene-bound singletons start afresh, and the framework is reset after.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/threading/Dispatcher.h"
#include "support/framework/FrameworkTest.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {

class EngineFixture : public SceneFixture {
protected:
    EngineFixture() {
        ResetFramework();
        RuntimeDispatcher::Forget();
    }
    ~EngineFixture() override {
        ResetFramework();
        RuntimeDispatcher::Forget();
    }

    /// Steps frames in real time, for work that other threads do; false when the time ran out first.
    static bool StepWhileWaiting(const std::function<bool()>& condition, double realSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return true;
    }
};

}  // namespace Quorvel
