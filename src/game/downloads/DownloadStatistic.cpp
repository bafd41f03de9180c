/*
 * Turns byte counts into progress texts and keeps the lists that tell where each label stands. A
 * label is queued, then marked finished or failed, then taken off the queue by a separate call.
 * The lists are plain vectors searched from the front, so they keep the order in which labels were
 * first marked.
 */
#include "game/downloads/DownloadStatistic.h"

#include <algorithm>

#include "platform/device/Console.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

bool Contains(const std::vector<std::string>& labels, const std::string& label) {
    return std::ranges::find(labels, label) != labels.end();
}

void AddOnce(std::vector<std::string>& labels, const std::string& label) {
    if (!Contains(labels, label)) labels.push_back(label);
}

constexpr float BytesToMebibytes = 1.0f / (1 << 20);

}  // namespace

float DownloadingDetails::Progress() const {
    if (TotalBytesToDownload <= 0) return 1;
    // The casts come before the division, which would otherwise drop the fraction: 3 of 8 bytes
    // gives 0.375. The clamp holds the bar at full if more bytes arrive than were announced.
    return std::clamp(static_cast<float>(DownloadedBytes) / static_cast<float>(TotalBytesToDownload), 0.0f, 1.0f);
}

std::string DownloadingDetails::PercentageProgress() const {
    // Tested here as well because Progress answers 1 for an empty download, which would read as
    // 100%.
    if (TotalBytesToDownload <= 0) return "0%";
    return Format("{0}%", Progress() * 100);
}

std::string DownloadingDetails::SizeProgress() const {
    // Both numbers are rounded on their own, so 400,000 bytes, about 0.38 mebibytes, show as 0.
    const float downloaded = Numeric::Round(static_cast<float>(DownloadedBytes) * BytesToMebibytes);
    const float total = Numeric::Round(static_cast<float>(TotalBytesToDownload) * BytesToMebibytes);
    return Format("{0}/{1}MB", downloaded, total);
}

std::string DownloadResult::ToString() const {
    return Format("DownloadResult {{ Success = {0}, DownloadedSize = {1} }}", Success ? "True" : "False",
                  DownloadedSize);
}

void DownloadStatistic::MarkDownloadingAsFinished(const std::string& label) {
    AddOnce(FinishedLabels, label);
}

void DownloadStatistic::MarkDownloadingAsQueued(const std::string& label) {
    AddOnce(QueuedLabels, label);
}

void DownloadStatistic::MarkDownloadingAsFailed(const std::string& label) {
    AddOnce(FailedLabels, label);
}

void DownloadStatistic::Unqueue(const std::string& label) {
    // Erasing a label that is not queued changes nothing.
    std::erase(QueuedLabels, label);
}

bool DownloadStatistic::IsLabelQueued(const std::string& label) const {
    return Contains(QueuedLabels, label);
}

bool DownloadStatistic::IsLabelFinished(const std::string& label) const {
    return Contains(FinishedLabels, label) || Contains(FailedLabels, label);
}

bool DownloadStatistic::IsLabelsFinished(const std::vector<std::string>& labels) const {
    // One queued or unknown label is enough to make this false.
    return std::ranges::all_of(labels, [this](const std::string& label) { return IsLabelFinished(label); });
}

void DownloadStatistic::Print() const {
    const auto line = [](std::string_view name, const std::vector<std::string>& labels) {
        return Format("-> {0} labels({1}):{2}", name, labels.size(), Text::Join(",", labels));
    };
    Console::Log(Text::Join(
        "\n", std::vector<std::string>{
                  "=== RemoteBundlesDownloader: Downloaded labels statistic: ===", line("Downloaded", FinishedLabels),
                  line("Queued", QueuedLabels), line("Failed", FailedLabels), std::string(46, '=')}));
}

}  // namespace Tarnwick
