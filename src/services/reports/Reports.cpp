/*
 * Describes the device for reports and posts messages to a Slack webhook. A caller builds a
 * SlackMessage, adds attachments whose colours become hex text, and passes it to Send, which turns
 * it into JSON and posts it. Failures end in a logged warning and are not thrown to the caller.
 */
#include "services/reports/Reports.h"

#include <unistd.h>
#include <array>
#include "platform/device/Device.h"
#include "platform/math/Scalar.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "runtime/network/Http.h"

namespace Quorvel {

namespace {

std::string HostName() {
    std::array<char, 256> name{};
    // The array starts zeroed and its last byte is never offered, so the text is terminated even
    // when the name is cut short.
    gethostname(name.data(), name.size() - 1);
    return name.data();
}

}  // namespace

std::string DescribeDevice() {
    return Format("OS {0}\nModel {1}\nName {2}\nCPU {3} cores\n", Device::OperatingSystem(), Device::Model(),
                  HostName(), Device::ProcessorCount());
}

void SlackAttachment::Describe(TypeBuilder<SlackAttachment> type) {
    type.Fields(FIELD(title).AlwaysWritten(), FIELD(text).AlwaysWritten(), FIELD(color));
}

std::string SlackAttachment::GetHex(Color color) {
    // Shares outside 0 to 1 are clamped and the product is cut, not rounded: 0.5 * 255 = 127.5
    // becomes 127, so (1, 0.5, 0) gives "#FF7F00". Alpha is left out.
    const auto level = [](float share) { return Math::TruncateToInt(Math::Clamp01(share) * 255); };
    return Format("#{0:X2}{1:X2}{2:X2}", level(color.r), level(color.g), level(color.b));
}

void SlackMessage::Describe(TypeBuilder<SlackMessage> type) {
    type.Fields(FIELD(text).AlwaysWritten(), FIELD(attachments));
}

SlackMessage& SlackMessage::AddAttachment(std::string title, std::string body, Color color) {
    attachments.push_back({std::move(title), std::move(body), SlackAttachment::GetHex(color)});
    // Returning the message itself lets calls be chained.
    return *this;
}

// Both parameters are taken by value, so the coroutine owns them while it waits for the response.
Task<> Slack::Send(SlackMessage message, std::string url) {
    if (url.empty()) co_return;
    std::string problem;
    try {
        const HttpResponse response = co_await Http::Send({.Method = "POST",
                                                           .Address = Uri(url),
                                                           .Headers = {{"Content-Type", "application/json"}},
                                                           .Body = ToJson(message)});
        if (response.IsSuccess()) co_return;
        problem = Http::StatusName(response.Status);
    } catch (const std::exception&) {
        // The address is the webhook's secret, so it stays out of the log.
        problem = Text::Replace(ErrorMessage(std::current_exception()), url, "the webhook");
    }
    Diagnostics::Warning("Slack API Error: " + problem);
}

std::string Slack::AddressOr(const std::string& url) {
    return url.empty() ? Settings::Get("reports.webhook_address") : url;
}

}  // namespace Quorvel
