// Passes the phone's own lifecycle notices to the application and to the root's callbacks: the app goes to the
// background, comes back, or exits. The phone calls in on its own threads, so the callbacks must be safe on any thread.
#pragma once

#include <functional>
#include <string>

#include "engine/native/Native.h"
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
    class AndroidCallback final : public AppLifecycleCallback {
    public:
        AndroidCallback(std::function<void()> suspend, std::function<void()> resume,
                        std::function<void(const std::string&)> exit);

        void OnSuspend() override;
        void OnResume() override;
        void OnExit(const std::string& message) override;

    private:
        const std::function<void()> suspend;
        const std::function<void()> resume;
        const std::function<void(const std::string&)> exit;
    };

private:
    std::string analyticsUrl;
};

}  // namespace Tarnwick
