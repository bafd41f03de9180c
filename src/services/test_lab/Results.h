// What a test run leaves behind: the channels that collect its log, and the processors that report its outcome.
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Enum.h"

namespace Quorvel {

class LogMessage;

struct LogList {
    void Add(std::string name, std::string value) { Records.emplace_back(std::move(name), std::move(value)); }
    /// One line for each record.
    std::string ToString() const;

    std::vector<std::pair<std::string, std::string>> Records;
};

class ALogChannel : public Behaviour {
public:
    static void Describe(TypeBuilder<ALogChannel> type);

    const std::string& Id() const { return id; }
    /// It is sent only with a failed result.
    bool FailOnly() const { return failOnly; }
    const LogList& GetLogs() const { return logList; }
    void WriteLog(std::string name, std::string details) { logList.Add(std::move(name), std::move(details)); }

private:
    std::string id;
    bool failOnly = false;
    LogList logList;
};
using ILogChannel = ALogChannel;

/// Holds only what is written to it.
class CustomLogChannel final : public ALogChannel {};

enum class EngineLogType { Error, Warning, Log };
ENUM_NAMES(EngineLogType, Error, Warning, Log);

/// While it is enabled, it also holds what the main thread logs.
class EngineLogChannel final : public ALogChannel {
public:
    static void Describe(TypeBuilder<EngineLogChannel> type);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnMessageLogged(const Ref<LogMessage>& message);

    /// Those that it records.
    std::vector<EngineLogType> logTypes;
};

class LogChannels final : public Behaviour {
public:
    static void Describe(TypeBuilder<LogChannels> type);

    const std::vector<Ref<ALogChannel>>& LogChannelList() const { return logChannelList; }
    /// Does nothing when there is no such channel.
    void LogToChannel(std::string_view channelId, std::string name, std::string detail);

private:
    std::vector<Ref<ALogChannel>> logChannelList;
};

struct ScenarioResult {
    bool Successful = false;
    std::string Name;
    std::string DeviceInfo;
    std::vector<Ref<ILogChannel>> Channels;
};

class AResultProcessor : public Behaviour {
public:
    virtual void Process(const ScenarioResult& result) = 0;
};

class ResultProcessors final : public AResultProcessor {
public:
    static void Describe(TypeBuilder<ResultProcessors> type);

    void Process(const ScenarioResult& result) override;

private:
    std::vector<Ref<AResultProcessor>> subProcessors;
};

class ConsoleResultProcessor final : public AResultProcessor {
public:
    void Process(const ScenarioResult& result) override;
};

class SlackResultProcessor final : public AResultProcessor {
public:
    static void Describe(TypeBuilder<SlackResultProcessor> type);

    void Process(const ScenarioResult& result) override;

private:
    std::string url;
    Color successfulColor{0, 1, 0, 1};
    Color failedColor{1, 0, 0, 1};
};

}  // namespace Quorvel
