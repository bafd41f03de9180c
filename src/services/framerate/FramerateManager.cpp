#include "services/framerate/FramerateManager.h"

#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

namespace {

constexpr std::string_view SmoothKey = "fps_smooth_setting";
constexpr std::string_view LowKey = "fps_low_setting";
constexpr int32_t DefaultFramerate = 60;
constexpr int32_t BaseFramerate = 120;

}  // namespace

void FramerateManager::Describe(TypeBuilder<FramerateManager> type) {
    type.Base<Behaviour>();
}

Task<> FramerateManager::Initialize() {
    CommonLocator::Register<IFramerateManager>(this);
    if (Preferences::Has(SmoothKey) && Preferences::Has(LowKey)) {
        smoothFramerate = Preferences::GetInt(SmoothKey);
        lowFramerate = Preferences::GetInt(LowKey);
        Apply();
    } else {
        SetFramerate(DefaultFramerate, DefaultFramerate);
    }
    return CompletedTask();
}

void FramerateManager::RequestSmoothMode(const Object* source) {
    smoothSources.insert(source);
    Apply();
}

void FramerateManager::ReleaseSmoothMode(const Object* source) {
    smoothSources.erase(source);
    Apply();
}

void FramerateManager::SetLimitingEnabled(bool value) {
    isLimitingEnabled = value;
    if (value) return;
    smoothFramerate = BaseFramerate;
    lowFramerate = BaseFramerate;
}

void FramerateManager::SetFramerate(int32_t smooth, int32_t low) {
    smoothFramerate = smooth;
    lowFramerate = low;
    Apply();
    Preferences::SetInt(LowKey, low);
    Preferences::SetInt(SmoothKey, smooth);
    Preferences::Save();
}

void FramerateManager::Apply() const {
    FrameTime::SetTargetFrameRate(smoothSources.empty() ? lowFramerate : smoothFramerate);
}

}  // namespace Quorvel
