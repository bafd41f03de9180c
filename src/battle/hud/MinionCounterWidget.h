// One slot of the HUD's row of unit counters: a minion kind with its count of minions alive and owned and, when the
// last one is down, a radial timer until it returns; or a hex with its radial cooldown. The HUD tells it everything.
#pragma once

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

using namespace Quorvel;

class RadialImageSlider;

class MinionCounterWidget final : public Behaviour {
public:
    enum class VisualType { Health, Hex, Horde };

    static void Describe(TypeBuilder<MinionCounterWidget> type);

    /// False, and the slot hidden, for an empty icon key.
    bool InitFromMinion(std::string iconKey, int64_t minionId, int32_t owned);
    bool InitFromHex(std::string iconKey, int64_t hexId);
    void Add(int32_t extra);
    /// One minion down, or a hex's cooldown begins; `duration` is the timer's full length in seconds.
    void Knockout(float duration);
    void Resurrect();
    /// The time left, in seconds; it never moves up while a timer is shown.
    void UpdateTimer(float duration);
    void SetTimerActive(bool active);
    void UpdateIcon(std::string iconKey);

    int64_t MinionId = 0;
    int64_t HexId = 0;
    bool Paused = false;

    int32_t Count() const { return count; }
    int32_t MaxCount() const { return maxCount; }
    VisualType CurrentVisual() const { return currentVisual; }
    bool IsCountingDown() const { return keepUpdatingSlider; }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    void UpdateCount();
    void PrepareVisual(VisualType type);
    void ShowCounter(bool visible);
    void Shine();

    Ref<UIAddressableImage> image;
    Ref<Label> counter;
    Ref<Label> timer;
    Ref<RadialImageSlider> timerSlider;
    Ref<CanvasGroup> flash;
    float flashIn = 0.25f;   // Seconds.
    float flashOut = 0.25f;  // Seconds.
    int32_t count = 0;
    int32_t maxCount = 0;
    float maxDuration = 0;
    float lastDuration = 0;
    VisualType currentVisual = VisualType::Horde;
    float currentDuration = 0;
    bool keepUpdatingSlider = false;
    TaskQueue imageSettingQueue;
    int32_t lastDisplayedSecond = -1;
};

}  // namespace Tarnwick
