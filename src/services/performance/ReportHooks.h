// Where the performance tracker's reports go.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Quorvel {

class AMonoHook : public Behaviour {
public:
    virtual void TrackingFinished(const std::string& report) = 0;
};
using ITrackingFinishedHook = AMonoHook;

class ConsoleHook final : public AMonoHook {
public:
    void TrackingFinished(const std::string& report) override;
};

/// Opens the mail program with the report as the body.
class OpenMailHook final : public AMonoHook {
public:
    static void Describe(TypeBuilder<OpenMailHook> type);

    static std::string Subject();
    void TrackingFinished(const std::string& report) override;

private:
    std::string emailAddress;
};

class SlackHook final : public AMonoHook {
public:
    static void Describe(TypeBuilder<SlackHook> type);

    void TrackingFinished(const std::string& report) override;

private:
    std::string url;
};

}  // namespace Quorvel
