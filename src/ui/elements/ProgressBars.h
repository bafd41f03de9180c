// Bars that show either their fill or a countdown, and a bar of pooled segments. None of them keeps time itself.
#pragma once

#include "data/assets/Poolable.h"
#include "platform/animation/Animator.h"
#include "platform/toolkit/Controls.h"
#include "runtime/DateTime.h"
#include "ui/elements/UIAddressableImage.h"

namespace Quorvel {

class TimerGroup : public Behaviour {
public:
    static void Describe(TypeBuilder<TimerGroup> type);

    Task<> SetTimerGroup(int32_t value, std::string iconKey);
    void UpdateTimer(std::string timeRemaining) { amount->SetText(std::move(timeRemaining)); }
    void Clear();

private:
    Ref<Label> amount;
    Ref<UIIconStrokeGroup> icon;
};

/// Shows either "amount / text", or an icon and a time.
class TimerGroupIcon : public Behaviour {
public:
    static void Describe(TypeBuilder<TimerGroupIcon> type);

    /// Does not change which of the two is shown.
    Task<> SetTimerGroup(int32_t amount, std::string iconKey, std::string text, std::string timeRemaining);
    void UpdateAmount(int32_t firstAmount, int32_t secondAmount);
    void UpdateTimer(std::string timeRemaining);
    void Clear();

    Ref<Label> Amount;
    Ref<UIIconStrokeGroup> Icon;
    Ref<Label> Text;
    Ref<Label> Time;

private:
    void ShowTimer(bool isTimer);

    Ref<Label> slash;
};

class AProgressBar : public Behaviour {
public:
    static void Describe(TypeBuilder<AProgressBar> type);

    /// "hh:mm", or "mm:ss" when the hours within the day are 0.
    static std::string FormatTime(TimeSpan time);

    /// 0 to 1.
    void ShowProgressLeft(float progressBarFill) { progressBar->SetValue(progressBarFill); }
    /// Shows the timer in place of the fill.
    void IsTimerActive(bool isTimerActive);

protected:
    virtual SceneObject* TimerObject() const = 0;

private:
    Ref<Slider> progressBar;
    Ref<Image> fill;
};

class ProgressBar : public AProgressBar {
public:
    static void Describe(TypeBuilder<ProgressBar> type);

    void ShowTimeLeft(TimeSpan timeRemaining) { timerGroup->UpdateTimer(FormatTime(timeRemaining)); }
    /// For the owner, when it puts the bar away.
    void OnDespawn() { timerGroup->Clear(); }

private:
    SceneObject* TimerObject() const override { return timerGroup->GetSceneObject(); }

    Ref<TimerGroup> timerGroup;
};

class ProgressBarIcon : public AProgressBar {
public:
    static void Describe(TypeBuilder<ProgressBarIcon> type);

    void ShowTimeLeft(TimeSpan timeRemaining) { ShowTimeLeft(FormatTime(timeRemaining)); }
    void ShowTimeLeft(std::string timeRemaining) { timerGroupIcon->UpdateTimer(std::move(timeRemaining)); }
    void ShowAmountLeft(int32_t first, int32_t second) { timerGroupIcon->UpdateAmount(first, second); }
    /// For the owner, when it puts the bar away.
    void OnDespawn() { timerGroupIcon->Clear(); }

private:
    SceneObject* TimerObject() const override { return timerGroupIcon->GetSceneObject(); }

    Ref<TimerGroupIcon> timerGroupIcon;
};

class Segment : public Poolable {
public:
    static void Describe(TypeBuilder<Segment> type);

    void SetupSegment(bool isSegmentActive, bool isSeparatorActive);
    void SetColor(Color color) { image->SetColor(color); }

private:
    Ref<Animator> animator;
    Ref<Image> image;
};

/// Has the segments 0 to `segmentAmount`.
class ProgressBarSegment : public Behaviour {
public:
    static void Describe(TypeBuilder<ProgressBarSegment> type);

    static constexpr const char* SegmentPoolable = "segment_poolable";

    /// Filled up to and including `currentSegment`.
    Task<> Setup(int16_t segmentAmount, int32_t currentSegment);
    /// Filled below `currentSegment`, with separators; at 0 only the first segment is left.
    Task<> SetupWearOut(int16_t segmentAmount, int32_t currentSegment);
    void Clear();

private:
    Task<Ref<Segment>> AddSegment();

    std::vector<Ref<Segment>> wearSegments;
    Color segmentsColor = Color::White;
    Ref<Transform> container;
};

}  // namespace Quorvel
