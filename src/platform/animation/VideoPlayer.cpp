/*
 * Plays a clip by instantiating its template under the player and switching that copy on; updates
 * add unscaled frame time until the clip's length is reached. The copy outlives the end of a pass,
 * while stopping, disabling or changing the clip destroys it.
 */
#include "platform/animation/VideoPlayer.h"

#include "platform/assets/Assets.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void VideoClip::Describe(TypeBuilder<VideoClip> type) {
    type.Base<Asset>().Fields(FIELD(Template).Required(), FIELD(Length));
}

void VideoPlayer::Describe(TypeBuilder<VideoPlayer> type) {
    type.Base<Behaviour>().Fields(FIELD(clip), FIELD(Looping), FIELD(PlayOnEnable));
}

void VideoPlayer::SetClip(const Ref<VideoClip>& value) {
    Stop();
    clip = value;
}

void VideoPlayer::SetAddress(std::string_view address) {
    SetClip(Assets::Load<VideoClip>(std::filesystem::path(address).stem().string()));
}

void VideoPlayer::Prepare() {
    if (film || !clip) return;
    film = Instantiate(clip->Template, GetTransform());
    film->SetActive(false);
}

void VideoPlayer::Play() {
    Prepare();
    if (!film || playing) return;
    playing = true;
    time = 0;
    film->SetActive(false);  // Its animators start over.
    film->SetActive(true);
}

void VideoPlayer::Stop() {
    playing = false;
    Destroy(std::exchange(film, nullptr));
}

void VideoPlayer::OnEnabled() {
    if (PlayOnEnable) Play();
}

void VideoPlayer::OnUpdate() {
    if (!playing || (time += FrameTime::UnscaledDelta()) < clip->Length) return;
    // Cleared first, since Play returns early while this is set. Ended comes after the restart, so
    // a handler that calls Stop also ends the new pass.
    playing = false;
    if (Looping) Play();
    Ended(Ref(this));
}

}  // namespace Quorvel
