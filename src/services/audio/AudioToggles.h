// Toggles that switch music and sounds on and off without code.
#pragma once

#include "platform/toolkit/Controls.h"

namespace Quorvel {

class IAAudioPlayer;
class IAudioManager;

enum class AudioControlType : int32_t { Both, Music, Sfx };
ENUM_NAMES(AudioControlType, Both, Music, Sfx);

class AudioToggle final : public Behaviour {
public:
    static void Describe(TypeBuilder<AudioToggle> type);

    void OnAudioStateChanged(bool on);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    std::vector<Ref<IAAudioPlayer>> ControlledPlayers(const IAudioManager& audio) const;

    Ref<Toggle> toggle;
    AudioControlType controlType = AudioControlType::Both;
};

/// Hides an image, such as the stroke through a loudspeaker, while a toggle is on.
class ToggleImageDeactivator final : public Behaviour {
public:
    static void Describe(TypeBuilder<ToggleImageDeactivator> type);

    void SetDeactivated(bool deactivated) { image->SetEnabled(!deactivated); }

private:
    void OnCreated() override { toggle->ValueChanged.Add(this, &ToggleImageDeactivator::SetDeactivated); }
    void OnEnabled() override { SetDeactivated(toggle->IsOn()); }

    Ref<Toggle> toggle;
    Ref<Image> image;
};

}  // namespace Quorvel
