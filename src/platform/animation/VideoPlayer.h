// Films are animated templates: playing one shows a copy of it under the player for its length, in real time.
#pragma once

#include "platform/assets/Asset.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Event.h"

namespace Quorvel {

class VideoClip final : public Asset {
public:
    static void Describe(TypeBuilder<VideoClip> type);

    Ref<SceneObject> Template;
    /// Seconds.
    float Length = 5;
};

class VideoPlayer final : public Behaviour {
public:
    static void Describe(TypeBuilder<VideoPlayer> type);

    const Ref<VideoClip>& GetClip() const { return clip; }
    /// Stops what was playing.
    void SetClip(const Ref<VideoClip>& value);
    /// Nothing is streamed: the last part of the address, without its extension, is the key of a clip.
    void SetAddress(std::string_view address);

    /// Ready at once when there is a clip.
    void Prepare();
    bool IsPrepared() const { return static_cast<bool>(film); }
    /// Prepares if need be. Does nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

    bool Looping = false;
    bool PlayOnEnable = false;
    /// At the end of each pass. The last frame stays until Stop.
    Event<Ref<VideoPlayer>> Ended;

protected:
    void OnEnabled() override;
    void OnDisabled() override { Stop(); }
    void OnUpdate() override;

private:
    Ref<VideoClip> clip;
    Ref<SceneObject> film;
    float time = 0;
    bool playing = false;
};

}  // namespace Quorvel
