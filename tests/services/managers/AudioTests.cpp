/*
 * Plays songs and sounds through the audio manager in a running scene and judges them mostly by
 * the scene's own audio sources: which clip is set, whether it plays and how loud. Time moves by
 * steps, so a fade can be checked halfway. Saved settings are checked by pausing the frame loop,
 * which writes them to the preferences. The triggers and switches are built from scene text and
 * reach the same two sources, except a spatial sound, which has its own.
 */
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioToggles.h"
#include "services/audio/Triggers.h"
#include "services/settings/SettingsComponents.h"
#include "support/app_services/AppServices.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

class Audio : public InterfaceTest {
protected:
    // The object's name has to be usable as a key in the scene text, and clips is a list in the
    // same notation.
    static Ref<Playlist> NewPlaylist(const std::string& name, const std::string& clips) {
        return Spawn(name + ": {Playlist: {clips: " + clips + "}}")->GetComponent<Playlist>();
    }
    static Ref<AudioSource> Source(const char* name) { return SceneObject::Find(name)->GetComponent<AudioSource>(); }

    // Members are built in the order they are declared, so the services come before the lookups,
    // and audio before the player read from it.
    AppServices services;
    Ref<IAudioManager> audio = CommonLocator::Get<IAudioManager>();
    Ref<IMusicPlayer> player = audio->MusicPlayer();
    Ref<AudioSource> music = Source("MusicPlayer");
    Ref<AudioSource> sounds = Source("SfxPlayer");
    // The clip's own volume of 0.5 is the level the tests expect at the end of its fade,
    // multiplied by the player's volume.
    Ref<Playlist> march = NewPlaylist("March", "[{AudioClip: GraveyardMarch, Volume: 0.5}]");
};

TEST_F(Audio, SongsFollowOneAnotherAndStartOver) {
    player->Play(
        NewPlaylist("Short", "[{AudioClip: Explosion, UseFade: false}, {AudioClip: LevelUp, UseFade: false}]"));
    // The list holds two songs, so the third entry proves that it starts over.
    for (const auto song : {"Explosion", "LevelUp", "Explosion"})
        EXPECT_TRUE(StepUntil([&] { return music->IsPlaying() && music->Clip->GetKey() == song; })) << song;
}

TEST_F(Audio, ASongFadesInOnceAndTheNextIsHeardAfterTheFadeOut) {
    player->Play(march);
    // Playing the list that is already on must not begin the fade again or stack a second one on
    // it.
    player->Play(march);
    StepSeconds(0.5f);
    // Half of the clip's 0.5 after half a second, so the fade in takes about one second.
    EXPECT_NEAR(music->GetVolume(), 0.25f, 0.02f);
    StepSeconds(1);
    EXPECT_EQ(music->GetVolume(), 0.5f);

    player->Play(NewPlaylist("Abrupt", "[{AudioClip: LevelUp, UseFade: false}]"));
    // The clip changes once the old song has faded out. The new one has no fade and no volume of
    // its own, so it must be at 1 in that same moment.
    ASSERT_TRUE(StepUntil([&] { return music->Clip->GetKey() == "LevelUp"; }));
    EXPECT_EQ(music->GetVolume(), 1);
}

TEST_F(Audio, StoppedMusicStaysStoppedUnlessItIsPlayedAgain) {
    player->Play(march);
    StepSeconds(1.5f);
    player->Stop();
    StepSeconds(0.5f);
    // Played again half a second after the stop, the song must come back to full level and not be
    // silenced later by that stop.
    player->Play(march);
    StepSeconds(2);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetVolume(), 0.5f);

    player->Stop(true, 0.2f);
    // Long enough to show that nothing starts the list again after the stop.
    StepSeconds(3);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(Audio, APauseInAFadeSavesThePlayersOwnSettings) {
    player->SetVolume(0.8f);
    audio->SfxPlayer()->SetEnabled(false);
    player->Play(march);
    // Two steps leave the fade hardly begun, so the source is far quieter than the setting.
    Step(2);
    FrameLoop::SetPaused(true);
    // The player's setting is saved, not the level the fade had reached.
    EXPECT_EQ(Preferences::GetFloat(AudioConstants::MUSIC_KEY), 0.8f);
    FrameLoop::SetPaused(false);
    StepSeconds(1.5f);
    // The player's 0.8 times the clip's 0.5.
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.4f);

    // A second manager stands for the next start of the game: it has just the saved preferences to
    // go by.
    const auto next = NewComponent<AudioManager>();
    next->Initialize();
    EXPECT_EQ(next->MusicPlayer()->GetVolume(), 0.8f);
    EXPECT_FALSE(next->SfxPlayer()->IsEnabled());
}

