/*
 * Adds up calls and bytes and keeps recent latencies in a ring, under one mutex.
 */
#include "framework/net/RequestStats.h"

namespace Quorvel {

RequestStats::RequestStats(std::string_view) {}

void RequestStats::Update(int32_t sample, int32_t received, int32_t sent) {
    const std::lock_guard lock(syncRoot);
    count++;
    inBytes += received;
    outBytes += sent;
    latencies[static_cast<size_t>(latencyIndexer)] = sample;
    // Wraps after the last slot: (9 + 1) % 10 = 0, so the eleventh sample overwrites the first.
    latencyIndexer = (latencyIndexer + 1) % LatencySamples;
}

int64_t RequestStats::Count() const {
    const std::lock_guard lock(syncRoot);
    return count;
}

int32_t RequestStats::Latency() const {
    const std::lock_guard lock(syncRoot);
    return latency;
}

int64_t RequestStats::InBytes() const {
    const std::lock_guard lock(syncRoot);
    return inBytes;
}

int64_t RequestStats::OutBytes() const {
    const std::lock_guard lock(syncRoot);
    return outBytes;
}

// Copies in slot order, not by age; slots not yet used read 0.
std::array<int32_t, RequestStats::LatencySamples> RequestStats::Latencies() const {
    const std::lock_guard lock(syncRoot);
    return latencies;
}

}  // namespace Quorvel
