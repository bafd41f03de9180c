/*
 * Reports one start of the game: the send function updates a stored mark, builds the JSON body
 * once and repeats the POST until an attempt succeeds or the attempts run out.
 */
#include "app/root/StartupEvent.h"

#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

// Going through JsonValue adds the quotes and escapes special characters, so a device value cannot
// break the array.
std::string Quoted(std::string_view text) {
    return JsonValue(std::string(text)).ToString();
}

}  // namespace

std::string StartupEvent::Body(const Guid& runId, int32_t previouslySent) {
    // A computer build reports itself as such; payments are not offered on it.
    const std::string values =
        Format(R"(["{0}",0,{1},{2},{3},"System",{4},"InitializedApp",{5},{6},0,0,{7},{8},null,null,null,{9},1])",
               DateTime::Now().ToString("yyyy-MM-ddTHH:mm:ss.fff"), Quoted(Device::UniqueId()),
               Quoted(Text::ToUpper(Device::Region())), Quoted("computer"), Quoted(runId.ToString()), previouslySent, 0,
               Quoted("UNKNOWN"), Quoted(""), Quoted(Device::AppVersion));
    // The outer braces are added outside Format, which would take them for placeholders.
    return R"({"events":[)" + values + "]}";
}

Task<> StartupEvent::SendAppInitializedEventAsync(Guid runId) {
    const std::string base = Settings::Get("app.startup_events_address");
    try {
        // Read before it is overwritten: the first start reports 0 and later ones 1. The mark is
        // saved even when no address is set.
        const int32_t previouslySent = Preferences::GetInt(SentKey, 0);
        Preferences::SetInt(SentKey, 1);
        Preferences::Save();
        if (base.empty()) co_return;

        HttpRequest request;
        request.Method = "POST";
        request.Address = Uri(Uri(base), "api/v2/events");
        request.Headers = {{"Content-Type", "Application/json; charset=utf-8"}};
        request.Body = Body(runId, previouslySent);
        request.Timeout = TimeSpan::FromSeconds(AttemptSeconds);
        Console::Log("App initialized event:\n" + request.Body);
        // Stops at the first success; after three failures the start simply goes on.
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            if (co_await SendInitializedEvent(request)) break;
        }
    } catch (...) {
        Console::LogException(std::current_exception());
    }
}

Task<bool> StartupEvent::SendInitializedEvent(HttpRequest request) {
    const auto outcome = co_await Try(Http::Send(std::move(request)));
    if (outcome) co_return true;
    // A failed request becomes a log entry and false, which lets the caller try again.
    Console::Error(DescribeError(outcome.Error));
    co_return false;
}

}  // namespace Tarnwick
