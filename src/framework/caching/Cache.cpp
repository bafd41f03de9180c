/*
 * Serves the cache template with the clock, text and error helpers that need no knowledge of its
 * key type. Access times are whole seconds from 2000, turned into dates only when handed out. The
 * functions keep no state of their own.
 */
#include "framework/caching/Cache.h"

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/TypeExtensions.h"
#include "framework/logging/Log.h"
#include "runtime/Json.h"

namespace Quorvel::CacheText {

int32_t CurrentSeconds() {
    const int64_t ticks = DateTime::UtcNow().Ticks() - DateTimeHelper::MileniumValue.Ticks();
    // Division drops the part second; int32_t seconds from 2000 last until 2068.
    return static_cast<int32_t>(ticks / TimeSpan::TicksPerSecond);
}

DateTime AccessDate(int32_t seconds) {
    // A removed entry carries -1 and so has no date; 86400 gives 2000-01-02.
    if (seconds <= 0) return DateTime::MinValue;
    return DateTimeHelper::MileniumValue + TimeSpan::FromSeconds(seconds);
}

std::string ValueJson(const TypeInfo& type, const void* value, bool asEditorView) {
    // Outside the editor view a failed write throws to the caller.
    if (!asEditorView) return ToJsonValue(type, value).ToString();
    try {
        return ToJsonValue(type, value).ToString();
    } catch (const std::exception& error) {
        std::string text = "EXCEPTION >> " + ExceptionExtensions::ToMessage(error);
        // Written as JSON too, so quotes in the message are escaped.
        return ToJsonValue(text).ToString();
    }
}

std::string ValueSummary(const Object* value, const TypeInfo& declared, std::optional<int> count) {
    std::string text = value ? TypeExtensions::PrettyName(TypeOf(*value)) : TypeExtensions::PrettyName(declared);
    // An empty collection still shows " ^ 0".
    if (count) text += Format(" ^ {0}", *count);
    return text;
}

void TraceForeignEntry(std::string_view cacheName, std::string_view entryText) {
    Log::Trace(entryText, cacheName, {}, {"RemoveInternal", "Runtime/Caching/Cache"});
}

// Add calls this before changing the entry, so its old value and time survive; an equal second
// passes.
void ThrowEarlierAccess(std::string_view cacheName, std::string_view key, int32_t seconds, int32_t current) {
    throw ApplicationException(Format("Cache.{0}: Entry ['{1}'] new access time [{2}] is smaller as current [{3}]!",
                                      cacheName, key, seconds, current));
}

}  // namespace Quorvel::CacheText
