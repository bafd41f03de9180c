// The bundle downloader's bookkeeping: the progress of the label now fetched, the outcome of one batch, and the run's
// lists of queued, finished and failed labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace Tarnwick {

using namespace Quorvel;

/// The label download that runs now. The downloader writes the bytes every frame; the progress widget reads them.
class DownloadingDetails final : public Object {
public:
    DownloadingDetails(int64_t totalBytesToDownload, std::string labelBeingDownloaded)
        : TotalBytesToDownload(totalBytesToDownload), LabelBeingDownloaded(std::move(labelBeingDownloaded)) {}

    /// 0..1; 1 when there is nothing to fetch.
    float Progress() const;
    /// "37.5%"; "0%" when there is nothing to fetch.
    std::string PercentageProgress() const;
    /// Mebibytes, as "3/12MB".
    std::string SizeProgress() const;

    const int64_t TotalBytesToDownload;
    const std::string LabelBeingDownloaded;
    int64_t DownloadedBytes = 0;
};
using IDownloadDetail = DownloadingDetails;

struct DownloadResult {
    bool operator==(const DownloadResult&) const = default;
    /// "DownloadResult { Success = True, DownloadedSize = 0 }".
    std::string ToString() const;

    bool Success = false;
    /// Bytes.
    int64_t DownloadedSize = 0;
};

/// Each label stands at most once in each list. Only the queued list ever loses a label, so one that failed and was
/// fetched later stands in both the finished and the failed list.
class DownloadStatistic {
public:
    void MarkDownloadingAsFinished(const std::string& label);
    void MarkDownloadingAsQueued(const std::string& label);
    void MarkDownloadingAsFailed(const std::string& label);
    void Unqueue(const std::string& label);

    bool IsLabelQueued(const std::string& label) const;
    /// Finished or failed: either way nothing will wait for it.
    bool IsLabelFinished(const std::string& label) const;
    /// True for no labels.
    bool IsLabelsFinished(const std::vector<std::string>& labels) const;
    /// Writes the three lists to the console.
    void Print() const;

    std::vector<std::string> FinishedLabels;
    std::vector<std::string> QueuedLabels;
    std::vector<std::string> FailedLabels;
};

}  // namespace Tarnwick
