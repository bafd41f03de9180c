// Short vibrations that the player can switch off. The manager is one of the root's; without it the components do
// nothing.
#pragma once

#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Enum.h"

namespace Quorvel {

enum class VibrationType : int32_t { Pop, Peek, Nope };
ENUM_NAMES(VibrationType, Pop, Peek, Nope);

namespace VibrationConstants {
inline constexpr std::string_view VIBRATION_KEY = "Settings_Vibrations";
}

class IVibrationManager : public virtual Object {
public:
    virtual void Vibrate(VibrationType type) = 0;
    virtual void Vibrate() = 0;
    virtual void SetEnabled(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
};

/// SetEnabled and IsEnabled are the player's switch, not the component's.
class VibrationManager final : public Behaviour, public IVibrationManager, public IManager {
public:
    static void Describe(TypeBuilder<VibrationManager> type);

    Task<> Initialize() override;
    void Vibrate(VibrationType type) override;
    void Vibrate() override;
    void SetEnabled(bool enable) override;
    bool IsEnabled() const override { return isEnabled; }

private:
    void OnCreated() override;

    bool isEnabled = true;
};

class VibrationTrigger final : public Behaviour {
public:
    static void Describe(TypeBuilder<VibrationTrigger> type);

    /// Also a message of this name.
    void Vibrate();
    bool OnMessage(std::string_view name, std::string_view argument) override;

private:
    void OnEnabled() override;

    VibrationType vibrationType = VibrationType::Pop;
    bool vibrateOnEnabled = false;
};

class VibrationToggle final : public Behaviour {
public:
    static void Describe(TypeBuilder<VibrationToggle> type);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnToggled(bool on);

    Ref<Toggle> toggle;
};

}  // namespace Quorvel
