// What the reports of measurements and test runs share: the description of the device, and posting to a chat channel.
#pragma once

#include "platform/math/Color.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Four lines: system, model, name and processor.
std::string DescribeDevice();

struct SlackAttachment {
    static void Describe(TypeBuilder<SlackAttachment> type);
    /// "#RRGGBB".
    static std::string GetHex(Color color);

    std::string title;
    std::string text;
    std::string color;
};

struct SlackMessage {
    static void Describe(TypeBuilder<SlackMessage> type);

    SlackMessage& AddAttachment(std::string title, std::string body, Color color);

    std::string text;
    std::vector<SlackAttachment> attachments;
};

namespace Slack {
/// Posts once to an incoming webhook; a failure is a warning. With no address it does nothing.
Task<> Send(SlackMessage message, std::string url);
/// The address of a template, or else the setting "reports.webhook_address".
std::string AddressOr(const std::string& url);
}  // namespace Slack

}  // namespace Quorvel
