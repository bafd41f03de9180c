// The texts over the battle: the wave announcements that stage data attaches to waves, shown for a few seconds with a
// countdown, and the banner that opens a wave.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/math/Vector.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Quorvel {
class ILocalizationComponentsManager;
class ITextsApi;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class IBattleSession;

/// One panel of announcements, with its text.
class MessagePanel final : public Behaviour {
public:
    static void Describe(TypeBuilder<MessagePanel> type);

    Ref<Label> TextDescription;
};

class AnnouncementWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<AnnouncementWidget> type);

    /// Hides the current panel; the time left runs on.
    void Clear();
    // Each only chooses the panel that the next ShowAnnouncement uses.
    void ShowBigWave() { currentPanel = bigWavePanel; }
    void ShowBossWave() { currentPanel = eliteWavePanel; }
    void ShowEliteWave() { currentPanel = eliteWavePanel; }
    void ShowGoldRushWave() { currentPanel = bigWavePanel; }
    void ShowObjectiveWave() { currentPanel = bigWavePanel; }
    void CustomAnnouncement() { currentPanel = bigWavePanel; }
    void GenericAnnouncement() { currentPanel = bigWavePanel; }
    void ObjectiveGuardianAnnouncement() { currentPanel = objectiveGuardianWavePanel; }
    void ShowDefaultWave(const Ref<AAnnouncement>&) { currentPanel = bigWavePanel; }

    /// Shows the text on the chosen panel for the full duration.
    void ShowAnnouncement(const Ref<AAnnouncement>& announcement);
    /// Writes, while the battle loads, the texts that a showing of each of these keys counts down through, each second
    /// that it can show: the showings then set kept texts, where each second's text was looked up, filled in and
    /// preprocessed in its frame. They hold while the language stays the one they were written in.
    void PrepareCountdowns(const std::vector<std::string>& keys);
    void ActivateWidget(bool active);
    /// A paused session holds the countdown.
    void ConnectBattleSession(Ref<IBattleSession> session) { battleSession = std::move(session); }

    bool animate() const { return remainingDuration > 0; }
    const Ref<MessagePanel>& CurrentPanel() const { return currentPanel; }

private:
    /// The countdown's text of a key at one value of its timer, as the panel's label shows it.
    struct PreparedText {
        std::string Key;
        std::string Timer;
        LocalizedText Text;
    };

    void OnUpdate() override;
    void WriteText(std::string_view timer);
    const PreparedText* FindPrepared(std::string_view key, std::string_view timer) const;

    Ref<MessagePanel> bigWavePanel;
    Ref<MessagePanel> eliteWavePanel;
    Ref<MessagePanel> objectiveGuardianWavePanel;
    float durationVisibility = 3;

    float remainingDuration = 0;
    int32_t lastDisplayedSeconds = 0;
    Ref<MessagePanel> currentPanel;
    Ref<AAnnouncement> currentAnnouncement;
    Ref<ITextsApi> textApi;
    Ref<ILocalizationComponentsManager> localizationManager;
    Ref<IBattleSession> battleSession;
    std::vector<PreparedText> preparedTexts;
    int64_t preparedLanguage = 0;
};

enum class WaveMessageType {
    NormalWaveStarted,
    BossFightStarted,
    WaveFinished,
    BossKilled,
    FinishThem,
    ObjectiveWaveStarted
};
ENUM_NAMES(WaveMessageType, NormalWaveStarted, BossFightStarted, WaveFinished, BossKilled, FinishThem,
           ObjectiveWaveStarted);

/// The banner that opens a wave. The battle view shows it.
class StageWaveMessage final : public Behaviour {
public:
    using MessageType = WaveMessageType;

    struct MessageView : SerializableObject {
        static void Describe(TypeBuilder<MessageView> type);

        MessageType Type = MessageType::NormalWaveStarted;
        Ref<SceneObject> Container;
        Ref<Label> OptionalLabel;
    };

    static void Describe(TypeBuilder<StageWaveMessage> type);

    /// Plays the banner of that type, with the text when one is given, after the delay in game time. A type without
    /// a view is an error.
    Task<> Show(MessageType type, std::optional<std::string> text = std::nullopt, float delay = 0);
    void Hide();

private:
    void OnCreated() override;

    std::vector<Ref<MessageView>> messageViews;
    Ref<Transform> root;
    Vector3 rootDefaultPosition;
};

}  // namespace Tarnwick
