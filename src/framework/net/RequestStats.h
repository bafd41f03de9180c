// Counts of the calls to one host: how many, the bytes each way, and the last ten latencies. Safe on any thread.
#pragma once

#include <array>
#include <mutex>
#include <string_view>

#include "runtime/Object.h"

namespace Quorvel {

class RequestStats final : public Object {
public:
    static constexpr int LatencySamples = 10;

    explicit RequestStats(std::string_view host = {});

    /// Latency in milliseconds; it goes into the next of the ten sample slots.
    void Update(int32_t latency, int32_t inBytes, int32_t outBytes);

    int64_t Count() const;
    int32_t Latency() const;
    int64_t InBytes() const;
    int64_t OutBytes() const;
    std::array<int32_t, LatencySamples> Latencies() const;

private:
    int64_t count = 0;
    int32_t latency = 0;
    int64_t inBytes = 0;
    int64_t outBytes = 0;
    int32_t latencyIndexer = 0;
    std::array<int32_t, LatencySamples> latencies{};
    mutable std::mutex syncRoot;
};

}  // namespace Quorvel
