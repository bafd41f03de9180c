/*
 * Delivers a finished report to the log, to a mail draft or to a Slack webhook, each through its
 * own TrackingFinished.
 */
#include "services/performance/ReportHooks.h"

#include "platform/device/Device.h"
#include "runtime/Diagnostics.h"
#include "runtime/Encoding.h"
#include "runtime/TypeInfo.h"
#include "services/reports/Reports.h"

namespace Quorvel {

void ConsoleHook::TrackingFinished(const std::string& report) {
    Diagnostics::Info(report);
}

void OpenMailHook::Describe(TypeBuilder<OpenMailHook> type) {
    type.Base<Behaviour>().Fields(FIELD(emailAddress));
}

std::string OpenMailHook::Subject() {
    return "PerformanceTracker from " + std::string(Device::AppName);
}

void OpenMailHook::TrackingFinished(const std::string& report) {
    // Unencoded, the line breaks, spaces and ampersands of a report would break or cut short the
    // mailto query.
    Device::OpenAddress("mailto:" + emailAddress + "?subject=" + Percent::Encode(Subject()) +
                        "&body=" + Percent::Encode(report));
}

void SlackHook::Describe(TypeBuilder<SlackHook> type) {
    type.Base<Behaviour>().Fields(FIELD(url));
}

void SlackHook::TrackingFinished(const std::string& report) {
    // The hook's own url wins; an empty one falls back to the setting.
    Slack::Send({.text = report}, Slack::AddressOr(url));
}

}  // namespace Quorvel
