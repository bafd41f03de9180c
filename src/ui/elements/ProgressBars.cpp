/*
 * Shows countdowns, amounts and segments from values that the caller passes in. A bar switches
 * between fill and timer through TimerObject, which each concrete bar overrides with its own timer
 * group, and turns a time into text with FormatTime before handing it on. The segmented bar takes
 * its segments from a pool and keeps them in wearSegments until Clear gives them back.
 */
#include "ui/elements/ProgressBars.h"

#include <algorithm>

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void TimerGroup::Describe(TypeBuilder<TimerGroup> type) {
    type.Base<Behaviour>().Fields(FIELD(amount), FIELD(icon));
}

Task<> TimerGroup::SetTimerGroup(int32_t value, std::string iconKey) {
    amount->SetText(std::to_string(value));
    return icon->LoadIconStrokeImage(std::move(iconKey));
}

void TimerGroup::Clear() {
    icon->Clear();
    amount->SetText("");
}

void TimerGroupIcon::Describe(TypeBuilder<TimerGroupIcon> type) {
    type.Base<Behaviour>().Fields(FIELD(Amount), FIELD(slash), FIELD(Icon), FIELD(Text), FIELD(Time));
}

Task<> TimerGroupIcon::SetTimerGroup(int32_t amount, std::string iconKey, std::string text, std::string timeRemaining) {
    Amount->SetText(std::to_string(amount));
    Text->SetText(std::move(text));
    Time->SetText(std::move(timeRemaining));
    return Icon->LoadIconStrokeImage(std::move(iconKey));
}

// UpdateAmount(3, 10) puts 3 before the slash and 10 after it, and hides the icon and the time.
void TimerGroupIcon::UpdateAmount(int32_t firstAmount, int32_t secondAmount) {
    Amount->SetText(std::to_string(firstAmount));
    Text->SetText(std::to_string(secondAmount));
    ShowTimer(false);
}

void TimerGroupIcon::UpdateTimer(std::string timeRemaining) {
    Time->SetText(std::move(timeRemaining));
    ShowTimer(true);
}

// The two looks share no element, so one flag and its opposite keep exactly one of them on.
void TimerGroupIcon::ShowTimer(bool isTimer) {
    for (const auto& label : {Amount, slash, Text}) label->GetSceneObject()->SetActive(!isTimer);
    Time->GetSceneObject()->SetActive(isTimer);
    Icon->GetSceneObject()->SetActive(isTimer);
}

void TimerGroupIcon::Clear() {
    Icon->Clear();
    for (const auto& label : {Amount, Text, Time}) label->SetText("");
}

void AProgressBar::Describe(TypeBuilder<AProgressBar> type) {
    type.Base<Behaviour>().Fields(FIELD(progressBar), FIELD(fill));
}

// Two units are shown, the larger chosen by the hours: 1 h 5 min 30 s gives "01:05", 4 min 9 s
// gives "04:09", and -5 s gives "00:00".
std::string AProgressBar::FormatTime(TimeSpan time) {
    // A countdown that has run out shows none left, never a time below nought.
    time = std::max(time, TimeSpan::Zero);
    const bool hasHours = time.Hours() != 0;
    return Format("{0:00}:{1:00}", hasHours ? time.Hours() : time.Minutes(),
                  hasHours ? time.Minutes() : time.Seconds());
}

void AProgressBar::IsTimerActive(bool isTimerActive) {
    TimerObject()->SetActive(isTimerActive);
    // Only the fill's object is switched; the slider keeps the value from ShowProgressLeft.
    fill->GetSceneObject()->SetActive(!isTimerActive);
}

void ProgressBar::Describe(TypeBuilder<ProgressBar> type) {
    type.Base<AProgressBar>().Fields(FIELD(timerGroup));
}

void ProgressBarIcon::Describe(TypeBuilder<ProgressBarIcon> type) {
    type.Base<AProgressBar>().Fields(FIELD(timerGroupIcon));
}

void Segment::Describe(TypeBuilder<Segment> type) {
    type.Base<Poolable>().Fields(FIELD(animator), FIELD(image));
}

void Segment::SetupSegment(bool isSegmentActive, bool isSeparatorActive) {
    animator->SetBool("SegmentActive", isSegmentActive);
    animator->SetBool("SeparatorActive", isSeparatorActive);
}

void ProgressBarSegment::Describe(TypeBuilder<ProgressBarSegment> type) {
    type.Base<Behaviour>().Fields(FIELD(segmentsColor), FIELD(container));
}

Task<> ProgressBarSegment::Setup(int16_t segmentAmount, int32_t currentSegment) {
    Clear();
    // The upper bound is included: an amount of 3 spawns four segments, 0 to 3, and a current
    // segment of 1 fills 0 and 1.
    for (int i = 0; i <= segmentAmount; ++i) {
        const auto segment = co_await AddSegment();
        segment->SetupSegment(i <= currentSegment, false);
    }
}

Task<> ProgressBarSegment::SetupWearOut(int16_t segmentAmount, int32_t currentSegment) {
    Clear();
    for (int i = 0; i <= segmentAmount; ++i) {
        const auto segment = co_await AddSegment();
        // With amount 4 and current segment 3, segments 0, 1 and 2 are filled, and 1 and 2 carry
        // separators. The first never has one, as nothing stands before it.
        segment->SetupSegment(i == 0 || i < currentSegment, i > 0 && i < currentSegment);
        // Segment 0 has been filled by the i == 0 case above, so one filled segment remains.
        if (currentSegment == 0) break;
    }
}

Task<Ref<Segment>> ProgressBarSegment::AddSegment() {
    const auto segment =
        co_await SpawnInterfaceAsync<Segment>(*CommonLocator::Get<IPoolManager>(), SegmentPoolable, container);
    // Set at each spawn, since a pooled segment may come with the colour of its last use.
    segment->SetColor(segmentsColor);
    wearSegments.push_back(segment);
    co_return segment;
}

void ProgressBarSegment::Clear() {
    // The member is emptied before the segments go back, so a repeated Clear cannot return one
    // twice.
    for (const auto& segment : std::exchange(wearSegments, {})) CommonLocator::Get<IPoolManager>()->Despawn(segment);
}

}  // namespace Quorvel