TEST_F(Audio, TheSettingsSwitchesMuteAndRestoreFullVolumeOnTheirOwnScale) {
    RegisterSettingsComponents();
    player->SetVolume(0.4f);
    const auto row = Spawn(
        "Row: {AudioSettingsComponent: {musicToggle: Music, soundsToggle: Sounds}, /Music: {Toggle: {}}, "
        "/Sounds: {Toggle: {}}}");
    const auto settings = row->GetComponent<AudioSettingsComponent>();
    settings->InitializeComponent({});
    const auto musicSwitch = SceneObject::Find("Music")->GetComponent<Toggle>();
    // The switch starts on because the player is enabled with a volume above 0.
    EXPECT_TRUE(musicSwitch->IsOn());

    musicSwitch->SetOn(false);
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_EQ(player->GetVolume(), 0);
    // Un-muting gives the whole of the player's range, which runs from 0 to 1.
    musicSwitch->SetOn(true);
    EXPECT_TRUE(player->IsEnabled());
    // The 0.4 from before the mute isn't brought back.
    EXPECT_EQ(player->GetVolume(), 1);
    FrameLoop::SetPaused(true);
    EXPECT_EQ(Preferences::GetFloat(AudioConstants::MUSIC_KEY), 1);
    FrameLoop::SetPaused(false);
}

TEST_F(Audio, TriggersFireAtTheirMomentAndButtonsSound) {
    // Neither trigger may sound as it is spawned: the first waits for PerformTrigger, and the
    // second has no sound to choose from.
    const auto manual = Spawn("Manual: {SfxTrigger: Coin, SfxRandomTrigger: {audioTriggerType: Enable}}");
    EXPECT_FALSE(sounds->IsPlaying());
    manual->SendMessage("PerformTrigger");
    EXPECT_TRUE(sounds->IsPlaying());

    // Silences the shared source, so that the next check can be met only by a sound from the tap.
    sounds->Stop();
    ShowYaml("Mute(Toggle): {AudioToggle: {toggle: .}}");
    EXPECT_TRUE(canvas->FindInChildren<Toggle>()->IsOn());
    TapAt(canvas->FindInChildren<Toggle>()->GetTransform()->GetPosition().XY());
    EXPECT_TRUE(sounds->IsPlaying());
    EXPECT_FALSE(player->IsEnabled());

    const auto spatial = Spawn("Bell: {SfxTrigger: {sfxSetting: Coin, spatial: true, audioTriggerType: Enable}}");
    // The tap has switched the audio off, so the bell's own source does start but is muted.
    EXPECT_TRUE(spatial->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(spatial->GetComponent<AudioSource>()->Mute);
}

// A tap plays the control's clip as the content holds it: a change of the content, after which the assets are made
// anew, gives the next tap the new clip.
TEST_F(Audio, AButtonPlaysItsClipAsTheContentHoldsIt) {
    ShowYaml("Go: {size: 200, Button: {Sound: Coin}}");
    const Vector2 at = canvas->FindInChildren<Button>()->GetTransform()->GetPosition().XY();
    TapAt(at);
    const auto before = Assets::Load<AudioClip>("Coin");
    // Compares with the loaded asset itself and not with its key, since the key is the same before
    // and after the content changes.
    EXPECT_TRUE(sounds->IsPlaying(before));
    sounds->Stop();
    TapAt(at);
    EXPECT_TRUE(sounds->IsPlaying(before));

    sounds->Stop();
    // The added file has nothing to do with the clip. Any change of the content makes Load return
    // a new object, which the assertion below confirms.
    Content::AddFile("notes/changed.yaml", "");
    const auto after = Assets::Load<AudioClip>("Coin");
    ASSERT_NE(after, before);
    TapAt(at);
    EXPECT_TRUE(sounds->IsPlaying(after));
    EXPECT_FALSE(sounds->IsPlaying(before));
    Content::RemoveAddedFiles();
}

TEST_F(Audio, OnlyADynamicTriggerTakesAnotherSound) {
    const auto dynamic = Spawn("Dynamic: {SfxTrigger: {dynamic: true}}")->GetComponent<SfxTrigger>();
    Await(dynamic->SetSound("Coin"));
    dynamic->PerformTrigger();
    EXPECT_TRUE(sounds->IsPlaying());

    // Both calls end in reported errors, two in all, and Coin is no longer loaded in the dynamic
    // trigger afterwards.
    Await(dynamic->SetSound(""));
    Await(NewComponent<SfxTrigger>()->SetSound("Coin"));
    EXPECT_FALSE(dynamic->IsSameAssetKeyLoaded("Coin"));
    EXPECT_EQ(TakeErrors().size(), 2u);
}

}  // namespace
}  // namespace Quorvel
