// Passes the phone's own lifecycle notices to the application and to the root's callbacks: the app goes to the
// background, comes back, or exits. The phone calls in on its own threads, so the callbacks must be safe on any thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/services/JavaBridge.h"

namespace Tarnwick {

using namespace Quorvel;

class NativeAppLifecycleManager final {
public:
    NativeAppLifecycleManager();

    /// Hands the phone's activity a callback object. A failing call is passed on.
    void Attach(std::function<void()> suspend, std::function<void()> resume,
                std::function<void(const std::string&)> exit);

    /// What the phone calls. The application is suspended a second after the notice, unless it resumes first.
    class AndroidCallback final : public Platform::JavaProxy {
    public:
        AndroidCallback(std::function<void()> suspend, std::function<void()> resume,
                        std::function<void(const std::string&)> exit);

        Platform::JavaValue Invoke(const std::string& method, const std::vector<Platform::JavaValue>& args) override;
        void OnSuspend();
        void OnResume();
        void OnExit(const std::string& message);

        int64_t Generation() const { return generation.load(); }

        static constexpr int SuspendDelayMs = 1000;

    private:
        const std::function<void()> suspend;
        const std::function<void()> resume;
        const std::function<void(const std::string&)> exit;
        /// Each notice starts a new one; a suspend that finds it changed was overtaken by a resume.
        std::atomic<int64_t> generation = 0;
    };

private:
    std::string analyticsUrl;
};

}  // namespace Tarnwick
