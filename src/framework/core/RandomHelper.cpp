#include "framework/core/RandomHelper.h"

#include <mutex>

#include "framework/core/Generators.h"
#include "framework/core/NumberHelper.h"
#include "runtime/Entropy.h"
#include "runtime/Numeric.h"

namespace Quorvel::RandomHelper {
namespace {

SystemRandom& Shared() {
    static SystemRandom random;
    return random;
}

}  // namespace

TimeSpan NextTimeSpan(TimeSpan min, TimeSpan max) {
    return TimeSpan::FromSeconds(NextInt32(Numeric::ToInt(min.TotalSeconds()), Numeric::ToInt(max.TotalSeconds())));
}

int64_t NextTicksAsInt64() {
    static std::mutex mutex;
    static uint32_t generation = 0;
    static int64_t lastRead = 0;
    static int64_t lastUniqueValue = 0;

    // Counting on serves where waiting for the next millisecond would not: a stepped clock stands still. A clock
    // that was set back, or a new seeded run, starts afresh.
    const std::lock_guard lock(mutex);
    const int64_t now = DateTime::UtcNow().ToUnixMilliseconds();
    const bool afresh = std::exchange(generation, Entropy::Generation()) != Entropy::Generation() || now < lastRead;
    lastRead = now;
    lastUniqueValue = afresh || now > lastUniqueValue ? now : lastUniqueValue + 1;
    return lastUniqueValue;
}

std::string NextTicksAsBase62(bool sync) {
    return NumberHelper::Encode(sync ? NextTicksAsInt64() : DateTime::UtcNow().Ticks());
}

int64_t NextInt64() {
    return Shared().Next64();
}

int32_t NextInt32(int32_t max) {
    return NextInt32(0, max);
}

int32_t NextInt32(int32_t min, int32_t max) {
    return Shared().Next(min, max);
}

double NextDouble() {
    return Shared().NextDouble();
}

float NextFloat(float min, float max) {
    return (max - min) * Shared().NextSingle() + min;
}

std::string NextAlphanumericString(int length) {
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    std::string text;
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<size_t>(NextInt32(alphabet.size()))];
    return text;
}

}  // namespace Quorvel::RandomHelper
